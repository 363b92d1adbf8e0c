/*
 * Runs one table of CT-e cases through a single parameterized test. Each Caso chooses the regular
 * or the OS model, fills a base document with the shared example filler and then applies its own
 * adjustment. The test signs the document, validates it against the schemas and checks the
 * signature with both the component and xmlsec. It then reads the XML back and requires identical
 * regenerated output. A separate test builds an annulment document and expects validation to
 * throw, and checks how the short error, the full error and the exception message relate.
 */
#include "DocumentosExemplo.h"

#include "engine/cte/ValidacaoCTe.h"
#include "Pki.h"
#include "support/Ambiente.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <functional>

using namespace tarvo;
using namespace tarvo::cte;

namespace {

const QString kChaveNFe = QStringLiteral("35180834128745000152550010000474281920007498");
// Access key reused by the complement, substitute, previous-document and annulment cases; the
// substitute and previous-document rows expect it back verbatim in their fragments.
const QString kChaveCTe = QStringLiteral("51160624686092000173570010000000031000000020");

// One row of the table. ajuste runs after the filler, so it only states what differs from the base
// document. trechoEsperado is matched as a plain substring of the signed XML, so it must reproduce
// the generator's exact formatting, such as 10.00 or 0.1000 for decimals.
struct Caso {
    const char* nome;
    bool os;
    std::function<void(TCTe&)> ajuste;
    const char* trechoEsperado;  // a piece the XML must hold
    // Passed to ConfiguraComponente as the issuer's certificate; the alphanumeric CNPJ row is the
    // only one that overrides it.
    const char* certificado = "empresa.pfx";
};

// Resets the whole ICMS group so nothing from the filler survives, then sets every value any CST
// variant might read. The expected fragments show that only the chosen variant's fields are
// written: CST 40 yields an ICMS45 holding just its CST, while CST 20 writes pRedBC as 10.00.
void icms(TCTe& c, TCSTIcms cst)
{
    c.imp.ICMS = {};
    c.imp.ICMS.SituTrib = cst;
    c.imp.ICMS.vBC = 100;
    c.imp.ICMS.pICMS = 12;
    c.imp.ICMS.vICMS = 12;
    c.imp.ICMS.pRedBC = 10;
    c.imp.ICMS.vBCSTRet = 100;
    c.imp.ICMS.vICMSSTRet = 12;
    c.imp.ICMS.pICMSSTRet = 12;
    c.imp.ICMS.vCred = 1.5;
}

// Rows with an empty adjustment test the filler's document unchanged; CST 40, 41 and 51 all expect
// the same ICMS45 element.
const Caso kCasos[] = {
    {"rodoviario com NF-e, ICMS 00 e IBS/CBS", false, [](TCTe&) {}, "<gIBSUF><pIBSUF>0.1000</pIBSUF>"},
    {"ICMS 20", false, [](TCTe& c) { icms(c, TCSTIcms::cst20); }, "<ICMS20><CST>20</CST><pRedBC>10.00</pRedBC>"},
    {"ICMS 40", false, [](TCTe& c) { icms(c, TCSTIcms::cst40); }, "<ICMS45><CST>40</CST></ICMS45>"},
    {"ICMS 41", false, [](TCTe& c) { icms(c, TCSTIcms::cst41); }, "<ICMS45><CST>41</CST></ICMS45>"},
    {"ICMS 51", false, [](TCTe& c) { icms(c, TCSTIcms::cst51); }, "<ICMS45><CST>51</CST></ICMS45>"},
    {"ICMS 60", false, [](TCTe& c) { icms(c, TCSTIcms::cst60); }, "<ICMS60><CST>60</CST><vBCSTRet>100.00</vBCSTRet>"},
    {"ICMS 90", false, [](TCTe& c) { icms(c, TCSTIcms::cst90); }, "<ICMS90><CST>90</CST><pRedBC>10.00</pRedBC>"},
    {"Simples Nacional", false, [](TCTe& c) { icms(c, TCSTIcms::cstICMSSN); },
     "<ICMSSN><CST>90</CST><indSN>1</indSN></ICMSSN>"},
    {"IBS/CBS do Simples com a reforma ligada", false,
     [](TCTe& c) {
         // Switches the issuer to Simples Nacional and replaces IBS/CBS with only CST and
         // cClassTrib; the fragment requires the group to close right after cClassTrib.
         c.emit.CRT = TCRT::crtSimplesNacional;
         c.imp.IBSCBS = {};
         c.imp.IBSCBS.CST = QStringLiteral("410");
         c.imp.IBSCBS.cClassTrib = QStringLiteral("410999");
     },
     "<IBSCBS><CST>410</CST><cClassTrib>410999</cClassTrib></IBSCBS>"},
    {"notas em papel e outros documentos", false,
     [](TCTe& c) {
         TInfNF nf;
         nf.nRoma = QStringLiteral("77");
         nf.mod = QStringLiteral("01");
         nf.serie = QStringLiteral("1");
         nf.nDoc = QStringLiteral("4455");
         nf.dEmi = QDate(2026, 7, 1);
         nf.vProd = nf.vNF = 1000;
         nf.nCFOP = 5102;
         nf.nPeso = 12.5;
         c.infCTeNorm.infDoc.infNFe.clear();
         c.infCTeNorm.infDoc.infNF = {nf};
     },
     "<infNF><nRoma>77</nRoma><mod>01</mod>"},
    {"outros documentos", false,
     [](TCTe& c) {
         TInfOutros o;
         o.tpDoc = TpcteTipoDocumento::tdOutros;
         o.descOutros = QStringLiteral("DECLARACAO DE CONTEUDO");
         o.nDoc = QStringLiteral("15");
         o.dEmi = QDate(2026, 7, 2);
         o.vDocFisc = 80;
         c.infCTeNorm.infDoc.infNFe.clear();
         c.infCTeNorm.infDoc.infOutros = {o};
     },
     "<infOutros><tpDoc>99</tpDoc><descOutros>"},
    {"documentos anteriores em papel e eletronicos", false,
     [](TCTe& c) {
         TEmiDocAnt e;
         e.CNPJCPF = QStringLiteral("99888777000100");
         e.IE = QStringLiteral("123456789");
         e.UF = QStringLiteral("SP");
         e.xNome = QStringLiteral("TRANSPORTADORA ANTERIOR");
         TIdDocAnt papel;
         papel.idDocAntPap = {
             {TpcteTipoDocumentoAnterior::daDTA, QStringLiteral("1"), {}, QStringLiteral("55"), QDate(2026, 6, 30)}};
         TIdDocAnt eletronico;
         eletronico.idDocAntEle = {{kChaveCTe}};
         e.idDocAnt = {papel, eletronico};
         c.infCTeNorm.docAnt.emiDocAnt = {e};
         c.ide.tpServ = TpcteTipoServico::tsRedespacho;
     },
     "<idDocAntEle><chCTe>51160624686092000173570010000000031000000020</chCTe>"},
    {"seguro e produtos perigosos ficam fora do leiaute 4.00", false,
     [](TCTe& c) {
         // Adds a dangerous-goods entry; the row still expects validation to pass and infModal to
         // hold only the road group with its RNTRC.
         c.infCTeNorm.peri = {{QStringLiteral("1203"),
                               QStringLiteral("GASOLINA"),
                               QStringLiteral("3"),
                               QStringLiteral("II"),
                               QStringLiteral("1000 L"),
                               {},
                               {}}};
     },
     "<infModal versaoModal=\"4.00\"><rodo><RNTRC>00012345</RNTRC></rodo></infModal>"},
    {"veiculos novos", false,
     [](TCTe& c) {
         c.infCTeNorm.veicNovos = {{QStringLiteral("9BWZZZ377VT004251"), QStringLiteral("01"), QStringLiteral("PRETO"),
                                    QStringLiteral("123456"), 85000, 900}};
     },
     "<veicNovos><chassi>9BWZZZ377VT004251</chassi>"},
    {"complemento", false,
     [](TCTe& c) {
         // With the type set to complement, the fragment requires infCteComp to follow the closing
         // imp tag directly.
         c.ide.tpCTe = TpcteTipoCTe::tcComplemento;
         c.infCteComp = {{kChaveCTe}};
     },
     "</imp><infCteComp><chCTe>"},
    {"substituto alterando o tomador", false,
     [](TCTe& c) {
         c.ide.tpCTe = TpcteTipoCTe::tcSubstituto;
         c.infCTeNorm.infCteSub.chCte = kChaveCTe;
         c.infCTeNorm.infCteSub.indAlteraToma = TIndicador::tiSim;
     },
     "<infCteSub><chCte>51160624686092000173570010000000031000000020</chCte><indAlteraToma>1</indAlteraToma>"},
    {"tomador outros, expedidor, recebedor e endereco no exterior", false,
     [](TCTe& c) {
         // Choosing the other-payer option makes toma4 the payer block, given the sender's
         // address. The receiver is moved abroad only by country code and name. The fragment
         // expects a foreign address written with the exterior municipality code, EXTERIOR and UF
         // EX.
         c.ide.toma03.toma = TpcteTomador::tmOutros;
         c.ide.toma4.CNPJCPF = QStringLiteral("99888777000100");
         c.ide.toma4.xNome = QStringLiteral("TOMADOR OUTROS");
         c.ide.toma4.ender = c.rem.ender;
         c.exped = c.rem;
         c.receb = c.rem;
         c.receb.ender.cPais = 2496;
         c.receb.ender.xPais = QStringLiteral("ESTADOS UNIDOS");
     },
     "<cMun>9999999</cMun><xMun>EXTERIOR</xMun><CEP>01310100</CEP><UF>EX</UF>"},
    {"aquaviario", false,
     [](TCTe& c) {
         // The aquatic modal needs the aquav group; 1500.5 and 37.5 must come back with two
         // decimals, as 1500.50 and 37.50.
         c.ide.modal = TpcteModal::mdAquaviario;
         TAquav& a = c.infCTeNorm.aquav;
         a.vPrest = 1500.5;
         a.vAFRMM = 37.5;
         a.xNavio = QStringLiteral("NAVIO TESTE");
         a.balsa = {{QStringLiteral("BALSA 1")}, {QStringLiteral("BALSA 2")}};
         a.nViag = QStringLiteral("12");
         a.direc = TpcteDirecao::drSul;
         a.irin = QStringLiteral("PP1234");
         a.tpNav = TpcteTipoNavegacao::tnCabotagem;
     },
     "<aquav><vPrest>1500.50</vPrest><vAFRMM>37.50</vAFRMM>"},
    {"emitente com CNPJ alfanumerico", false, [](TCTe& c) { c.emit.CNPJ = QStringLiteral("12.ABC.345/01DE-35"); },
     "<emit><CNPJ>12ABC34501DE35</CNPJ>", "alfanumerica.pfx"},
    {"contingencia SVC, autorizados a baixar o XML, responsavel tecnico e observacoes do fisco", false,
     [](TCTe& c) {
         // SVC contingency is set together with its time and justification. The second autXML
         // entry has 11 digits, and the fragment expects it under a CPF tag.
         c.ide.tpEmis = TFiscTipoEmissao::teSVCRS;
         c.ide.dhCont = QDateTime(QDate(2026, 7, 10), QTime(14, 0));
         c.ide.xJust = QStringLiteral("Autorizador fora do ar desde as 13 horas");
         c.autXML = {{QStringLiteral("99888777000100")}, {QStringLiteral("12345678909")}};
         c.infRespTec = {QStringLiteral("11222333000181"),
                         QStringLiteral("Suporte Tarvo"),
                         QStringLiteral("suporte@tarvo.com.br"),
                         QStringLiteral("1133334444"),
                         0,
                         {}};
         c.compl_.ObsFisco = {{QStringLiteral("REGIME"), QStringLiteral("ESPECIAL")}};
     },
     "<autXML><CPF>12345678909</CPF></autXML><infRespTec><CNPJ>11222333000181</CNPJ>"},
    {"CT-e OS com percurso e fretamento", true, [](TCTe&) {}, "<infFretamento><tpFretamento>1</tpFretamento>"},
    {"CT-e OS com ICMS de outra UF e retencoes", true,
     [](TCTe& c) {
         // ICMS for another state: the group is reset first, then a base of 900 at 12% gives the
         // 108 set as vICMSOutraUF.
         c.imp.ICMS = {};
         c.imp.ICMS.SituTrib = TCSTIcms::cstICMSOutraUF;
         c.imp.ICMS.pRedBCOutraUF = 10;
         c.imp.ICMS.vBCOutraUF = 900;
         c.imp.ICMS.pICMSOutraUF = 12;
         c.imp.ICMS.vICMSOutraUF = 108;
         c.imp.infTribFed.vINSS = 110;
         c.toma.CNPJCPF = QStringLiteral("99888777000100");
         c.infCTeNorm.rodoOS.TAF.clear();
         // The state registration is padded with zeros to 25 characters, so 1234 becomes 21 zeros
         // followed by 1234.
         c.infCTeNorm.rodoOS.NroRegEstadual = QStringLiteral("1234").rightJustified(25, u'0');
         c.infCTeNorm.rodoOS.infFretamento.tpFretamento = TpcteTipoFretamento::tfContinuo;
     },
     "<infTribFed><vINSS>110.00</vINSS></infTribFed>"},
    {"CT-e OS complementar", true,
     [](TCTe& c) {
         c.ide.tpCTe = TpcteTipoCTe::tcComplemento;
         c.infCteComp = {{kChaveCTe}};
     },
     "<infCteComp><chCTe>"},
};

// Empty fixture; each case builds its own component.
class TabelaDocumentos : public ::testing::TestWithParam<Caso> {};

}  // namespace

