#pragma once

#include "registers/DadosEmpresa.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tarvo {
class ConsultaCnpjReceita;
struct ResultadoReceita;
class TDM;
class TListaMultiThread;
}  // namespace tarvo

namespace tarvo::ui {

// "Busca CNPJ": the CNPJ, the captcha image of the Federal Revenue's query (a click loads
// another) and its text; "Confirmar" runs the query. Download and query run on workers of the
// process's worker list; every change of the window comes back on the UI thread. A found
// company closes the window with OK after 200 ms.
class TfrmBuscaCNPJ : public QDialog {
    Q_OBJECT
public:
    TfrmBuscaCNPJ(TDM& dm, TListaMultiThread& trabalhadores, QWidget* parent = nullptr);
    ~TfrmBuscaCNPJ() override;

    // Shows the window modally; Localizado only when it closed with OK after a found company.
    static TDadosEmpresa LocalizarReceita(TDM& dm, TListaMultiThread& trabalhadores, QWidget* parent = nullptr);

    const TDadosEmpresa& dados() const { return m_dados; }

public slots:
    void CarregaCaptcha();
    void Confirmar();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ocupado(const QString& texto);
    void mostraCaptcha(const QByteArray& imagem);
    void falhou(const QString& texto, const QString& motivo);
    void concluido(const ResultadoReceita& resultado);
    void falhouConsulta(const QString& motivo);

    TDM& m_dm;
    TListaMultiThread& m_trabalhadores;
    std::shared_ptr<ConsultaCnpjReceita> m_consulta;
    TDadosEmpresa m_dados;
    QLineEdit* m_cnpj;
    QLabel* m_captcha;
    QLineEdit* m_textoCaptcha;
    QProgressBar* m_barra;
    QLabel* m_status;
    QPushButton* m_confirmar;
};

}  // namespace tarvo::ui
