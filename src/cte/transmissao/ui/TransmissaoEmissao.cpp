/*
 * Wires the CT-e window's buttons to the transmission workflows and implements the window-side
 * interfaces those workflows call: dialogs, messages, accounting delivery, e-mail and CONEMB.
 * TransmissaoEmissao owns these implementations, an ExecutorCte and the correction-letter
 * accounting, and is parented to the window. Buttons flagged naSefaz run through the executor,
 * behind the status window. The others run directly with recursos(), and mostraErroCte shows their
 * exceptions. Buttons bound through liga refresh the list afterwards.
 */
#include "cte/transmissao/ui/TransmissaoEmissao.h"

#include "cte/cartacorrecao/ui/AbreCartaCorrecao.h"
#include "cte/motor/ComponentesCTe.h"
#include "cte/transmissao/AcoesCte.h"
#include "cte/transmissao/EmailTomador.h"
#include "cte/transmissao/EnvioCte.h"
#include "dfe/ui/NaInterface.h"
#include "cte/transmissao/ui/TfrmErrosValidacao.h"
#include "email/EnvioEmail.h"
#include "exportacao/conemb/ExportacaoConemb.h"
#include "integracao/contabil/IntegracaoContabil.h"
#include "exportacao/conemb/ui/TformFiltroCteCONEMB.h"
#include "email/ui/EnvioEmailJanelas.h"
#include "email/ui/TfrmSendEmail.h"
#include "engine/cte/FiscCTe.h"
#include "db/DataSet.h"
#include "shell/Contexto.h"
#include "shell/DM.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace tarvo::ui {

void JanelasTransmissao::ShowErros(const QString& Alertas, const QString& Erros, const QString& ErroCompleto)
{
    // The dialog is parented to the CT-e window.
    TfrmErrosValidacao::ShowErros(Alertas, Erros, ErroCompleto, m_janela);
}

void JanelasTransmissao::MensagemSimples(const QString& mensagem)
{
    QMessageBox::information(m_janela, QCoreApplication::applicationName(), mensagem);
}

// Runs on the workflow's thread, behind the status window; its messages are shown by the
// interface thread.
void IntegracoesJanela::EntregaContabilidade(dfe::FamiliaDocumento familia, const dfe::DocumentoContabil& documento)
{
    InteracaoNaInterface interacao(m_dm.interacao());
    contabil::EntregaContabilidade(m_dm, interacao, familia, documento);
}

void ContabilidadeCartaJanela::EnviaCartaCorrecao(bool mostraMensagem, int serie, const QString& chave, const QString&,
                                                  int numero, const QString& dataHoraEvento, const QString& sequencia,
                                                  const QString& correcao, const QString& arquivoEvento)
{
    // Uses the DM's interaction directly, without the interface-thread wrapper of
    // EntregaContabilidade. The unnamed CNPJ argument is ignored.
    contabil::EntregaCartaCorrecao(m_dm, m_dm.interacao(), mostraMensagem,
                                   {serie, chave, numero, dataHoraEvento, sequencia, correcao, arquivoEvento});
}

void IntegracoesJanela::EnviaEmailAutorizado(cte::Conhecimento& documento, const QString& arquivoXml, int)
{
    // Recipient, key and PDF folder are read on the calling thread. Only the mail itself runs
    // inside naInterface; the unnamed `cod` is ignored.
    const QString destinatario = cte::emailDoTomador(documento.CTe);
    const QString chave = documento.NumID();
    const QString pastaPdf = cte::ComponentesCTe::de(m_dm).GetPathPDF(57, documento.CTe.ide.dhEmi.date());
    naInterface([&] {
        ligaEventosEmail(m_dm);
        const std::unique_ptr<email::EnvioEmailExterno> externo = criaEnvioExterno(m_dm, m_janela);
        email::EnvioEmail(m_dm, *externo).EnviaCteAutorizado(destinatario, chave, arquivoXml, pastaPdf);
    });
}

void IntegracoesJanela::GeraEdiAutomatico(dfe::FamiliaDocumento familia, int cod)
{
    // Only CT-e documents produce a CONEMB file; any other family returns at once.
    if (familia != dfe::FamiliaDocumento::CTe)
        return;
    naInterface(
        [&] { conemb::ExportacaoConemb(m_dm, m_dm.interacao(), contexto().vCodEmpresa).GeraConembAutomatico(cod); });
}

void JanelasTransmissao::AbreEmail(const QString& destinatario, const QStringList& anexos)
{
    TfrmSendEmail::EnviarEmail(m_dm, destinatario, anexos, m_janela);
}

