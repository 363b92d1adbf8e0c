#pragma once

#include <QStringList>

class QTextStream;

namespace tarvo {

class TDM;

// "tarvo sped --empresa N --mes AAAA-MM [--arquivo F]": the EFD ICMS/IPI file of a company for a
// month (the leading "sped" is optional in `args`). Prints the file written on `saida`, each
// refusal or error on one line of `erros`. 0 when the file was written, 1 when it was refused
// or failed, 2 for a wrong command line.
int ExecutaComandoSped(const QStringList& args, TDM& dm, QTextStream& saida, QTextStream& erros);

}  // namespace tarvo
