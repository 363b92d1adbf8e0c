/*
 * Tests the CT-e web-service layer without a network. Each test builds a ComponenteCTe and
 * captures every send through Transmissao or its own OnTransmit handler. A send is recorded as its
 * URL, SOAPAction and envelope, and the handler answers with canned SOAP replies built by
 * RespostaSoap and helpers for status, synchronous reception and receipt queries. The tests then
 * check the literal envelope text, the fields parsed from the reply, document confirmation and the
 * files saved. Through MensagemDe they also check the exact message raised when an operation
 * refuses to run, which in several cases must happen before anything is sent.
 */
#include "ApoioWebServices.h"
#include "Pki.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace tarvo::teste {
namespace {

using namespace tarvo::webservices;

const QString kNsCTe = QStringLiteral("http://www.portalfiscal.inf.br/cte");

// Wraps a body in a SOAP 1.2 envelope whose body element is named %1 in the service's wsdl
// namespace %2. The three-string arg replaces all three markers in one pass, so a "%" inside the
// body is not expanded again.
QString RespostaSoap(const QString& resultado, const QString& servico, const QString& corpo)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
               "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><%1 "
               "xmlns=\"http://www.portalfiscal.inf.br/cte/wsdl/%2\">%3</%1></soap:Body></soap:Envelope>")
        .arg(resultado, servico, corpo);
}

// Status reply that carries an xObs, so a test can see it appended to Msg after xMotivo.
QString StatusOk()
{
    return RespostaSoap(
        QStringLiteral("cteStatusServicoCTResult"), QStringLiteral("CTeStatusServicoV4"),
        QStringLiteral("<retConsStatServCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">"
                       "<tpAmb>2</tpAmb><verAplic>SP-CTe-1</verAplic><cStat>107</cStat>"
                       "<xMotivo>Servico em Operacao</xMotivo><cUF>35</cUF>"
                       "<dhRecbto>2026-12-13T10:00:00-03:00</dhRecbto><tMed>2</tMed>"
                       "<xObs>Tudo certo</xObs></retConsStatServCTe>"));
}

// A component whose sends are answered by the test, recording what was sent.
struct Transmissao {
    // Captures this, so the object must stay where it was built for as long as the component can
    // send. Every call is recorded, even with no reply queued; in that case erro is set so the
    // component reports a transmission error. Replies are used in order and the last one is
    // repeated. Example: with A and B queued, three sends get A, B, B.
    explicit Transmissao(ComponenteCTe& c)
    {
        c.ws.OnTransmit = [this](const QString& url, const QString& acao, const QString& envelope, QString& retorno,
                                 bool& erro) {
            urls << url;
            acoes << acao;
            envelopes << envelope;
            if (respostas.isEmpty()) {
                erro = true;
                return;
            }
            retorno = respostas.size() > 1 ? respostas.takeFirst() : respostas.first();
        };
    }
    QStringList urls, acoes, envelopes, respostas;
};

// With the default component, the URL, the action and the whole envelope are compared literally,
// so any change to attribute order, prefixes or spacing in the built envelope breaks this test.
TEST(Servicos, StatusMontaOEnvelopeDoAlgoritmo3ELeAResposta)
{
    ComponenteCTe c;
    Transmissao t(c);
    t.respostas << StatusOk();
    QList<TStatusFiscCTe> estados;
    c.ws.OnStatusChange = [&](TStatusFiscCTe s) { estados << s; };

    TCTeStatusServico& status = c.ws.WebServices.StatusServico;
    ASSERT_TRUE(status.Executar());
    ASSERT_EQ(t.envelopes.size(), 1);
    EXPECT_EQ(t.urls.first(),
              QStringLiteral("https://homologacao.nfe.fazenda.sp.gov.br/CTeWS/WS/CTeStatusServicoV4.asmx"));
    EXPECT_EQ(t.acoes.first(),
              QStringLiteral("http://www.portalfiscal.inf.br/cte/wsdl/CTeStatusServicoV4/cteStatusServicoCT"));
    EXPECT_EQ(
        t.envelopes.first(),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope "
                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                       "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><cteDadosMsg "
                       "xmlns=\"http://www.portalfiscal.inf.br/cte/wsdl/CTeStatusServicoV4\"><consStatServCTe "
                       "xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF>"
                       "<xServ>STATUS</xServ></consStatServCTe></cteDadosMsg></soap12:Body></soap12:Envelope>"));
    EXPECT_EQ(status.cStat, 107);
    EXPECT_EQ(status.xMotivo, QStringLiteral("Servico em Operacao"));
    EXPECT_EQ(status.verAplic, QStringLiteral("SP-CTe-1"));
    EXPECT_EQ(status.TMed, 2);
    EXPECT_EQ(status.cUF, 35);
    // Msg joins xMotivo and xObs with CRLF.
    EXPECT_EQ(status.Msg, QStringLiteral("Servico em Operacao\r\nTudo certo"));
    // dhRecbto is converted to the reply's own offset before the time is compared, so the check
    // does not depend on the machine's time zone.
    EXPECT_EQ(status.dhRecbto.toOffsetFromUtc(-3 * 3600).time(), QTime(10, 0));
    // The component reports the status operation while it runs and then goes back to idle, in that
    // order.
    EXPECT_EQ(estados, (QList<TStatusFiscCTe>{TStatusFiscCTe::stCTeStatusServico, TStatusFiscCTe::stCTeIdle}));
    EXPECT_EQ(c.ws.Status(), TStatusFiscCTe::stCTeIdle);
}

