/*
 * Tests how DACTE observations are assembled and laid out. MontaObservacoes turns a CT-e and a
 * SituacaoDACTe into the memo text and the large mark; each case checks both for one situation.
 * The layout tests print through CenarioImpressao and read word boxes, page counts, texts and
 * barcodes back with the FerramentasPdf helpers. They cover observations and documents that
 * overflow onto continuation sheets, and margins that leave a continuation sheet no room.
 */
#include "CenarioImpressao.h"
#include "DocumentosExemplo.h"
#include "FerramentasPdf.h"
#include "engine/comum/ErroFiscal.h"
#include "engine/impressao/ObservacoesDACTe.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::cte;
using namespace tarvo::impressao;
using namespace tarvo::teste;

// The observation memo and the large mark of each situation.
TEST(ObservacoesDACTe, TextoEMensagem)
{
    // Each case adjusts a filled road CT-e and its situation, then gives the memo text and the
    // mark it expects.
    struct Caso {
        const char* nome;
        std::function<void(TCTe&, SituacaoDACTe&)> ajusta;
        QString texto, mensagem;
    };
    // Production with status 100 and a protocol; the cases that use it expect no mark.
    const auto producao = [](TCTe& c) {
        c.ide.tpAmb = TFiscTipoAmbiente::taProducao;
        c.procCTe.cStat = 100;
        c.procCTe.nProt = QStringLiteral("135260000012345");
    };
    const Caso casos[] = {
        {"marcador escapado em minúsculas",
         [&](TCTe& c, SituacaoDACTe&) {
             producao(c);
             // The escaped marker is recognized even in lowercase and becomes a line break.
             c.compl_.xObs = QStringLiteral("A&lt;br&gt;B");
         },
         QStringLiteral("A\nB"),
         {}},
        {"quebra de linha da configuração",
         [&](TCTe& c, SituacaoDACTe& s) {
             producao(c);
             // The configured break string becomes a line break, while "|" stays as it is.
             s.QuebradeLinha = QStringLiteral("#");
             c.compl_.xObs = QStringLiteral("A#B|C");
         },
         QStringLiteral("A\nB|C"),
         {}},
        {"homologação completa seis linhas", [](TCTe& c, SituacaoDACTe&) { c.compl_.xObs = QStringLiteral("A"); },
         QStringLiteral("A\n\n\n\n\n"), QStringLiteral("CT-e NÃO ENVIADO, SEM VALOR FISCAL - HOMOLOGAÇÃO")},
        {"homologação com protocolo",
         [](TCTe& c, SituacaoDACTe&) {
             // Seven lines already exceed six, so no padding is added, and with a protocol the
             // mark is kTextoHomologacao.
             c.compl_.xObs = QStringLiteral("1\n2\n3\n4\n5\n6\n7");
             c.procCTe.nProt = QStringLiteral("135260000012345");
         },
         QStringLiteral("1\n2\n3\n4\n5\n6\n7"), kTextoHomologacao},
        {"contingência e EPEC recebida",
         [&](TCTe& c, SituacaoDACTe& s) {
             producao(c);
             // Status 0 with EPEC emission and EPEC sent gives the contingency text in place of
             // the empty xObs.
             c.procCTe.cStat = 0;
             c.ide.tpEmis = TFiscTipoEmissao::teDPEC;
             s.EPECEnviado = true;
             c.compl_.xObs.clear();
         },
         QStringLiteral("DACTE em Contingência - Impresso em decorrência de problemas técnicos.\n"
                        "EPEC regularmente recebida pela Receita Federal do Brasil"),
         {}},
        {"contingência já autorizada",
         [&](TCTe& c, SituacaoDACTe&) {
             producao(c);
             // FSDA emission with the status 100 from producao leaves the memo as xObs alone.
             c.ide.tpEmis = TFiscTipoEmissao::teFSDA;
             c.compl_.xObs = QStringLiteral("X");
         },
         QStringLiteral("X"),
         {}},
        {"cancelada pelo componente",
         [&](TCTe& c, SituacaoDACTe& s) {
             producao(c);
             // The Cancelada flag gives the "CT-e CANCELADO" mark and an empty memo.
             s.Cancelada = true;
             c.compl_.xObs.clear();
         },
         {},
         QStringLiteral("CT-e CANCELADO")},
        {"rejeição local",
         [&](TCTe& c, SituacaoDACTe&) {
             producao(c);
             // With cStat -102, xMotivo itself becomes the mark.
             c.procCTe.cStat = -102;
             c.procCTe.xMotivo = QStringLiteral("Falha de comunicação");
             c.compl_.xObs.clear();
         },
         {},
         QStringLiteral("Falha de comunicação")},
    };
    for (const Caso& caso : casos) {
        // SCOPED_TRACE names the case in any failure raised inside this iteration.
        SCOPED_TRACE(caso.nome);
        TCTe c;
        // A fresh CT-e and situation for each case keep one case's adjustments from reaching the
        // next.
        PreencheCTeRodoviario(c);
        SituacaoDACTe s;
        caso.ajusta(c, s);
        const ObservacoesDACTe obs = MontaObservacoes(c, s);
        EXPECT_EQ(obs.texto, caso.texto);
        EXPECT_EQ(obs.mensagem, caso.mensagem);
    }
}

