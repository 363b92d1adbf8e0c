#pragma once

#include <QString>

// Names and sub-folders of the PDFs of the documents and their events.
namespace tarvo::impressao {

// Only the ASCII letters and digits of a text read from a document: what makes a file name
// cannot lead the file elsewhere.
QString SoLetrasEDigitos(const QString& texto);
// Sub-folder of a document's PDFs under PathPDF: model, year and month of the key, model
// ("CTe/202607/CTe", "MDFe/202612/MDFe"); the year and month alone for another model, nothing
// for a text that is not a key.
QString SubpastaPDF(const QString& chave);
// "Nenhum relatorio foi inicializado.": nothing to print.
[[noreturn]] void SemRelatorio();

}  // namespace tarvo::impressao
