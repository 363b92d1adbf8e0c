#pragma once

#include "registers/PesquisaSql.h"
#include "shell/ui/ModeloDataSet.h"

#include <QDialog>
#include <QVariantMap>

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace tarvo {
class TDM;
}

namespace tarvo::db {
class DataSet;
}

namespace tarvo::ui {

class GradeConsulta;

// Base of the look-ups of the small registers: "Consultar por", a search box whose frame
// caption follows the choice, "&OK" (the only thing that searches), a read-only grid,
// "&Localizar" (or a double-click) and "&Sair". Opens with an empty list. The chosen row goes
// to the opener's target (Tag) through `escolhido`, then the window closes. Modal; frees
// itself when closed.
class TfrmConsSimples : public QDialog {
    Q_OBJECT
public:
    struct Opcao {
        QString texto;    // in "Consultar por"
        QString rotulo;   // caption of the search frame
        QString mascara;  // input mask of the box; "9" alone for digits only
    };

    TfrmConsSimples(TDM& dm, QWidget* parent = nullptr);
    ~TfrmConsSimples() override;

    int Tag = 0;
    db::DataSet& dados() { return *m_dados; }

signals:
    void escolhido(int alvo, const QVariantMap& linha);

public slots:
    void Pesquisar();
    void Localizar();

protected:
    void defineOpcoes(const QList<Opcao>& opcoes, int inicial);
    void defineColunas(const QList<ColunaGrade>& colunas);
    int opcaoAtual() const;
    GradeConsulta* grade() const { return m_grade; }
    TDM& dmConsulta() const { return m_dm; }
    virtual PesquisaSql pesquisa(int modo, const QString& texto) const = 0;

    void done(int resultado) override;

private:
    void aoMudarOpcao(int indice);

    TDM& m_dm;
    db::DataSet* m_dados;
    QList<Opcao> m_opcoes;
    QComboBox* m_consultarPor;
    QGroupBox* m_quadro;
    QLineEdit* m_pesquisa;
    GradeConsulta* m_grade;
};

}  // namespace tarvo::ui
