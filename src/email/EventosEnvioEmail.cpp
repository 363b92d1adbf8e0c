/*
 * Turns the mail component's `MailProcess` and `MailException` signals into operator feedback. The
 * component is the QObject parent, so this object is destroyed with it. The status window is made
 * by the factory on first need, closed rather than destroyed, and reused by later sends.
 */
#include "email/EventosEnvioEmail.h"

#include "engine/email/TFiscMail.h"
#include "shell/Interacao.h"

namespace tarvo::email {

EventosEnvioEmail::EventosEnvioEmail(TFiscMail& mail, Interacao& interacao, CriaJanelaStatus criaJanela)
    : QObject(&mail), m_interacao(interacao), m_criaJanela(std::move(criaJanela))
{
    connect(&mail, &TFiscMail::MailProcess, this, &EventosEnvioEmail::EnviaEmailMailProcess);
    connect(&mail, &TFiscMail::MailException, this, &EventosEnvioEmail::EnviaEmailMailException);
}

EventosEnvioEmail::~EventosEnvioEmail() = default;

void EventosEnvioEmail::EnviaEmailMailProcess(TFiscMail*, TStatusEmail status)
{
    switch (status) {
        case TStatusEmail::IniciaProcesso:
            mostra(QStringLiteral("Enviando e-mail..."));
            break;
        case TStatusEmail::LoginSMTP:
            mostra(QStringLiteral("SMTP - Login..."));
            break;
        case TStatusEmail::IniciaEnvio:
            mostra(QStringLiteral("Enviando..."));
            break;
        // The window is closed before the modal success message so it does not stay in front of
        // it.
        case TStatusEmail::Concluido:
            fechaJanela();
            m_interacao.ExibeMensagem(QStringLiteral("Mensagem enviada com sucesso!"), QStringLiteral("Envio de Email"),
                                      QStringLiteral("INFO"));
            break;
        // No message is shown here, only the window is closed.
        case TStatusEmail::Erro:
            fechaJanela();
            break;
        // A retry keeps whatever status line is already showing.
        case TStatusEmail::NovaTentativa:
            break;
    }
}

void EventosEnvioEmail::EnviaEmailMailException(TFiscMail*, const QString& erro)
{
    fechaJanela();
    m_interacao.ExibeMensagem(QStringLiteral("Erro ao enviar e-mail"), QStringLiteral("Erro no envio de e-mail"),
                              QStringLiteral("ERRO"), erro);
}

void EventosEnvioEmail::mostra(const QString& texto)
{
    // The same window is reused after `fecha`; the factory runs only once per object.
    if (!m_janela)
        m_janela = m_criaJanela();
    m_janela->mostraStatus(texto);
}

void EventosEnvioEmail::fechaJanela()
{
    if (m_janela)
        m_janela->fecha();
}

}  // namespace tarvo::email
