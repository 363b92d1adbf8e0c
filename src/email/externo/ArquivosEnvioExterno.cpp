/*
 * Derives every path of the external hand-over from the application folder, and writes and reads
 * its two files. The message file goes through ArquivoIni. The account file is written by hand as
 * CRLF lines, created new with owner-only rights, and read back through ArquivoIni. Each written
 * text value except the password passes through `linhaUnica`, which throws before a line break can
 * reach a file. All failures throw `std::runtime_error`.
 */
#include "email/externo/ArquivosEnvioExterno.h"

#include "comum/ArquivoIni.h"
#include "comum/Caminhos.h"

#include <QFile>

#include <stdexcept>

namespace tarvo::email {

namespace {

const QString kSecaoEmail = QStringLiteral("Email");
const QString kSecaoArquivos = QStringLiteral("Arquivos");
const QString kSecaoConta = QStringLiteral("Conta");

[[noreturn]] void falha(const QString& mensagem)
{
    throw std::runtime_error(mensagem.toStdString());
}

// A line break in a value would start a new key or section of the file.
const QString& linhaUnica(const QString& valor)
{
    if (valor.contains(QLatin1Char('\n')) || valor.contains(QLatin1Char('\r')))
        falha(QStringLiteral("Valor com quebra de linha não pode ser gravado no arquivo de envio de email: ") +
              valor.simplified());
    return valor;
}

QString chaveArquivo(int numero)
{
    return QStringLiteral("Arquivo") + QString::number(numero);
}

QString sim(bool valor)
{
    return valor ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

// Later members are built from earlier ones (`pastaRemetente`, `pastaFila`, `mensagem`), so their
// declaration order in the struct must stay as it is.
ArquivosEnvioExterno::ArquivosEnvioExterno(const QString& pastaAplicacao)
    : pastaRemetente(comBarraFinal(combinaCaminho(pastaAplicacao, QStringLiteral("SendEmail")))),
      executavel(combinaCaminho(pastaRemetente, QLatin1String(kExecutavelRemetente))),
      linhaComando(combinaCaminho(pastaRemetente, QStringLiteral("ExecSendEmail.bat"))),
      pastaFila(combinaCaminho(pastaRemetente, QStringLiteral("ArqEmail"))),
      mensagem(combinaCaminho(pastaFila, QStringLiteral("Email_Envio.mail"))),
      mensagemRelativa(combinaCaminho(QStringLiteral("ArqEmail"), QStringLiteral("Email_Envio.mail"))),
      conta(contaDaMensagem(mensagem)),
      respostaOk(respostaOkDaMensagem(mensagem)),
      respostaErro(respostaErroDaMensagem(mensagem))
{
}

QString contaDaMensagem(const QString& mensagem)
{
    // The suffix is appended to the full file name, so "Email_Envio.mail" gives
    // "Email_Envio.mailConta".
    return mensagem + QStringLiteral("Conta");
}

QString respostaOkDaMensagem(const QString& mensagem)
{
    return mensagem + QStringLiteral("Ok");
}

QString respostaErroDaMensagem(const QString& mensagem)
{
    return mensagem + QStringLiteral("Erro");
}

void gravaMensagem(const QString& caminho, const MensagemEnvioExterno& mensagem)
{
    // The write starts from a missing file, so an earlier message's extra ArquivoN keys cannot
    // remain.
    QFile::remove(caminho);
    ArquivoIni ini(caminho);
    ini.grava(kSecaoEmail, QStringLiteral("Destino"), linhaUnica(mensagem.destino));
    ini.grava(kSecaoEmail, QStringLiteral("Assunto"), linhaUnica(mensagem.assunto));
    ini.grava(kSecaoEmail, QStringLiteral("CorpoEmail"), linhaUnica(mensagem.corpoEmail));
    ini.grava(kSecaoEmail, QStringLiteral("Encoding"), linhaUnica(mensagem.encoding));
    // Keys are 1-based: two attachments give Arquivo1, Arquivo2 and Total=2.
    for (int i = 0; i < mensagem.arquivos.size(); ++i)
        ini.grava(kSecaoArquivos, chaveArquivo(i + 1), linhaUnica(mensagem.arquivos[i]));
    ini.grava(kSecaoArquivos, QStringLiteral("Total"), QString::number(mensagem.arquivos.size()));
}

MensagemEnvioExterno leMensagem(const QString& caminho)
{
    if (!QFile::exists(caminho))
        falha(QStringLiteral("Arquivo de email não encontrado: ") + caminho);
    const ArquivoIni ini(caminho);
    MensagemEnvioExterno mensagem;
    mensagem.destino = ini.le(kSecaoEmail, QStringLiteral("Destino"));
    mensagem.assunto = ini.le(kSecaoEmail, QStringLiteral("Assunto"));
    mensagem.corpoEmail = ini.le(kSecaoEmail, QStringLiteral("CorpoEmail"));
    mensagem.encoding = ini.le(kSecaoEmail, QStringLiteral("Encoding"));
    bool numero = false;
    // A missing Total reads as "0", meaning no attachments. A non-number or a negative value
    // throws, and so does any empty ArquivoN up to Total.
    const int total = ini.le(kSecaoArquivos, QStringLiteral("Total"), QStringLiteral("0")).toInt(&numero);
    if (!numero || total < 0)
        falha(QStringLiteral("Total de arquivos inválido no arquivo de email ") + caminho);
    for (int i = 1; i <= total; ++i) {
        const QString arquivo = ini.le(kSecaoArquivos, chaveArquivo(i));
        if (arquivo.isEmpty())
            falha(QStringLiteral("Arquivo %1 não informado no arquivo de email %2").arg(i).arg(caminho));
        mensagem.arquivos << arquivo;
    }
    return mensagem;
}

void gravaConta(const QString& caminho, const ContaEnvioExterno& conta)
{
    const TConfiguracaoSmtp& s = conta.servidor;
    // The password skips `linhaUnica` because Base64 text has no line breaks. SSL and TLS are
    // written as 1/0, and the numbers as decimals.
    const QStringList linhas{
        QLatin1Char('[') + kSecaoConta + QLatin1Char(']'),
        QStringLiteral("Host=") + linhaUnica(s.Host),
        QStringLiteral("Porta=") + linhaUnica(s.Porta),
        QStringLiteral("Usuario=") + linhaUnica(s.Usuario),
        // Base64 keeps blanks and quotes of the password that reading a value would trim.
        QStringLiteral("Senha=") + QString::fromLatin1(s.Senha.toUtf8().toBase64()),
        QStringLiteral("SSL=") + sim(s.SSL),
        QStringLiteral("TLS=") + sim(s.TLS),
        QStringLiteral("TimeOut=") + QString::number(s.TimeOut),
        QStringLiteral("Tentativas=") + QString::number(s.Tentativas),
        QStringLiteral("ArquivoCA=") + linhaUnica(s.ArquivoCA),
        QStringLiteral("Remetente=") + linhaUnica(conta.remetente),
        QStringLiteral("NomeRemetente=") + linhaUnica(conta.nomeRemetente),
    };
    // Removal is needed because `NewOnly` fails on an existing file; the owner-only rights take
    // effect only when the file is created.
    QFile::remove(caminho);
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        falha(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, arquivo.errorString()));
    const QByteArray conteudo = (linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    // A short write or a failed flush deletes the partial file before throwing, so no half-written
    // account is left behind.
    if (arquivo.write(conteudo) != conteudo.size() || !arquivo.flush()) {
        const QString erro = arquivo.errorString();
        arquivo.remove();
        falha(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, erro));
    }
}

ContaEnvioExterno leConta(const QString& caminho)
{
    if (!QFile::exists(caminho))
        falha(QStringLiteral("Arquivo de configuração do email não encontrado: ") + caminho);
    const ArquivoIni ini(caminho);
    const auto le = [&ini](const char* chave) { return ini.le(kSecaoConta, QLatin1String(chave)); };
    ContaEnvioExterno conta;
    TConfiguracaoSmtp& s = conta.servidor;
    s.Host = le("Host");
    s.Porta = le("Porta");
    s.Usuario = le("Usuario");
    // This reverses the Base64 encoding. SSL and TLS are true only for exactly "1", and a
    // non-numeric TimeOut or Tentativas reads as 0.
    s.Senha = QString::fromUtf8(QByteArray::fromBase64(le("Senha").toLatin1()));
    s.SSL = le("SSL") == QLatin1String("1");
    s.TLS = le("TLS") == QLatin1String("1");
    s.TimeOut = le("TimeOut").toInt();
    s.Tentativas = le("Tentativas").toInt();
    s.ArquivoCA = le("ArquivoCA");
    conta.remetente = le("Remetente");
    conta.nomeRemetente = le("NomeRemetente");
    return conta;
}

}  // namespace tarvo::email
