#include "../BackupComBanco.h"

using namespace tarvo;

namespace {

class BackupServidorTest : public teste::BackupComBanco {
protected:
    BackupServidorTest() : BackupComBanco(true) {}
};

// The backup comes through the server's service to this workstation and the restore goes back
// through it.
TEST_F(BackupServidorTest, BackupEmArquivoERestauracaoDevolvemOQueOBackupGuardou)
{
    ASSERT_FALSE(dm->Conec().parametros().servidor.isEmpty());
    cicloCompleto();
}

}  // namespace
