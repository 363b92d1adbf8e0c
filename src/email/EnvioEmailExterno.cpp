/*
 * Hands one message to an external sender program through files and waits for that program's
 * answer file. `garanteRemetente` installs the copy shipped beside the executable when its SHA-256
 * differs, and otherwise offers the download. `EnviaEmailExterno` clears old answers, writes the
 * command-line, account and message files at the paths in `ArquivosEnvioExterno`, and starts the
 * sender detached. It then polls for the Ok or Erro file under the limits from cnfquiral.ini. Any
 * `std::exception` from these steps becomes an error message, and the command-line and account
 * files are removed whatever the outcome.
 */
#include "email/EnvioEmailExterno.h"

#include "comum/ArquivoIni.h"
#include "comum/Caminhos.h"
#include "shell/Interacao.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <algorithm>

#include <stdexcept>

namespace tarvo::email {

namespace {

const QString kInfo = QStringLiteral("INFO");

// Lets the windows repaint while the operator waits; their input waits too.
void aguarda(int ms)
{
    // Each pass processes pending non-input events for up to 50 ms, then sleeps for at most 20 ms
    // of the remaining time. The clamp keeps the sleep from going negative once the deadline is
    // near. For 1000 ms the loop runs until the deadline passes.
    const QDeadlineTimer prazo(ms);
    while (!prazo.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        QThread::msleep(static_cast<unsigned long>(std::clamp<qint64>(prazo.remainingTime(), 0, 20)));
    }
}

// A file that cannot be opened yields the hash of no data.
QByteArray resumo(const QString& arquivo)
{
    QFile f(arquivo);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (f.open(QIODevice::ReadOnly))
        hash.addData(&f);
    return hash.result();
}

void gravaTexto(const QString& caminho, const QString& texto)
{
    QFile arquivo(caminho);
    // A failed open or write throws with the path and Qt's error text; `EnviaEmailExterno` turns
    // it into a message.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(texto.toUtf8()) < 0)
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                     .arg(caminho, arquivo.errorString())
                                     .toStdString());
}

}  // namespace

EsperaEnvioExterno EsperaEnvioExterno::le(const QString& pastaAplicacao)
{
    EsperaEnvioExterno espera;
    const ArquivoIni ini(combinaCaminho(pastaAplicacao, QStringLiteral("cnfquiral.ini")));
    bool numero = false;
    // Only a positive integer replaces the default. With "30" the wait becomes 30 looks 1000 ms
    // apart; a non-number, 0 or a negative value keeps 60.
    const int segundos = ini.le(QStringLiteral("EMAIL"), QStringLiteral("ESPERA_ENVIO_EXTERNO")).toInt(&numero);
    if (numero && segundos > 0)
        espera.tentativas = segundos;
    return espera;
}

QString enderecoPacoteRemetente()
{
    return QStringLiteral("https://www.veltrano.com.br/sendemail/SendEmail.zip");
}

// The wait limits are read once, here; `defineEspera` can replace them later.
EnvioEmailExterno::EnvioEmailExterno(const QString& pastaAplicacao, Interacao& interacao, AbreDownload abreDownload)
    : m_arquivos(pastaAplicacao),
      m_interacao(interacao),
      m_abreDownload(std::move(abreDownload)),
      m_pastaProgramas(QCoreApplication::applicationDirPath()),
      m_espera(EsperaEnvioExterno::le(pastaAplicacao))
{
}

bool EnvioEmailExterno::remetentePresente() const
{
    // Both the sender's folder and its executable must exist.
    return QDir(m_arquivos.pastaRemetente).exists() && QFile::exists(m_arquivos.executavel);
}

// Whenever the program ships a sender, the home runs that one: a copy of an older version,
// or one fetched from elsewhere, is replaced.
bool EnvioEmailExterno::instalaCopiaDoPrograma() const
{
    const QString copia = combinaCaminho(m_pastaProgramas, QLatin1String(kExecutavelRemetente));
    // With no shipped copy, `garanteRemetente` falls back to whatever the home already holds.
    if (!QFile::exists(copia))
        return false;
    if (QFile::exists(m_arquivos.executavel) && resumo(m_arquivos.executavel) == resumo(copia))
        return true;
    // The old file is removed first because `QFile::copy` does not overwrite an existing target.
    QFile::remove(m_arquivos.executavel);
    return QDir().mkpath(m_arquivos.pastaRemetente) && QFile::copy(copia, m_arquivos.executavel);
}

bool EnvioEmailExterno::garanteRemetente()
{
    // Installing is tried first, so a shipped copy always wins over an existing one.
    if (instalaCopiaDoPrograma() || remetentePresente())
        return true;
    // Without a callback only presence is checked. With one, the result depends on whether the
    // download window left the sender in place.
    if (m_abreDownload)
        m_abreDownload(enderecoPacoteRemetente(),
                       QStringLiteral("Arquivo de envio de email não encontrado e sera baixado."));
    return remetentePresente();
}

