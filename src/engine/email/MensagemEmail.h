#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What a mail carries and how it reaches the SMTP server; a send works on a copy of both.
namespace tarvo {

struct TConfiguracaoSmtp {
    QString Host = QStringLiteral("127.0.0.1");
    QString Porta = QStringLiteral("25");
    QString Usuario;  // empty: no log-in
    QString Senha;
    bool SSL = false;     // TLS from the first byte (smtps)
    bool TLS = false;     // STARTTLS on a plain connection, required
    int TimeOut = 10000;  // ms to connect and for each server reply
    int Tentativas = 3;
    QString ArquivoCA;  // PEM file trusted besides the system's authorities
};

struct TDestinatarioEmail {
    QString Endereco;
    QString Nome;
};

struct TAnexoEmail {
    QString Arquivo;
    QString Nome;         // as the recipient sees it
    QByteArray Conteudo;  // read from Arquivo when the send starts
};

struct TMensagemEmail {
    QString Remetente;
    QString NomeRemetente;
    QList<TDestinatarioEmail> Destinatarios;
    QString Assunto;
    QString CorpoHtml;
    QString CorpoTexto;  // plain-text alternative
    QList<TAnexoEmail> Anexos;
};

}  // namespace tarvo
