#pragma once

#include "engine/config/TiposConfiguracao.h"

#include <QString>

#include <functional>

namespace tarvo::cte {

// The QR-code text of a CT-e: url + "?" (when it has none) + "chCTe=" + key +
// "&tpAmb=" + environment; in EPEC and FS-DA contingency also "&sign=" and the
// Base64 RSA-SHA1 signature of the key that `assinaChave` returns.
QString MontaQRCode(const QString& url, const QString& chave, TFiscTipoAmbiente ambiente, TFiscTipoEmissao tpEmis,
                    const std::function<QString(const QString&)>& assinaChave);

}  // namespace tarvo::cte