// Only FormaEmissao changes between the two runs. With teSVCSP the URL stays the company's regular
// one; with teSVCRS it moves to the other authoriser.
TEST(Servicos, ContingenciaSvcLevaAoAutorizadorDeContingencia)
{
    ComponenteCTe c;
    Transmissao t(c);
    t.respostas << StatusOk();
    c.fisc.Configuracoes.Geral.FormaEmissao = TFiscTipoEmissao::teSVCSP;
    ASSERT_TRUE(c.ws.WebServices.StatusServico.Executar());
    EXPECT_EQ(t.urls.first(),
              QStringLiteral("https://homologacao.nfe.fazenda.sp.gov.br/CTeWS/WS/CTeStatusServicoV4.asmx"));
    c.fisc.Configuracoes.Geral.FormaEmissao = TFiscTipoEmissao::teSVCRS;
    ASSERT_TRUE(c.ws.WebServices.StatusServico.Executar());
    EXPECT_EQ(t.urls.last(),
              QStringLiteral("https://cte-homologacao.svrs.rs.gov.br/ws/CTeStatusServicoV4/CTeStatusServicoV4.asmx"));
    // The request still names the company's UF.
    EXPECT_TRUE(t.envelopes.last().contains(QStringLiteral("<cUF>35</cUF>")));
}

// The document's tpAmb is set to production, which differs from the component's environment.
// StatusServico refuses before building any envelope and leaves the status at idle.
TEST(Servicos, AmbienteDoDocumentoDiferenteDoConfigurado)
{
    ComponenteCTe c;
    Transmissao t(c);
    t.respostas << StatusOk();
    cte::Conhecimento& doc = NovoCTe(c.fisc);
    doc.CTe.ide.tpAmb = TFiscTipoAmbiente::taProducao;
    EXPECT_EQ(MensagemDe([&] { c.ws.WebServices.StatusServico.Executar(); }),
              QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                             "(Configuracoes.WebServices.Ambiente)"));
    EXPECT_TRUE(t.envelopes.isEmpty());
    EXPECT_EQ(c.ws.Status(), TStatusFiscCTe::stCTeIdle);
}

