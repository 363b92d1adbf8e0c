/*
 * Fills the IBS/CBS columns of the CT-e row being edited. Both bases first take VALOR_PRESTACAO.
 * Then either the Simples Nacional classification is applied with zeroed rates and values, or,
 * only when CSTRF is "000", each value is computed from its rate and base. One table of rate,
 * value and base columns drives both paths, so a tax added to it is zeroed and computed alike.
 */
#include "cte/CalculoIbsCbs.h"

#include "cte/ArredondamentoAbnt.h"
#include "db/DataSet.h"

namespace tarvo::cte {

namespace {
// One tax as three column names: its rate in percent, the value computed from it and the base it
// applies to; only the CBSALIQUOTA entry uses VBASECBSCBS.
struct Tributo {
    const char* aliquota;
    const char* valor;
    const char* base;
};

// The rates computed on the IBS/CBS bases, each with its value.
constexpr Tributo tributos[] = {
    {"CBSALIQUOTA", "CBSVALOR", "VBASECBSCBS"},
    {"IBSALIQUOTAMUN", "IBSVALORMUN", "VBASECBSIBS"},
    {"IBSALIQUOTAEST", "IBSVALOREST", "VBASECBSIBS"},
    {"CBSALIQUOTADIF", "CBSVALORDIF", "VBASECBSIBS"},
    {"CBSALIQUOTAINT", "CBSVALORINT", "VBASECBSIBS"},
    {"IBSALIQUOTAMUNDIF", "IBSVALORMUNDIF", "VBASECBSIBS"},
    {"IBSALIQUOTAMUNINT", "IBSVALORMUNINT", "VBASECBSIBS"},
    {"IBSALIQUOTAESTDIF", "IBSVALORESTDIF", "VBASECBSIBS"},
    {"IBSALIQUOTAESTINT", "IBSVALORESTINT", "VBASECBSIBS"},
};

QString campo(const char* nome)
{
    return QString::fromLatin1(nome);
}
}  // namespace

void aplicaIbsCbs(db::DataSet& cte, bool simplesNacional)
{
    const QVariant valor = cte.valor(QStringLiteral("VALOR_PRESTACAO"));
    cte.defineValor(QStringLiteral("VBASECBSIBS"), valor);
    cte.defineValor(QStringLiteral("VBASECBSCBS"), valor);
    // This branch writes its own CSTRF, so it runs whatever CSTRF held before.
    if (simplesNacional) {
        cte.defineValor(QStringLiteral("CSTRF"), QStringLiteral("410"));
        cte.defineValor(QStringLiteral("CLASSTRIB"), QStringLiteral("410999"));
        for (const Tributo& t : tributos) {
            cte.defineValor(campo(t.aliquota), 0.0);
            cte.defineValor(campo(t.valor), 0.0);
        }
        cte.defineValor(QStringLiteral("IBSVLRTOTAL"), 0.0);
        return;
    }
    // Any other CSTRF keeps the bases just written but leaves every rate and value as it was.
    if (cte.valor(QStringLiteral("CSTRF")).toString().trimmed() != QLatin1String("000"))
        return;
    // A rate taken back to zero leaves no value behind from the previous calculation.
    for (const Tributo& t : tributos) {
        const double aliquota = cte.valor(campo(t.aliquota)).toDouble();
        const double base = cte.valor(campo(t.base)).toDouble();
        // For example a rate of 0.9 on a base of 1000 writes 9; these values are stored unrounded.
        cte.defineValor(campo(t.valor), aliquota > 0 ? aliquota / 100 * base : 0.0);
    }
    // Only the municipal and state IBS values are rounded to cents, and IBSVLRTOTAL sums just
    // these two, leaving out the DIF and INT values.
    const double municipal = arredondaAbnt(cte.valor(QStringLiteral("IBSVALORMUN")).toDouble(), 2);
    const double estadual = arredondaAbnt(cte.valor(QStringLiteral("IBSVALOREST")).toDouble(), 2);
    cte.defineValor(QStringLiteral("IBSVALORMUN"), municipal);
    cte.defineValor(QStringLiteral("IBSVALOREST"), estadual);
    cte.defineValor(QStringLiteral("IBSVLRTOTAL"), municipal + estadual);
}

}  // namespace tarvo::cte
