#pragma once

#include "cte/cartacorrecao/ContabilidadeCartaCorrecao.h"
#include "cte/transmissao/RecursosCte.h"
#include "cte/transmissao/ui/ExecutorCte.h"
#include "cte/ui/TfrmEmissao.h"

#include <QObject>

namespace tarvo::ui {

// The validation-errors window and the plain message box over a window.
class JanelasTransmissao : public dfe::InteracaoTransmissao {
public:
    JanelasTransmissao(TDM& dm, QWidget* janela) : m_dm(dm), m_janela(janela) {}
    void ShowErros(const QString& Alertas, const QString& Erros, const QString& ErroCompleto) override;
    void MensagemSimples(const QString& mensagem) override;
    void AbreEmail(const QString& destinatario, const QStringList& anexos) override;

private:
    TDM& m_dm;
    QWidget* m_janela;
};

// The hand-offs of the windows: the document delivered to the accounting server, the
// authorized CT-e mailed to its payer and its automatic CONEMB file.
class IntegracoesJanela : public cte::IntegracoesCte {
public:
    IntegracoesJanela(TDM& dm, QWidget* janela) : m_dm(dm), m_janela(janela) {}
    void EntregaContabilidade(dfe::FamiliaDocumento familia, const dfe::DocumentoContabil& documento) override;
    void EnviaEmailAutorizado(cte::Conhecimento& documento, const QString& arquivoXml, int cod) override;
    void GeraEdiAutomatico(dfe::FamiliaDocumento familia, int cod) override;

private:
    TDM& m_dm;
    QWidget* m_janela;
};

// A registered correction letter delivered to the accounting server.
class ContabilidadeCartaJanela : public cte::ContabilidadeCartaCorrecao {
public:
    explicit ContabilidadeCartaJanela(TDM& dm) : m_dm(dm) {}
    void EnviaCartaCorrecao(bool mostraMensagem, int serie, const QString& chave, const QString& cnpj, int numero,
                            const QString& dataHoraEvento, const QString& sequencia, const QString& correcao,
                            const QString& arquivoEvento) override;

private:
    TDM& m_dm;
};

// The document actions of the CT-e window: the buttons of its list run the transmission
// workflows on the selected CT-e and refresh the list afterwards. The actions that talk to the
// tax authority run behind the status window; "Carta Correçao" opens the letter's editor.
class TransmissaoEmissao : public QObject {
    Q_OBJECT
public:
    TransmissaoEmissao(TfrmEmissao& janela, TDM& dm);

private:
    // The COD of the selected CT-e; 0 when the list is empty.
    int codigoAtual() const;
    void liga(TfrmEmissao::Acao acao, const std::function<void(const cte::RecursosCte&, int)>& acaoCte, bool naSefaz);

    TfrmEmissao& m_janela;
    TDM& m_dm;
    JanelasTransmissao m_janelas;
    IntegracoesJanela m_integracoes;
    ExecutorCte m_executor;
    ContabilidadeCartaJanela m_contabilidadeCarta;
};

// Connects the transmission side to a CT-e window (it lives as long as the window).
TransmissaoEmissao* LigaTransmissao(TfrmEmissao& janela, TDM& dm);

}  // namespace tarvo::ui
