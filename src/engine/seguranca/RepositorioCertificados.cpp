/*
 * Keeps a folder of imported PKCS#12 files, each beside a PEM copy of its public certificate, and
 * both are named by the thumbprint. Importar opens the PKCS#12 with its password before writing
 * anything. It then saves the .pfx and the .pem with owner-only permissions, and removes the .pfx
 * again if the .pem cannot be saved. Listing parses only the .pem files and pairs each with the
 * .pfx of the same base name. DadosPfx finds a pair by serial and returns the .pfx bytes unopened.
 */
#include "engine/seguranca/RepositorioCertificados.h"

#include "engine/comum/ErroFiscal.h"
#include "engine/seguranca/CertificadoDigital.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace tarvo::seguranca {

namespace {

// Owner read and write only, since the .pfx holds the private key.
constexpr auto kPermissaoArquivo = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// QSaveFile replaces the target only on commit, so a failure at any step raises with Qt's error
// text and leaves any previous file as it was.
void Grava(const QString& caminho, const QByteArray& dados)
{
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(dados) != dados.size() ||
        !arquivo.setPermissions(kPermissaoArquivo) || !arquivo.commit())
        throw EFiscException(QStringLiteral("Erro ao gravar o certificado no repositório: ") + arquivo.errorString());
}

}  // namespace

// Every failure to open is reported as "não encontrado", not only a missing file.
QByteArray LerArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EFiscException(QStringLiteral("Arquivo: ") + caminho + QStringLiteral(" não encontrado"));
    return arquivo.readAll();
}

RepositorioCertificados::RepositorioCertificados(QString pasta) : pasta_(std::move(pasta)) {}

QString RepositorioCertificados::PastaBasePadrao()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/tarvo/certificados");
}

// A missing folder is an empty store, not an error; a path that exists but is not a readable
// folder raises. Entries come in file-name order, that is, thumbprint order. A .pem that fails to
// parse is skipped. The .pfx path is derived and never checked, so a removed .pfx surfaces only
// when DadosPfx reads it.
QList<RepositorioCertificados::Entrada> RepositorioCertificados::Entradas() const
{
    const QFileInfo info(pasta_);
    if (!info.exists())
        return {};
    const QDir pasta(pasta_);
    if (!info.isDir() || !pasta.isReadable())
        throw EFiscException(QStringLiteral("Erro ao abrir o repositório de certificados: ") + pasta_);
    QList<Entrada> entradas;
    for (const QFileInfo& publico : pasta.entryInfoList({QStringLiteral("*.pem")}, QDir::Files, QDir::Name)) {
        try {
            const CertificadoDigital certificado = CertificadoDigital::DePem(LerArquivo(publico.filePath()));
            entradas.append({pasta.filePath(publico.completeBaseName() + QStringLiteral(".pfx")),
                             LerDadosCertificado(certificado.x509(), TSSLTipoCertificado::tpcA1)});
        } catch (const EFiscException&) {
            // A damaged public file only hides its certificate.
        }
    }
    return entradas;
}

ListaCertificados RepositorioCertificados::Listar() const
{
    ListaCertificados lista;
    for (const Entrada& entrada : Entradas())
        lista << entrada.dados;
    return lista;
}

// The PKCS#12 is parsed first, so a wrong password or damaged data leaves the store untouched.
TDadosCertificado RepositorioCertificados::Importar(const QByteArray& dadosPfx, const QString& senha)
{
    const CertificadoDigital certificado = CertificadoDigital::DePkcs12(dadosPfx, senha);
    const TDadosCertificado dados = LerDadosCertificado(certificado.x509(), TSSLTipoCertificado::tpcA1);
    if (!QDir().mkpath(pasta_))
        throw EFiscException(QStringLiteral("Erro ao abrir o repositório de certificados: ") + pasta_);
    // A failure to set the folder's permissions does not stop the import.
    QFile::setPermissions(pasta_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A certificate imported again has the same thumbprint, so it overwrites its earlier pair
    // instead of adding a second entry.
    const QString base = QDir(pasta_).filePath(dados.ThumbPrint);
    Grava(base + QStringLiteral(".pfx"), dadosPfx);
    try {
        Grava(base + QStringLiteral(".pem"), certificado.pem());
    } catch (const EFiscException&) {
        // Removing the .pfx keeps it from staying in the folder without the .pem that would list
        // it.
        QFile::remove(base + QStringLiteral(".pfx"));
        throw;
    }
    return dados;
}

TDadosCertificado RepositorioCertificados::ImportarArquivo(const QString& arquivoPfx, const QString& senha)
{
    return Importar(LerArquivo(arquivoPfx), senha);
}

// Goes through the listing, so the serial is matched against the same derived text that Listar
// shows. With duplicate serials, the first in thumbprint order wins.
QByteArray RepositorioCertificados::DadosPfx(const QString& numeroSerie) const
{
    for (const Entrada& entrada : Entradas())
        if (entrada.dados.NumeroSerie == numeroSerie)
            return LerArquivo(entrada.arquivoPfx);
    throw EFiscException(QStringLiteral("Certificado Série: \"") + numeroSerie + QStringLiteral("\", não encontrado!"));
}

}  // namespace tarvo::seguranca
