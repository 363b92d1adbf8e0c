#include "../BackupComBanco.h"

using namespace tarvo;

namespace {

class BackupServidorTest : public teste::BackupComBanco {
protected:
    BackupServidorTest() : BackupComBanco(Local::Servidor) {}
};

// The backup is made on this workstation by a client of the server; the restore goes through the
// server's service and the checked file takes the database's place.
TEST_F(BackupServidorTest, BackupEmArquivoERestauracaoDevolvemOQueOBackupGuardou)
{
    ASSERT_EQ(dm->Conec().parametros().servidor, QStringLiteral("localhost"));
    cicloCompleto();
}

class BackupServidorRemotoTest : public teste::BackupComBanco {
protected:
    BackupServidorRemotoTest() : BackupComBanco(Local::ServidorRemoto) {}
};

// A server whose files are out of reach: the checked backup is restored over the database.
TEST_F(BackupServidorRemotoTest, BackupEmArquivoERestauracaoDevolvemOQueOBackupGuardou)
{
    ASSERT_NE(dm->Conec().parametros().servidor, QStringLiteral("localhost"));
    cicloCompleto();
}

}  // namespace
