#pragma once

#include <QStringList>

class QTextStream;

namespace tarvo {

class TDM;

// "tarvo relatorio <nome> --empresa N --de AAAA-MM-DD --ate AAAA-MM-DD --pdf F": the PDF of a
// report of the home's "Report" folder (StatusCTE_Periodo, StatusCTEOS_Periodo,
// StatusMDFE_Periodo, StatusViagemAnalit_Periodo, StatusViagemSint_Periodo) for a company and a
// period. The leading "relatorio" is optional in `args`. Prints the file written on `saida`,
// each refusal or error on one line of `erros`. 0 when the file was written, 1 when it was
// refused or failed, 2 for a wrong command line.
int ExecutaComandoRelatorio(const QStringList& args, TDM& dm, QTextStream& saida, QTextStream& erros);

// The command run from main(): the home's database in a widgets application (the charts need
// one), the shipped templates where missing, then ExecutaComandoRelatorio.
int executaComandoRelatorio(int argc, char* argv[]);

}  // namespace tarvo
