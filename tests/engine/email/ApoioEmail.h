#pragma once

#include "engine/email/TFiscMail.h"
#include "smtp/ServidorSmtpTeste.h"
#include "support/Ambiente.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QStringList>
#include <QThread>

#include <functional>
#include <ostream>

// Readable failure output for Qt text.
inline void PrintTo(const QString& texto, std::ostream* saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace tarvo::teste {

// Records what a mail component reports and turns the event loop while sends run. The
// connections are direct, so an event emitted on the wrong thread is seen there.
class EventosEmail {
public:
    explicit EventosEmail(TFiscMail& mail)
    {
        QObject::connect(
            &mail, &TFiscMail::MailProcess, &mail,
            [this, &mail](TFiscMail* origem, TStatusEmail s) {
                anota(origem == &mail);
                status.append(s);
            },
            Qt::DirectConnection);
        QObject::connect(
            &mail, &TFiscMail::MailException, &mail,
            [this, &mail](TFiscMail* origem, const QString& e) {
                anota(origem == &mail);
                erros.append(e);
            },
            Qt::DirectConnection);
    }

    // Turns the event loop until the condition holds or the time is up.
    static bool aguarda(const std::function<bool()>& condicao, int ms)
    {
        const QDeadlineTimer prazo(ms);
        while (!condicao()) {
            if (prazo.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return true;
    }

    // Until `envios` sends have ended, done or failed.
    bool aguardaFim(int envios = 1, int ms = 60000)
    {
        return aguarda([&] { return status.count(TStatusEmail::Concluido) + erros.size() >= envios; }, ms);
    }

    QList<TStatusEmail> status;
    QStringList erros;
    bool foraDaThreadPrincipal = false;  // an event arrived on another thread
    bool origemErrada = false;           // an event named another component

private:
    void anota(bool origemCerta)
    {
        foraDaThreadPrincipal |= QThread::currentThread() != QCoreApplication::instance()->thread();
        origemErrada |= !origemCerta;
    }
};

// Points the component at a test server, trusting the test PKI's authority.
inline void aponta(TFiscMail& mail, const ServidorSmtpTeste& servidor)
{
    mail.Servidor.Host = QStringLiteral("localhost");
    mail.Servidor.Porta = QString::number(servidor.porta());
    mail.Servidor.ArquivoCA = pastaPki() + QStringLiteral("/ca.pem");
}

}  // namespace tarvo::teste