// Params uses INI text. The company's section redirects through Usar to another section that
// supplies the 3.00 URL and the WSDL, and SoapAction=* yields an empty action. With the 3.00 URL
// and reply, VersaoServico is 3.00, Servico is the WSDL, and the envelope gains a cteCabecMsg
// header and the element name consStatServCte with lowercase "te".
TEST(Servicos, WsdlESoapActionDaTabelaECabecalhoAntesDa400)
{
    ComponenteCTe c;
    c.fisc.Configuracoes.WebServices.Params =
        QStringLiteral(
            "[CTe_SP_H]\nUsar=CTe_XX_H\nSoapAction=*\n[CTe_XX_H]\nCTeStatusServico_3.00=https://tres/status\n"
            "WSDL=http://exemplo/wsdl/Status\n")
            .split(u'\n');
    Transmissao t(c);
    // replace works on the temporary string StatusOk returns, so other tests' replies are
    // unaffected.
    t.respostas << StatusOk().replace(QStringLiteral("versao=\"4.00\""), QStringLiteral("versao=\"3.00\""));
    TCTeStatusServico& status = c.ws.WebServices.StatusServico;
    ASSERT_TRUE(status.Executar());
    EXPECT_EQ(t.urls.first(), QStringLiteral("https://tres/status"));
    EXPECT_EQ(status.VersaoServico, QStringLiteral("3.00"));
    EXPECT_EQ(status.Servico, QStringLiteral("http://exemplo/wsdl/Status"));
    EXPECT_TRUE(t.acoes.first().isEmpty());  // "*": no SOAPAction
    EXPECT_TRUE(t.envelopes.first().contains(
        QStringLiteral("<soap12:Header><cteCabecMsg xmlns=\"http://exemplo/wsdl/Status\"><cUF>35</cUF>"
                       "<versaoDados>3.00</versaoDados></cteCabecMsg></soap12:Header>")))
        << t.envelopes.first().toStdString();
    EXPECT_TRUE(t.envelopes.first().contains(QStringLiteral("<consStatServCte ")));
}

TEST(Servicos, TransmissaoDaAplicacaoComErro)
{
    ComponenteCTe c;
    // With an empty reply queue Transmissao sets erro on the first send.
    Transmissao t(c);  // no answer: the application reports an error
    EXPECT_EQ(MensagemDe([&] { c.ws.WebServices.StatusServico.Executar(); }), QStringLiteral("Erro ao Transmitir"));
}

// The URL points at an address on the local machine where the real transport is expected to fail,
// so the handler sees a non-zero internal code. The test still expects an exception, with the
// generic text first, even though the second failure is marked as handled.
TEST(Servicos, ErroDeTransmissaoComNovaTentativaETratado)
{
    ComponenteCTe c;
    c.fisc.Configuracoes.WebServices.Params =
        QStringLiteral("[CTe_SP_H]\nCTeStatusServico_4.00=https://127.0.0.1:9/status\n").split(u'\n');
    int chamadas = 0;
    c.ws.OnTransmitError = [&](int, int interno, const QString& url, const QString& envelope, const QString& acao,
                               bool& retentar, bool& tratado) {
        ++chamadas;
        EXPECT_NE(interno, 0);
        EXPECT_EQ(url, QStringLiteral("https://127.0.0.1:9/status"));
        EXPECT_TRUE(envelope.contains(QStringLiteral("consStatServCTe")));
        EXPECT_TRUE(acao.endsWith(QStringLiteral("/cteStatusServicoCT")));
        // First call: retentar true and tratado false. Second call: retentar false and tratado
        // true. This yields exactly two calls.
        retentar = chamadas == 1;
        tratado = chamadas == 2;
    };
    const QString msg = MensagemDe([&] { c.ws.WebServices.StatusServico.Executar(); });
    EXPECT_EQ(chamadas, 2);
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Erro ao obter resposta do webservice.\r\n"))) << msg.toStdString();
}

// With both Salvar flags set, the request and the response are each saved twice, as plain XML and
// as the SOAP envelope.
TEST(Servicos, ArquivosDePedidoERespostaQuandoConfigurados)
{
    ComponenteCTe c;
    Transmissao t(c);
    t.respostas << StatusOk();
    c.fisc.Configuracoes.Geral.Salvar = true;
    c.fisc.Configuracoes.WebServices.Salvar = true;
    ASSERT_TRUE(c.ws.WebServices.StatusServico.Executar());
    QStringList nomes;
    for (QDirIterator it(c.fisc.Configuracoes.Arquivos.PathSalvar, QDir::Files); it.hasNext();)
        nomes << it.next().section(u'/', -1).mid(15);
    nomes.sort();
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("ped-sta-soap.xml"), QStringLiteral("ped-sta.xml"),
                                  QStringLiteral("sta-soap.xml"), QStringLiteral("sta.xml")}));
}