// Each document is generated, signed with the issuer's test certificate, passes the
// official schemas and an independent signature check; read back, it generates the
// same XML.
TEST_P(TabelaDocumentos, GeradoAssinadoValidoERelido)
{
    const Caso& caso = GetParam();
    // Each case gets its own temporary directory as the component's home, removed when the test
    // ends.
    QTemporaryDir home;
    TFiscCTe fisc(home.path());
    teste::ConfiguraComponente(fisc, QLatin1String(caso.certificado));
    if (caso.os)
        fisc.Configuracoes.setModeloDF(TModeloCTe::moCTeOS);
    Conhecimento& c = fisc.Conhecimentos.Add();
    if (caso.os)
        teste::PreencheCTeOS(c.CTe);
    else
        teste::PreencheCTeRodoviario(c.CTe);
    // The adjustment runs after the filler and before signing, so everything it changes is covered
    // by the signature.
    caso.ajuste(c.CTe);

    // Signing comes first because the signed XML, validation and both signature checks all read
    // the signed document.
    c.Assinar();
    const QString xml = c.XMLAssinado();
    EXPECT_TRUE(xml.contains(QString::fromUtf8(caso.trechoEsperado))) << xml.toStdString();
    // On failure, prints the full validation error and the XML.
    EXPECT_NO_THROW(c.Validar()) << c.ErroValidacaoCompleto.toStdString() << "\n" << xml.toStdString();
    // Alerts must stay empty too, so a document that validates with warnings still fails its row.
    EXPECT_TRUE(c.Alertas.isEmpty()) << c.Alertas.toStdString();
    QString erros;
    // Checks every document in the collection, which here holds only this one.
    EXPECT_TRUE(fisc.Conhecimentos.VerificarAssinatura(erros)) << erros.toStdString();
    // An independent check with xmlsec over the infCte element; exit code 0 means the signature
    // verified.
    const teste::ResultadoProcesso xmlsec = teste::VerificaComXmlsec(xml, QStringLiteral("infCte"));
    EXPECT_EQ(xmlsec.codigo, 0) << xmlsec.saida.toStdString();

    // Reads into a second document of the same component. Regenerating must give the signed XML
    // character for character, signature included, so LerXML has to keep every field the generator
    // writes.
    Conhecimento& relido = fisc.Conhecimentos.Add();
    relido.LerXML(xml);
    EXPECT_EQ(relido.GerarXML(), xml);
}

