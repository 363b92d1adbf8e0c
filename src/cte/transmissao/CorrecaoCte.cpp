/*
 * Reconciles a CT-e row with the authority's record of its key. Corrige loads the signed file,
 * taking the pending copy first and otherwise the one in the CT-e path for the send date, then
 * consults the key. It then rewrites the status columns by the reply: cancelled, unknown to the
 * authority, or authorized. An authorized reply that leaves the loaded document processed also
 * hands that document on once and deletes the pending copy.
 */
#include "cte/transmissao/ConsultaSefazCte.h"
#include "cte/transmissao/CtePendente.h"
#include "cte/transmissao/EnvioCte.h"
#include "cte/transmissao/EventosGuardados.h"
#include "cte/transmissao/LinhasBanco.h"
#include "cte/transmissao/RegistroCte.h"
#include "cte/transmissao/RelogioDocumento.h"
#include "engine/config/Armazenamento.h"
#include "engine/cte/FiscCTe.h"
#include "engine/webservices/ServicosCTe.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "shell/Interacao.h"

#include <QDir>
#include <QFile>

namespace tarvo::cte {

void EnvioCte::Corrige(int cod)
{
    m_r.motor.carregaParametros();
    Interacao& interacao = m_r.interacao;
    const QString emissor = QStringLiteral("Emissor de CTe");
    const QVariantMap linha = leRegistroCte(m_r.dm.Conec(), cod);
    const QString chave = texto(linha, QStringLiteral("ENVIO_CHAVE")).trimmed();
    TFiscCTe& fisc = m_r.motor.fisc;
    // The signed file waits among the pending ones; a send of an older version left it among the
    // authorized ones.
    QString caminho = ArquivoCtePendente(chave);
    // The fallback path is the engine's CT-e folder for the company's CNPJ and the row's
    // ENVIO_DATA taken at midnight.
    if (!QFile::exists(caminho))
        caminho = QDir(fisc.Configuracoes.Arquivos.GetPathCTe(
                           contexto().vCnpjEmp, {},
                           QDateTime(linha.value(QStringLiteral("ENVIO_DATA")).toDate(), QTime(0, 0))))
                      .filePath(NomeArquivoCTe(chave));

    fisc.Conhecimentos.Clear();
    // The signed document saved before the send takes the protocol of an authorized reply, so the
    // stored file becomes the processed CT-e.
    if (QFile::exists(caminho))
        fisc.Conhecimentos.LoadFromFile(caminho);
    // A consult without a reply raises out of this method before any column is written; any reply
    // status goes on.
    const int cStat = consultaChave(m_r.motor.servicos, chave);
    const webservices::TCTeConsulta& consulta = m_r.motor.servicos.WebServices.Consulta;
    const QString motivo = consulta.xMotivo;

    // Status 101 stores the cancellation from the consult and marks the row transmitted, received
    // and cancelled with the reply's protocol. Its own message carries the reason, so the closing
    // message is skipped.
    if (cStat == 101) {
        guardaCancelamentoConsultado(fisc, interacao, consulta);
        interacao.ExibeMensagem(QStringLiteral("CT-e consta como cancelada!\r") + motivo, emissor,
                                QStringLiteral("INFO"));
        gravaRegistroCte(m_r.dm.Conec(), cod,
                         {{QStringLiteral("ENVIO_STATUS_TRANSMITIDA"), kSim},
                          {QStringLiteral("ENVIO_STATUS_RECEBIDO"), kSim},
                          {QStringLiteral("ENVIO_STATUS_CANCELADO"), kSim},
                          {QStringLiteral("ENVIO_STATUS_EMAIL"), kVazio},
                          {QStringLiteral("PROTOCOLO"), consulta.Protocolo},
                          {QStringLiteral("JUSTIFICA_CANCEL"), QStringLiteral("Sem Justificativa")}});
        return;
    }
    // Status 217 means the authority does not know the key, so the status columns, protocol, key
    // and justification are all blanked, leaving the row as never sent.
    if (cStat == 217) {
        interacao.ExibeMensagem(QStringLiteral("CT-e não consta na base de dados da SEFAZ"), emissor,
                                QStringLiteral("INFO"));
        gravaRegistroCte(m_r.dm.Conec(), cod,
                         {{QStringLiteral("ENVIO_STATUS_TRANSMITIDA"), kVazio},
                          {QStringLiteral("ENVIO_STATUS_RECEBIDO"), kVazio},
                          {QStringLiteral("ENVIO_STATUS_CANCELADO"), kVazio},
                          {QStringLiteral("ENVIO_STATUS_EMAIL"), kVazio},
                          {QStringLiteral("PROTOCOLO"), kVazio},
                          {QStringLiteral("ENVIO_CHAVE"), kVazio},
                          {QStringLiteral("JUSTIFICA_CANCEL"), kVazio}});
        return;
    }
    if (cStat == 100) {
        QVariantMap colunas{
            {QStringLiteral("ENVIO_STATUS_TRANSMITIDA"), kSim}, {QStringLiteral("ENVIO_STATUS_RECEBIDO"), kSim},
            {QStringLiteral("ENVIO_STATUS_CANCELADO"), kVazio}, {QStringLiteral("ENVIO_STATUS_EMAIL"), kVazio},
            {QStringLiteral("PROTOCOLO"), consulta.Protocolo},  {QStringLiteral("JUSTIFICA_CANCEL"), kVazio}};
        // The send-time columns derived from the reply's dhRecbto are added only when a signed
        // file was found and loaded.
        if (QFile::exists(caminho))
            colunas.insert(dataHoraEnvio(m_r.motor, consulta.dhRecbto));
        gravaRegistroCte(m_r.dm.Conec(), cod, colunas);
        // Authorized now for this program (a lost reply, a crash after the key): it gets what a
        // reply read at the send gives, once — a row already marked received had it.
        if (texto(linha, QStringLiteral("ENVIO_STATUS_RECEBIDO")).trimmed() != QLatin1String("S") &&
            fisc.Conhecimentos.Count() > 0 && fisc.Conhecimentos.Items(0).Processado())
            m_funcoes.EntregaAutorizado(linha, fisc.Conhecimentos.Items(0));
        // The pending copy is deleted only once the loaded document is processed; removing a file
        // that is not there only returns false.
        if (fisc.Conhecimentos.Count() > 0 && fisc.Conhecimentos.Items(0).Processado())
            QFile::remove(ArquivoCtePendente(chave));
    }
    // Every status other than 101 and 217, authorized included, ends with its status and reason.
    interacao.ExibeMensagem(QStringLiteral("%1: %2").arg(cStat).arg(motivo), emissor, QStringLiteral("INFO"));
}

}  // namespace tarvo::cte
