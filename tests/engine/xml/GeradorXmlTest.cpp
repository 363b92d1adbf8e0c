/*
 * Tests the XML field generator. A helper builds a generator with a pipe-separated alert format,
 * emits one field and returns the XML together with the alerts. A table of cases checks, per field
 * type, the formatting, when an empty or zero value is omitted, length and decimal-place alerts,
 * and text normalization and escaping. A second test covers groups, attributes, discarding an
 * empty group, CDATA output, and validate-only mode, where alerts are kept but no XML is produced.
 */
#include "engine/xml/GeradorXml.h"

#include <gtest/gtest.h>

using namespace tarvo::xml;
using T = TFiscTipoCampo;

namespace {

// The emitted XML and every alert joined by newlines, so a case without alerts compares against an
// empty string.
struct Resultado {
    QString xml, alertas;
};

// The table reads ocorrencia as follows: 1 always emits the tag (as "<c/>" with an alert when
// empty), 0 omits an empty or zero value, and -1 emits nothing even when a value is given.
Resultado gera(T tipo, int min, int max, int ocorrencia, const ValorCampo& valor, bool parse = true)
{
    GeradorXml g;
    // Each placeholder is replaced per alert, so an alert on field "c" with id "#1" reads
    // "#1|c|Campo|<message>".
    g.Opcoes.FormatoAlerta = QStringLiteral("%ID%|%TAG%|%DESCRICAO%|%MSG%");
    g.Gerar(tipo, QStringLiteral("#1"), QStringLiteral("c"), min, max, ocorrencia, valor, QStringLiteral("Campo"),
            parse);
    return {g.Xml(), g.ListaDeAlertas().join(u'\n')};
}

}  // namespace

TEST(GeradorXml, FormatosEAlertas)
{
    struct Caso {
        const char* nome;
        Resultado obtido;
        const char* xml;
        const char* alertas;
    };
    // Every gera call runs while the array is initialized, so all generators finish before any
    // assertion. Traced examples: 10.125 with two places is written as 10.13, and the alert quotes
    // the rounded value. 11231 with min 8 is padded to 00011231. A single character under the
    // minimum raises no alert, while two characters do. In the escaping case the accents are
    // dropped, the double spaces collapse, & < > are escaped and CR LF becomes ';'.
    const Caso casos[] = {
        {"texto aparado", gera(T::tcStr, 1, 10, 1, QStringLiteral("  abc ")), "<c>abc</c>", ""},
        {"obrigatorio vazio", gera(T::tcStr, 1, 10, 1, QString()), "<c/>", "#1|c|Campo|Nenhum valor informado"},
        {"opcional vazio", gera(T::tcStr, 1, 10, 0, QString()), "", ""},
        {"nunca", gera(T::tcStr, 1, 10, -1, QStringLiteral("x")), "", ""},
        {"longo demais", gera(T::tcStr, 1, 3, 1, QStringLiteral("abcd")), "<c>abcd</c>",
         "#1|c|Campo|Tamanho maior que o máximo permitido [abcd]"},
        {"curto demais", gera(T::tcStr, 5, 9, 1, QStringLiteral("ab")), "<c>ab</c>",
         "#1|c|Campo|Tamanho menor que o mínimo permitido [ab]"},
        {"curto de um caractere nao alerta", gera(T::tcStr, 5, 9, 1, QStringLiteral("a")), "<c>a</c>", ""},
        {"decimal opcional zero omitido", gera(T::tcDe2, 1, 15, 0, 0.0), "", ""},
        {"decimal obrigatorio zero", gera(T::tcDe2, 1, 15, 1, 0.0), "<c>0.00</c>", ""},
        {"casas demais", gera(T::tcDe2, 1, 15, 1, 10.125), "<c>10.13</c>",
         "#1|c|Campo|Numero máximo de casas decimais permitidas 2 [10.13]"},
        {"quatro casas", gera(T::tcDe4, 1, 15, 1, 1250.5), "<c>1250.5000</c>", ""},
        {"inteiro com zeros a esquerda", gera(T::tcInt, 8, 8, 1, 11231), "<c>00011231</c>", ""},
        {"inteiro opcional zero", gera(T::tcInt, 1, 8, 0, 0), "", ""},
        {"inteiro de texto invalido", gera(T::tcInt, 1, 3, 1, QStringLiteral("x")), "<c>0</c>", ""},
        {"data", gera(T::tcDat, 10, 10, 1, QDate(2026, 7, 1)), "<c>2026-07-01</c>", ""},
        {"data zero", gera(T::tcDat, 10, 10, 0, QDate(1899, 12, 30)), "", ""},
        {"data e hora", gera(T::tcDatHor, 19, 19, 1, QDateTime(QDate(2026, 7, 1), QTime(8, 5, 9))),
         "<c>2026-07-01T08:05:09</c>", ""},
        {"hora", gera(T::tcHor, 8, 8, 1, QTime(18, 0)), "<c>18:00:00</c>", ""},
        {"vencimento", gera(T::tcDatVcto, 10, 10, 1, QDate(2026, 7, 1)), "<c>01/07/2026</c>", ""},
        {"booleano", gera(T::tcBool, 4, 5, 1, true), "<c>true</c>", ""},
        {"numero em texto", gera(T::tcNumStr, 3, 3, 1, QStringLiteral("7")), "<c>007</c>", ""},
        {"so digitos", gera(T::tcEsp, 1, 10, 1, QStringLiteral("12a")), "<c>12a</c>",
         "#1|c|Campo|Conteúdo inválido [12a]"},
        {"texto original", gera(T::tcStrOrig, 1, 10, 1, QStringLiteral(" a ")), "<c> a </c>", ""},
        {"normalizado e escapado", gera(T::tcStr, 1, 60, 1, QStringLiteral("Ação  &  <b>\r\nfim")),
         "<c>Acao &amp; &lt;b&gt;;fim</c>", ""},
        {"sem normalizar", gera(T::tcStr, 1, 60, 1, QStringLiteral("Ação  x"), false), "<c>Ação  x</c>", ""},
    };
    // The case name is streamed into each failure message, so a mismatch points to its row.
    for (const Caso& c : casos) {
        EXPECT_EQ(c.obtido.xml, QString::fromUtf8(c.xml)) << c.nome;
        EXPECT_EQ(c.obtido.alertas, QString::fromUtf8(c.alertas)) << c.nome;
    }
}