// m_janelas and m_integracoes are declared before m_executor, so they exist when the executor
// takes references to them.
TransmissaoEmissao::TransmissaoEmissao(TfrmEmissao& janela, TDM& dm)
    : QObject(&janela),
      m_janela(janela),
      m_dm(dm),
      m_janelas(dm, &janela),
      m_integracoes(dm, &janela),
      m_executor(dm, &janela, m_janelas, m_integracoes),
      m_contabilidadeCarta(dm)
{
    using A = TfrmEmissao::Acao;
    // Both send buttons run the same workflow, and both run it through the executor.
    const auto enviar = [](const cte::RecursosCte& r, int cod) { cte::EnvioCte(r).Enviar(cod); };
    liga(A::Enviar, enviar, true);
    liga(A::EnviarBarra, enviar, true);
    // Binds each button to an AcoesCte member; `naSefaz` chooses the executor path over the direct
    // one.
    struct Ligacao {
        A acao;
        void (cte::AcoesCte::*metodo)(int);
        bool naSefaz;
    };
    for (const Ligacao& l : {Ligacao{A::ConsultaCte, &cte::AcoesCte::ConsultarCte, true},
                             Ligacao{A::Cancelar, &cte::AcoesCte::Cancelar, true},
                             Ligacao{A::DownloadXml, &cte::AcoesCte::DownloadXml, true},
                             Ligacao{A::Inutilizar, &cte::AcoesCte::Inutilizar, false},
                             Ligacao{A::Imprimir, &cte::AcoesCte::Imprimir, false},
                             Ligacao{A::SalvarPdf, &cte::AcoesCte::SalvarPdf, false},
                             Ligacao{A::SalvarXml, &cte::AcoesCte::SalvarXml, false},
                             Ligacao{A::Visualizar, &cte::AcoesCte::Visualizar, false}}) {
        // The member pointer is copied because `l` exists only for this loop pass.
        const auto metodo = l.metodo;
        liga(
            l.acao, [metodo](const cte::RecursosCte& r, int cod) { (cte::AcoesCte(r).*metodo)(cod); }, l.naSefaz);
    }
    // Runs on the interface thread with the direct resources and does not refresh the list. `cod`
    // is the current row, and `selecionados` holds the COD of every selected row.
    connect(janela.botao(A::Email), &QPushButton::clicked, this, [this] {
        const int cod = codigoAtual();
        if (cod == 0)
            return;
        QList<int> selecionados;
        db::DataSet& lista = m_janela.cadastro().lista();
        for (const int linha : m_janela.linhasSelecionadas())
            selecionados << lista.valorNaLinha(linha, QStringLiteral("COD")).toInt();
        try {
            cte::AcoesCte(m_executor.recursos()).Email(cod, selecionados);
        } catch (const std::exception& e) {
            mostraErroCte(m_dm.interacao(), e);
        }
    });
    // Needs no selected CT-e and runs through the executor; the list is not refreshed.
    connect(janela.botao(A::ConsultaWS), &QPushButton::clicked, this,
            [this] { m_executor.executa([](const cte::RecursosCte& r) { cte::AcoesCte(r).ConsultaWS(); }); });
    connect(janela.botao(A::Conemb), &QPushButton::clicked, this,
            [this] { conemb::ui::AbreFiltroCteConemb(m_dm, &m_janela); });
    connect(janela.acaoGerarConemb(), &QAction::triggered, this, [this] {
        // Only when a CT-e is selected (COD non-zero).
        if (const int cod = codigoAtual())
            conemb::ui::GeraArquivoConembCte(m_dm, &m_janela, cod);
    });
    connect(janela.botao(A::CartaCorrecao), &QPushButton::clicked, this, [this] {
        // Unlike the other buttons, it is called even when COD is 0. The list is refreshed once it
        // returns.
        cte::AbreCartaCorrecao(m_dm, m_dm.interacao(), m_contabilidadeCarta, codigoAtual(), &m_janela);
        m_janela.cadastro().atualiza();
    });
}

// A closed list is checked before an empty one. The value is read from the list's current row.
int TransmissaoEmissao::codigoAtual() const
{
    db::DataSet& lista = m_janela.cadastro().lista();
    if (!lista.aberto() || lista.vazio())
        return 0;
    return lista.valor(QStringLiteral("COD")).toInt();
}

void TransmissaoEmissao::liga(TfrmEmissao::Acao acao, const std::function<void(const cte::RecursosCte&, int)>& acaoCte,
                              bool naSefaz)
{
    // `acaoCte` is captured by value, so it outlives liga's parameter for as long as the
    // connection lasts.
    connect(m_janela.botao(acao), &QPushButton::clicked, this, [this, acaoCte, naSefaz] {
        const int cod = codigoAtual();
        if (cod == 0)
            return;
        if (naSefaz) {
            // Capturing `acaoCte` by reference is enough, because executa finishes the action
            // before it returns. Its false result (another workflow running) is ignored.
            m_executor.executa([&acaoCte, cod](const cte::RecursosCte& r) { acaoCte(r, cod); });
        } else {
            try {
                acaoCte(m_executor.recursos(), cod);
            } catch (const std::exception& e) {
                mostraErroCte(m_dm.interacao(), e);
            }
        }
        // Runs on both paths, even after an error or a refused run.
        m_janela.cadastro().atualiza();
    });
}

TransmissaoEmissao* LigaTransmissao(TfrmEmissao& janela, TDM& dm)
{
    // The object is parented to the window, which deletes it; the returned pointer does not own
    // it.
    return new TransmissaoEmissao(janela, dm);
}

}  // namespace tarvo::ui
