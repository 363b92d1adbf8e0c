/*
 * Sends SOAP requests for CT-e web services to a SEFAZ simulator started by the test environment,
 * using the company certificate whose CNPJ contains letters. The simulator's URL is read from a
 * settings file the fixture writes. Requests are built as SOAP 1.2 envelopes around the payload,
 * and the tests check the cStat code in the reply. One test signs a cancellation event and shows
 * the simulator checks the signature before it rejects the unknown document.
 */
#include "Pki.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/seguranca/TDFeSSL.h"
#include "support/Ambiente.h"

#include <QDateTime>
#include <QDir>
#include <QSettings>

#include <gtest/gtest.h>

namespace tarvo::teste {
namespace {

// The simulator's address, as the CTest fixture "sefaz" wrote it.
QString UrlSimulador()
{
    // The file is in INI format with a URL key. An empty result means the fixture did not run,
    // which SetUp rejects.
    return QSettings(QDir(pastaBinarios()).filePath(QStringLiteral("sefaz/ambiente.txt")), QSettings::IniFormat)
        .value(QStringLiteral("URL"))
        .toString();
}

QString Envelope(const QString& servico, const QString& dados)
{
    // %1 is the service name, used in the namespace of cteDadosMsg; %2 is the payload, inserted as
    // is without escaping.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
               "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
               "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
               "<cteDadosMsg xmlns=\"http://www.portalfiscal.inf.br/cte/wsdl/%1\">%2</cteDadosMsg>"
               "</soap12:Body></soap12:Envelope>")
        .arg(servico, dados);
}

// A cancellation of a CT-e the simulator never authorized, by the company with letters in its CNPJ.
QString Cancelamento()
{
    // 43 characters, to which the check digit from DigitoChaveAcesso is added to form the full
    // key.
    const QString chave43 = QStringLiteral("35260712ABC34501DE3557001000009876100098761");
    const QString chave = chave43 + QString::number(documento::DigitoChaveAcesso(chave43));
    // UTC minus three hours is written with a -03:00 offset, and two more minutes are taken away
    // so the event time is just in the past. For example, 15:00:00 UTC gives 11:58:00-03:00.
    const QString dhEvento =
        QDateTime::currentDateTimeUtc().addSecs(-3 * 3600 - 120).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
        QStringLiteral("-03:00");
    // %1 is the key, %2 the event time and %3 the key followed by "001", so the Id is "ID110111"
    // then the key then the sequence.
    return QStringLiteral(
               "<eventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">"
               "<infEvento Id=\"ID110111%3\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb>"
               "<CNPJ>12ABC34501DE35</CNPJ><chCTe>%1</chCTe><dhEvento>%2</dhEvento>"
               "<tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"4.00\">"
               "<evCancCTe><descEvento>Cancelamento</descEvento><nProt>135260000000001</nProt>"
               "<xJust>Documento emitido com erro de digitacao</xJust></evCancCTe></detEvento>"
               "</infEvento></eventoCTe>")
        .arg(chave, dhEvento, chave + QStringLiteral("001"));
}

class SimuladorSefaz : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fails the test early when the simulator's address is missing, instead of letting every
        // send fail later.
        ASSERT_FALSE(UrlSimulador().isEmpty());
        ssl_.setArquivoPFX(ArquivoPki(QStringLiteral("alfanumerica.pfx")));
        ssl_.setSenha(senhaPfx());
        ssl_.ArquivoCA = ArquivoPki(QStringLiteral("ca.pem"));
        // A larger timeout than the local HTTPS tests, since the simulator validates and
        // signs-checks each request.
        ssl_.TimeOut = 30000;
    }
    QString EnviaEvento(const QString& eventoAssinado)
    {
        const QString servico = QStringLiteral("CTeRecepcaoEventoV4");
        // Each service is reached at the simulator's URL plus /cte/SP_H/ and the service name.
        return ssl_.Enviar(Envelope(servico, eventoAssinado), UrlSimulador() + QStringLiteral("/cte/SP_H/") + servico);
    }

    TDFeSSL ssl_;
};

TEST_F(SimuladorSefaz, StatusDoServico)
{
    const QString servico = QStringLiteral("CTeStatusServicoV4");
    const QString resposta = ssl_.Enviar(
        Envelope(servico,
                 QStringLiteral("<consStatServCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">"
                                "<tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServCTe>")),
        UrlSimulador() + QStringLiteral("/cte/SP_H/") + servico);
    // The expected reply to this status request carries cStat 107.
    EXPECT_TRUE(resposta.contains(QStringLiteral("<cStat>107</cStat>"))) << resposta.toStdString();
}

// The simulator checks our signature (xmlsec) and the company root of the signing and of the
// presented certificate before it looks for the document, which it does not know (217).
TEST_F(SimuladorSefaz, EventoAssinadoAceitoAteABuscaDoDocumento)
{
    // Signs the infEvento element inside eventoCTe with the company certificate loaded in SetUp.
    const QString assinado = ssl_.Assinar(Cancelamento(), QStringLiteral("eventoCTe"), QStringLiteral("infEvento"));
    const QString resposta = EnviaEvento(assinado);
    EXPECT_TRUE(resposta.contains(QStringLiteral("<cStat>217</cStat>"))) << resposta.toStdString();

    QString alterado = assinado;
    // One letter of the signed text changes after signing, so the digest no longer matches and the
    // simulator must stop before its document lookup.
    alterado.replace(QStringLiteral("erro de digitacao"), QStringLiteral("erro de digitacaO"));
    EXPECT_FALSE(EnviaEvento(alterado).contains(QStringLiteral("<cStat>217</cStat>")));
}

}  // namespace
}  // namespace tarvo::teste