TEST(GeradorXml, GruposAtributoESomenteValidar)
{
    GeradorXml g;
    g.Abre(QStringLiteral("g"));
    g.AtributoDoGrupo(QStringLiteral("a"), QStringLiteral("1\"2"));
    // The length after the open tag and its attribute is saved. DescartaGrupo rolls the XML back
    // to it, which removes "<vazio>" entirely. The quote in the attribute value comes out as
    // &quot;.
    const qsizetype antes = g.Xml().size();
    g.Abre(QStringLiteral("vazio"));
    g.DescartaGrupo(antes);
    // Inside CDATA the & is written raw, not as &amp;.
    g.GerarCData(QStringLiteral("#2"), QStringLiteral("q"), 1, 10, 1, QStringLiteral("a&b"), QStringLiteral("Q"));
    g.Fecha(QStringLiteral("g"));
    EXPECT_EQ(g.Xml(), "<g a=\"1&quot;2\"><q><![CDATA[a&b]]></q></g>");

    GeradorXml validar;
    // In validate-only mode the length check still produces its alert, but nothing is written to
    // the XML.
    validar.Opcoes.SomenteValidar = true;
    validar.Gerar(T::tcStr, QStringLiteral("#3"), QStringLiteral("x"), 1, 2, 1, QStringLiteral("abc"),
                  QStringLiteral("X"));
    EXPECT_TRUE(validar.Xml().isEmpty());
    ASSERT_EQ(validar.ListaDeAlertas().size(), 1);
    // Without a custom FormatoAlerta the default format applies, and its %TAGNIVEL% placeholder
    // stays literal in the text.
    EXPECT_EQ(validar.ListaDeAlertas()[0], "TAG:%TAGNIVEL% ID:#3/x(X) - Tamanho maior que o máximo permitido [abc].");
}