// Enviar with true as the third argument accepts at most one CT-e, and an empty batch is refused
// as well. Both checks fail before any envelope is sent.
TEST(Servicos, RecepcaoSincronaComDoisDocumentosRecusadaAntesDeEnviar)
{
    ComponenteCTe c;
    Transmissao t(c);
    NovoCTe(c.fisc);
    NovoCTe(c.fisc);
    EXPECT_EQ(MensagemDe([&] { c.ws.Enviar(1, false, true); }),
              QStringLiteral("ERRO: Conjunto de CT-e transmitidos (máximo de 1 CT-e) excedido. Quantidade atual: 2"));
    c.fisc.Conhecimentos.Clear();
    EXPECT_EQ(MensagemDe([&] { c.ws.Enviar(1); }), QStringLiteral("ERRO: Nenhum CT-e adicionado ao Lote"));
    EXPECT_TRUE(t.envelopes.isEmpty());
}

// The two-string arg fills %1 and %2 together. The two int calls then fill %3 and %4 in order: the
// lot status first, the protocol status second.
QString RetornoSincrono(const QString& chave, const QString& digVal, int cStatLote, int cStatProt)
{
    return RespostaSoap(
        QStringLiteral("cteRecepcaoResult"), QStringLiteral("CTeRecepcaoSincV4"),
        QStringLiteral(
            "<retCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF>"
            "<verAplic>SP-1</verAplic><cStat>%3</cStat><xMotivo>Lote processado</xMotivo>"
            "<protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP-1</verAplic><chCTe>%1</chCTe>"
            "<dhRecbto>2026-12-13T10:00:00-03:00</dhRecbto><nProt>135260000001234</nProt>"
            "<digVal>%2</digVal><cStat>%4</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt>"
            "</protCTe></retCTe>")
            .arg(chave, digVal)
            .arg(cStatLote)
            .arg(cStatProt));
}

// Lot 104 with protocol 100 for the document's own key and DigestValue confirms the document,
// copies nProt and wraps the XML in cteProc. It is saved under the current year's folder, and that
// path is recorded in NomeArq.
TEST(Servicos, RespostaSincronaProcessadaConfirmaODocumentoDaChave)
{
    ComponenteCTe c;
    cte::Conhecimento& doc = NovoCTe(c.fisc);
    c.ws.OnTransmit = [&](const QString&, const QString&, const QString& envelope, QString& retorno, bool&) {
        // The CT-e travels gzip-compressed and Base64-encoded, so its tag never appears in clear.
        EXPECT_FALSE(envelope.contains(QStringLiteral("<CTe")));  // gzip + Base64
        retorno = RetornoSincrono(doc.NumID(), doc.CTe.signature.DigestValue, 104, 100);
    };
    ASSERT_TRUE(c.ws.Enviar(1, false, true));
    const TCTeRecepcao& r = c.ws.WebServices.Enviar;
    EXPECT_EQ(r.cStat, 100);
    EXPECT_EQ(r.Protocolo, QStringLiteral("135260000001234"));
    EXPECT_TRUE(doc.Confirmado());
    EXPECT_EQ(doc.CTe.procCTe.nProt, QStringLiteral("135260000001234"));
    EXPECT_TRUE(doc.XMLOriginal().contains(
        QStringLiteral("<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><CTe")));
    // Saved in the year folder of the authorized folder.
    const QString arquivo =
        QDir(c.pastaAutorizadas())
            .filePath(QString::number(QDate::currentDate().year()) + u'/' + doc.NumID() + QStringLiteral("-cte.xml"));
    EXPECT_TRUE(QFile::exists(arquivo)) << arquivo.toStdString();
    EXPECT_EQ(doc.NomeArq, arquivo);
}

TEST(Servicos, RespostaSincronaDeOutraChaveNaoTocaODocumento)
{
    ComponenteCTe c;
    cte::Conhecimento& doc = NovoCTe(c.fisc);
    c.ws.OnTransmit = [&](const QString&, const QString&, const QString&, QString& retorno, bool&) {
        QString outra = doc.NumID();
        // '1' becomes '2' and anything else becomes '1', so the key always differs. The send still
        // succeeds, but the protocol matches no document.
        outra[30] = outra[30] == u'1' ? u'2' : u'1';
        retorno = RetornoSincrono(outra, doc.CTe.signature.DigestValue, 104, 100);
    };
    EXPECT_TRUE(c.ws.Enviar(1));
    EXPECT_FALSE(doc.Confirmado());
    EXPECT_TRUE(doc.CTe.procCTe.nProt.isEmpty());
}

