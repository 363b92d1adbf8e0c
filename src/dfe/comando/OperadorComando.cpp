/*
 * Turns every dialog of a workflow into tagged lines on one text stream. It also keeps the flags
 * and messages that the command reads afterwards to judge the outcome. Each write is flushed at
 * once.
 */
#include "dfe/comando/OperadorComando.h"

#include "engine/seguranca/CausaFalhaHttp.h"

#include <QTextStream>

#include <algorithm>

namespace tarvo::dfe {

namespace {

// Turns CRLF and lone CR into LF, trims each line and drops blank ones: "A\r\n\r\n  B \r" gives A
// and B.
QStringList linhasDe(const QString& texto)
{
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList linhas;
    for (const QString& linha : t.split(u'\n'))
        if (!linha.trimmed().isEmpty())
            linhas << linha.trimmed();
    return linhas;
}

}  // namespace

bool OperadorComando::ExibeMensagem(const QString& mensagem, const QString& titulo, const QString& tipo,
                                    const QString& detalhe)
{
    m_saida << '[' << tipo << "] " << titulo << ": "
            << linhasDe(seguranca::MensagemCertificadoParaOOperador(mensagem)).join(u' ') << '\n';
    for (const QString& linha : linhasDe(seguranca::MensagemCertificadoParaOOperador(detalhe)))
        m_saida << "[DETALHE] " << linha << '\n';
    // Only a PERGUNTA prints an answer and can return true; every other kind returns false.
    const bool pergunta = tipo == QLatin1String("PERGUNTA");
    if (pergunta)
        m_saida << (m_resposta ? "Resposta: sim\n" : "Resposta: não\n");
    m_saida.flush();
    // Both flags only ever turn on, so one refusal or one error anywhere marks the whole run.
    m_recusou = m_recusou || (pergunta && !m_resposta);
    m_erro = m_erro || tipo == QLatin1String("ERRO");
    // The raw message, before the certificate rewording, is what mostrou later matches by prefix.
    m_mensagens << mensagem;
    return pergunta && m_resposta;
}

void OperadorComando::ShowErros(const QString& Alertas, const QString&, const QString& ErroCompleto)
{
    // Counts as an error even when ErroCompleto is empty; the Erros argument is not printed.
    m_erro = true;
    linha(QStringLiteral("ERROS"), ErroCompleto);
    for (const QString& alerta : linhasDe(Alertas))
        linha(QStringLiteral("DETALHE"), alerta);
}

void OperadorComando::MensagemSimples(const QString& mensagem)
{
    linha(QStringLiteral("INFO"), mensagem);
}

void OperadorComando::AbreEmail(const QString& destinatario, const QStringList& anexos)
{
    linha(QStringLiteral("INFO"),
          QStringLiteral("E-mail para %1: %2").arg(destinatario, anexos.join(QStringLiteral(", "))));
}

void OperadorComando::linha(const QString& marca, const QString& texto)
{
    m_saida << '[' << marca << "] " << linhasDe(texto).join(u' ') << '\n';
    m_saida.flush();
}

bool OperadorComando::mostrou(const QString& inicio) const
{
    return std::any_of(m_mensagens.begin(), m_mensagens.end(), [&](const QString& m) { return m.startsWith(inicio); });
}

}  // namespace tarvo::dfe
