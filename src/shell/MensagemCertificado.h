#pragma once

#include <QString>

namespace tarvo {

// What the operator is told when the company has no certificate: where to choose one.
QString TextoSemCertificado();

// The signing engine names its settings when no certificate was chosen; that text becomes
// TextoSemCertificado(), any other comes back as it is.
QString MensagemCertificadoParaOOperador(const QString& texto);

}  // namespace tarvo
