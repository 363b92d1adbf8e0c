/*
 * Runs a table of valid manifest variants through the whole issuing path. Each case adjusts the
 * base road manifest, then the manifest is signed, validated against the official schemas, and its
 * signature is checked by the component and by xmlsec1. Reading the XML back must then generate
 * the same text. The helpers build document keys of the default issuer, trailers and payments, so
 * that each case states only what it adds.
 */
#include "ManifestosExemplo.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

using namespace tarvo;
using namespace tarvo::mdfe;

namespace {

// A fixed QR code URL keeps the generated XML the same from run to run.
const QString kUrlQRCode = QStringLiteral("https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode");

// Describes one variant. ajuste changes the base manifest, and trechoEsperado is a piece of XML
// that shows the change reached the output.
struct Caso {
    const char* nome;
    std::function<void(TMDFe&)> ajuste;
    const char* trechoEsperado;  // a piece the XML must hold
};

// The key uses ChaveDocumento's default CNPJ, the same default issuer as PreencheMDFeRodoviario.
TDocTransportado doc(int modelo, int numero)
{
    TDocTransportado d;
    d.chave = teste::ChaveDocumento(modelo, numero);
    return d;
}

// Makes a trailer with tare, capacity, body type 03 and UF SP. Only the plate differs between
// calls.
TVeiculo reboque(const char* placa)
{
    TVeiculo r;
    r.placa = QString::fromLatin1(placa);
    r.tara = 5000;
    r.capKG = 30000;
    r.tpCar = QStringLiteral("03");
    r.UF = QStringLiteral("SP");
    return r;
}

// The two components add up to the contract value: 1500 + 120.5 = 1620.5. Only the bank data
// varies by caller.
TinfPag pagamento(const TinfBanc& banco)
{
    TinfPag p;
    p.xNome = QStringLiteral("CONTRATANTE TESTE");
    p.CNPJCPF = QStringLiteral("99888777000100");
    p.Comp = {{QStringLiteral("04"), 1500, {}}, {QStringLiteral("01"), 120.5, {}}};
    p.vContrato = 1620.5;
    p.indPag = QStringLiteral("0");
    p.infBanc = banco;
    return p;
}

const Caso kCasos[] = {
    {"transportadora com um CT-e", [](TMDFe&) {}, "<infCTe><chCTe>"},
    {"carga propria com NF-e em varios municipios de descarga",
     [](TMDFe& m) {
         // An issuer carrying its own cargo lists NF-e instead of CT-e. Its RNTRC is cleared and
         // the CT-e removed, and a second unloading municipality is added with one more NF-e.
         m.ide.tpEmit = TpmdfeTipoEmitente::teTranspCargaPropria;
         m.rodo.infANTT.RNTRC.clear();
         m.infDoc.infMunDescarga[0].infCTe.clear();
         m.infDoc.infMunDescarga[0].infNFe = {doc(55, 10), doc(55, 11)};
         TinfMunDescarga outro{3518800, QStringLiteral("GUARULHOS"), {}, {doc(55, 12)}, {}};
         m.infDoc.infMunDescarga << outro;
         // The totals are replaced as a whole, with the unit switched to tons.
         m.tot = {0, 3, 0, 12000, TpmdfeUnidCarga::uTON, 2.5};
     },
     "<cMunDescarga>3518800</cMunDescarga><xMunDescarga>GUARULHOS</xMunDescarga><infNFe>"},
    {"MDF-e transportado com unidades de transporte, lacres e perigosos",
     [](TMDFe& m) {
         // A model 58 key makes this a transported MDF-e. qMDFe counts it.
         TDocTransportado t = doc(58, 20);
         t.indReentrega = true;
         TinfUnidTransp u;
         u.tpUnidTransp = QStringLiteral("1");
         u.idUnidTransp = QStringLiteral("ABC1D23");
         u.lacUnidTransp = {{QStringLiteral("L-1")}};
         u.infUnidCarga = {{QStringLiteral("1"), QStringLiteral("CONT123"), {{QStringLiteral("L-2")}}, 1.5}};
         t.infUnidTransp = {u};
         t.peri = {{QStringLiteral("1203"), QStringLiteral("GASOLINA"), QStringLiteral("3"), QStringLiteral("II"),
                    QStringLiteral("500 L"), QStringLiteral("10 BOMBONAS")}};
         m.infDoc.infMunDescarga[0].infMDFeTransp = {t};
         m.tot.qMDFe = 1;
     },
     "<infMDFeTransp><chMDFe>"},
    {"tres reboques de terceiro com proprietario",
     [](TMDFe& m) {
         // Three trailers is the most allowed, since four are refused in RegrasManifestoTest. Only
         // the first has an owner, given by an 11-digit CPF, which the XML writes as CPF.
         m.rodo.veicReboque = {reboque("REB1A11"), reboque("REB2B22"), reboque("REB3C33")};
         TProp& p = m.rodo.veicReboque[0].prop;
         p = {QStringLiteral("12345678909"), QStringLiteral("87654321"), QStringLiteral("DONO DO REBOQUE"),
              QStringLiteral("ISENTO"),      QStringLiteral("SP"),       QStringLiteral("1")};
     },
     "<veicReboque><placa>REB1A11</placa><tara>5000</tara><capKG>30000</capKG><prop><CPF>12345678909</CPF>"},
    {"CIOT, vale-pedagio com cinco eixos e contratante",
     [](TMDFe& m) {
         // The CIOT has 12 digits, the valid length. Five axles in the toll voucher become
         // category 07, as in the CategoriaCombinacaoVeicular table.
         m.rodo.infANTT.infCIOT = {{QStringLiteral("123456789012"), QStringLiteral("99888777000100")}};
         Tdisp d{QStringLiteral("99888777000100"), QStringLiteral("11222333000181"), QStringLiteral("778899"), 85.4,
                 QStringLiteral("01")};
         m.rodo.infANTT.valePed.disp = {d};
         m.rodo.infANTT.valePed.eixos = 5;
         m.rodo.infANTT.infContratante = {
             {QStringLiteral("CONTRATANTE TESTE"), QStringLiteral("99888777000100"), {}, QStringLiteral("C-1"), 9000}};
     },
     "<categCombVeic>07</categCombVeic>"},
    {"pagamento por banco e agencia a prazo",
     [](TMDFe& m) {
         TinfPag p = pagamento({QStringLiteral("001"), QStringLiteral("1234"), {}, {}});
         // In a deferred payment the advance plus the single instalment equals the contract value:
         // 500 + 1120.5 = 1620.5.
         p.indPag = QStringLiteral("1");
         p.vAdiant = 500;
         p.infPrazo = {{1, QDate(2027, 1, 10), 1120.5}};
         p.tpAntecip = QStringLiteral("0");
         m.rodo.infANTT.infPag = {p};
     },
     "<infBanc><codBanco>001</codBanco><codAgencia>1234</codAgencia></infBanc>"},
    {"pagamento por PIX",
     [](TMDFe& m) {
         // Only the fourth field of the bank data is set, which the expected fragment shows to be
         // the PIX key.
         m.rodo.infANTT.infPag = {pagamento({{}, {}, {}, QStringLiteral("+5511999998888")})};
     },
     "<infBanc><PIX>+5511999998888</PIX></infBanc>"},
    {"pagamento por instituicao de pagamento (IPEF)",
     [](TMDFe& m) {
         // Only the payment institution's CNPJ is set.
         m.rodo.infANTT.infPag = {pagamento({{}, {}, QStringLiteral("99888777000100"), {}})};
     },
     "<infBanc><CNPJIPEF>99888777000100</CNPJIPEF></infBanc>"},
    {"seguro contratado pelo tomador e item sem seguradora omitido",
     [](TMDFe& m) {
         m.seg[0].respSeg = TpmdfeRspSeg::rsTomadorServico;
         m.seg[0].CNPJCPF = QStringLiteral("99888777000100");
         TSeg semSeguradora;
         semSeguradora.nApol = QStringLiteral("999");
         // The added item has a policy number but no insurer. The case name says it is left out of
         // the XML, and the fragment checks the responsible party of the first item.
         m.seg << semSeguradora;
     },
     "<infResp><respSeg>2</respSeg><CNPJ>99888777000100</CNPJ></infResp>"},
    {"lotacao com CEP de zero a esquerda e coordenadas, percurso, lacres, autorizados e responsavel tecnico",
     [](TMDFe& m) {
         // The trip ends in RJ and passes through MG, and it starts one hour after issue. The
         // unloading place is given by coordinates instead of a CEP.
         m.ide.UFFim = QStringLiteral("RJ");
         m.ide.infPercurso = {{QStringLiteral("MG")}};
         m.ide.dhIniViagem = m.ide.dhEmi.addSecs(3600);
         m.infDoc.infMunDescarga[0].cMunDescarga = 3304557;
         m.infDoc.infMunDescarga[0].xMunDescarga = QStringLiteral("RIO DE JANEIRO");
         m.prodPred.infLocalDescarrega.CEP.clear();
         m.prodPred.infLocalDescarrega.latitude = QStringLiteral("-22.906800");
         m.prodPred.infLocalDescarrega.longitude = QStringLiteral("-43.172900");
         m.prodPred.NCM = QStringLiteral("87089990");
         m.lacres = {{QStringLiteral("LACRE-1")}};
         m.autXML = {{QStringLiteral("99888777000100")}};
         m.infAdic.infCpl = QStringLiteral("ENTREGA AGENDADA");
         m.infRespTec = {QStringLiteral("11222333000181"),
                         QStringLiteral("Suporte Tarvo"),
                         QStringLiteral("suporte@tarvo.com.br"),
                         QStringLiteral("1133334444"),
                         0,
                         {}};
     },
     "<infLocalCarrega><CEP>01001000</CEP></infLocalCarrega><infLocalDescarrega><latitude>"},
    {"contingencia offline com assinatura da chave no QR Code",
     [](TMDFe& m) { m.ide.tpEmis = TFiscTipoEmissao::teContingencia; }, "&tpAmb=2&sign="},
};

class TabelaManifestos : public ::testing::TestWithParam<Caso> {};

}  // namespace

