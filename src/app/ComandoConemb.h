#pragma once

#include <QStringList>

class QTextStream;

namespace tarvo {

class TDM;

// "tarvo conemb --empresa N (--cod N | --remetente C --de AAAA-MM-DD --ate AAAA-MM-DD) [--arquivo F]":
// the CONEMB file of one CT-e, or those of a sender's CT-es in a period (one per month), written
// without windows. `args` are the words after "conemb". Each message goes on one line: errors to
// `erros`, the rest to `saida`. 0 when the files are there, 1 when they could not be written, 2 for
// a wrong command line.
int ExecutaComandoConemb(const QStringList& args, TDM& dm, QTextStream& saida, QTextStream& erros);

}  // namespace tarvo