// Instances are named by their index, so inserting a row renumbers every later instance.
INSTANTIATE_TEST_SUITE_P(CTe, TabelaDocumentos, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& info) { return std::to_string(info.index); });

// Annulment CT-es no longer exist in layout 4.00: the schema refuses one and the
// failure comes back with the document's number.
TEST(Validacao, AnulacaoRecusadaPeloSchema)
{
    QTemporaryDir home;
    TFiscCTe fisc(home.path());
    teste::ConfiguraComponente(fisc);
    Conhecimento& c = fisc.Conhecimentos.Add();
    teste::PreencheCTeRodoviario(c.CTe);
    // The type is switched to annulment with an infCteAnu group. Signing still goes through, so
    // the refusal comes only from Validar.
    c.CTe.ide.tpCTe = TpcteTipoCTe::tcAnulacao;
    c.CTe.infCteAnu = {kChaveCTe, QDate(2026, 7, 1)};
    c.Assinar();
    try {
        c.Validar();
        // Reached only if Validar returns without throwing.
        FAIL() << "validou uma anulação";
    } catch (const EFiscCTeException& e) {
        // The short error is a fixed prefix, then the filler's document number 123, then CRLF. The
        // full text must name tpCTe and equal the exception's message.
        EXPECT_TRUE(
            c.ErroValidacao.startsWith(QStringLiteral("Falha na validação dos dados do Conhecimento: 123\r\n")));
        EXPECT_TRUE(c.ErroValidacaoCompleto.contains(QStringLiteral("tpCTe")));
        EXPECT_EQ(e.mensagem(), c.ErroValidacaoCompleto);
    }
}
