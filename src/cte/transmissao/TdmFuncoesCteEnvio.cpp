/*
 * Sends one CT-e to the tax authority and hands it on once it is authorized. EnviarCte fills the
 * document for a record, signs and validates it, keeps an XML copy in the pending folder and
 * transmits it. It writes each outcome to the record's columns (ENVIO_CHAVE,
 * ENVIO_STATUS_TRANSMITIDA, ENVIO_STATUS_RECEBIDO, PROTOCOLO) and returns it as a
 * ResultadoEnvioCte. EntregaAutorizado saves the final XML, drops the pending copy, prints, and
 * passes the authorized file to accounting, e-mail and EDI. Both call copiaPastaBase to leave a
 * copy in the company's base folder.
 */
#include "dfe/ArquivoAutorizado.h"
#include "engine/config/Armazenamento.h"
#include "cte/transmissao/CtePendente.h"
#include "cte/transmissao/LinhasBanco.h"
#include "cte/transmissao/RegistroCte.h"
#include "cte/transmissao/TdmFuncoesCte.h"
#include "db/Consulta.h"
#include "engine/cte/FiscCTe.h"
#include "engine/webservices/ServicosCTe.h"
#include "shell/Contexto.h"
#include "shell/DM.h"

#include <QDir>
#include <QFile>

