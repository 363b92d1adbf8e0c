/*
 * Covers BaixaArquivo's failure reports and ExtraiPacote's refusal of entry paths that leave the
 * target folder. Each download failure must end as Falhou, with an error that starts with a fixed
 * prefix. Each extraction returns an empty string on success and a message on refusal.
 */
#include "PacoteTeste.h"
#include "shell/principal/DownloadArquivo.h"
#include "shell/principal/ExtracaoPacote.h"
#include "support/Ambiente.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::teste;

namespace {

// Each case breaks exactly one thing. The closing download from the same server, with the CA,
// succeeds, which shows that the failures come from the broken item and not from the setup.
TEST(BaixaArquivo, FalhasDeixamOMotivo)
{
    ServidorDownload servidor;
    // This second server only speaks TLS 1.3, so the "sem TLS 1.2" case fails the handshake.
    ServidorDownload somenteTls13(true);
    // Opening a temporary QFile for writing creates an empty a.zip to serve; the file is closed
    // when the temporary is destroyed.
    QFile(QDir(servidor.pasta()).filePath(QStringLiteral("a.zip"))).open(QIODevice::WriteOnly);
    QFile(QDir(somenteTls13.pasta()).filePath(QStringLiteral("a.zip"))).open(QIODevice::WriteOnly);
    const QString ca = QDir(pastaPki()).filePath(QStringLiteral("ca.pem"));
    struct Caso {
        const char* nome;
        QString url;
        QString arquivoCA;
        QString inicioErro;
    };
    // The four cases are a file missing on the server, a plain http scheme, no CA file (so the
    // server certificate cannot be verified), and a server without TLS 1.2.
    const Caso casos[] = {
        {"arquivo ausente", servidor.url(QStringLiteral("nada.zip")), ca,
         QStringLiteral("O servidor recusou o pedido")},
        {"sem https", servidor.url(QStringLiteral("a.zip")).replace(QStringLiteral("https:"), QStringLiteral("http:")),
         ca, QStringLiteral("O endereço do arquivo deve começar com https://")},
        {"autoridade desconhecida",
         servidor.url(QStringLiteral("a.zip")),
         {},
         QStringLiteral("O certificado do servidor não é confiável")},
        {"servidor sem TLS 1.2", somenteTls13.url(QStringLiteral("a.zip")), ca,
         QStringLiteral("Falha ao estabelecer a conexão segura")},
    };
    QTemporaryDir destino;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        AndamentoDownload andamento;
        const ResultadoDownload r =
            BaixaArquivo({c.url, destino.filePath(QStringLiteral("a.zip")), c.arquivoCA}, andamento);
        EXPECT_EQ(r.fim, ResultadoDownload::Falhou);
        // The check uses a prefix because the error may carry further detail after the fixed text.
        EXPECT_TRUE(r.erro.startsWith(c.inicioErro)) << r.erro.toStdString();
    }
    AndamentoDownload andamento;
    EXPECT_EQ(
        BaixaArquivo({servidor.url(QStringLiteral("a.zip")), destino.filePath(QStringLiteral("a.zip")), ca}, andamento)
            .fim,
        ResultadoDownload::Concluido);
}

// Parent steps, absolute paths and drive paths are refused whether the separator is / or \\. "..b"
// is an ordinary name, and backslash-separated relative names are accepted.
TEST(ExtraiPacote, CaminhosQueSaemDaPastaSaoRecusados)
{
    struct Caso {
        QString nome;
        bool recusado;
    };
    const Caso casos[] = {
        {QStringLiteral("../fora.txt"), true},        {QStringLiteral("a/../../fora.txt"), true},
        {QStringLiteral("/tmp/absoluto.txt"), true},  {QStringLiteral("a\\..\\..\\fora.txt"), true},
        {QStringLiteral("C:\\Windows\\x.txt"), true}, {QStringLiteral("a/..b/dentro.txt"), false},
        {QStringLiteral("a\\b\\dentro.txt"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        QTemporaryDir pasta;
        const QString zip = pasta.filePath(QStringLiteral("p.zip"));
        CriaZip(zip, {{c.nome, QByteArrayLiteral("x")}});
        QDir(pasta.path()).mkdir(QStringLiteral("destino"));
        const QString erro = ExtraiPacote(zip, pasta.filePath(QStringLiteral("destino")));
        EXPECT_EQ(!erro.isEmpty(), c.recusado) << erro.toStdString();
        // After every case, the temporary folder must hold only destino and p.zip; Hidden also
        // catches dot files. This shows that a refused entry wrote nothing next to the target.
        const QStringList gravados =
            QDir(pasta.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        EXPECT_EQ(gravados, (QStringList{QStringLiteral("destino"), QStringLiteral("p.zip")}));
    }
    QTemporaryDir pasta;
    // A name with backslashes is extracted as nested folders, so "a\\b\\dentro.txt" lands at
    // a/b/dentro.txt.
    CriaZip(pasta.filePath(QStringLiteral("p.zip")), {{QStringLiteral("a\\b\\dentro.txt"), QByteArrayLiteral("x")}});
    EXPECT_EQ(ExtraiPacote(pasta.filePath(QStringLiteral("p.zip")), pasta.path()), QString());
    EXPECT_EQ(LeArquivo(pasta.filePath(QStringLiteral("a/b/dentro.txt"))), QByteArrayLiteral("x"));
}

}  // namespace
