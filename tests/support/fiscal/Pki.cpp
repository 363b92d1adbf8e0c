/*
 * Helpers for tests that read files of the test PKI and run external tools. Executa is the only
 * process runner, and Openssl and VerificaComXmlsec both go through it. They therefore share its
 * merged stdout/stderr output, its two-minute limit, and its code of -1 for a process that fails
 * to start, times out or crashes.
 */
#include "Pki.h"

#include "engine/comum/ErroFiscal.h"
#include "support/Ambiente.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tarvo::teste {

QString ArquivoPki(const QString& nome)
{
    return QDir(pastaPki()).filePath(nome);
}

QByteArray LerArquivoTeste(const QString& caminho)
{
    QFile arquivo(caminho);
    // An unreadable or missing file yields an empty array rather than an error.
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    return arquivo.readAll();
}

seguranca::CertificadoDigital CertificadoPki(const QString& nome)
{
    return seguranca::CertificadoDigital::DePkcs12(LerArquivoTeste(ArquivoPki(nome + QStringLiteral(".pfx"))),
                                                   senhaPfx());
}

ResultadoProcesso Executa(const QString& programa, const QStringList& argumentos, const QProcessEnvironment& ambiente)
{
    QProcess processo;
    if (!ambiente.isEmpty())
        processo.setProcessEnvironment(ambiente);
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(programa, argumentos);
    // A program that cannot be started gives the default result: code -1 and no output.
    if (!processo.waitForStarted())
        return {};
    // A send to the simulator on a loaded machine takes a while.
    if (!processo.waitForFinished(120000)) {
        // After the two-minute limit the process is killed and reaped; whatever it printed so far
        // is still returned with code -1.
        processo.kill();
        processo.waitForFinished();
        return {-1, QString::fromUtf8(processo.readAll())};
    }
    // A crash reports -1 instead of the exit code, which is meaningless then.
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            QString::fromUtf8(processo.readAll())};
}

ResultadoProcesso Openssl(const QStringList& argumentos)
{
    return Executa(QStringLiteral("openssl"), argumentos);
}

QString MensagemDe(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const EFiscException& erro) {
        return erro.mensagem();
    }
    return {};
}

ResultadoProcesso VerificaComXmlsec(const QString& xmlAssinado, const QString& elemento)
{
    // The temporary folder and the signed file inside it are removed when this function returns,
    // which is after xmlsec1 has finished.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("assinado.xml"));
    QFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly))
        return {};
    saida.write(xmlAssinado.toUtf8());
    saida.close();
    return Executa(
        QStringLiteral("xmlsec1"),
        {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), ArquivoPki(QStringLiteral("ca.pem")),
         QStringLiteral("--id-attr:Id"), QStringLiteral("http://www.portalfiscal.inf.br/cte:") + elemento, arquivo});
}

}  // namespace tarvo::teste
