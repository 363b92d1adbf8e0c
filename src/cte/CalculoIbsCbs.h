#pragma once

namespace tarvo::db {
class DataSet;
}

namespace tarvo::cte {

// "Calcular IBS/CBS" on the CT-e row being edited: both bases take VALOR_PRESTACAO; outside
// the Simples Nacional and with CSTRF "000" every value is its rate applied to its base (the
// state and municipal IBS rounded to cents by ABNT NBR 5891, their sum the IBS total); inside
// it the row gets CST "410"/"410999" and zero rates and values.
void aplicaIbsCbs(db::DataSet& cte, bool simplesNacional);

}  // namespace tarvo::cte
