#pragma once

#include "integracao/contabil/GerenciaContabil.h"
#include "integracao/contabil/IntegracaoContabil.h"
#include "integracao/contabil/ServidorContabilHttp.h"
#include "shell/ui/InteracaoJanela.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tarvo::ui {
class GradeConsulta;
class RegistroModulos;
}  // namespace tarvo::ui

namespace tarvo::contabil {

// "Consulta Contábil": the company's documents of a period with their integration ids (an empty
// "Integração" is a document still to be delivered), the server's settings, the look-up and the
// re-sending of one document or of all.
class TFrmGerOnvio : public QDialog {
public:
    // Messages and questions go to the message dialog unless another interaction is given.
    explicit TFrmGerOnvio(TDM& dm, QWidget* pai = nullptr, Interacao* interacao = nullptr);

    GerenciaContabil& gerencia() { return m_gerencia; }
    // How the server's settings are asked; the settings dialog unless replaced.
    using PedeConfiguracao = std::function<bool(ConfiguracaoContabil&, const QString& tipo)>;
    void definePedeConfiguracao(PedeConfiguracao pede) { m_pedeConfiguracao = std::move(pede); }

private:
    void leConfiguracao();
    void filtrar();
    void configuracoes();
    void executa(const std::function<void()>& acao);

    ui::InteracaoJanela m_dialogo;
    Interacao& m_interacao;
    ServidorContabilHttp m_servidor;
    IntegracaoContabil m_integracao;
    GerenciaContabil m_gerencia;
    PedeConfiguracao m_pedeConfiguracao;

    QComboBox* cbTipoDoc;
    QDateEdit* dtInicial;
    QDateEdit* dtFinal;
    QRadioButton* rdApiOnvio;
    QRadioButton* RdApiVeltrano;
    QRadioButton* rdDesativar;
    ui::GradeConsulta* grade;
    QLabel* lblAguarde;
};

}  // namespace tarvo::contabil

namespace tarvo::ui {

// "Integração Contábil" in the main window.
void registraModuloContabil(RegistroModulos& registro);

}  // namespace tarvo::ui
