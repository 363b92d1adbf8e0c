/*
 * Computes the ICMS of a CT-e from its CST, tells which ICMS fields each CST lets the operator
 * type, and writes the result into the row being edited. aplicaIcms is calculaIcms applied to the
 * row's own columns.
 */
#include "cte/CalculoIcms.h"

#include "db/DataSet.h"

#include <QStringList>

namespace tarvo::cte {

namespace {
// Share of V_ICMS taken as V_CRED, used only for CST 60 and 90.
constexpr double fracaoCreditoPresumido = 0.8;

// The comparison is exact, so the CST must already be trimmed, as aplicaIcms does.
bool em(const QString& cst, std::initializer_list<const char*> lista)
{
    for (const char* item : lista)
        if (cst == QLatin1String(item))
            return true;
    return false;
}
}  // namespace

// A CST outside the listed ones returns every field zero. Example for CST 90 with v 1000, r 20, p
// 12: V_ICMS is (1000 - 200) * 12 / 100 = 96, V_CRED is 76.8 and VALOR_RECEBER is 800 - 76.8 =
// 723.2, while BC stays 1000.
ValoresIcms calculaIcms(const QString& cst, double v, double r, double p)
{
    ValoresIcms i;
    if (em(cst, {"00", "51"})) {
        i = {0, v, p, v * p / 100, 0, v};
    } else if (cst == QLatin1String("20")) {
        i = {r, v, p, (v - v * r / 100) * p / 100, 0, v};
    } else if (em(cst, {"40", "41", "99"})) {
        i = {0, v, 0, 0, 0, v};
    } else if (cst == QLatin1String("60")) {
        i = {0, v, p, v * p / 100, 0, 0};
        i.vCred = i.vIcms * fracaoCreditoPresumido;
        i.valorReceber = v - i.vCred;
    } else if (cst == QLatin1String("90")) {
        i = {r, v, p, (v - v * r / 100) * p / 100, 0, 0};
        i.vCred = i.vIcms * fracaoCreditoPresumido;
        i.valorReceber = (v - v * r / 100) - i.vCred;
    }
    return i;
}

CamposIcms camposIcms(const QString& cst)
{
    // CST 40, 41, 99 and any unknown CST fall through to every field locked.
    if (em(cst, {"00", "51"}))
        return {false, true, true, true, false};
    if (cst == QLatin1String("20"))
        return {true, true, true, true, false};
    if (cst == QLatin1String("60"))
        return {false, true, true, true, true};
    if (cst == QLatin1String("90"))
        return {true, true, true, true, true};
    return {};
}

void aplicaIcms(db::DataSet& cte)
{
    const ValoresIcms i = calculaIcms(
        cte.valor(QStringLiteral("CST")).toString().trimmed(), cte.valor(QStringLiteral("VALOR_PRESTACAO")).toDouble(),
        cte.valor(QStringLiteral("PC_RED_BC")).toDouble(), cte.valor(QStringLiteral("P_ICMS")).toDouble());
    // Every field is written, so a reduction or rate that the CST does not use is overwritten with
    // zero; for example, P_ICMS under CST 40 becomes zero.
    cte.defineValor(QStringLiteral("PC_RED_BC"), i.pcRedBc);
    cte.defineValor(QStringLiteral("BC"), i.bc);
    cte.defineValor(QStringLiteral("P_ICMS"), i.pIcms);
    cte.defineValor(QStringLiteral("V_ICMS"), i.vIcms);
    cte.defineValor(QStringLiteral("V_CRED"), i.vCred);
    cte.defineValor(QStringLiteral("VALOR_RECEBER"), i.valorReceber);
}

}  // namespace tarvo::cte
