/*
 * Turns the signing engine's missing-certificate text into a hint on where to choose one.
 */
#include "shell/MensagemCertificado.h"

namespace tarvo {

QString TextoSemCertificado()
{
    return QStringLiteral(
        "Nenhum certificado digital foi escolhido para esta empresa. Escolha-o em "
        "Config › Configurações da empresa › Certificado.");
}

QString MensagemCertificadoParaOOperador(const QString& texto)
{
    // The match is case-sensitive.
    return texto.contains(QStringLiteral("NumeroSerie não especificados")) ? TextoSemCertificado() : texto;
}

}  // namespace tarvo
