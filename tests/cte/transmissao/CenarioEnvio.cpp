/*
 * Helpers of the CT-e send fixture: numbering set-up, reading rows and shown messages back, paths
 * of produced files, and checks of XML files with the `xmllint` and `xmlsec1` tools. The
 * constructor calls `proximoNumero` once, so each test starts with a fresh NUMERO_INICIAL and a
 * placeholder CT-e with code 999999 holding the number just before it. `autoriza` and
 * `perdeStatus` work on rows through `envio` and the test home's database.
 * `EventoProcessadoValido` chains the file, schema and signature checks and stops at the first
 * failure.
 */
#include "CenarioEnvio.h"

#include "Pki.h"
#include "cte/motor/ArquivoEventoCte.h"
#include "cte/motor/ComponentesCTe.h"
#include "engine/cte/FiscCTe.h"
#include "shell/Contexto.h"
#include "support/Ambiente.h"

#include <QDate>
#include <QDir>
#include <QFile>

namespace tarvo::teste {

int CenarioEnvio::proximoNumero()
{
    // The +2 keeps `numero - 1` at 1 or more for the placeholder: if the remainder is 0,
    // NUMERO_INICIAL becomes 2 and the placeholder holds 1.
    const int numero = NumeroUnico() % 899999999 + 2;
    ambiente.numeracao(1, numero);
    // The constructor and some tests both call this, so the placeholder is removed first and only
    // one row with code 999999 remains.
    ambiente.home.executa(QStringLiteral("DELETE FROM CTE WHERE COD = 999999"));
    // Tests that want the gap or duplicate questions move this row's NUMERO away from `numero -
    // 1`.
    fabrica.cte(
        {{QStringLiteral("COD"), 999999}, {QStringLiteral("SERIE"), 1}, {QStringLiteral("NUMERO"), numero - 1}});
    return numero;
}

int CenarioEnvio::numeroInicial() const
{
    return ambiente.home.valor(QStringLiteral("SELECT NUMERO_INICIAL FROM PARAMETROS_CTE WHERE COD_EMP = 1")).toInt();
}

QStringList CenarioEnvio::mensagens() const
{
    QStringList textos;
    // Kept in the order shown, so `last()` is the newest message.
    for (const auto& m : ambiente.operador.mensagens)
        textos << m.mensagem + QLatin1Char('|') + m.titulo + QLatin1Char('|') + m.tipo;
    return textos;
}

QString CenarioEnvio::arquivoAutorizado(const QString& chave) const
{
    // The path is `<authorized folder>/<current year>/<key>-cte.xml`, so a test running across New
    // Year looks in the new year's folder.
    return QDir(contexto().vPastaCTeAutorizadas)
        .filePath(QString::number(QDate::currentDate().year()) + QLatin1Char('/') + chave + QStringLiteral("-cte.xml"));
}

QString CenarioEnvio::arquivoCancelamento(const QString& chave) const
{
    const auto tipo = eventos::TFiscTipoEvento::teCancelamento;
    // The folder comes from the engine's file settings, the company CNPJ and the current time;
    // sequence 1 names the first cancellation event of the key.
    return QDir(cte::PastaEventoCte(cte::ComponentesCTe::de(*ambiente.dm).fisc().Configuracoes.Arquivos, tipo,
                                    contexto().vCnpjEmp, QDateTime::currentDateTime()))
        .filePath(cte::NomeEventoCte(tipo, chave, 1));
}

QString CenarioEnvio::autoriza(int cod)
{
    // The return value of `Enviar` is ignored: the row's status columns decide. The check is
    // non-fatal, so the key is returned even when the send failed, and the failure lists every
    // message shown.
    envio.Enviar(cod);
    const QString chave = coluna(cod, "ENVIO_CHAVE");
    EXPECT_EQ(coluna(cod, "ENVIO_STATUS_RECEBIDO"), QStringLiteral("S"))
        << mensagens().join(QLatin1Char('\n')).toStdString();
    return chave;
}

void CenarioEnvio::perdeStatus(int cod)
{
    // ENVIO_CHAVE, SERIE and NUMERO are left as they are, which is the state the repair by query
    // starts from.
    ambiente.home.executa(
        QStringLiteral("UPDATE CTE SET ENVIO_STATUS_TRANSMITIDA = NULL, ENVIO_STATUS_RECEBIDO = NULL, "
                       "ENVIO_STATUS_CANCELADO = NULL, PROTOCOLO = NULL, JUSTIFICA_CANCEL = NULL WHERE COD = :c"),
        {{QStringLiteral("c"), cod}});
}

QString ValidaComXmllint(const QString& arquivo, const QString& esquema)
{
    // With `--noout`, the tool prints only diagnostics. The schema is looked up under
    // `schemas/PL_CTe_400` of the reference data folder.
    const ResultadoProcesso r =
        Executa(QStringLiteral("xmllint"),
                {QStringLiteral("--noout"), QStringLiteral("--schema"),
                 QDir(pastaRefData()).filePath(QStringLiteral("schemas/PL_CTe_400/") + esquema), arquivo});
    // A zero exit code maps to an empty string. Otherwise the tool's output is returned for the
    // failure message.
    return r.codigo == 0 ? QString() : r.saida;
}

::testing::AssertionResult EventoProcessadoValido(const QString& arquivo)
{
    QFile f(arquivo);
    // Opening the file also checks that it exists. It stays open, so it is read below after the
    // schema check.
    if (!f.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "sem arquivo " << arquivo.toStdString();
    const QString esquema = ValidaComXmllint(arquivo, QStringLiteral("procEventoCTe_v4.00.xsd"));
    if (!esquema.isEmpty())
        return ::testing::AssertionFailure() << esquema.toStdString();
    // The signature is checked on the `infEvento` element of the file's text.
    const ResultadoProcesso xmlsec = VerificaComXmlsec(QString::fromUtf8(f.readAll()), QStringLiteral("infEvento"));
    if (xmlsec.codigo != 0)
        return ::testing::AssertionFailure() << xmlsec.saida.toStdString();
    return ::testing::AssertionSuccess();
}

}  // namespace tarvo::teste