// Each manifest is generated, signed with the issuer's test certificate, passes the
// official schemas (road modal, then the manifest) and an independent signature check;
// read back, it generates the same XML.
TEST_P(TabelaManifestos, GeradoAssinadoValidoERelido)
{
    const Caso& caso = GetParam();
    QTemporaryDir home;
    TFiscMDFe fisc(home.path());
    teste::ConfiguraComponenteMDFe(fisc);
    // The URL must be set before XMLAssinado, which builds the QR code.
    fisc.UrlQRCode = [](int, TFiscTipoAmbiente) { return kUrlQRCode; };
    TManifesto& m = fisc.Manifestos.Add();
    teste::PreencheMDFeRodoviario(m.MDFe);
    caso.ajuste(m.MDFe);

    const QString xml = m.XMLAssinado();
    EXPECT_TRUE(xml.contains(QString::fromUtf8(caso.trechoEsperado))) << xml.toStdString();
    EXPECT_NO_THROW(m.Validar()) << m.ErroValidacaoCompleto.toStdString() << "\n" << xml.toStdString();
    // A valid manifest must also produce no alerts.
    EXPECT_TRUE(m.Alertas.isEmpty()) << m.Alertas.toStdString();
    QString erros;
    // At this point the list holds only m, so the component's check covers just this manifest.
    EXPECT_TRUE(fisc.Manifestos.VerificarAssinatura(erros)) << erros.toStdString();
    const teste::ResultadoProcesso xmlsec = teste::VerificaMDFeComXmlsec(xml, QStringLiteral("infMDFe"));
    EXPECT_EQ(xmlsec.codigo, 0) << xmlsec.saida.toStdString();

    // The manifest read back is added after the signature check, so it does not take part in that
    // check.
    TManifesto& relido = fisc.Manifestos.Add();
    relido.LerXML(xml);
    EXPECT_EQ(relido.GerarXML(), xml);
}

INSTANTIATE_TEST_SUITE_P(MDFe, TabelaManifestos, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& info) { return std::to_string(info.index); });
