#pragma once

#include <QString>
#include <QVariantMap>

namespace tarvo {

// A look-up's statement with the operator's text only in its parameters.
struct PesquisaSql {
    QString sql;
    QVariantMap parametros;
};

// A code typed in a search box: the number, or NULL (no row) for text that is not one.
QVariant CodigoDigitado(const QString& texto);

}  // namespace tarvo