namespace tarvo::cte {

namespace {

// The authority's "already authorized" answer to a reception.
constexpr int kDuplicidade = 204;

}  // namespace

// Copies the document's XML into the PASTA_BASE of the current company's PARAMETROS_CTE row, as
// "<key>-cte.xml". A write error only shows a message and is not rethrown, so the caller carries
// on with the send or the delivery.
void TdmFuncoesCte::copiaPastaBase(Conhecimento& documento)
{
    const QString pastaBase =
        db::linhaUnica(m_r.dm.Conec(), QStringLiteral("SELECT PASTA_BASE FROM PARAMETROS_CTE WHERE COD_EMP = :emp"),
                       {{QStringLiteral("emp"), contexto().vCodEmpresa}})
            .value(QStringLiteral("PASTA_BASE"))
            .toString();
    // A blank or whitespace-only folder means no copy is wanted.
    if (pastaBase.trimmed().isEmpty())
        return;
    try {
        // mkpath creates the folder together with any missing parents.
        QDir().mkpath(pastaBase);
        documento.GravarXML(QDir(pastaBase).filePath(documento.NumID() + QStringLiteral("-cte.xml")));
    } catch (const std::exception& e) {
        m_r.janelas.MensagemSimples(QStringLiteral("A T E N Ç Ã O ! Erro ao salvar o arquivo XML na pasta: ") +
                                    pastaBase + QStringLiteral(" - Erro: ") + QString::fromUtf8(e.what()));
    }
}

// Returns NaoEnviado when the data can't be filled or validation fails, before any column is
// written. Returns JaAutorizado on reception status 204, Rejeitado on any other reception error,
// Transmitido when the send went out but was not confirmed, and Autorizado after a confirmed send
// has been delivered.
ResultadoEnvioCte TdmFuncoesCte::EnviarCte(int Cod)
{
    if (!PreencheDadosCte(Cod))
        return ResultadoEnvioCte::NaoEnviado;
    TConhecimentos& conhecimentos = m_r.motor.fisc.Conhecimentos;
    // Works only on the collection's first document.
    Conhecimento& documento = conhecimentos.Items(0);
    // Signing comes before validation, so the XML that is validated, saved and sent is the signed
    // one.
    conhecimentos.Assinar();
    try {
        conhecimentos.Validar();
    } catch (const EFiscException& e) {
        m_r.janelas.ShowErros(documento.Alertas, documento.ErroValidacaoCompleto, e.mensagem());
        return ResultadoEnvioCte::NaoEnviado;
    }
    // The pending copy is written before anything is sent. EntregaAutorizado later deletes the
    // pending file for this key.
    documento.GravarXML({}, PastaCtePendentes());
    const QString chave = documento.NumID();
    // The key is recorded before the send. A failed reception clears it again, except on
    // duplicity, where it stays.
    gravaColunas({{QStringLiteral("ENVIO_CHAVE"), chave}});
    copiaPastaBase(documento);

    webservices::TFiscCTeServicos& servicos = m_r.motor.servicos;
    const webservices::TCTeRecepcao& recepcao = servicos.WebServices.Enviar;
    try {
        servicos.Enviar(1, false, true);
    } catch (const std::exception& e) {
        // The reception's cStat and xMotivo are read after the failure, so the log shows the
        // authority's answer to this send.
        m_r.dm.GravaLogTxt(QStringLiteral("#Erro ao enviar CTe, |Erro : %1| CSTAT : %2|Id: %3 - Numero: %4 - Serie: %5")
                               .arg(recepcao.xMotivo)
                               .arg(recepcao.cStat)
                               .arg(Cod)
                               .arg(texto(m_cte, QStringLiteral("NUMERO")), texto(m_cte, QStringLiteral("SERIE"))));
        // The authority already holds this document as authorized. The key stays, and no error
        // dialog is shown.
        if (recepcao.cStat == kDuplicidade)
            return ResultadoEnvioCte::JaAutorizado;
        // Clears the key so the record no longer points at a document the authority refused.
        gravaColunas({{QStringLiteral("ENVIO_CHAVE"), kVazio}});
        const QString mensagem = QString::fromUtf8(e.what());
        m_r.janelas.ShowErros({}, {}, mensagem);
        return ResultadoEnvioCte::Rejeitado;
    }

    gravaColunas({{QStringLiteral("ENVIO_STATUS_TRANSMITIDA"), kSim}});
    // Hands the reception's receipt to the return service of the same engine.
    servicos.WebServices.Retorno.Recibo = recepcao.Recibo;
    // When the document is not confirmed, only TRANSMITIDA is set; RECEBIDO and PROTOCOLO stay
    // unset.
    if (!documento.Confirmado())
        return ResultadoEnvioCte::Transmitido;

    gravaColunas({{QStringLiteral("ENVIO_STATUS_RECEBIDO"), kSim}});
    // Delivery runs before PROTOCOLO is written, so an exception during delivery leaves the
    // protocol column unwritten.
    EntregaAutorizado(m_cte, documento);
    gravaColunas({{QStringLiteral("PROTOCOLO"), recepcao.Protocolo}});
    return ResultadoEnvioCte::Autorizado;
}

// `linha` is the CT-e's database row; COD, DH_EMI, NUMERO and SERIE are read from it.
void TdmFuncoesCte::EntregaAutorizado(const QVariantMap& linha, Conhecimento& documento)
{
    const int cod = linha.value(QStringLiteral("COD")).toInt();
    const QString chave = documento.NumID().trimmed();
    documento.GravarXML();
    QFile::remove(ArquivoCtePendente(chave));
    copiaPastaBase(documento);
    webservices::TFiscCTeServicos& servicos = m_r.motor.servicos;
    servicos.Imprimir();
    servicos.ImprimirPDF();
    // Looks for the authorized file under the current year of the authorized-CT-e folder.
    const dfe::ArquivoAutorizado autorizado = dfe::ArquivoAutorizado::localiza(
        contexto().vPastaCTeAutorizadas, NomeArquivoCTe(chave), QDate::currentDate().year());
    // Accounting gets `autorizado.caminho` whether or not the file was found; only the e-mail
    // below needs it to exist.
    m_r.integracoes.EntregaContabilidade(
        dfe::FamiliaDocumento::CTe, {cod, autorizado.caminho, linha.value(QStringLiteral("DH_EMI")).toDateTime(), 57,
                                     linha.value(QStringLiteral("NUMERO")).toInt(), 0,
                                     linha.value(QStringLiteral("SERIE")).toInt(), chave, QStringLiteral("cte")});
    if (autorizado.encontrado())
        m_r.integracoes.EnviaEmailAutorizado(documento, autorizado.caminho, cod);
    m_r.integracoes.GeraEdiAutomatico(dfe::FamiliaDocumento::CTe, cod);
}

}  // namespace tarvo::cte