void EnvioEmailExterno::EnviaEmailExterno(const ContaEnvioExterno& conta, const QString& destino,
                                          const QStringList& anexos, bool teste)
{
    const QString titulo = teste ? QStringLiteral("Teste de Email") : QStringLiteral("Envio de Email");
    try {
        entrega(conta, destino, anexos, teste, titulo);
    } catch (const std::exception& e) {
        m_interacao.ExibeMensagem(QStringLiteral("Erro !"), titulo, QStringLiteral("ERRO"),
                                  QString::fromUtf8(e.what()));
        QFile::remove(m_arquivos.mensagem);
    }
    // These run after success, timeout, refusal and exception alike, so the account file with the
    // password never outlives the call.
    QFile::remove(m_arquivos.linhaComando);
    QFile::remove(m_arquivos.conta);
}

void EnvioEmailExterno::entrega(const ContaEnvioExterno& conta, const QString& destino, const QStringList& anexos,
                                bool teste, const QString& titulo)
{
    // An empty destination returns before any file is written.
    if (destino.trimmed().isEmpty()) {
        m_interacao.ExibeMensagem(QStringLiteral("Obrigatório preenchimento do destinatário !"), titulo, kInfo,
                                  QStringLiteral("Erro ao enviar Email !"));
        return;
    }
    if (!QDir().mkpath(m_arquivos.pastaFila))
        throw std::runtime_error(
            QStringLiteral("Não foi possível criar a pasta %1").arg(m_arquivos.pastaFila).toStdString());
    // An answer left by an earlier hand-over would be taken for this one's.
    for (const QString& resposta : {m_arquivos.respostaOk, m_arquivos.respostaErro})
        if (QFile::exists(resposta) && !QFile::remove(resposta))
            throw std::runtime_error(
                QStringLiteral("Não foi possível apagar a resposta anterior %1").arg(resposta).toStdString());
    // The file holds the same call that `inicia` makes: executable name, the sender folder and the
    // relative message path, separated by spaces.
    gravaTexto(m_arquivos.linhaComando, QLatin1String(kExecutavelRemetente) + QLatin1Char(' ') +
                                            m_arquivos.pastaRemetente + QLatin1Char(' ') + m_arquivos.mensagemRelativa);
    gravaConta(m_arquivos.conta, conta);
    MensagemEnvioExterno mensagem;
    mensagem.destino = destino;
    mensagem.assunto =
        teste ? QStringLiteral("Email de teste Sistema de transportes.") : QStringLiteral("CTe - Nota de Transporte");
    mensagem.corpoEmail = teste ? QStringLiteral("<HTML><BODY>Teste de email Ok</BODY></HTML>")
                                : QStringLiteral("<HTML><BODY>Segue em anexo nota fiscal </BODY></HTML>");
    mensagem.arquivos = anexos;
    gravaMensagem(m_arquivos.mensagem, mensagem);
    // `gravaTexto` has either written the file or thrown, so this is normally true.
    if (QFile::exists(m_arquivos.linhaComando))
        inicia();
    aguardaResposta(teste, titulo);
}

void EnvioEmailExterno::inicia()
{
    // The working directory is the sender folder, which is where the relative path
    // "ArqEmail/Email_Envio.mail" resolves. If the start fails, the exception skips the wait.
    if (!QProcess::startDetached(m_arquivos.executavel, {m_arquivos.pastaRemetente, m_arquivos.mensagemRelativa},
                                 m_arquivos.pastaRemetente))
        throw std::runtime_error(QStringLiteral("Não foi possível iniciar o programa de envio de email %1")
                                     .arg(m_arquivos.executavel)
                                     .toStdString());
}

void EnvioEmailExterno::aguardaResposta(bool teste, const QString& titulo)
{
    // The count starts at 1. With 60 tentativas and 1000 ms there are up to 60 looks and 59 waits,
    // about 59 seconds.
    for (int olhada = 1;; ++olhada) {
        // Ok is checked before Erro, so Ok wins if both files are present.
        if (QFile::exists(m_arquivos.respostaOk)) {
            m_interacao.ExibeMensagem(teste ? QStringLiteral("Email de teste enviado com Sucesso !")
                                            : QStringLiteral("Email enviado com Sucesso !"),
                                      titulo, kInfo, QStringLiteral("Enviado com Sucesso !"));
            QFile::remove(m_arquivos.respostaOk);
            return;
        }
        if (QFile::exists(m_arquivos.respostaErro)) {
            m_interacao.ExibeMensagem(QStringLiteral("Envio de email houve um erro !"), titulo, kInfo,
                                      QStringLiteral("Erro ao enviar Email !"));
            QFile::remove(m_arquivos.respostaErro);
            return;
        }
        if (olhada >= m_espera.tentativas) {
            m_interacao.ExibeMensagem(QStringLiteral("Tempo de espera excedido... "), titulo, kInfo,
                                      QStringLiteral("Erro ao enviar email !"));
            // An answer that arrives after the timeout stays until the next hand-over deletes it.
            QFile::remove(m_arquivos.mensagem);
            return;
        }
        aguarda(m_espera.intervaloMs);
    }
}

}  // namespace tarvo::email
