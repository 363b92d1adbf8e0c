/*
 * Reads and writes a company's accounting settings as an INI file with three sections: the general
 * one holds the server kind, a second holds the token with its expiry and company access, and the
 * server section holds the address, user, encrypted password and CA file. Every write first goes
 * through arquivoProtegido, so the file exists with owner-only rights before any value lands in
 * it. The password is encrypted with the workstation's secret store when written and decrypted
 * when read. An empty password is stored empty and never reaches the store.
 */
#include "integracao/contabil/ConfiguracaoContabil.h"

#include "comum/ArquivoIni.h"
#include "shell/CofreSegredos.h"

#include <QDir>
#include <QFile>

namespace tarvo::contabil {

namespace {

// Section names shared by reading and writing. The two formats are also shared, so that
// validadeToken parses exactly what gravaToken writes.
const QString kGeral = QStringLiteral("GERAL");
const QString kVeltrano = QStringLiteral("VELTRANO");
const QString kServidor = QStringLiteral("SERVIDOR");
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
const QString kFormatoHora = QStringLiteral("HH:mm:ss");

// The file holds the token and the password: it exists with owner-only rights before anything
// is written into it (the atomic save keeps the rights of the file it replaces).
ArquivoIni arquivoProtegido(const QString& pastaAplicacao, int codEmpresa)
{
    // Creating an empty file first lets the permissions below apply before the first value is
    // written. Permissions are set again on an existing file too, so owner-only rights are
    // restored on each write.
    const QString caminho = arquivoConfiguracao(pastaAplicacao, codEmpresa);
    QFile arquivo(caminho);
    if (!arquivo.exists()) {
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        if (!arquivo.open(QIODevice::WriteOnly))
            throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                         .arg(caminho, arquivo.errorString())
                                         .toStdString());
        arquivo.close();
    }
    arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return ArquivoIni(caminho);
}

}  // namespace

QDateTime ConfiguracaoContabil::validadeToken() const
{
    // An empty or malformed DATA gives an invalid QDate, which makes the whole QDateTime invalid.
    // That is how callers tell that no token expiry is stored.
    return QDateTime(QDate::fromString(DATA, kFormatoData), QTime::fromString(HORA, kFormatoHora));
}

QString arquivoConfiguracao(const QString& pastaAplicacao, int codEmpresa)
{
    return QDir(pastaAplicacao).filePath(QStringLiteral("BRISORA_%1.ini").arg(codEmpresa, 2, 10, QLatin1Char('0')));
}

ConfiguracaoContabil leConfiguracao(const QString& pastaAplicacao, int codEmpresa)
{
    ConfiguracaoContabil c;
    const QString caminho = arquivoConfiguracao(pastaAplicacao, codEmpresa);
    // A missing file yields a default structure with existe false and every field empty, so
    // ativa() and enviaDocumentos() are false.
    c.existe = QFile::exists(caminho);
    if (!c.existe)
        return c;
    const ArquivoIni ini(caminho);
    c.TIPO = ini.le(kGeral, QStringLiteral("TIPO"));
    c.TOKEN = ini.le(kVeltrano, QStringLiteral("TOKEN"));
    c.DATA = ini.le(kVeltrano, QStringLiteral("DATA"));
    c.HORA = ini.le(kVeltrano, QStringLiteral("HORA"));
    c.ACESSO_EMP = ini.le(kVeltrano, QStringLiteral("ACESSO_EMP"));
    c.endereco = ini.le(kServidor, QStringLiteral("ENDERECO"));
    c.usuario = ini.le(kServidor, QStringLiteral("USUARIO"));
    c.arquivoCA = ini.le(kServidor, QStringLiteral("ARQUIVO_CA"));
    // Decryption happens only for a stored non-empty value; any error it throws passes straight to
    // the caller.
    const QString senha = ini.le(kServidor, QStringLiteral("SENHA"));
    if (!senha.isEmpty())
        c.senha = CofreSegredos::daEstacao(pastaAplicacao).decifra(senha);
    return c;
}

void gravaTipo(const QString& pastaAplicacao, int codEmpresa, const QString& tipo)
{
    arquivoProtegido(pastaAplicacao, codEmpresa).grava(kGeral, QStringLiteral("TIPO"), tipo);
}

void gravaConexao(const QString& pastaAplicacao, int codEmpresa, const ConfiguracaoContabil& c)
{
    // Encrypted before the file is opened, so a store error leaves the file untouched.
    const QString senha = c.senha.isEmpty() ? QString() : CofreSegredos::daEstacao(pastaAplicacao).cifra(c.senha);
    ArquivoIni ini = arquivoProtegido(pastaAplicacao, codEmpresa);
    ini.grava(kGeral, QStringLiteral("TIPO"), c.TIPO);
    ini.grava(kVeltrano, QStringLiteral("ACESSO_EMP"), c.ACESSO_EMP);
    ini.grava(kServidor, QStringLiteral("ENDERECO"), c.endereco);
    ini.grava(kServidor, QStringLiteral("USUARIO"), c.usuario);
    ini.grava(kServidor, QStringLiteral("SENHA"), senha);
    ini.grava(kServidor, QStringLiteral("ARQUIVO_CA"), c.arquivoCA);
    // A default QDateTime is invalid, so gravaToken writes an empty token, DATA and HORA: the next
    // session has to sign in again.
    gravaToken(pastaAplicacao, codEmpresa, {}, {});
}

void gravaToken(const QString& pastaAplicacao, int codEmpresa, const QString& token, const QDateTime& validade)
{
    ArquivoIni ini = arquivoProtegido(pastaAplicacao, codEmpresa);
    ini.grava(kVeltrano, QStringLiteral("TOKEN"), token);
    // An invalid expiry clears both DATA and HORA rather than writing partial text.
    ini.grava(kVeltrano, QStringLiteral("DATA"), validade.isValid() ? validade.toString(kFormatoData) : QString());
    ini.grava(kVeltrano, QStringLiteral("HORA"), validade.isValid() ? validade.toString(kFormatoHora) : QString());
}

}  // namespace tarvo::contabil
