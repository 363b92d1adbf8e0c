#pragma once

#include <QStringList>
#include <functional>

class QTextStream;

namespace tarvo {

class TDM;
class Interacao;

// A command of the program that works on the home's database without windows: it gets the
// words after its name, the open data module and where to print, and returns the exit code.
using ComandoComBanco =
    std::function<int(const QStringList& argumentos, TDM& dm, QTextStream& saida, QTextStream& erros)>;

// Whether the command line asks for `comando` (after an optional "--home DIR").
bool ehComando(int argc, char* argv[], const char* comando);

// The application a command runs in: fonts and images (PDFs), or widgets too (Qt Charts).
enum class AplicacaoComando { Grafica, Widgets };

// Opens the home of "--home DIR" (or the default one) and its database and runs `executa`
// with the words after the command's name. The data module's own messages are printed one per
// line. 1 when the database cannot be opened.
int executaComandoComBanco(int argc, char* argv[], const ComandoComBanco& executa,
                           AplicacaoComando aplicacao = AplicacaoComando::Grafica);

// Opens the home `home` (the default one when empty) and its database with `operador` as the
// data module's operator and runs `executa` on it. 1 when the database cannot be opened.
int executaNaHome(int argc, char* argv[], const QString& home, Interacao& operador,
                  const std::function<int(TDM&)>& executa, AplicacaoComando aplicacao = AplicacaoComando::Grafica);

}  // namespace tarvo
