/*
 * Runs a mail send off the caller's thread and brings its progress back as Qt signals. Enviar
 * copies the message and settings, reads the attachments at once and queues envia on a
 * single-thread pool. envia builds the MIME text, calls EnviaSmtp and reports each status through
 * a CanalEventosEmail. The component and every queued send share that channel, so it outlives the
 * component; the destructor switches it off, after which worker events are dropped instead of
 * being posted to a deleted object.
 */
#include "engine/email/TFiscMail.h"

#include "engine/comum/ErroFiscal.h"
#include "engine/email/EnvioSmtp.h"
#include "engine/email/MontagemMime.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThreadPool>

#include <mutex>

namespace tarvo {

// Hands the events of a send to the component on its own thread; once the component is
// gone, events are dropped.
class CanalEventosEmail {
public:
    explicit CanalEventosEmail(TFiscMail* mail) : mail_(mail) {}

    // Takes the same lock as entrega, so once this returns no further event can be posted.
    void desliga()
    {
        const std::lock_guard trava(mutex_);
        mail_ = nullptr;
    }

    void status(TStatusEmail status)
    {
        entrega([status](TFiscMail* mail) { Q_EMIT mail->MailProcess(mail, status); });
    }

    // Status Erro goes out before the error text, so listeners see them in that order.
    void erro(const QString& erro)
    {
        status(TStatusEmail::Erro);
        entrega([erro](TFiscMail* mail) { Q_EMIT mail->MailException(mail, erro); });
    }

private:
    template <typename Evento>
    void entrega(Evento evento)
    {
        const std::lock_guard trava(mutex_);
        if (mail_)
            QMetaObject::invokeMethod(
                mail_, [mail = mail_, evento] { evento(mail); }, Qt::QueuedConnection);
    }

    std::mutex mutex_;
    TFiscMail* mail_;
};

namespace {

// One thread for the whole process: sends wait their turn in order.
struct FilaDeEnvio : QThreadPool {
    FilaDeEnvio() { setMaxThreadCount(1); }
};

QThreadPool& filaDeEnvio()
{
    static FilaDeEnvio fila;
    return fila;
}

// Checks existence first, so a missing file gets a message distinct from a read failure.
QByteArray leAnexo(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.exists())
        throw EFiscException(QStringLiteral("Anexo não encontrado: ") + arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EFiscException(QStringLiteral("Não foi possível ler o anexo %1: %2").arg(arquivo, f.errorString()));
    return f.readAll();
}

void envia(CanalEventosEmail& canal, const TConfiguracaoSmtp& servidor, const TMensagemEmail& mensagem)
{
    canal.status(TStatusEmail::IniciaProcesso);
    try {
        const QByteArray conteudo = MontaMime(mensagem, QDateTime::currentDateTime());
        QStringList destinatarios;
        for (const TDestinatarioEmail& d : mensagem.Destinatarios)
            destinatarios.append(d.Endereco);
        EnviaSmtp(servidor, mensagem.Remetente, destinatarios, conteudo,
                  [&canal](TStatusEmail status) { canal.status(status); });
        canal.status(TStatusEmail::Concluido);
    } catch (const EFiscException& e) {
        canal.erro(e.mensagem());
    } catch (const std::exception& e) {
        // Other standard exceptions are reported with their own text after a fixed prefix.
        canal.erro(QStringLiteral("Falha no envio do e-mail: ") + QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace

TFiscMail::TFiscMail(QObject* parent) : QObject(parent), canal_(std::make_shared<CanalEventosEmail>(this)) {}

TFiscMail::~TFiscMail()
{
    canal_->desliga();
}

void TFiscMail::Limpar()
{
    Mensagem.Destinatarios.clear();
    Mensagem.Anexos.clear();
    Mensagem.CorpoHtml.clear();
    Mensagem.CorpoTexto.clear();
}

void TFiscMail::AdicionarDestinatario(const QString& enderecos, const QString& nome)
{
    static const QRegularExpression separador(QStringLiteral("[;,]"));
    for (const QString& endereco : enderecos.split(separador, Qt::SkipEmptyParts))
        if (!endereco.trimmed().isEmpty())
            Mensagem.Destinatarios.append({endereco.trimmed(), nome});
}

void TFiscMail::AdicionarAnexo(const QString& arquivo, const QString& nome)
{
    Mensagem.Anexos.append({arquivo, nome.isEmpty() ? QFileInfo(arquivo).fileName() : nome, {}});
}

void TFiscMail::Enviar()
{
    // The send works on this copy, so changes to Mensagem after Enviar returns do not reach it.
    TMensagemEmail mensagem = Mensagem;
    mensagem.Remetente = mensagem.Remetente.trimmed();
    try {
        // Read now: the caller may remove the files as soon as this returns.
        for (TAnexoEmail& anexo : mensagem.Anexos)
            anexo.Conteudo = leAnexo(anexo.Arquivo);
    } catch (const EFiscException& e) {
        // A missing or unreadable attachment stops the send before it is queued; the error still
        // reaches the caller as queued signals.
        canal_->erro(e.mensagem());
        return;
    }
    filaDeEnvio().start(
        [canal = canal_, servidor = Servidor, mensagem = std::move(mensagem)] { envia(*canal, servidor, mensagem); });
}

}  // namespace tarvo
