#pragma once

#include <QString>
#include <functional>

namespace tarvo {

// Extracts a ZIP package into a folder keeping its folder names. Every entry is checked
// before anything is written: a package with an entry whose path would leave the folder
// (absolute, a drive, "..") is refused whole. `aoExtrair` is told each entry done (n of
// total). Returns the error in Portuguese, empty when every entry was extracted.
QString ExtraiPacote(const QString& arquivoZip, const QString& pasta,
                     const std::function<void(int n, int total)>& aoExtrair = {});

}  // namespace tarvo
