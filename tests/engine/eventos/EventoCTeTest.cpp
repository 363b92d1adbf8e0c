/*
 * Tests the CT-e event engine from end to end: type codes and names, event Ids, XML generation in
 * the 4.00 layout, warnings, signing, schema and xmlsec checks, and reading a processed event
 * back. Small helpers build a cancellation item, sign an event with the test PFX and validate it
 * against the PL_CTe_400 schemas, so each test fills only the fields it checks. An event goes
 * through GerarXML, then Assina, then Valida or MontaProcEvento in that order, because signing
 * needs the finished XML and the processed file wraps the signed event.
 */
#include "Pki.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/eventos/EventoCTe.h"
#include "engine/seguranca/TDFeSSL.h"
#include "engine/xml/ValidadorSchema.h"
#include "support/Ambiente.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvo::teste {
namespace {

using namespace tarvo::eventos;

// The key is the 43 digits followed by the check digit that DigitoChaveAcesso computes from them,
// which gives 44 characters with a consistent check digit.
const QString kChave = [] {
    const QString chave43 = QStringLiteral("3526121122233300018157001000000123112345678");
    return chave43 + QString::number(documento::DigitoChaveAcesso(chave43));
}();

// Timezone detection is set to tzPCN; with it, the 09:30 local times below come out with the
// -03:00 offset that the expected XML spells out.
OpcoesEvento Opcoes()
{
    OpcoesEvento o;
    o.fuso.ModoDeteccao = TTimeZoneModoDeteccao::tzPCN;
    return o;
}

// Adds a cancellation with a fixed protocol and justification and returns the item by reference,
// so a caller can still change it before GerarXML, as AssinadoValida does with dhEvento. The CNPJ
// carries punctuation, and the expected XML shows only its digits.
TItemEvento& Cancelamento(TEventoCTe& e)
{
    TItemEvento& item = e.Add();
    item.InfEvento.tpEvento = TFiscTipoEvento::teCancelamento;
    item.InfEvento.chCTe = kChave;
    item.InfEvento.CNPJ = QStringLiteral("11.222.333/0001-81");
    item.InfEvento.nSeqEvento = 1;
    item.InfEvento.dhEvento = QDateTime(QDate(2026, 12, 13), QTime(9, 30, 0));
    item.InfEvento.detEvento.nProt = QStringLiteral("135260000001234");
    item.InfEvento.detEvento.xJust = QStringLiteral("Erro de digitação no valor");
    return item;
}

// Signs the eventoCTe root over its infEvento element with the test company's PFX and password;
// the schema and xmlsec checks read the result.
QString Assina(const QString& xml)
{
    TDFeSSL ssl;
    ssl.setArquivoPFX(ArquivoPki(QStringLiteral("empresa.pfx")));
    ssl.setSenha(senhaPfx());
    return ssl.Assinar(xml, QStringLiteral("eventoCTe"), QStringLiteral("infEvento"));
}

// Validates the UTF-8 bytes against the named XSD in the PL_CTe_400 folder under the reference
// data; on failure erro holds the validator's message, which the tests print.
bool Valida(const QString& xml, const QString& schema, QString& erro)
{
    return xml::ValidadorSchema(QDir(pastaRefData()).filePath(QStringLiteral("schemas/PL_CTe_400")))
        .Validar(xml.toUtf8(), schema, erro);
}

TEST(TiposEvento, CodigosEDescricoes)
{
    EXPECT_EQ(TipoEventoToStr(TFiscTipoEvento::teCCe), QStringLiteral("110110"));
    EXPECT_EQ(TipoEventoToStr(TFiscTipoEvento::teCancelamento), QStringLiteral("110111"));
    EXPECT_EQ(TipoEventoToStr(TFiscTipoEvento::teEncerramento), QStringLiteral("110112"));
    EXPECT_EQ(TipoEventoToStr(TFiscTipoEvento::teEPEC), QStringLiteral("110113"));
    EXPECT_EQ(TipoEventoToStr(TFiscTipoEvento::tePrestDesacordo), QStringLiteral("610110"));
    // The ok flag reports whether the code was known; an unknown code such as 999999 sets it to
    // false, whatever type comes back.
    bool ok = false;
    EXPECT_EQ(StrToTipoEvento(ok, QStringLiteral("110111")), TFiscTipoEvento::teCancelamento);
    EXPECT_TRUE(ok);
    StrToTipoEvento(ok, QStringLiteral("999999"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(DescricaoEvento(TFiscTipoEvento::teCCe), QStringLiteral("Carta de Correcao"));
    // Cancellation counts as an event of the authority and EPEC does not.
    EXPECT_TRUE(EventoDaAutorizadora(TFiscTipoEvento::teCancelamento));
    EXPECT_FALSE(EventoDaAutorizadora(TFiscTipoEvento::teEPEC));
}

TEST(EventoCTe, IdComSequenciaDeTresDigitosNa400)
{
    // In layout 4.00 the sequence takes three digits, so sequence 1 gives "001" after "ID110110"
    // and the key; in 3.00 it takes two, so sequence 7 gives "07".
    EXPECT_EQ(IdEvento(TFiscTipoEvento::teCCe, kChave, 1, QStringLiteral("4.00")),
              QStringLiteral("ID110110") + kChave + QStringLiteral("001"));
    EXPECT_EQ(IdEvento(TFiscTipoEvento::teCCe, kChave, 7, QStringLiteral("3.00")),
              QStringLiteral("ID110110") + kChave + QStringLiteral("07"));
}

TEST(EventoCTe, CancelamentoGeradoNoLeiaute)
{
    TEventoCTe e;
    Cancelamento(e);
    // One string per item, so a single cancellation yields exactly one entry.
    const QStringList xml = e.GerarXML(Opcoes());
    ASSERT_EQ(xml.size(), 1);
    // The expected text shows three conversions: the punctuated CNPJ becomes 11222333000181, the
    // accent in "digitação" is dropped, and dhEvento is written with the -03:00 offset. cOrgao and
    // tpAmb are filled although the test sets neither.
    EXPECT_EQ(xml.first(),
              QStringLiteral("<eventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><infEvento "
                             "Id=\"ID110111") +
                  kChave +
                  QStringLiteral("001\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chCTe>") +
                  kChave +
                  QStringLiteral("</chCTe><dhEvento>2026-12-13T09:30:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
                                 "<nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"4.00\"><evCancCTe><descEvento>"
                                 "Cancelamento</descEvento><nProt>135260000001234</nProt><xJust>Erro de digitacao no "
                                 "valor</xJust></evCancCTe></detEvento></infEvento></eventoCTe>"));
    EXPECT_TRUE(e.Alertas.isEmpty()) << e.Alertas.join(u'\n').toStdString();
    // XmlEnvio holds the same text as the generated event.
    EXPECT_EQ(e.XmlEnvio, xml.first());
}

TEST(EventoCTe, AssinadoValidaNosSchemasEVerificaComXmlsec)
{
    TEventoCTe e;
    TItemEvento& cce = e.Add();
    cce.InfEvento.tpEvento = TFiscTipoEvento::teCCe;
    cce.InfEvento.chCTe = kChave;
    cce.InfEvento.CNPJ = QStringLiteral("11222333000181");
    cce.InfEvento.nSeqEvento = 2;
    cce.InfEvento.dhEvento = QDateTime(QDate(2026, 12, 13), QTime(9, 30, 0));
    // The first correction has item number 0 and the second has 2; the checks below show that a
    // zero number is left out and a non-zero one is written with two digits.
    cce.InfEvento.detEvento.infCorrecao = {{QStringLiteral("ide"), QStringLiteral("natOp"), QStringLiteral("FRETE"), 0},
                                           {QStringLiteral("infQ"), QStringLiteral("qCarga"), QStringLiteral("10"), 2}};
    Cancelamento(e).InfEvento.dhEvento = {};  // the moment of generation
    const QStringList xml = e.GerarXML(Opcoes());
    ASSERT_EQ(xml.size(), 2);
    // Generation filled in the cleared date of the second item, so dhEvento is valid afterwards.
    EXPECT_TRUE(e.Items(1).InfEvento.dhEvento.isValid());
    EXPECT_TRUE(xml.at(0).contains(QStringLiteral("<nroItemAlterado>02</nroItemAlterado>")));
    EXPECT_EQ(xml.at(0).count(QStringLiteral("<nroItemAlterado>")), 1);
    // Each event is signed and checked on its own, first against the XSD and then by xmlsec, where
    // exit code 0 means the signature was accepted.
    for (const QString& evento : xml) {
        const QString assinado = Assina(evento);
        QString erro;
        EXPECT_TRUE(Valida(assinado, QStringLiteral("eventoCTe_v4.00.xsd"), erro)) << erro.toStdString();
        const ResultadoProcesso r = VerificaComXmlsec(assinado, QStringLiteral("infEvento"));
        EXPECT_EQ(r.codigo, 0) << r.saida.toStdString();
    }
}

TEST(EventoCTe, CondicaoDeUsoSempreOTextoDoLeiaute)
{
    TDetEvento det;
    // The setter has no effect: xCondUso always returns the fixed layout text kCondicaoUsoCCe.
    det.setxCondUso(QStringLiteral("qualquer coisa"));
    EXPECT_EQ(det.xCondUso(), kCondicaoUsoCCe);
    EXPECT_TRUE(kCondicaoUsoCCe.startsWith(
        QStringLiteral("A Carta de Correcao e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89")));
    TEventoCTe e;
    TItemEvento& cce = e.Add();
    cce.InfEvento.tpEvento = TFiscTipoEvento::teCCe;
    cce.InfEvento.chCTe = kChave;
    cce.InfEvento.CNPJ = QStringLiteral("11222333000181");
    cce.InfEvento.detEvento.infCorrecao = {{QStringLiteral("ide"), QStringLiteral("natOp"), QStringLiteral("X"), 0}};
    const QString xml = e.GerarXML(Opcoes()).first();
    // The generated XML carries the fixed text, and the item still returns it after generation.
    EXPECT_TRUE(xml.contains(QStringLiteral("<xCondUso>") + kCondicaoUsoCCe + QStringLiteral("</xCondUso>")));
    EXPECT_EQ(cce.InfEvento.detEvento.xCondUso(), kCondicaoUsoCCe);
}

TEST(EventoCTe, AlertasDeIdChaveECorrecoes)
{
    TEventoCTe e;
    TItemEvento& cce = e.Add();
    cce.InfEvento.tpEvento = TFiscTipoEvento::teCCe;
    // A four-digit key makes both the key and the Id built from it invalid, which gives two
    // separate warnings.
    cce.InfEvento.chCTe = QStringLiteral("3526");
    cce.InfEvento.CNPJ = QStringLiteral("11222333000181");
    // 991 corrections, one above the maximum of 990, trigger the count warning.
    for (int i = 0; i < 991; ++i)
        cce.InfEvento.detEvento.infCorrecao.append(
            {QStringLiteral("ide"), QStringLiteral("natOp"), QStringLiteral("X"), 0});
    // Generation reports these problems through Alertas instead of failing, so the returned list
    // is not needed.
    e.GerarXML(Opcoes());
    const QString alertas = e.Alertas.join(u'\n');
    EXPECT_TRUE(alertas.contains(QStringLiteral("ID de Evento inválido"))) << alertas.toStdString();
    EXPECT_TRUE(alertas.contains(QStringLiteral("Chave de CT-e inválida")));
    EXPECT_TRUE(alertas.contains(QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 990")));
}

TEST(EventoCTe, ProcessadoLidoDeVolta)
{
    TEventoCTe e;
    Cancelamento(e);
    // The cancellation is generated and signed before wrapping, since the processed file embeds
    // the signed event.
    const QString assinado = Assina(e.GerarXML(Opcoes()).first());
    // The authority's reply is an infEvento block with status 135 and its own protocol, which
    // differs from the protocol of the cancelled CT-e in detEvento.
    const QString retorno =
        QStringLiteral(
            "<infEvento xmlns=\"http://www.portalfiscal.inf.br/cte\"><tpAmb>2</tpAmb><verAplic>SP-1"
            "</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado "
            "a CT-e</xMotivo><chCTe>") +
        kChave +
        QStringLiteral(
            "</chCTe><tpEvento>110111</tpEvento><xEvento>Cancelamento</xEvento>"
            "<nSeqEvento>1</nSeqEvento><dhRegEvento>2026-12-13T09:31:00-03:00"
            "</dhRegEvento><nProt>135260000005555</nProt></infEvento>");
    // MontaProcEvento joins the signed event and the reply under procEventoCTe and adds an XML
    // declaration; the result must still pass procEventoCTe_v4.00.xsd.
    const QString proc = MontaProcEvento(assinado, retorno, QStringLiteral("4.00"));
    EXPECT_TRUE(
        proc.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoCTe "
                                       "xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><eventoCTe")));
    QString erro;
    EXPECT_TRUE(Valida(proc, QStringLiteral("procEventoCTe_v4.00.xsd"), erro)) << erro.toStdString();

    TEventoCTe lido;
    // Reading splits the fields back apart: InfEvento holds what was sent, including protocol
    // 135260000001234 in detEvento, and RetInfEvento holds the reply, with protocol
    // 135260000005555 and cStat 135.
    lido.LerXMLString(proc);
    ASSERT_EQ(lido.Count(), 1);
    const TItemEvento& item = lido.Items(0);
    EXPECT_EQ(item.InfEvento.tpEvento, TFiscTipoEvento::teCancelamento);
    EXPECT_EQ(item.InfEvento.chCTe, kChave);
    EXPECT_EQ(item.InfEvento.detEvento.nProt, QStringLiteral("135260000001234"));
    EXPECT_EQ(item.InfEvento.detEvento.xJust, QStringLiteral("Erro de digitacao no valor"));
    EXPECT_EQ(item.InfEvento.versaoEvento, QStringLiteral("4.00"));
    EXPECT_EQ(item.RetInfEvento.cStat, 135);
    EXPECT_EQ(item.RetInfEvento.nProt, QStringLiteral("135260000005555"));
    EXPECT_EQ(item.RetInfEvento.xEvento, QStringLiteral("Cancelamento"));
    // dhRegEvento is compared at the reply's -03:00 offset, where it reads 09:31, so the check
    // does not depend on how the value is stored.
    EXPECT_EQ(item.RetInfEvento.dhRegEvento.toOffsetFromUtc(-3 * 3600).time(), QTime(9, 31));
    // RetInfEvento.XML keeps the whole processed text as it was read.
    EXPECT_EQ(item.RetInfEvento.XML, proc);

    // Any root other than procEventoCTe, eventoCTe or retEventoCTe makes reading throw, and the
    // message names the root that was found.
    EXPECT_EQ(MensagemDe([] { TEventoCTe().LerXMLString(QStringLiteral("<nada/>")); }),
              QStringLiteral("Arquivo de evento inválido: esperado procEventoCTe, eventoCTe ou retEventoCTe, "
                             "encontrado nada"));
}

}  // namespace
}  // namespace tarvo::teste
