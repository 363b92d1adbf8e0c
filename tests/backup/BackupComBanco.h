#pragma once

#include "backup/HistoricoBackup.h"
#include "shell/DM.h"
#include "support/HomeTemporaria.h"
#include "support/InteracaoRoteirizada.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <memory>

namespace tarvo::teste {

// A home made by the set-up (embedded, or on the loopback server), its main data module
// connected, the administrator (super group) logged in on company 1, and a few hundred CT-es.
class BackupComBanco : public ::testing::Test {
protected:
    // Where the database is: embedded, on the loopback server as "localhost" (its files within
    // reach of this workstation) or as this machine's name (its files treated as out of reach).
    enum class Local { Embutido, Servidor, ServidorRemoto };
    explicit BackupComBanco(Local local = Local::Embutido) : m_local(local) {}
    void SetUp() override;

    // A backup into the home's backup folder at `momento`; the archive's path.
    QString fazBackup(const QDateTime& momento = QDateTime(QDate(2024, 3, 5), QTime(17, 30)));
    // The restore of `arquivo`, confirmed; the lines of the status box go to `linhas`.
    bool restaura(const QString& arquivo);

    // Backup, changes, restore: what the backup held comes back.
    void cicloCompleto();

    QString pastaBackup() const { return home->arquivo(QStringLiteral("Backup")); }
    QStringList mensagens() const;
    // Every message with its detail, for a failure's report.
    QString relato() const;
    // The files beside the database (only the database itself when nothing was left behind),
    // on this machine's disk.
    QStringList arquivosAoLadoDoBanco() const;

    std::unique_ptr<HomeTemporaria> home;
    InteracaoRoteirizada operador;
    std::unique_ptr<TDM> dm;
    backup::HistoricoBackup historico;
    QStringList linhasRestauracao;

private:
    Local m_local;
};

}  // namespace tarvo::teste
