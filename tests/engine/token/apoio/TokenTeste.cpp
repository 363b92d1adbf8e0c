/*
 * Builds a throwaway SoftHSM2 token for one test. The constructor writes a softhsm2.conf into a
 * temporary folder and points SOFTHSM2_CONF at it. When asked to initialise, it also creates the
 * token and loads each named test-PKI key and certificate by running the external softhsm2-util,
 * openssl and pkcs11-tool programs. Every external step goes through the member Executa, which
 * stores the failing program and its output in erro_. The constructor stops at the first failure,
 * so a test must check erro() before using the token. The destructor puts the previous
 * SOFTHSM2_CONF back.
 */
#include "TokenTeste.h"

#include "Pki.h"
#include "engine/seguranca/DadosCertificado.h"

#include <QDir>
#include <QFile>

namespace tarvo::teste {

// confAnterior_ is captured in the initialiser list, before qputenv below overwrites the variable.
// An unset variable and an empty one both read as empty here, and in both cases the destructor
// unsets it.
TokenTeste::TokenTeste(const QStringList& certificados, bool inicializado) : confAnterior_(qgetenv("SOFTHSM2_CONF"))
{
    // directories.tokendir must already exist when softhsm2-util runs. The folder sits inside the
    // QTemporaryDir, so it is removed together with the object.
    QDir(pasta_.path()).mkpath(QStringLiteral("tokens"));
    const QString conf = pasta_.filePath(QStringLiteral("softhsm2.conf"));
    QFile arquivo(conf);
    // On this failure erro_ holds only the file name, and SOFTHSM2_CONF keeps its previous value.
    if (!arquivo.open(QIODevice::WriteOnly)) {
        erro_ = QStringLiteral("softhsm2.conf");
        return;
    }
    arquivo.write("directories.tokendir = " + pastaTokens().toUtf8() +
                  "\nobjectstore.backend = file\nlog.level = ERROR\n");
    arquivo.close();
    // Set only after the file is fully written and closed, since the module reads the setting when
    // it is loaded.
    qputenv("SOFTHSM2_CONF", conf.toUtf8());
    // Without initialisation the configuration still points at an empty token folder, and no token
    // is created.
    if (!inicializado)
        return;
    if (!Executa(QStringLiteral("softhsm2-util"),
                 {QStringLiteral("--init-token"), QStringLiteral("--free"), QStringLiteral("--label"),
                  QStringLiteral("TARVO"), QStringLiteral("--pin"), QLatin1String(kPin), QStringLiteral("--so-pin"),
                  QStringLiteral("87654321")}))
        return;
    int id = 0;
    for (const QString& nome : certificados) {
        // Ids are two digits, zero-padded and one-based in list order: the first name gets "01"
        // and the second "02". A key and its certificate share the same id and carry the name as
        // label.
        const QString identificador = QStringLiteral("%1").arg(++id, 2, 10, QLatin1Char('0'));
        const QString chave = pasta_.filePath(nome + QStringLiteral(".p8"));
        const QString der = pasta_.filePath(nome + QStringLiteral(".der"));
        // For each name: the PEM key is turned into unencrypted PKCS#8, the PEM certificate into
        // DER, the key is imported, and then the certificate is written through the module. The ||
        // chain stops at the first failing step and returns, so later names are never loaded.
        if (!Executa(
                QStringLiteral("openssl"),
                {QStringLiteral("pkcs8"), QStringLiteral("-topk8"), QStringLiteral("-nocrypt"), QStringLiteral("-in"),
                 ArquivoPki(nome + QStringLiteral(".key")), QStringLiteral("-out"), chave}) ||
            !Executa(QStringLiteral("openssl"),
                     {QStringLiteral("x509"), QStringLiteral("-in"), ArquivoPki(nome + QStringLiteral(".pem")),
                      QStringLiteral("-outform"), QStringLiteral("DER"), QStringLiteral("-out"), der}) ||
            !Executa(QStringLiteral("softhsm2-util"),
                     {QStringLiteral("--import"), chave, QStringLiteral("--token"), QStringLiteral("TARVO"),
                      QStringLiteral("--label"), nome, QStringLiteral("--id"), identificador, QStringLiteral("--pin"),
                      QLatin1String(kPin)}) ||
            !Executa(QStringLiteral("pkcs11-tool"),
                     {QStringLiteral("--module"), Modulo(), QStringLiteral("--token-label"), QStringLiteral("TARVO"),
                      QStringLiteral("--login"), QStringLiteral("--pin"), QLatin1String(kPin),
                      QStringLiteral("--write-object"), der, QStringLiteral("--type"), QStringLiteral("cert"),
                      QStringLiteral("--id"), identificador, QStringLiteral("--label"), nome}))
            return;
    }
}

TokenTeste::~TokenTeste()
{
    // Restores the value saved at construction so that later tests see the environment they
    // started with.
    if (confAnterior_.isEmpty())
        qunsetenv("SOFTHSM2_CONF");
    else
        qputenv("SOFTHSM2_CONF", confAnterior_);
}

QString TokenTeste::pastaTokens() const
{
    return pasta_.filePath(QStringLiteral("tokens"));
}

QString TokenTeste::Modulo()
{
    // Fixed path used both by tests that load the module and by the pkcs11-tool call above.
    return QStringLiteral("/usr/lib/softhsm/libsofthsm2.so");
}

bool TokenTeste::Executa(const QString& programa, const QStringList& argumentos)
{
    // Only a non-zero exit code counts as failure. erro_ then reads "program: output", replacing
    // any earlier text.
    const ResultadoProcesso resultado = teste::Executa(programa, argumentos);
    if (resultado.codigo != 0)
        erro_ = programa + QStringLiteral(": ") + resultado.saida;
    return resultado.codigo == 0;
}

QString SeriePki(const QString& nome)
{
    // Reads the certificate as A1 only to extract NumeroSerie, so the text matches the serial the
    // engine stores and compares.
    return seguranca::LerDadosCertificado(CertificadoPki(nome).x509(), TSSLTipoCertificado::tpcA1).NumeroSerie;
}

}  // namespace tarvo::teste
