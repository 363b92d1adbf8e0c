#pragma once

#include <QString>
#include <QVariant>

namespace tarvo {

class TDM;

namespace db {
class DataSet;
}

// The code of a row about to be inserted: the largest of the column (within the filter's rows
// when one is given) plus one. When it cannot be read the operator is told "Erro ao Buscar
// ultimo código" with the detail and the save is abandoned (silently, the message shown).
void DefineCodigoNovo(TDM& dm, db::DataSet& dados, const QString& tabela, const QString& coluna, const QString& detalhe,
                      const QString& filtro = {}, const QVariant& valorFiltro = {});

// A CPF or CNPJ typed with or without punctuation, stored punctuated; other text as typed.
QVariant DocumentoPontuado(const QVariant& valor);

// The 27 state abbreviations in alphabetical order.
QStringList SiglasUF();

}  // namespace tarvo
