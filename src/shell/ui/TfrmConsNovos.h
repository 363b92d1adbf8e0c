#pragma once

#include "shell/ui/DefinicaoConsulta.h"

#include <QDialog>
#include <QVariantMap>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {
class Interacao;
}

namespace tarvo::db {
class Conexao;
class DataSet;
}  // namespace tarvo::db

namespace tarvo::ui {

class GradeConsulta;

// The look-up window, built from a DefinicaoConsulta. With a filter box: "Filtrar :" (or the
// definition's label) with its box (upper case), the read-only grid whose titles choose the
// search column, and "Localizar"; the grid follows the typing in the box (case and accents
// ignored) and Enter re-reads it at once. With "Consultar por": the choice, a search box whose
// frame caption follows it, "&OK" (the only thing that searches), the grid, "&Localizar" and
// "&Sair".
// "Localizar" or a double-click takes the current row when there is one and the window was
// opened for one of the definition's targets (Tag): the row is given to `escolhido` and the
// window closes. The window frees itself when closed.
// A window built without a definition is filled by its descendant with defineColunas,
// defineConsulta and abreSemFiltro.
class TfrmConsNovos : public QDialog {
    Q_OBJECT
public:
    TfrmConsNovos(db::Conexao& conexao, Interacao& interacao, QWidget* parent = nullptr);
    TfrmConsNovos(db::Conexao& conexao, Interacao& interacao, const DefinicaoConsulta& definicao,
                  QWidget* parent = nullptr);
    ~TfrmConsNovos() override;

    int Tag = 0;

    QString Busca_campo() const;
    QString Descricao_campo_busca() const;
    db::DataSet& dados() { return *m_dados; }

signals:
    void escolhido(const QVariantMap& linha);

public slots:
    void Pesquisar();
    void Localizar();

protected:
    void defineColunas(const QList<ColunaGrade>& colunas);
    void defineConsulta(const ConsultaFiltravel& consulta, const QString& expressaoFixa = {});
    void abreSemFiltro();
    int opcaoAtual() const;

    virtual void Filtrar();

    void showEvent(QShowEvent* evento) override;
    void done(int resultado) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    QLabel* lblFiltro = nullptr;
    QLineEdit* edtFiltro = nullptr;
    GradeConsulta* grade;
    QPushButton* btnLocalizar;

private:
    void montaFiltro();
    void montaOpcoes();
    void aoMudarOpcao(int indice);
    bool saltaParaLetra(const QString& texto);

    Interacao& m_interacao;
    db::DataSet* m_dados;
    DefinicaoConsulta m_definicao;
    QComboBox* m_consultarPor = nullptr;
    QGroupBox* m_quadro = nullptr;
    QLineEdit* m_pesquisa = nullptr;
};

}  // namespace tarvo::ui
