#pragma once

#include "exportacao/conemb/DadosConemb.h"

#include <QList>
#include <QString>
#include <QVariantMap>

namespace tarvo::db {
class Conexao;
}

namespace tarvo::conemb {

// The company's CNPJ (punctuation removed, letters kept), legal name and state.
EmpresaConemb leEmpresaConemb(db::Conexao& conexao, int codEmpresa);

// The CT-es of the company that match `condicao` (a fixed condition on the alias "C" of CTE, its
// values in `parametros`), in number order, with their parties, first vehicle, cargo weight and
// electronic invoices. Two statements whatever the number of CT-es.
QList<CteConemb> leCtesConemb(db::Conexao& conexao, int codEmpresa, const QString& condicao,
                              const QVariantMap& parametros);

}  // namespace tarvo::conemb
