#pragma once

#include <QString>

namespace tarvo {
class TDM;
}

namespace tarvo::empresa {

// The selected company's XML folders (into the context) and PDF folders under the application
// home, created when missing; returns the company's PDF folder. The stored CNPJ names the
// folders only through its letters and digits, so no stored text can lead outside the home.
// Throws std::runtime_error naming a folder that cannot be created.
QString CriaPastasEmpresa(TDM& dm);

}  // namespace tarvo::empresa
