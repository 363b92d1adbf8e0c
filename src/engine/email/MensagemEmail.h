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

    // Security as the mail settings store it: 0 none, 1 "SSL" (TLS from the first byte),
    // 2 "TLS" (STARTTLS), 3 both.
    void DefineTipoSeguranca(int tipo)
    {
        SSL = tipo == 1 || tipo == 3;
        TLS = tipo == 2 || tipo == 3;
    }
};

// The fixed HTML page a mail text goes out in.
inline QString PaginaHtmlEmail(const QString& texto)
{
    return QStringLiteral(
               "<!DOCTYPE html>\r\n<html lang=\"en\">\r\n<head>\r\n<meta "
               "charset=\"UTF-8\">\r\n<title>E-Mail</title>\r\n"
               "</head>\r\n<body>\r\n%1\r\n</body>\r\n</html>")
        .arg(texto);
}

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
