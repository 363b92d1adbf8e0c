/*
 * Backs up a database on a named server by running Firebird's gbak found on the PATH, with -b -v,
 * the database name and the target file. The user and password go through ISC_USER and
 * ISC_PASSWORD in the child's environment, not on its command line. Each non-empty output line
 * goes to the callback as it arrives, and the last five are kept for the error thrown when gbak
 * fails.
 */
#include "backup/BackupCliente.h"

#include "db/ErroBanco.h"

#include <QProcess>
#include <QStandardPaths>

namespace tarvo::backup {

BackupCliente::BackupCliente(db::ParametrosConexao parametros) : m_parametros(std::move(parametros)) {}

void BackupCliente::backup(const QString& arquivo, const Linha& linha)
{
    const QString contexto = QStringLiteral("Erro no backup da base de dados");
    const QString gbak = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    if (gbak.isEmpty())
        throw db::ErroBanco(contexto + QStringLiteral(": o programa gbak do Firebird não está instalado"));
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ISC_USER"), m_parametros.usuario);
    ambiente.insert(QStringLiteral("ISC_PASSWORD"), m_parametros.senha);
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    // Merged channels put gbak's errors in the same stream as its verbose lines, so the kept tail
    // holds the error text.
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(gbak, {QStringLiteral("-b"), QStringLiteral("-v"), m_parametros.nomeBanco(), arquivo});
    QStringList ultimas;
    auto leLinhas = [&] {
        while (processo.canReadLine()) {
            const QString texto = QString::fromUtf8(processo.readLine()).trimmed();
            if (texto.isEmpty())
                continue;
            ultimas << texto;
            // Only the five most recent lines are kept as the failure detail.
            if (ultimas.size() > 5)
                ultimas.removeFirst();
            linha(texto);
        }
    };
    while (processo.state() != QProcess::NotRunning) {
        // The 200 ms wait keeps lines flowing while checking now and then whether gbak has ended.
        processo.waitForReadyRead(200);
        leLinhas();
    }
    leLinhas();
    // A last line without a newline is never returned by readLine, so it is picked up here for the
    // error detail only.
    const QString resto = QString::fromUtf8(processo.readAll()).trimmed();
    if (!resto.isEmpty())
        ultimas << resto;
    // A crash or a non-zero exit throws. If gbak could not start, Qt's reason is the detail;
    // otherwise the last lines of its output are.
    if (processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0)
        throw db::ErroBanco(
            contexto, db::ErroBanco::Tipo::Geral,
            processo.error() == QProcess::FailedToStart ? processo.errorString() : ultimas.join(QLatin1Char('\n')));
}

}  // namespace tarvo::backup
