/*
 * Checks the DACTE that the printing engine writes as a PDF by reading the file back through the
 * PDF helpers. Each test builds a fresh CenarioImpressao and fills a CT-e, mostly through Adiciona
 * with a filler; one test loads sample XML files instead. It then sets options on cenario.dacte,
 * calls ImprimirDACTePDF and inspects the file named in ArquivoPDF. The helpers extract text, word
 * boxes, page size, image count and decoded barcodes. Options and document data must be in place
 * before ImprimirDACTePDF runs, because the checks only see what that call wrote. The local
 * helpers check the sheet size, measure the bars above the printed key, and stamp a protocol so
 * that authorized cases print it.
 */
#include "CenarioImpressao.h"
#include "DocumentosExemplo.h"
#include "FerramentasPdf.h"
#include "engine/comum/DocumentoFiscal.h"
#include "engine/impressao/Formatacao.h"
#include "support/Ambiente.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <algorithm>

using namespace tarvo;
using namespace tarvo::cte;
using namespace tarvo::teste;

namespace {

// The PDF holds one sheet of that size (mm).
void esperaUmaFolha(const QString& pdf, double larguraMm, double alturaMm)
{
    // The page size comes in PDF points and is compared with millimetres converted at 72/25.4 ≈
    // 2.835 points per mm, so 210 mm ≈ 595.3 pt. The tolerance of 1 pt absorbs rounding of the
    // page box.
    const QSizeF pagina = TamanhoPaginaPdf(pdf);
    EXPECT_NEAR(pagina.width(), larguraMm * 72 / 25.4, 1);
    EXPECT_NEAR(pagina.height(), alturaMm * 72 / 25.4, 1);
    EXPECT_EQ(PaginasPdf(pdf), 1);
}

// Height (mm) of the bars drawn above the printed key of the first sheet.
double AlturaDasBarras(const QString& pdf, const QString& chave)
{
    // Locates the key's first group of four digits, its last group and the "CHAVE" caption. Only
    // the first match of each is kept, so a key repeated further down or on a later copy does not
    // move the measuring area.
    const QList<Palavra> palavras = PalavrasPdf(pdf);
    QRectF primeiro, ultimo, rotulo;
    for (const Palavra& p : palavras) {
        if (primeiro.isNull() && p.texto == chave.left(4))
            primeiro = p.caixa;
        if (ultimo.isNull() && p.texto == chave.right(4))
            ultimo = p.caixa;
        if (rotulo.isNull() && p.texto == QStringLiteral("CHAVE"))
            rotulo = p.caixa;
    }
    // PDF points per millimetre: 72 points per inch divided by 25.4 mm per inch.
    constexpr double kPontosPorMm = 72 / 25.4;
    // Whichever of the caption and the digits starts first on the page sets the lower edge of the
    // search area.
    const double topo = std::min(rotulo.top(), primeiro.top());
    // The area spans from the left of the first group to the right of the last, and reaches 18 mm
    // (≈ 51 pt) above that edge. This leaves room for the 15 mm bars that the tests expect,
    // without reaching blocks further up.
    return AlturaBarrasMm(pdf, 1,
                          QRectF(QPointF(primeiro.left(), topo - 18 * kPontosPorMm), QPointF(ultimo.right(), topo)));
}

// Writes status, protocol number, receipt time and reason into procCTe. The cases assert the
// protocol line exactly as "135260000012345 - 10/07/2026 15:01:02". The cStat passed in selects
// the situation: the cases use 100 for authorized, 101 for cancelled by the authority and 110 for
// denied, matching their names.
void autoriza(TCTe& c, int cStat)
{
    c.procCTe.cStat = cStat;
    c.procCTe.nProt = QStringLiteral("135260000012345");
    c.procCTe.dhRecbto = QDateTime(QDate(2026, 7, 10), QTime(15, 1, 2));
    c.procCTe.xMotivo = QStringLiteral("Autorizado o uso do CT-e");
}

}  // namespace

