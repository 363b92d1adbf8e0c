/*
 * Carries out the operator's SEFAZ actions on a stored CT-e row: cancellation by event,
 * inutilization in the database, consult by key, download of the authorized XML and the
 * service-status check. Each action reads the row by code through leRegistroCte and turns it into
 * a StatusCte through statusDe. It then refuses with a message at the first check that fails, in
 * its own order, and writes status columns back through gravaRegistroCte. The engine's shared fisc
 * and servicos objects hold the loaded documents and the last web-service reply between calls.
 * Each action loads the engine's parameters through carregaParametros before it uses them.
 */
#include "cte/EstadoCte.h"
#include "cte/StatusCte.h"
#include "cte/transmissao/AcoesCte.h"
#include "dfe/ArquivoAutorizado.h"
#include "engine/config/Armazenamento.h"
#include "cte/transmissao/ConsultaSefazCte.h"
#include "cte/transmissao/EventosGuardados.h"
#include "cte/transmissao/LinhasBanco.h"
#include "cte/transmissao/RegistroCte.h"
#include "engine/cte/FiscCTe.h"
#include "engine/eventos/EventoCTe.h"
#include "engine/webservices/ServicosCTe.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "shell/Interacao.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>

namespace tarvo::cte {

namespace {

const QString kEmissor = QStringLiteral("Emissor de CTe");
const QString kEmissaoAcento = QStringLiteral("Emissão de CTe");
const QString kEmissao = QStringLiteral("Emissao de CTe");
// The fixed justification sent in every cancellation event and written to JUSTIFICA_CANCEL once
// the cancellation is accepted.
const QString kJustificativa = QStringLiteral("Nota fiscal eletronica de transporte com erros.");

// Builds the status from a lambda that reads each requested column from the row, so a column
// absent from the row reads as an invalid QVariant.
StatusCte statusDe(const QVariantMap& linha)
{
    return StatusCte::de([&linha](const QString& coluna) { return linha.value(coluna); });
}

// Shows the "numbering inutilized" notice and returns true only when the status says inutilized;
// every caller returns at once on true.
bool recusaInutilizado(Interacao& interacao, const StatusCte& status)
{
    if (!status.inutilizado())
        return false;
    interacao.ExibeMensagem(QStringLiteral("Númeraçao está inutilizada"), kEmissaoAcento, QStringLiteral("INFO"));
    return true;
}

// Day/month/year with 24-hour time and seconds, as used in the status-service report.
QString dataHora(const QDateTime& momento)
{
    return momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

}  // namespace

// The Windows hint shown for a call that got no reply, pointing at the SSL/TLS internet options;
// the embedded "\r" breaks the line in the message.
const QString AcoesCte::kAvisoConexao = QStringLiteral(
    "Por favor, verifique as configurações em (Painel de controle > Opções de \rinternet > Aba "
    "avançado, opções deve estar \"SSL 2.0 e TLS 1.1 ou TLS 1.2\u201D)");

// Cancels an authorized CT-e by sending a cancellation event. After the operator confirms, the row
// must not be inutilized or already cancelled, must be marked transmitted
// (ENVIO_STATUS_TRANSMITIDA neither blank nor "N"), and must have a key and a protocol. The
// authorized XML found through ArquivoAutorizado::localiza is then loaded as the document of the
// event.
void AcoesCte::Cancelar(int cod)
{
    Interacao& interacao = m_r.interacao;
    if (!interacao.ExibeMensagem(QStringLiteral("Tem Certeza que deseja cancelar este CT-e?"),
                                 QStringLiteral("Cancelamento"), QStringLiteral("PERGUNTA")))
        return;
    m_r.motor.carregaParametros();
    const QVariantMap linha = leRegistroCte(m_r.dm.Conec(), cod);
    const StatusCte status = statusDe(linha);
    if (recusaInutilizado(interacao, status))
        return;
    if (status.cancelado()) {
        interacao.ExibeMensagem(QStringLiteral("CT-e já está cancelado"), kEmissaoAcento, QStringLiteral("INFO"));
        return;
    }
    const QString transmitida = texto(linha, QStringLiteral("ENVIO_STATUS_TRANSMITIDA")).trimmed();
    if (transmitida.isEmpty() || transmitida == QLatin1String("N")) {
        interacao.ExibeMensagem(QStringLiteral("Cte não transmitido"), kEmissao, QStringLiteral("INFO"));
        return;
    }
    if (!status.temChave()) {
        interacao.ExibeMensagem(QStringLiteral("Cte Sem Chave de Acesso"), kEmissao, QStringLiteral("INFO"));
        return;
    }
    if (!status.temProtocolo()) {
        interacao.ExibeMensagem(QStringLiteral("Cte Sem Protocolo"), kEmissao, QStringLiteral("INFO"));
        return;
    }
    const QString chave = status.chave.trimmed();
    const int ano = QDate::currentDate().year();
    const dfe::ArquivoAutorizado autorizado =
        dfe::ArquivoAutorizado::localiza(contexto().vPastaCTeAutorizadas, NomeArquivoCTe(chave.trimmed()), ano);
    // When the file is not found, the message's detail shows the path kept in ultimoProcurado.
    if (!autorizado.encontrado()) {
        interacao.ExibeMensagem(QStringLiteral("Arquivo não Encontrado"), kEmissao, QStringLiteral("INFO2"),
                                autorizado.ultimoProcurado);
        return;
    }
    TFiscCTe& fisc = m_r.motor.fisc;
    webservices::TFiscCTeServicos& servicos = m_r.motor.servicos;
    // Clearing first leaves the engine holding only the file just loaded.
    fisc.Conhecimentos.Clear();
    fisc.Conhecimentos.LoadFromFile(autorizado.caminho);

    eventos::TEventoCTe& evento = servicos.EventoCTe;
    try {
        // A single event in the first item: its time is the current moment in the configured time
        // zone for the company's state, its type is cancellation and its justification is the
        // fixed text.
        evento.Clear();
        eventos::TInfEvento& inf = evento.Add().InfEvento;
        inf.dhEvento = eventos::AgoraNoFuso(fisc.Configuracoes.WebServices.TimeZoneConf, contexto().vUFEmpresa);
        inf.tpEvento = eventos::TFiscTipoEvento::teCancelamento;
        inf.detEvento.xJust = kJustificativa;
        const bool enviado = servicos.EnviarEvento(1);
        const eventos::TRetInfEvento& retorno = evento.Items(0).RetInfEvento;
        // Both a true return and status 135 in the item's reply are needed to treat the
        // cancellation as accepted; any other outcome writes nothing to the row.
        if (enviado && retorno.cStat == 135) {
            // guardaEvento returns the stored event's file path; an empty path skips the
            // accounting hand-off, but the row is still marked cancelled.
            const QString arquivoEvento = guardaEvento(fisc, interacao, evento.Items(0));
            gravaRegistroCte(m_r.dm.Conec(), cod,
                             {{QStringLiteral("ENVIO_STATUS_CANCELADO"), kSim},
                              {QStringLiteral("JUSTIFICA_CANCEL"), kJustificativa}});
            interacao.ExibeMensagem(QStringLiteral("Cte Cancelado!"), kEmissao, QStringLiteral("INFO"));
            if (!arquivoEvento.isEmpty())
                m_r.integracoes.EntregaContabilidade(
                    dfe::FamiliaDocumento::CTe,
                    {cod, arquivoEvento, linha.value(QStringLiteral("DH_EMI")).toDateTime(), 57,
                     linha.value(QStringLiteral("NUMERO")).toInt(), 1, linha.value(QStringLiteral("SERIE")).toInt(),
                     chave, QStringLiteral("cte")});
        }
        // Deletes the key's "-CTeDFe.xml" file from the current and previous year's sub-folders;
        // QFile::remove on a missing file just returns false.
        for (const int anoPasta : {ano, ano - 1})
            QFile::remove(QDir(QDir(contexto().vPastaCTeAutorizadas).filePath(QString::number(anoPasta)))
                              .filePath(chave + QStringLiteral("-CTeDFe.xml")));
    } catch (const std::exception& e) {
        // An exception shows the event service's last status and reason, with the exception text
        // as the detail.
        const webservices::TCTeEnvEvento& retorno = servicos.WebServices.EnvEvento;
        interacao.ExibeMensagem(QStringLiteral("%1: %2").arg(retorno.cStat).arg(retorno.xMotivo),
                                QStringLiteral("Emissão de CT-e"), QStringLiteral("ERRO"), QString::fromUtf8(e.what()));
    }
}

// Marks an unsent CT-e as inutilized in the database only; no call to the authority is made here.
// A transmitted row is refused first, then a row without a number (which can simply be deleted),
// then one already inutilized; the operator then confirms with the number shown.
void AcoesCte::Inutilizar(int cod)
{
    Interacao& interacao = m_r.interacao;
    m_r.motor.carregaParametros();
    const QVariantMap linha = leRegistroCte(m_r.dm.Conec(), cod);
    const StatusCte status = statusDe(linha);
    if (status.transmitido()) {
        interacao.ExibeMensagem(QStringLiteral("Não é possivel inutilizar CT-e enviado!"), kEmissaoAcento,
                                QStringLiteral("INFO"));
        return;
    }
    if (!status.temNumero()) {
        interacao.ExibeMensagem(
            QStringLiteral("Ainda não foi gerado numeraçao para este CTe o mesmo pode ser excluído!"), kEmissaoAcento,
            QStringLiteral("INFO"));
        return;
    }
    if (recusaInutilizado(interacao, status))
        return;
    if (!interacao.ExibeMensagem(QStringLiteral("Tem Certeza Que Deseja Inutilizar a Numeraçao %1 ?")
                                     .arg(texto(linha, QStringLiteral("NUMERO"))),
                                 QStringLiteral("Emissor de CT-e"), QStringLiteral("PERGUNTA")))
        return;
    // Inutilization sets the same cancelled flag as a cancellation, with JustificativaInutilizada
    // written in place of the cancellation justification.
    gravaRegistroCte(m_r.dm.Conec(), cod,
                     {{QStringLiteral("ENVIO_STATUS_CANCELADO"), kSim},
                      {QStringLiteral("JUSTIFICA_CANCEL"), JustificativaInutilizada}});
    interacao.ExibeMensagem(QStringLiteral("CT-e inutilizado no banco de dados!"), QStringLiteral("Inutilizaçao"),
                            QStringLiteral("INFO"));
}

// Consults the row's key at the authority and brings the row's status columns in line with the
// reply.
void AcoesCte::ConsultarCte(int cod)
{
    Interacao& interacao = m_r.interacao;
    m_r.motor.carregaParametros();
    const QVariantMap linha = leRegistroCte(m_r.dm.Conec(), cod);
    const StatusCte status = statusDe(linha);
    if (recusaInutilizado(interacao, status))
        return;
    // An untransmitted row is not consulted here: when it already has a key, the operator may run
    // EnvioCte::Corrige, which does its own consult and row update.
    if (!status.transmitido()) {
        if (!status.temChave())
            interacao.ExibeMensagem(QStringLiteral("CTe Não Transmitido"), kEmissor, QStringLiteral("INFO"));
        else if (interacao.ExibeMensagem(
                     QStringLiteral("CT-e Já tem chave mas está sem o status de emitido, deseja Corrigir?"), kEmissor,
                     QStringLiteral("PERGUNTA")))
            m_envio.Corrige(cod);
        return;
    }
    webservices::TFiscCTeServicos& servicos = m_r.motor.servicos;
    m_r.motor.fisc.Conhecimentos.Clear();
    // cStat stays 0 when consultaChave raises, which it does only for a call without a reply; erro
    // keeps the exception text for the message.
    int cStat = 0;
    QString erro;
    try {
        cStat = consultaChave(servicos, status.chave);
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    }
    const webservices::TCTeConsulta& consulta = servicos.WebServices.Consulta;
    // Status 100 marks the row transmitted and received with the reply's protocol. Status 101
    // stores the cancellation found at the authority and sets the cancelled column only when the
    // row was not already cancelled. Other statuses change nothing.
    if (cStat == 100)
        gravaRegistroCte(m_r.dm.Conec(), cod,
                         {{QStringLiteral("ENVIO_STATUS_TRANSMITIDA"), kSim},
                          {QStringLiteral("ENVIO_STATUS_RECEBIDO"), kSim},
                          {QStringLiteral("PROTOCOLO"), consulta.Protocolo}});
    else if (cStat == 101) {
        guardaCancelamentoConsultado(m_r.motor.fisc, interacao, consulta);
        if (!status.cancelado())
            cte::AtualizaStatusCte(m_r.dm, cod, QStringLiteral("ENVIO_STATUS_CANCELADO"), QStringLiteral("Sem Status"));
    }
    // Status 0 shows the connection hint with the reply's reason, or the exception text when no
    // reason came; any other status shows status and reason.
    if (cStat == 0)
        interacao.ExibeMensagem(avisoConexao(), kEmissor, QStringLiteral("INFO2"),
                                QStringLiteral("0: ") + (consulta.xMotivo.isEmpty() ? erro : consulta.xMotivo));
    else
        interacao.ExibeMensagem(QStringLiteral("%1: %2").arg(cStat).arg(consulta.xMotivo), kEmissor,
                                QStringLiteral("INFO"));
}

// Rebuilds the XML of a transmitted CT-e from the database and saves it in the current year's
// authorized folder. This happens only when no file is already there and the authority confirms
// the key as authorized.
void AcoesCte::DownloadXml(int cod)
{
    Interacao& interacao = m_r.interacao;
    const QVariantMap linha = leRegistroCte(m_r.dm.Conec(), cod);
    const StatusCte status = statusDe(linha);
    if (recusaInutilizado(interacao, status))
        return;
    if (!status.transmitido()) {
        interacao.ExibeMensagem(
            status.temChave()
                ? QStringLiteral(
                      "CT-e Já com chave mas sem STATUS de transmissão, efetue a consulta do CT-e para corrigir!")
                : QStringLiteral("CTe Não Transmitido"),
            kEmissor, QStringLiteral("INFO"));
        return;
    }
    m_r.motor.carregaParametros();
    const QString chave = status.chave.trimmed();
    // Only the current year's folder is checked and written, so a file kept in last year's folder
    // does not stop the download.
    const QString destino = dfe::ArquivoAutorizado::noAno(contexto().vPastaCTeAutorizadas,
                                                          NomeArquivoCTe(chave.trimmed()), QDate::currentDate().year());
    if (QFile::exists(destino)) {
        interacao.ExibeMensagem(QStringLiteral("Já existe um XML na pasta para o CT-e selecionado!"), kEmissor,
                                QStringLiteral("INFO"));
        return;
    }
    // PreencheDadosCte fills the engine's documents from row cod; a false return ends the
    // download.
    if (!m_funcoes.PreencheDadosCte(cod))
        return;
    // Signed before the consult: the authority's protocol is then checked against this
    // document's digest, so a rebuild that differs from the authorized document is refused.
    TConhecimentos& conhecimentos = m_r.motor.fisc.Conhecimentos;
    conhecimentos.Assinar();
    // Only status 100 goes on to write the file; any other status returns without writing.
    if (consultaChave(m_r.motor.servicos, chave) != 100)
        return;
    // The first item is the document just built and signed; the same document is written to
    // destino and passed to copiaPastaBase.
    Conhecimento& documento = conhecimentos.Items(0);
    documento.GravarXML(destino);
    m_funcoes.copiaPastaBase(documento);
    interacao.ExibeMensagem(QStringLiteral("Download efetuado em: ") + QDir::toNativeSeparators(destino), kEmissor,
                            QStringLiteral("INFO"));
}

// The message for a call that got no reply. On Windows it is the fixed internet-options hint;
// elsewhere it is the SSL layer's cause of the last failure, or a plain notice when there is none.
QString AcoesCte::avisoConexao() const
{
#ifdef Q_OS_WIN
    return kAvisoConexao;
#else
    const QString causa = m_r.motor.fisc.SSL.CausaUltimaFalha();
    return causa.isEmpty() ? QStringLiteral("A SEFAZ não respondeu.") : causa;
#endif
}

// Queries the CT-e status service with the model set to CT-e and version ve400, then shows the
// reply's fields as the message detail.
void AcoesCte::ConsultaWS()
{
    m_r.motor.carregaParametros();
    TConfiguracoesCTe& conf = m_r.motor.fisc.Configuracoes;
    conf.setModeloDF(TModeloCTe::moCTe);
    conf.Geral.VersaoDF = TVersaoCTe::ve400;
    webservices::TCTeStatusServico& status = m_r.motor.servicos.WebServices.StatusServico;
    try {
        // A raised error zeroes cStat, so the report shows the connection hint instead of
        // "Operação Concluida".
        status.Executar();
    } catch (const std::exception&) {
        status.cStat = 0;
    }
    // The leading empty entry makes the detail start with a line break; the entries are joined and
    // ended by '\r'.
    QStringList linhas{QString(),
                       QStringLiteral("Status Serviço"),
                       QStringLiteral("tpAmb: ") + TipoAmbienteToStr(status.tpAmb),
                       QStringLiteral("verAplic: ") + status.verAplic,
                       QStringLiteral("cStat: %1").arg(status.cStat),
                       QStringLiteral("xMotivo: ") + status.xMotivo,
                       QStringLiteral("cUF: %1").arg(status.cUF),
                       QStringLiteral("dhRecbto: ") + dataHora(status.dhRecbto),
                       QStringLiteral("tMed: %1").arg(status.TMed),
                       QStringLiteral("dhRetorno: ") + dataHora(status.dhRetorno),
                       QStringLiteral("xObs: ") + status.xObs};
    const QString detalhe = linhas.join(QLatin1Char('\r')) + QLatin1Char('\r');
    // Model and version are set again after the call, so the configuration is CT-e ve400
    // afterwards too.
    conf.setModeloDF(TModeloCTe::moCTe);
    conf.Geral.VersaoDF = TVersaoCTe::ve400;
    const QString titulo = QCoreApplication::applicationName();
    if (status.cStat != 0)
        m_r.interacao.ExibeMensagem(QStringLiteral("Operação Concluida :\r") + status.xMotivo, titulo,
                                    QStringLiteral("INFO2"), detalhe);
    else
        m_r.interacao.ExibeMensagem(avisoConexao(), titulo, QStringLiteral("INFO2"), detalhe);
}

}  // namespace tarvo::cte