// The right key with a wrong digVal raises an error that names the key.
TEST(Servicos, DigestDiferenteDoDocumento)
{
    ComponenteCTe c;
    cte::Conhecimento& doc = NovoCTe(c.fisc);
    c.ws.OnTransmit = [&](const QString&, const QString&, const QString&, QString& retorno, bool&) {
        retorno = RetornoSincrono(doc.NumID(), QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAA="), 104, 100);
    };
    const QString msg = MensagemDe([&] { c.ws.Enviar(1); });
    EXPECT_EQ(msg, QStringLiteral("DigestValue do documento ") + doc.NumID() + QStringLiteral(" não confere."));
}

// With lot 104 and protocol 204, the protocol's xMotivo becomes the exception text, cStat holds
// the protocol value 204, and the document stays unconfirmed.
TEST(Servicos, RecepcaoRejeitadaLevantaOMotivo)
{
    ComponenteCTe c;
    cte::Conhecimento& doc = NovoCTe(c.fisc);
    c.ws.OnTransmit = [&](const QString&, const QString&, const QString&, QString& retorno, bool&) {
        retorno =
            RetornoSincrono(doc.NumID(), {}, 104, 204)
                .replace(QStringLiteral("Autorizado o uso do CT-e"), QStringLiteral("Rejeicao: Duplicidade de CT-e"));
    };
    EXPECT_EQ(MensagemDe([&] { c.ws.Enviar(1); }), QStringLiteral("Rejeicao: Duplicidade de CT-e"));
    EXPECT_EQ(c.ws.WebServices.Enviar.cStat, 204);
    EXPECT_FALSE(doc.Confirmado());
}

// Receipt-query reply at version 3.00. %2 takes the protocol fragments and is empty by default.
QString RetornoRecibo(int cStat, const QString& protocolos = {})
{
    return RespostaSoap(QStringLiteral("cteRetRecepcaoResult"), QStringLiteral("CteRetRecepcao"),
                        QStringLiteral("<retConsReciCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\">"
                                       "<tpAmb>2</tpAmb><verAplic>SP-1</verAplic><nRec>351000000000001</nRec>"
                                       "<cStat>%1</cStat><xMotivo>Motivo %1</xMotivo><cUF>35</cUF>%2</retConsReciCTe>")
                            .arg(cStat)
                            .arg(protocolos));
}

// Tentativas is 2 and the single queued reply keeps answering 105, so the query is sent Tentativas
// + 1 = 3 times before Executar returns false. Three sends mean two waits, hence the 2000 ms
// bound. The 3.00 envelope carries the cteCabecMsg header.
TEST(Servicos, ConsultaDoReciboEmProcessamentoParaDepoisDasTentativas)
{
    ComponenteCTe c;
    c.fisc.Configuracoes.WebServices.Params =
        QStringLiteral("[CTe_SP_H]\nCTeRetRecepcao_3.00=https://recibo\n").split(u'\n');
    c.fisc.Configuracoes.WebServices.setTentativas(2);
    Transmissao t(c);
    t.respostas << RetornoRecibo(105);
    TCTeRetRecepcao& retorno = c.ws.WebServices.Retorno;
    retorno.Recibo = QStringLiteral("351000000000001");
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_FALSE(retorno.Executar());
    EXPECT_EQ(t.envelopes.size(), 3);    // Tentativas + 1
    EXPECT_GE(relogio.elapsed(), 2000);  // at least one second between calls
    EXPECT_EQ(retorno.cStat, 105);
    EXPECT_EQ(retorno.VersaoServico, QStringLiteral("3.00"));
    EXPECT_TRUE(t.envelopes.first().contains(
        QStringLiteral("<consReciCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"><tpAmb>2</tpAmb>"
                       "<nRec>351000000000001</nRec></consReciCTe>")));
    EXPECT_TRUE(t.envelopes.first().contains(QStringLiteral("<cteCabecMsg")));
}

TEST(Servicos, ConsultaDoReciboProcessadoConfirmaOsDocumentos)
{
    ComponenteCTe c;
    c.fisc.Configuracoes.WebServices.Params =
        QStringLiteral("[CTe_SP_H]\nCTeRetRecepcao_3.00=https://recibo\n").split(u'\n');
    cte::Conhecimento& doc = NovoCTe(c.fisc);
    // Assinar runs before prot is built, because digVal copies the document's DigestValue at that
    // moment.
    c.fisc.Conhecimentos.Assinar();
    Transmissao t(c);
    const QString prot = QStringLiteral(
                             "<protCTe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP-1</verAplic>"
                             "<chCTe>%1</chCTe><dhRecbto>2026-12-13T10:00:00-03:00</dhRecbto>"
                             "<nProt>135260000009999</nProt><digVal>%2</digVal><cStat>100</cStat>"
                             "<xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe>")
                             .arg(doc.NumID(), doc.CTe.signature.DigestValue);
    // The first reply keeps the query going and the second carries the protocol. The query stops
    // once it arrives, after two sends, and the document is confirmed.
    t.respostas << RetornoRecibo(105) << RetornoRecibo(104, prot);
    TCTeRetRecepcao& retorno = c.ws.WebServices.Retorno;
    retorno.Recibo = QStringLiteral("351000000000001");
    EXPECT_TRUE(retorno.Executar());
    EXPECT_EQ(t.envelopes.size(), 2);
    EXPECT_EQ(retorno.Protocolo, QStringLiteral("135260000009999"));
    EXPECT_EQ(retorno.ChaveCTe, doc.NumID());
    EXPECT_EQ(retorno.Msg, QStringLiteral("Autorizado o uso do CT-e"));
    EXPECT_TRUE(doc.Confirmado());
}

// Under 4.00 inutilization is refused without sending. The second call gets the CNPJ message
// instead, so the CNPJ is validated before the version is checked. The punctuated CNPJ in the
// first call passes that validation.
TEST(Servicos, InutilizacaoDescontinuadaNa400)
{
    ComponenteCTe c;
    Transmissao t(c);
    EXPECT_EQ(MensagemDe([&] {
                  c.ws.Inutilizar(QStringLiteral("11.222.333/0001-81"), QStringLiteral("Numeracao pulada por erro"), 10,
                                  12, 1);
              }),
              QStringLiteral("A partir da versão 4.00 o serviço de Inutilizadação foi descontinuado."));
    EXPECT_TRUE(t.envelopes.isEmpty());
    EXPECT_EQ(MensagemDe([&] { c.ws.Inutilizar(QStringLiteral("11222333000100"), QStringLiteral("x"), 1, 1, 1); }),
              QStringLiteral("CNPJ: 11222333000100, inválido."));
}

TEST(Servicos, InutilizacaoAntesDa400AssinaEGuardaOProcessado)
{
    ComponenteCTe c;
    // Version 3.00 plus an explicit URL lets inutilization go out signed.
    c.fisc.Configuracoes.Geral.VersaoDF = cte::TVersaoCTe::ve300;
    c.fisc.Configuracoes.WebServices.Params =
        QStringLiteral("[CTe_SP_H]\nCTeInutilizacao_3.00=https://inutilizacao\n").split(u'\n');
    Transmissao t(c);
    t.respostas << RespostaSoap(
        QStringLiteral("cteInutilizacaoCTResult"), QStringLiteral("CteInutilizacao"),
        QStringLiteral("<retInutCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\">"
                       "<infInut><tpAmb>2</tpAmb><verAplic>SP-1</verAplic><cStat>102</cStat>"
                       "<xMotivo>Inutilizacao de numero homologado</xMotivo><cUF>35</cUF>"
                       "<ano>26</ano><CNPJ>11222333000181</CNPJ><mod>57</mod><serie>1</serie>"
                       "<nCTIni>10</nCTIni><nCTFin>12</nCTFin>"
                       "<dhRecbto>2026-12-13T10:00:00-03:00</dhRecbto>"
                       "<nProt>135260000000777</nProt></infInut></retInutCTe>"));
    c.ws.Inutilizar(QStringLiteral("11.222.333/0001-81"), QStringLiteral("Numeracao pulada por erro"), 10, 12, 1, 2026);
    const TCTeInutilizacao& inu = c.ws.WebServices.Inutilizacao;
    EXPECT_EQ(inu.cStat, 102);
    EXPECT_EQ(inu.Protocolo, QStringLiteral("135260000000777"));
    ASSERT_EQ(t.envelopes.size(), 1);
    // Worked Id: "ID", then 35, the CNPJ digits without punctuation, 57, the series padded to
    // three digits (001), and the first and last numbers padded to nine (000000010, 000000012).
    // The saved procInutCTe file is named after the same digits.
    EXPECT_TRUE(
        t.envelopes.first().contains(QStringLiteral("<infInut Id=\"ID351122233300018157001000000010000000012\">")));
    EXPECT_TRUE(t.envelopes.first().contains(QStringLiteral("<Signature")));
    EXPECT_TRUE(inu.NomeArquivo.endsWith(QStringLiteral("351122233300018157001000000010000000012-procInutCTe.xml")));
    EXPECT_TRUE(QFile::exists(inu.NomeArquivo));
    EXPECT_TRUE(inu.XML_ProcInutCTe.contains(QStringLiteral("<ProcInutCTe")));
}

// A signed CT-e gets the table's QR-code URL plus its key and tpAmb=2.
TEST(Servicos, QRCodeDoCTeAssinadoVemDaTabela)
{
    ComponenteCTe c;
    cte::Conhecimento& doc = NovoCTe(c.fisc);
    doc.Assinar();
    EXPECT_EQ(doc.CTe.infCTeSupl.qrCodCTe, QStringLiteral("https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode"
                                                          "?chCTe=") +
                                               doc.NumID() + QStringLiteral("&tpAmb=2"));
}

// For EPEC emission, sign= carries a Base64 SHA-1 signature of the key text, which the test
// verifies with the component's own certificate.
TEST(Servicos, QRCodeDeContingenciaEpecLevaAAssinaturaDaChave)
{
    ComponenteCTe c;
    cte::Conhecimento& doc = NovoCTe(c.fisc);
    doc.CTe.ide.tpEmis = TFiscTipoEmissao::teDPEC;  // EPEC, "4"
    doc.Assinar();
    const QString qr = doc.CTe.infCTeSupl.qrCodCTe;
    const QString inicio = QStringLiteral("https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode?chCTe=") +
                           doc.NumID() + QStringLiteral("&tpAmb=2&sign=");
    ASSERT_TRUE(qr.startsWith(inicio)) << qr.toStdString();
    const QByteArray assinatura = QByteArray::fromBase64(qr.mid(inicio.size()).toLatin1());
    EXPECT_TRUE(c.fisc.SSL.ValidarHash(doc.NumID().toUtf8(), TSSLDgst::dgstSHA1, assinatura, true));
}

TEST(Servicos, MensagemDeRecepcaoAcimaDoLimite)
{
    ComponenteCTe c;
    Transmissao t(c);
    cte::Conhecimento& doc = NovoCTe(c.fisc);
    QString ruido;
    // Random capital letters compress poorly, so the message stays above the 500-kilobyte limit
    // after gzip.
    for (int i = 0; i < 900000; ++i)
        ruido += QChar(u'A' + QRandomGenerator::global()->bounded(26));
    doc.CTe.compl_.xObs = ruido;  // incompressible: the message stays large after gzip
    doc.Assinar();
    TCTeRecepcao& recepcao = c.ws.WebServices.Enviar;
    recepcao.Clear();
    // The size check raises before any send and reports the current size in kilobytes.
    const QString msg = MensagemDe([&] { recepcao.Executar(); });
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: ")))
        << msg.toStdString();
    EXPECT_TRUE(msg.endsWith(QStringLiteral(" Kbytes")));
    EXPECT_TRUE(t.envelopes.isEmpty());
}

TEST(Servicos, CertificadoVencidoParaAntesDeQualquerEnvio)
{
    // Built with an expired PFX: the validity check raises before the status request is sent.
    ComponenteCTe c({}, QStringLiteral("expirada.pfx"));
    Transmissao t(c);
    t.respostas << StatusOk();
    const QString msg = MensagemDe([&] { c.ws.WebServices.StatusServico.Executar(); });
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Data de Validade do Certificado já expirou: "))) << msg.toStdString();
    EXPECT_TRUE(t.envelopes.isEmpty());
}

}  // namespace
}  // namespace tarvo::teste
