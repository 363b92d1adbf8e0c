/*
 * Reads and writes the database location, its password, the administrator password and the key of
 * secrets in cnfquiral.ini under the application folder, section ConfiguracaoLocal. le builds a
 * whole configuration from the file and the environment. grava writes back only the location and a
 * non-empty password. gravaChaveSegredos writes the key alone, and the file's mode is narrowed to
 * the owner before any secret goes in.
 */
#include "shell/ConfiguracaoLocal.h"

#include "comum/ArquivoIni.h"
#include "comum/Caminhos.h"

#include <QFile>

namespace tarvo {

namespace {
const QString kArquivo = QStringLiteral("cnfquiral.ini");
const QString kSecao = QStringLiteral("ConfiguracaoLocal");
const QString kSenhaAdministradorPadrao = QStringLiteral("Mirabelo2#");
const QString kChaveSegredos = QStringLiteral("ChaveSegredos");

// Owner-only before a secret goes in: the rewrite keeps the mode of the file it replaces.
void protegeArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    // A missing file is created empty so its mode can be narrowed before the first secret is
    // written into it.
    if (!arquivo.exists())
        arquivo.open(QIODevice::WriteOnly);
    arquivo.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}
}  // namespace

ConfiguracaoLocal ConfiguracaoLocal::le(const QString& pastaAplicacao)
{
    const ArquivoIni ini(combinaCaminho(pastaAplicacao, kArquivo));
    ConfiguracaoLocal local;
    local.servidor = ini.le(kSecao, QStringLiteral("SERVIDOR"));
    local.caminhoBanco = ini.le(kSecao, QStringLiteral("CaminhoBanco"));
    // A non-empty TARVO_DB_SENHA wins over the file. A configuration read this way carries that
    // password, so a later grava writes it into the file.
    const QString ambiente = qEnvironmentVariable("TARVO_DB_SENHA");
    local.senhaBanco = ambiente.isEmpty() ? ini.le(kSecao, QStringLiteral("SenhaBanco")) : ambiente;
    local.senhaAdministrador = ini.le(kSecao, QStringLiteral("SenhaAdministrador"));
    // A missing key and an empty key both give the built-in administrator password.
    if (local.senhaAdministrador.isEmpty())
        local.senhaAdministrador = kSenhaAdministradorPadrao;
    local.chaveSegredos = ini.le(kSecao, kChaveSegredos);
    return local;
}

void ConfiguracaoLocal::grava(const QString& pastaAplicacao) const
{
    const QString caminho = combinaCaminho(pastaAplicacao, kArquivo);
    ArquivoIni ini(caminho);
    ini.grava(kSecao, QStringLiteral("SERVIDOR"), servidor);
    ini.grava(kSecao, QStringLiteral("CaminhoBanco"), caminhoBanco);
    // An empty password writes nothing for SenhaBanco. This is how the embedded setup in the
    // installation avoids storing one.
    if (!senhaBanco.isEmpty()) {
        protegeArquivo(caminho);
        ini.grava(kSecao, QStringLiteral("SenhaBanco"), senhaBanco);
    }
}

void ConfiguracaoLocal::gravaChaveSegredos(const QString& pastaAplicacao, const QString& chave)
{
    const QString caminho = combinaCaminho(pastaAplicacao, kArquivo);
    protegeArquivo(caminho);
    ArquivoIni(caminho).grava(kSecao, kChaveSegredos, chave);
}

db::ParametrosConexao ConfiguracaoLocal::conexao() const
{
    // Only the server, the path and the password go into the connection parameters; the
    // administrator password and the key stay out.
    db::ParametrosConexao p;
    p.servidor = servidor;
    p.caminhoBanco = caminhoBanco;
    p.senha = senhaBanco;
    return p;
}

}  // namespace tarvo
