/*
 * Unit tests of three pure helpers: ICMS values and enabled fields by CST, ABNT rounding, and
 * reading the series, number and date out of an NF-e access key. No database is involved; each
 * test compares returned values with fixed expectations.
 */
#include "cte/ArredondamentoAbnt.h"
#include "cte/CalculoIcms.h"
#include "cte/ChaveNFe.h"

#include <gtest/gtest.h>

using namespace tarvo::cte;

namespace {

// v = 1000, reduction 10 %, rate 12 %.
TEST(CalculoIcms, TabelaPorCst)
{
    struct Caso {
        const char* cst;
        ValoresIcms esperado;
    };
    // For 20, 1000 × 0.90 × 12 % gives 108 while the base stays 1000. For 60 and 90 the credit is
    // 80 % of the tax (96 of 120, 86.4 of 108) and the amount to receive is 1000 minus it. An
    // empty CST zeroes every value.
    const Caso casos[] = {
        {"00", {0, 1000, 12, 120, 0, 1000}},
        {"51", {0, 1000, 12, 120, 0, 1000}},
        {"20", {10, 1000, 12, 108, 0, 1000}},
        {"40", {0, 1000, 0, 0, 0, 1000}},
        {"41", {0, 1000, 0, 0, 0, 1000}},
        {"99", {0, 1000, 0, 0, 0, 1000}},
        {"60", {0, 1000, 12, 120, 96, 904}},
        {"90", {10, 1000, 12, 108, 86.4, 813.6}},
        {"", {0, 0, 0, 0, 0, 0}},
    };
    for (const Caso& caso : casos) {
        const ValoresIcms v = calculaIcms(QString::fromLatin1(caso.cst), 1000, 10, 12);
        EXPECT_DOUBLE_EQ(v.pcRedBc, caso.esperado.pcRedBc) << caso.cst;
        EXPECT_DOUBLE_EQ(v.bc, caso.esperado.bc) << caso.cst;
        EXPECT_DOUBLE_EQ(v.pIcms, caso.esperado.pIcms) << caso.cst;
        EXPECT_DOUBLE_EQ(v.vIcms, caso.esperado.vIcms) << caso.cst;
        // Credit and amount to receive come from products such as 0.8 × 108, so they are compared
        // within 1e-9 instead of exactly.
        EXPECT_NEAR(v.vCred, caso.esperado.vCred, 1e-9) << caso.cst;
        EXPECT_NEAR(v.valorReceber, caso.esperado.valorReceber, 1e-9) << caso.cst;
    }
}

TEST(CalculoIcms, CamposHabilitadosPorCst)
{
    // Packs the five flags as a 0/1 string in the order reduction, base, rate, value, credit, so
    // one comparison shows which flag differs.
    const auto campos = [](const char* cst) {
        const CamposIcms c = camposIcms(QString::fromLatin1(cst));
        return QString::fromLatin1("%1%2%3%4%5")
            .arg(int(c.reducao))
            .arg(int(c.base))
            .arg(int(c.aliquota))
            .arg(int(c.valor))
            .arg(int(c.credito));
    };
    EXPECT_EQ(campos("00"), QStringLiteral("01110"));
    EXPECT_EQ(campos("51"), QStringLiteral("01110"));
    EXPECT_EQ(campos("20"), QStringLiteral("11110"));
    EXPECT_EQ(campos("40"), QStringLiteral("00000"));
    EXPECT_EQ(campos("99"), QStringLiteral("00000"));
    EXPECT_EQ(campos("60"), QStringLiteral("01111"));
    EXPECT_EQ(campos("90"), QStringLiteral("11111"));
}

// Half goes to the even digit; anything beyond half goes up.
TEST(ArredondamentoAbnt, MetadeVaiParaOPar)
{
    // 1.245 keeps the even 4 and 1.235 raises the odd 3. Neither literal is exact in binary, so
    // the helper must treat them as exact halves for these checks to pass.
    EXPECT_DOUBLE_EQ(arredondaAbnt(1.245, 2), 1.24);
    EXPECT_DOUBLE_EQ(arredondaAbnt(1.235, 2), 1.24);
    EXPECT_DOUBLE_EQ(arredondaAbnt(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(arredondaAbnt(1.2451, 2), 1.25);
    EXPECT_DOUBLE_EQ(arredondaAbnt(1.2449, 2), 1.24);
    EXPECT_DOUBLE_EQ(arredondaAbnt(0.1, 2), 0.1);
    EXPECT_DOUBLE_EQ(arredondaAbnt(-1.235, 2), -1.24);
}

TEST(ChaveNFe, SerieNumeroEDataDaChave)
{
    // Expected are series 001, number 000001234 and a date on the first of the month; a short key
    // with letters gives an invalid date.
    const DadosChaveNFe d = dadosDaChaveNFe(QStringLiteral("35210612345678000195550010000012341000012342"));
    EXPECT_EQ(d.serie, QStringLiteral("001"));
    EXPECT_EQ(d.numero, QStringLiteral("000001234"));
    EXPECT_EQ(d.data, QDate(2021, 6, 1));
    EXPECT_FALSE(dadosDaChaveNFe(QStringLiteral("35XX06")).data.isValid());
}

}  // namespace