namespace {

// Observations of n numbered lines ("OBS001" ...).
QString linhasNumeradas(int n)
{
    // For example, n = 3 gives "OBS001 texto da observação", then OBS002 and OBS003, joined by the
    // escaped break marker; arg pads to three digits, so 7 becomes "007".
    QStringList linhas;
    for (int i = 1; i <= n; ++i)
        linhas << QStringLiteral("OBS%1 texto da observação").arg(i, 3, 10, QLatin1Char('0'));
    return linhas.join(QStringLiteral("&lt;BR&gt;"));
}

// Bottom (points) of the lowest word of the page that starts with the prefix.
double baseDasPalavras(const QList<Palavra>& palavras, const QString& prefixo)
{
    // Returns -1 when no word starts with the prefix. Box y grows downward, so the lowest word has
    // the largest bottom.
    double base = -1;
    for (const Palavra& p : palavras)
        if (p.texto.startsWith(prefixo))
            base = std::max(base, p.caixa.bottom());
    return base;
}

// The box of the first word with that text (empty when there is none).
QRectF caixaDaPalavra(const QList<Palavra>& palavras, const QString& texto)
{
    // The whole word must match. The empty QRectF returned on no match has top 0, which is what
    // the modal check rejects.
    for (const Palavra& p : palavras)
        if (p.texto == texto)
            return p.caixa;
    return {};
}

}  // namespace

// The observation block grows into the free space of the first sheet, then its font
// shrinks, and it never runs into the modal block; what still does not fit goes on, marked,
// to a continuation sheet that repeats the header with its sheet number.
TEST(ObservacoesDACTe, ObservacoesLongasCrescemEncolhemESeguemNaFolhaSeguinte)
{
    struct Caso {
        int linhas;
        int paginas;
    };
    QList<double> alturasDaLetra;
    // Two cases, 6 and 8 lines, must stay on one sheet and 60 must take two; the last check
    // compares the font heights of the first two cases.
    for (const Caso caso : {Caso{6, 1}, Caso{8, 1}, Caso{60, 2}}) {
        SCOPED_TRACE(caso.linhas);
        CenarioImpressao cenario;
        Conhecimento& doc = cenario.Adiciona([&](TCTe& c) {
            PreencheTodosOsBlocos(c);
            c.ide.tpAmb = TFiscTipoAmbiente::taProducao;
            c.compl_.xObs = linhasNumeradas(caso.linhas);
        });
        cenario.dacte.ImprimirDACTePDF();
        const QString pdf = cenario.dacte.ArquivoPDF;
        ASSERT_EQ(PaginasPdf(pdf), caso.paginas);
        const QList<Palavra> primeira = PalavrasPdf(pdf, 1);
        // The top of "ESPECÍFICAS" marks where the modal block starts on the first sheet.
        const double modal = caixaDaPalavra(primeira, QStringLiteral("ESPECÍFICAS")).top();
        ASSERT_GT(modal, 0);
        // The lowest observation word ends above the modal block, so the two do not overlap.
        EXPECT_LT(baseDasPalavras(primeira, QStringLiteral("OBS")), modal);
        // The height of the first observation word stands for the font size of the block in that
        // case.
        alturasDaLetra << caixaDaPalavra(primeira, QStringLiteral("OBS001")).height();
        const QString texto = TextoPdf(pdf);
        // Every numbered line appears somewhere in the PDF, so nothing is lost between sheets.
        for (int i = 1; i <= caso.linhas; ++i)
            EXPECT_TRUE(texto.contains(QStringLiteral("OBS%1").arg(i, 3, 10, QLatin1Char('0')))) << i;
        // Single-sheet cases have no continuation to check.
        if (caso.paginas == 1)
            continue;
        EXPECT_TRUE(TextoPagina(pdf, 1).contains(QStringLiteral("(continua na folha seguinte)")));
        const QString segunda = TextoPagina(pdf, 2);
        EXPECT_TRUE(segunda.contains(QStringLiteral("2/2")));
        EXPECT_TRUE(segunda.contains(QStringLiteral("OBSERVAÇÕES GERAIS")));
        EXPECT_TRUE(segunda.contains(QStringLiteral("OBS060")));
        // The continuation sheet repeats the header but not the receipt block.
        EXPECT_FALSE(segunda.contains(QStringLiteral("DECLARO QUE RECEBI")));
        // The key's barcode is also drawn on the continuation sheet.
        EXPECT_TRUE(CodigosPdf(pdf, 2).contains(doc.NumID()));
    }
    EXPECT_LT(alturasDaLetra[1], alturasDaLetra[0]);
}

