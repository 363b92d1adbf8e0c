#pragma once

#include "engine/email/MensagemEmail.h"

#include <QString>
#include <QStringList>

// The files through which the program hands a message to the external mail sender, below
// the application home:
//   SendEmail/Veltrano_Send_Email.exe        the sender
//   SendEmail/ExecSendEmail.bat              its command line, written for each hand-over
//   SendEmail/ArqEmail/Email_Envio.mail      the message (INI)
//   SendEmail/ArqEmail/Email_Envio.mailConta the SMTP account (owner-only, removed after use)
//   SendEmail/ArqEmail/Email_Envio.mailOk    written by the sender on success
//   SendEmail/ArqEmail/Email_Envio.mailErro  written by the sender on failure (the error text)
namespace tarvo::email {

inline constexpr auto kExecutavelRemetente = "Veltrano_Send_Email.exe";

struct ArquivosEnvioExterno {
    explicit ArquivosEnvioExterno(const QString& pastaAplicacao);

    QString pastaRemetente;  // with a trailing separator
    QString executavel;
    QString linhaComando;
    QString pastaFila;
    QString mensagem;
    QString mensagemRelativa;  // to pastaRemetente, as the sender receives it
    QString conta;
    QString respostaOk;
    QString respostaErro;
};

// The account file and the answers that belong to a message file.
QString contaDaMensagem(const QString& mensagem);
QString respostaOkDaMensagem(const QString& mensagem);
QString respostaErroDaMensagem(const QString& mensagem);

// The message file: section "Email" (Destino, Assunto, CorpoEmail, Encoding) and section
// "Arquivos" (Arquivo1..ArquivoN, Total).
struct MensagemEnvioExterno {
    QString destino;
    QString assunto;
    QString corpoEmail;
    QString encoding = QStringLiteral("Content-Type: text/html;charset=utf-8");
    QStringList arquivos;
};

// Both throw std::runtime_error with a Portuguese message; a value holding a line break is
// refused, since it would add lines to the file.
void gravaMensagem(const QString& caminho, const MensagemEnvioExterno& mensagem);
MensagemEnvioExterno leMensagem(const QString& caminho);

// The SMTP account the sender uses: server settings, sender address and name.
struct ContaEnvioExterno {
    TConfiguracaoSmtp servidor;
    QString remetente;
    QString nomeRemetente;
};

// Created new, readable and writable by its owner only (an older file is removed first).
void gravaConta(const QString& caminho, const ContaEnvioExterno& conta);
ContaEnvioExterno leConta(const QString& caminho);

}  // namespace tarvo::email
