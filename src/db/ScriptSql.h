#pragma once

#include <QString>
#include <QStringList>

namespace tarvo::db {

class Conexao;

// SQL scripts: statements end with ";" at the end of a line; lines starting with "--" are
// comments.
QStringList divideComandos(const QString& script);

// Runs every statement in one transaction; the first error rolls everything back and is
// thrown with the statement that failed.
void executaScript(Conexao& conexao, const QString& script);

// Runs each statement in a transaction of its own, going on after errors. Returns how many
// statements succeeded.
int executaScriptIgnorandoErros(Conexao& conexao, const QString& script);

// Text of a file embedded in the program (":/..."), or of a file on disk.
QString leScript(const QString& caminho);

}  // namespace tarvo::db