// Documents beyond the first sheet's room continue on the next ones, on both papers, each
// continuation sheet with the header and the key.
TEST(ObservacoesDACTe, DocumentosAlemDaPrimeiraFolha)
{
    for (const auto papel : {TFiscTamanhoPapel::tpA4, TFiscTamanhoPapel::tpA5}) {
        // The paper enum is traced as a number.
        SCOPED_TRACE(int(papel));
        CenarioImpressao cenario;
        Conhecimento& doc = cenario.Adiciona([](TCTe& c) {
            PreencheTodosOsBlocos(c);
            // 60 notes of series 7, numbered NF001 to NF060, each printed as "7/NF001" and so on.
            for (int i = 1; i <= 60; ++i) {
                TInfNF nf;
                nf.mod = QStringLiteral("01");
                nf.serie = QStringLiteral("7");
                nf.nDoc = QStringLiteral("NF%1").arg(i, 3, 10, QLatin1Char('0'));
                c.infCTeNorm.infDoc.infNF << nf;
            }
        });
        cenario.dacte.TamanhoPapel = papel;
        cenario.dacte.ImprimirDACTePDF();
        const QString pdf = cenario.dacte.ArquivoPDF;
        const int paginas = PaginasPdf(pdf);
        EXPECT_EQ(paginas, 2);
        const QString texto = TextoPdf(pdf);
        for (int i = 1; i <= 60; ++i)
            EXPECT_TRUE(texto.contains(QStringLiteral("7/NF%1").arg(i, 3, 10, QLatin1Char('0')))) << i;
        EXPECT_TRUE(TextoPagina(pdf, 1).contains(QStringLiteral("(continua na folha seguinte)")));
        // Simplifica is applied because the heading may break across lines in the extracted text.
        const QString ultima = Simplifica(TextoPagina(pdf, paginas));
        EXPECT_TRUE(ultima.contains(QStringLiteral("DOCUMENTOS ORIGINÁRIOS")));
        // The sheet number is "n/n" on the last sheet; for example, 2/2.
        EXPECT_TRUE(ultima.contains(QStringLiteral("%1/%1").arg(paginas)));
        EXPECT_TRUE(CodigosPdf(pdf, paginas).contains(doc.NumID()));
    }
}

// Margins that leave a continuation sheet no room for one line stop with a message instead of
// adding sheets without end.
TEST(ObservacoesDACTe, MargensSemEspaco)
{
    CenarioImpressao cenario;
    cenario.Adiciona();
    // 120 pt at both top and bottom; the test expects the exception and fails if printing returns
    // normally.
    cenario.dacte.MargemSuperior = cenario.dacte.MargemInferior = 120;
    try {
        cenario.dacte.ImprimirDACTePDF();
        ADD_FAILURE() << "sem erro";
    } catch (const EFiscException& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Erro ao gerar DACTE. As margens não deixam espaço para o documento"));
    }
}
