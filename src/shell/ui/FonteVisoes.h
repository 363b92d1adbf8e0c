#pragma once

#include <QString>
#include <QVariantMap>

namespace tarvo::ui {

// The drop-down lists a window can embed (TFrameViews).
enum class Visao { Clientes, Municipios, Veiculos, Funcionarios, Paises, Cfop, UnidadesMDFe, CST };

// The statement that reads a database list and its named parameters, taken when the list opens.
struct ConsultaVisao {
    QString sql;
    QVariantMap parametros;
};

// Where the lists read from the database get their statements; the lists held in memory
// (units, CST) are never asked.
class FonteVisoes {
public:
    virtual ~FonteVisoes() = default;
    virtual ConsultaVisao consulta(Visao visao) const = 0;
};

}  // namespace tarvo::ui
