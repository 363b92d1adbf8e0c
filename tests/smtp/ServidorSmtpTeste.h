#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

// A real SMTP server (servidor_smtp.py) started for one test and stopped with it.
namespace tarvo::teste {

struct OpcoesServidorSmtp {
    QString host = QStringLiteral("127.0.0.1");        // any loopback address
    QString seguranca = QStringLiteral("nenhuma");     // "starttls", "implicito"
    QString certificado = QStringLiteral("servidor");  // name in the test PKI
    QString usuario;                                   // with senha: AUTH is offered and required
    QString senha;
    QStringList semMecanismo;                 // "LOGIN", "PLAIN"
    QString modo = QStringLiteral("aceita");  // "recusa-remetente", "recusa-destinatario", "recusa-temporaria", "mudo"
    double atrasoSegundos = 0;                // before the reply to the end of DATA
    int limiteSegundos = 120;
};

struct EnderecoRecebido {
    QString nome;
    QString endereco;
    bool operator==(const EnderecoRecebido&) const = default;
};

inline void PrintTo(const EnderecoRecebido& e, std::ostream* saida)
{
    *saida << '"' << e.nome.toStdString() << "\" <" << e.endereco.toStdString() << '>';
}

struct AnexoRecebido {
    QString nome;
    QString tipo;
    QString transferencia;
    QByteArray conteudo;
};

// As the standard library's mail parser read it on arrival.
struct MensagemRecebida {
    QString remetenteEnvelope;
    QStringList destinatariosEnvelope;
    QList<EnderecoRecebido> de, para, cc, responderPara;
    QString assunto;
    QString data;  // ISO 8601; null when the Date header is missing or unreadable
    QString idMensagem;
    QStringList estrutura;  // content types, depth first
    QStringList defeitos;   // what the parser found wrong
    QString texto, html;    // null when absent
    QList<AnexoRecebido> anexos;
    bool tls = false;
    QString usuario, mecanismo;           // of the AUTH that succeeded, if any
    double abertaEm = 0, recebidaEm = 0;  // epoch seconds: connection accepted, message received
    QByteArray bruto;
};

class ServidorSmtpTeste {
public:
    explicit ServidorSmtpTeste(const OpcoesServidorSmtp& opcoes = {});
    ~ServidorSmtpTeste();
    ServidorSmtpTeste(const ServidorSmtpTeste&) = delete;
    ServidorSmtpTeste& operator=(const ServidorSmtpTeste&) = delete;

    int porta() const { return porta_; }
    QString pasta() const;
    int conexoes() const;
    QList<MensagemRecebida> mensagens() const;  // in order of arrival

private:
    QTemporaryDir temporaria_;
    QProcess processo_;
    int porta_ = 0;
};

}  // namespace tarvo::teste
