/*
 * Builds the CT-e QR-code text. The key signature is requested only in EPEC or FS-DA contingency,
 * so other emission forms never call assinaChave.
 */
#include "engine/cte/QRCodeCTe.h"

namespace tarvo::cte {

QString MontaQRCode(const QString& url, const QString& chave, TFiscTipoAmbiente ambiente, TFiscTipoEmissao tpEmis,
                    const std::function<QString(const QString&)>& assinaChave)
{
    QString texto = url.trimmed();
    if (!texto.contains(u'?'))
        texto += u'?';
    texto += QStringLiteral("chCTe=") + chave + QStringLiteral("&tpAmb=") + EnumToStr(ambiente);
    if (tpEmis == TFiscTipoEmissao::teDPEC || tpEmis == TFiscTipoEmissao::teFSDA)
        texto += QStringLiteral("&sign=") + assinaChave(chave);
    return texto;
}

}  // namespace tarvo::cte