// The marks and protocol line of each situation of the document.
TEST(DACTe, TextosPorSituacao)
{
    // One situation per entry: the nome is shown by SCOPED_TRACE, ajusta runs on the already
    // filled CT-e, cancelada is copied to the component's Cancelada flag, and both string lists
    // are checked against the whole document's text.
    struct Caso {
        const char* nome;
        std::function<void(TCTe&)> ajusta;
        bool cancelada;
        QStringList presentes, ausentes;
    };
    // The first case expects the homologation texts without any change, so the base filler leaves
    // the CT-e outside production; this lambda switches it.
    const auto producao = [](TCTe& c) { c.ide.tpAmb = TFiscTipoAmbiente::taProducao; };
    const Caso casos[] = {
        {"homologação sem protocolo",
         [](TCTe&) {},
         false,
         {QStringLiteral("CT-e NÃO ENVIADO, SEM VALOR FISCAL - HOMOLOGAÇÃO"),
          QStringLiteral("EMITIDO EM AMBIENTE DE HOMOLOGAÇÃO – SEM VALOR FISCAL")},
         {QStringLiteral("135260000012345")}},
        {"homologação autorizada",
         [](TCTe& c) { autoriza(c, 100); },
         false,
         {QStringLiteral("EMITIDO EM AMBIENTE DE HOMOLOGAÇÃO – SEM VALOR FISCAL"),
          QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"), QStringLiteral("135260000012345 - 10/07/2026 15:01:02")},
         {QStringLiteral("NÃO ENVIADO")}},
        {"produção autorizada",
         [&](TCTe& c) {
             producao(c);
             autoriza(c, 100);
         },
         false,
         {QStringLiteral("Consulta em http://www.cte.fazenda.gov.br/portal"),
          QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO")},
         {QStringLiteral("SEM VALOR FISCAL"), QStringLiteral("CANCELADO"), QStringLiteral("HOMOLOGAÇÃO")}},
        {"cancelada pelo componente",
         [&](TCTe& c) {
             // Same data as "produção autorizada" with cStat 100; only the component flag set
             // below differs, so here the cancellation mark comes from Cancelada alone.
             producao(c);
             autoriza(c, 100);
         },
         true,
         {QStringLiteral("CT-e CANCELADO"), QStringLiteral("PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO")},
         {}},
        {"cancelada pela autoridade",
         [&](TCTe& c) {
             // Here the flag stays false and cStat 101 alone must produce the same cancellation
             // texts as the flag.
             producao(c);
             autoriza(c, 101);
         },
         false,
         {QStringLiteral("CT-e CANCELADO"), QStringLiteral("PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO")},
         {}},
        {"denegada",
         [&](TCTe& c) {
             producao(c);
             autoriza(c, 110);
         },
         false,
         {QStringLiteral("CT-e DENEGADO"), QStringLiteral("PROTOCOLO DE DENEGAÇÃO DE USO")},
         {}},
        {"produção não enviada",
         producao,
         false,
         {QStringLiteral("CT-e NÃO ENVIADO, SEM VALOR FISCAL")},
         {QStringLiteral("HOMOLOGAÇÃO")}},
        {"contingência FS-DA",
         [&](TCTe& c) {
             // FS-DA without a protocol: only the contingency notice is asserted.
             producao(c);
             c.ide.tpEmis = TFiscTipoEmissao::teFSDA;
         },
         false,
         {QStringLiteral("DACTE em Contingência - Impresso em decorrência de problemas técnicos.")},
         {}},
    };
    // A new scenario for each case keeps files and component settings from leaking between
    // situations.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        CenarioImpressao cenario;
        // The base road CT-e is filled first and the case's adjustment runs after it, so the
        // adjustment overrides the filler's values.
        cenario.Adiciona([&](TCTe& c) {
            PreencheCTeRodoviario(c);
            caso.ajusta(c);
        });
        cenario.dacte.Cancelada = caso.cancelada;
        cenario.dacte.ImprimirDACTePDF();
        // EsperaTextos is given both lists, so it checks the strings that must appear and the ones
        // that must not.
        EsperaTextos(TextoPdf(cenario.dacte.ArquivoPDF), caso.presentes, caso.ausentes);
    }
}

// A road CT-e with every block filled: captions and values of each block, numbers
// formatted, the key as barcode and digits, the QR code with the document's text.
TEST(DACTe, RodoviarioComTodosOsBlocos)
{
    CenarioImpressao cenario;
    Conhecimento& doc = cenario.Adiciona(PreencheTodosOsBlocos);
    autoriza(doc.CTe, 100);
    cenario.dacte.Usuario = QStringLiteral("Usuário: MARIA");
    cenario.dacte.Site = QStringLiteral("www.transportadorateste.com.br");
    // A 60×30 blue image is saved in the scenario's home folder and used as the logo; the check
    // below expects exactly one embedded image in the PDF.
    QImage logo(60, 30, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    const QString arquivoLogo = QDir(cenario.home.path()).filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(logo.save(arquivoLogo));
    cenario.dacte.Logo = arquivoLogo;
    cenario.dacte.ImprimirHoraSaida = true;
    // The value given here is printed after "HORA DE SAÍDA: ", as the expected texts show.
    cenario.dacte.ImprimirHoraSaida_Hora = QStringLiteral("10/07/2026");
    cenario.dacte.ImprimirDACTePDF();
    const QString pdf = cenario.dacte.ArquivoPDF;
    // Without path options the file lands in the scenario's PDF folder, named by the 44-character
    // key plus "-cte.pdf".
    EXPECT_EQ(pdf, cenario.Pdf(doc.NumID() + QStringLiteral("-cte.pdf")));
    ASSERT_EQ(PaginasPdf(pdf), 1);
    EXPECT_EQ(ImagensPdf(pdf), 1);
    const QString chave = doc.NumID();
    QString grupos;
    // Builds the key as printed: eleven groups of four characters (i = 0, 4, …, 40), separated by
    // a space before every group except the first.
    for (int i = 0; i < 44; i += 4)
        grupos += (i ? QStringLiteral(" ") : QString()) + chave.mid(i, 4);
    EsperaTextos(TextoPdf(pdf),
                 {QStringLiteral("DECLARO QUE RECEBI OS VOLUMES DESTE CONHECIMENTO"),
                  QStringLiteral("DATA DE RECEBIMENTO"),
                  QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"),
                  QStringLiteral("DACTE"),
                  QStringLiteral("TRANSPORTADORA TESTE LTDA"),
                  QStringLiteral("CNPJ: 11.222.333/0001-81"),
                  QStringLiteral("INSCRIÇÃO ESTADUAL: 111111111111"),
                  QStringLiteral("TELEFONE: (11) 3333-4444"),
                  QStringLiteral("www.transportadorateste.com.br"),
                  QStringLiteral("RODOVIÁRIO"),
                  QStringLiteral("1/1"),
                  QStringLiteral("10/07/2026 14:30:00"),
                  grupos,
                  QStringLiteral("5353 - PRESTACAO DE SERVICO DE TRANSPORTE"),
                  QStringLiteral("SAO PAULO - SP"),
                  QStringLiteral("RIO DE JANEIRO - RJ"),
                  QStringLiteral("REMETENTE INDUSTRIA SA"),
                  QStringLiteral("99.888.777/0001-00"),
                  QStringLiteral("123.456.789-09"),
                  QStringLiteral("EXPEDIDOR ARMAZENS LTDA"),
                  QStringLiteral("RECEBEDOR CENTRO DE DISTRIBUICAO"),
                  QStringLiteral("TOMADOR OUTROS LTDA"),
                  QStringLiteral("12.ABC.345/01DE-35"),
                  QStringLiteral("ELETRONICOS"),
                  QStringLiteral("FRAGIL"),
                  QStringLiteral("50.000,00"),
                  QStringLiteral("1.250,50"),
                  QStringLiteral("1.300,00"),
                  QStringLiteral("3,50"),
                  QStringLiteral("FRETE PESO"),
                  QStringLiteral("300,50"),
                  QStringLiteral("1.500,50"),
                  QStringLiteral("1.490,50"),
                  QStringLiteral("00 - TRIBUTAÇÃO NORMAL DO ICMS"),
                  QStringLiteral("180,06"),
                  QStringLiteral("DOCUMENTOS ORIGINÁRIOS"),
                  QStringLiteral("1/4455"),
                  QStringLiteral("DECLARACAO"),
                  QStringLiteral("3518 0834 1287"),
                  QStringLiteral("SPO"),
                  QStringLiteral("CPS"),
                  QStringLiteral("RIO"),
                  QStringLiteral("OBSERVAÇÕES GERAIS"),
                  QStringLiteral("Observação com acentuação;SEGURO = R$ 10,00"),
                  QStringLiteral("INFORMAÇÕES ESPECÍFICAS DO MODAL RODOVIÁRIO"),
                  QStringLiteral("RNTRC DA EMPRESA"),
                  QStringLiteral("00012345"),
                  QStringLiteral("1/991"),
                  QStringLiteral("INFORMAÇÕES SOBRE OS ARTIGOS PERIGOSOS"),
                  QStringLiteral("GASOLINA"),
                  QStringLiteral("USO EXCLUSIVO DO EMISSOR DO CT-E"),
                  QStringLiteral("PEDIDO: 4512"),
                  QStringLiteral("HORA DE SAÍDA: 10/07/2026"),
                  QStringLiteral("RESERVADO AO FISCO"),
                  QStringLiteral("REGIME: ESPECIAL 42"),
                  QStringLiteral("DATA / HORA DA IMPRESSÃO: "),
                  QStringLiteral("Tarvo"),
                  QStringLiteral("Usuário: MARIA")},
                 {QStringLiteral("CIOT"), QStringLiteral("LOTAÇÃO"), QStringLiteral("CARGA FRACIONADA")});
    // Decoded barcode contents of the PDF; on failure they are joined with "|" in the message to
    // help diagnosis.
    const QStringList codigos = CodigosPdf(pdf);
    // The key's bars must be 15 mm high, within 0.3 mm.
    EXPECT_NEAR(AlturaDasBarras(pdf, chave), 15, 0.3);
    EXPECT_TRUE(codigos.contains(chave)) << codigos.join(u'|').toStdString();
    EXPECT_TRUE(codigos.contains(doc.CTe.infCTeSupl.qrCodCTe)) << codigos.join(u'|').toStdString();
}

// On A5 a document without dispatcher and receiver leaves their row out; A4 keeps it.
TEST(DACTe, A5SemExpedidorNemRecebedor)
{
    // The same document is printed on each paper so that only the paper decides whether the row is
    // shown.
    for (const auto papel : {impressao::TFiscTamanhoPapel::tpA4, impressao::TFiscTamanhoPapel::tpA5}) {
        SCOPED_TRACE(int(papel));
        CenarioImpressao cenario;
        // Adiciona with no filler gives a CT-e with sender and recipient but no dispatcher or
        // receiver, as the texts checked here imply.
        cenario.Adiciona();
        cenario.dacte.TamanhoPapel = papel;
        cenario.dacte.ImprimirDACTePDF();
        const QString texto = TextoPdf(cenario.dacte.ArquivoPDF);
        EXPECT_TRUE(texto.contains(QStringLiteral("REMETENTE INDUSTRIA SA")));
        EXPECT_TRUE(texto.contains(QStringLiteral("DESTINATARIO PESSOA FISICA")));
        const bool a4 = papel == impressao::TFiscTamanhoPapel::tpA4;
        EXPECT_EQ(texto.contains(QStringLiteral("EXPEDIDOR")), a4);
        // The colon keeps this from matching the stub's "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR",
        // which is printed on both papers.
        EXPECT_EQ(texto.contains(QStringLiteral("RECEBEDOR:")), a4);
    }
}

// Two copies on one A4 sheet: the A5 arrangement twice, each with its readable barcodes.
TEST(DACTe, DuasViasNaFolhaA4)
{
    CenarioImpressao cenario;
    Conhecimento& doc = cenario.Adiciona(PreencheTodosOsBlocos);
    cenario.dacte.TamanhoPapel = impressao::TFiscTamanhoPapel::tpA4_2vias;
    cenario.dacte.ImprimirDACTePDF();
    const QString pdf = cenario.dacte.ArquivoPDF;
    // Two copies still give a single portrait A4 sheet.
    esperaUmaFolha(pdf, 210, 297);
    const QString texto = Simplifica(TextoPdf(pdf));
    // One formatted key and one stub declaration per copy, so each string is counted twice.
    EXPECT_EQ(texto.count(impressao::FormataChaveAcesso(doc.NumID())), 2);
    EXPECT_EQ(texto.count(QStringLiteral("DECLARO QUE RECEBI OS VOLUMES")), 2);
    const QSizeF pagina = TamanhoPaginaPdf(pdf);
    // The page is split into top and bottom halves, about 421 pt each on A4, and barcodes are
    // decoded per half. Both copies must therefore carry readable bars and a readable QR code of
    // their own.
    const double meia = pagina.height() / 2;
    for (const QRectF& via : {QRectF(0, 0, pagina.width(), meia), QRectF(0, meia, pagina.width(), meia)}) {
        const QStringList codigos = CodigosPdf(pdf, 1, via);
        EXPECT_TRUE(codigos.contains(doc.NumID())) << codigos.join(u'|').toStdString();
        EXPECT_TRUE(codigos.contains(doc.CTe.infCTeSupl.qrCodCTe));
    }
}

// The stub carries the document's summary only when asked, on both papers.
TEST(DACTe, ResumoNoCanhoto)
{
    // The summary joins issue date, taker name and total service value, as printed in the stub
    // when the option is set.
    const QString resumo =
        QStringLiteral("EMISSÃO: 10/07/2026 - TOMADOR: TOMADOR OUTROS LTDA - VALOR TOTAL DA PRESTAÇÃO: R$ 1.500,50");
    // All four combinations of paper and option are printed; only the option changes the outcome.
    for (const auto papel : {impressao::TFiscTamanhoPapel::tpA4, impressao::TFiscTamanhoPapel::tpA5})
        for (const bool exibe : {false, true}) {
            SCOPED_TRACE(exibe);
            CenarioImpressao cenario;
            cenario.Adiciona(PreencheTodosOsBlocos);
            cenario.dacte.TamanhoPapel = papel;
            cenario.dacte.ExibeResumoCanhoto = exibe;
            cenario.dacte.ImprimirDACTePDF();
            // Only the first sheet is read because the stub belongs to it.
            const QString texto = Simplifica(TextoPagina(cenario.dacte.ArquivoPDF, 1));
            EXPECT_EQ(texto.contains(resumo), exibe);
            // The stub itself is printed whether or not the summary is shown.
            EXPECT_TRUE(texto.contains(QStringLiteral("DECLARO QUE RECEBI OS VOLUMES")));
        }
}

// FS-DA before authorization: the contingency caption of the key, the second barcode with the
// recipient's data and its digits, on both papers. EPEC: the protocol is the event's.
TEST(DACTe, Contingencias)
{
    // RJ, FS-DA, the recipient's CPF, R$ 1.500,50, own ICMS, no ICMS by substitution, day 10.
    const QString base = QStringLiteral("33500012345678909000000001500501210");
    // The printed data string is the base followed by its modulo-11 check digit, computed by the
    // same library routine the engine uses.
    const QString dados = base + QString::number(documento::DigitoModulo11(base));
    for (const auto papel : {impressao::TFiscTamanhoPapel::tpA4, impressao::TFiscTamanhoPapel::tpA5}) {
        SCOPED_TRACE(int(papel));
        CenarioImpressao cenario;
        // Production plus FS-DA and no protocol: the contingency layout is printed before any
        // authorization.
        Conhecimento& doc = cenario.Adiciona([](TCTe& c) {
            PreencheCTeRodoviario(c);
            c.ide.tpAmb = TFiscTipoAmbiente::taProducao;
            c.ide.tpEmis = TFiscTipoEmissao::teFSDA;
        });
        cenario.dacte.TamanhoPapel = papel;
        cenario.dacte.ImprimirDACTePDF();
        const QString pdf = cenario.dacte.ArquivoPDF;
        // The first sheet must show the contingency caption of the key and the formatted data
        // string. It must not show an authorization protocol, because none was stamped.
        EsperaTextos(TextoPagina(pdf, 1),
                     {QStringLiteral("Chave de acesso para consulta de autenticidade no site www.cte.fazenda.gov.br "
                                     "ou da Sefaz Autorizadora"),
                      QStringLiteral("DADOS DO CT-e"), impressao::FormataChaveAcesso(dados),
                      QStringLiteral("CT-e NÃO ENVIADO, SEM VALOR FISCAL")},
                     {QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO")});
        // On A5 the taller header may send the documents and the rest of the observations on.
        EsperaTextos(TextoPdf(pdf),
                     {QStringLiteral("DACTE em Contingência - Impresso em decorrência de problemas técnicos.")});
        const QStringList codigos = CodigosPdf(pdf);
        EXPECT_TRUE(codigos.contains(doc.NumID())) << codigos.join(u'|').toStdString();
        // Besides the key and the QR code, a second barcode must decode to the data string.
        EXPECT_TRUE(codigos.contains(dados)) << codigos.join(u'|').toStdString();
        EXPECT_TRUE(codigos.contains(doc.CTe.infCTeSupl.qrCodCTe));
    }

    // EPEC case on the default paper: the event's protocol comes from EPECEnviado and Protocolo on
    // the component rather than from the CT-e. The FS-DA data block must then be absent.
    CenarioImpressao cenario;
    cenario.Adiciona([](TCTe& c) {
        PreencheCTeRodoviario(c);
        c.ide.tpAmb = TFiscTipoAmbiente::taProducao;
        c.ide.tpEmis = TFiscTipoEmissao::teDPEC;
    });
    cenario.dacte.EPECEnviado = true;
    cenario.dacte.Protocolo = QStringLiteral("135260000077777");
    cenario.dacte.ImprimirDACTePDF();
    EsperaTextos(TextoPdf(cenario.dacte.ArquivoPDF),
                 {QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DO EPEC"), QStringLiteral("135260000077777"),
                  QStringLiteral("EPEC regularmente recebida pela Receita Federal do Brasil")},
                 {QStringLiteral("DADOS DO CT-e")});
}

// Components beyond the sixteen lines of the block make it grow, on both papers; none is lost
// and none runs into the tax block.
TEST(DACTe, ComponentesAlemDoBloco)
{
    for (const auto papel : {impressao::TFiscTamanhoPapel::tpA4, impressao::TFiscTamanhoPapel::tpA5}) {
        SCOPED_TRACE(int(papel));
        CenarioImpressao cenario;
        cenario.Adiciona([](TCTe& c) {
            PreencheCTeRodoviario(c);
            // The filler's components are replaced by 22 named COMP01…COMP22. The arg call pads
            // the number to two digits, and the values run from 11 to 32.
            c.vPrest.Comp.clear();
            for (int i = 1; i <= 22; ++i)
                c.vPrest.Comp << TComp{QStringLiteral("COMP%1").arg(i, 2, 10, QLatin1Char('0')), 10.0 + i};
        });
        cenario.dacte.TamanhoPapel = papel;
        cenario.dacte.ImprimirDACTePDF();
        const QList<Palavra> palavras = PalavrasPdf(cenario.dacte.ArquivoPDF);
        double imposto = 0, baseComponentes = 0;
        QStringList vistos;
        for (const Palavra& p : palavras) {
            // The top of the word "RELATIVAS" marks the start of the tax block. If the word is
            // missing, imposto stays 0 and the comparison below fails.
            if (p.texto == QStringLiteral("RELATIVAS"))
                imposto = p.caixa.top();
            // Exactly six characters selects the component names and nothing else that starts with
            // "COMP".
            if (p.texto.startsWith(QStringLiteral("COMP")) && p.texto.size() == 6) {
                vistos << p.texto;
                // The lowest bottom edge among the components is kept to compare with the tax
                // block's top.
                baseComponentes = std::max(baseComponentes, p.caixa.bottom());
            }
        }
        EXPECT_EQ(vistos.size(), 22) << vistos.join(u' ').toStdString();
        EXPECT_TRUE(vistos.contains(QStringLiteral("COMP22")));
        EXPECT_LT(baseComponentes, imposto);
        // 32,00 is the value of COMP22 (10 + 22), so the last value is printed as well as its
        // name.
        EXPECT_TRUE(Simplifica(TextoPdf(cenario.dacte.ArquivoPDF)).contains(QStringLiteral("32,00")));
    }
}

// A key with letters in the issuer's positions still reads back from the barcode.
TEST(DACTe, ChaveComCnpjAlfanumerico)
{
    CenarioImpressao cenario;
    // The issuer's CNPJ is given with letters, so the key built from it carries letters in the
    // issuer's positions.
    Conhecimento& doc = cenario.Adiciona([](TCTe& c) { PreencheCTeRodoviario(c, QStringLiteral("12ABC34501DE35")); });
    cenario.dacte.ImprimirDACTePDF();
    // Asserted first so the barcode check really runs on an alphanumeric key.
    ASSERT_TRUE(doc.NumID().contains(QStringLiteral("ABC")));
    EXPECT_TRUE(CodigosPdf(cenario.dacte.ArquivoPDF).contains(doc.NumID()));
}

// A CT-e OS must print its own title and passenger-transport blocks, and none of the cargo blocks:
// originating documents, sender, dispatcher.
TEST(DACTe, DacteOS)
{
    CenarioImpressao cenario;
    Conhecimento& doc = cenario.Adiciona(PreencheCTeOS);
    cenario.dacte.ImprimirDACTePDF();
    const QString pdf = cenario.dacte.ArquivoPDF;

    EsperaTextos(TextoPdf(pdf),
                 {QStringLiteral("DACTE OS"),
                  QStringLiteral("Documento Auxiliar do Conhecimento de Transporte Eletrônico para Outros Serviços"),
                  QStringLiteral("TRANSPORTE DE PESSOAS"), QStringLiteral("PERCURSO DO VEÍCULO"), QStringLiteral("MG"),
                  QStringLiteral("TOMADOR PESSOA FISICA"), QStringLiteral("123.456.789-09"),
                  QStringLiteral("INFORMAÇÕES DA PRESTAÇÃO DO SERVIÇO"), QStringLiteral("40,00"),
                  QStringLiteral("SEGURO DA VIAGEM"), QStringLiteral("TOMADOR DO SERVIÇO"), QStringLiteral("998877"),
                  QStringLiteral("TERMO DE AUTORIZAÇÃO DE FRETAMENTO"), QStringLiteral("123456789012"),
                  QStringLiteral("ABC1D23"), QStringLiteral("Fretamento eventual")},
                 {QStringLiteral("DOCUMENTOS ORIGINÁRIOS"), QStringLiteral("REMETENTE"), QStringLiteral("EXPEDIDOR")});
    const QStringList codigos = CodigosPdf(pdf);
    EXPECT_TRUE(codigos.contains(doc.NumID()));
    EXPECT_TRUE(codigos.contains(doc.CTe.infCTeSupl.qrCodCTe));
}

// Public documents read by the engine's reader print with their issuer, key and QR code.
TEST(DACTe, AmostrasPublicas)
{
    // Every XML sample whose name contains "-cte", with either extension case, is printed in its
    // own scenario.
    const QDir amostras(QDir(pastaRefData()).filePath(QStringLiteral("samples/cte")));
    for (const QString& arquivo : amostras.entryList({QStringLiteral("*-cte*.xml"), QStringLiteral("*-cte*.XML")})) {
        SCOPED_TRACE(arquivo.toStdString());
        CenarioImpressao cenario;
        // Loading goes through the engine's reader; ASSERT ends the test at the first sample that
        // fails to load.
        ASSERT_TRUE(cenario.fisc.Conhecimentos.LoadFromFile(amostras.filePath(arquivo)));
        const Conhecimento& doc = cenario.fisc.Conhecimentos[0];
        cenario.dacte.ImprimirDACTePDF();
        const QString texto = Simplifica(TextoPdf(cenario.dacte.ArquivoPDF));
        // The issuer name is simplified so that runs of blank space in the XML do not break the
        // match.
        EXPECT_TRUE(texto.contains(doc.CTe.emit.xNome.simplified()));
        // The first two groups of the key, separated by a space as printed.
        EXPECT_TRUE(texto.contains(doc.NumID().left(4) + u' ' + doc.NumID().mid(4, 4)));
        const QStringList codigos = CodigosPdf(cenario.dacte.ArquivoPDF);
        EXPECT_TRUE(codigos.contains(doc.NumID()));
        // The QR code is checked only when the sample carries QR text.
        if (!doc.CTe.infCTeSupl.qrCodCTe.isEmpty()) {
            EXPECT_TRUE(codigos.contains(doc.CTe.infCTeSupl.qrCodCTe));
        }
    }
}

// A5 is printed in landscape, the only A5 form of the DACTE, in its own arrangement: every block
// of the first sheet in readable sizes, the bars of the key as high as on A4.
TEST(DACTe, A5Paisagem)
{
    CenarioImpressao cenario;
    Conhecimento& doc = cenario.Adiciona(PreencheTodosOsBlocos);
    autoriza(doc.CTe, 100);
    cenario.dacte.TamanhoPapel = impressao::TFiscTamanhoPapel::tpA5;
    cenario.dacte.ImprimirDACTePDF();
    const QString pdf = cenario.dacte.ArquivoPDF;
    // 210 mm wide by 148 mm high: one A5 sheet in landscape.
    esperaUmaFolha(pdf, 210, 148);
    EsperaTextos(TextoPagina(pdf, 1), {QStringLiteral("DECLARO QUE RECEBI OS VOLUMES"),
                                       QStringLiteral("DACTE"),
                                       QStringLiteral("TRANSPORTADORA TESTE LTDA"),
                                       QStringLiteral("10/07/2026 14:30:00"),
                                       impressao::FormataChaveAcesso(doc.NumID()),
                                       QStringLiteral("135260000012345 - 10/07/2026 15:01:02"),
                                       QStringLiteral("SAO PAULO - SP"),
                                       QStringLiteral("REMETENTE INDUSTRIA SA"),
                                       QStringLiteral("RECEBEDOR CENTRO DE DISTRIBUICAO"),
                                       QStringLiteral("TOMADOR OUTROS LTDA"),
                                       QStringLiteral("ELETRONICOS"),
                                       QStringLiteral("1.300,00"),
                                       QStringLiteral("PEDAGIO"),
                                       QStringLiteral("1.490,50"),
                                       QStringLiteral("00 - TRIBUTAÇÃO NORMAL DO ICMS"),
                                       QStringLiteral("DOCUMENTOS ORIGINÁRIOS"),
                                       QStringLiteral("1/4455"),
                                       QStringLiteral("CPS"),
                                       QStringLiteral("Observação com acentuação"),
                                       QStringLiteral("RNTRC DA EMPRESA"),
                                       QStringLiteral("GASOLINA"),
                                       QStringLiteral("PEDIDO: 4512"),
                                       QStringLiteral("REGIME: ESPECIAL 42"),
                                       QStringLiteral("DATA / HORA DA IMPRESSÃO: ")});
    const QStringList codigos = CodigosPdf(pdf);
    EXPECT_TRUE(codigos.contains(doc.NumID()));
    EXPECT_TRUE(codigos.contains(doc.CTe.infCTeSupl.qrCodCTe));
    // Text in sizes one can read: half the words stand at least 5 points high.
    QList<double> alturas;
    // The median word height is used: after sorting, index size/2 (for example 50 of 101 words)
    // must be at least 5 pt.
    for (const Palavra& p : PalavrasPdf(pdf))
        alturas << p.caixa.height();
    std::sort(alturas.begin(), alturas.end());
    EXPECT_GE(alturas[alturas.size() / 2], 5.0);
    // Same bar height and tolerance as the A4 check.
    EXPECT_NEAR(AlturaDasBarras(pdf, doc.NumID()), 15, 0.3);
}
