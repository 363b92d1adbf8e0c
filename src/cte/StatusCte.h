#pragma once

#include <QString>

namespace tarvo {
class TDM;
}

namespace tarvo::cte {

// Marks the status column `coluna` of the current company's CT-e `codigo` with "S" and, unless
// `status` is "NULL", writes `status` as its justification.
void AtualizaStatusCte(TDM& dm, int codigo, const QString& coluna, const QString& status);

}  // namespace tarvo::cte
