/*
 * Runs the Python test SMTP server as a child process for the life of the object and reads back
 * what it received. The constructor turns OpcoesServidorSmtp into command-line flags and starts
 * python3. It then waits up to 15 seconds for the first stdout line, which must read "PORTA n"; if
 * it does not, it throws with the server's stderr. The server writes into a folder inside the
 * object's temporary directory: one line per connection in conexoes.txt and, per message, a JSON
 * summary plus a raw .eml of the same base name. mensagens pairs those two files and converts them
 * into MensagemRecebida values.
 */
#include "smtp/ServidorSmtpTeste.h"

#include "support/Ambiente.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace tarvo::teste {

namespace {

// A missing or unreadable file gives an empty array, so counts and parses simply see nothing.
QByteArray leArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Non-string elements become empty strings, and a value that is not an array gives an empty list.
QStringList textos(const QJsonValue& valor)
{
    QStringList r;
    for (const QJsonValue& v : valor.toArray())
        r.append(v.toString());
    return r;
}

QList<EnderecoRecebido> enderecos(const QJsonValue& valor)
{
    QList<EnderecoRecebido> r;
    for (const QJsonValue& v : valor.toArray())
        r.append({v[u"nome"].toString(), v[u"endereco"].toString()});
    return r;
}

// Keeps JSON null apart from an empty string, so absent parts stay null as MensagemRecebida
// documents.
QString textoOuNulo(const QJsonValue& valor)
{
    return valor.isNull() ? QString() : valor.toString();
}

// Maps the server's snake_case keys onto the struct; missing keys give empty strings, false or
// zero.
MensagemRecebida mensagem(const QJsonObject& j, QByteArray bruto)
{
    MensagemRecebida m;
    m.remetenteEnvelope = j[u"remetente_envelope"].toString();
    m.destinatariosEnvelope = textos(j[u"destinatarios_envelope"]);
    m.de = enderecos(j[u"de"]);
    m.para = enderecos(j[u"para"]);
    m.cc = enderecos(j[u"cc"]);
    m.responderPara = enderecos(j[u"responder_para"]);
    m.assunto = j[u"assunto"].toString();
    m.data = textoOuNulo(j[u"data"]);
    m.idMensagem = j[u"id_mensagem"].toString();
    m.estrutura = textos(j[u"estrutura"]);
    m.defeitos = textos(j[u"defeitos"]);
    m.texto = textoOuNulo(j[u"texto"]);
    m.html = textoOuNulo(j[u"html"]);
    // Attachment contents travel as base64 text in the JSON and are decoded back to bytes here.
    for (const QJsonValue& a : j[u"anexos"].toArray())
        m.anexos.append({a[u"nome"].toString(), a[u"tipo"].toString(), a[u"transferencia"].toString(),
                         QByteArray::fromBase64(a[u"conteudo"].toString().toLatin1())});
    m.tls = j[u"tls"].toBool();
    m.usuario = j[u"usuario"].toString();
    m.mecanismo = j[u"mecanismo"].toString();
    m.abertaEm = j[u"aberta_em"].toDouble();
    m.recebidaEm = j[u"recebida_em"].toDouble();
    m.bruto = std::move(bruto);
    return m;
}

}  // namespace

ServidorSmtpTeste::ServidorSmtpTeste(const OpcoesServidorSmtp& opcoes)
{
    // Certificate and key are found by name in the test PKI folder; the default "servidor" gives
    // servidor.pem and servidor.key.
    const QString pki = pastaPki() + u'/';
    QStringList argumentos{pastaFontes() + QStringLiteral("/tests/smtp/servidor_smtp.py"),
                           QStringLiteral("--pasta"),
                           pasta(),
                           QStringLiteral("--host"),
                           opcoes.host,
                           QStringLiteral("--seguranca"),
                           opcoes.seguranca,
                           QStringLiteral("--certificado"),
                           pki + opcoes.certificado + QStringLiteral(".pem"),
                           QStringLiteral("--chave"),
                           pki + opcoes.certificado + QStringLiteral(".key"),
                           QStringLiteral("--modo"),
                           opcoes.modo,
                           QStringLiteral("--atraso"),
                           QString::number(opcoes.atrasoSegundos),
                           QStringLiteral("--limite"),
                           QString::number(opcoes.limiteSegundos)};
    // Credentials are passed only when a user is set; senha goes along even when it is empty.
    if (!opcoes.usuario.isEmpty())
        argumentos << QStringLiteral("--usuario") << opcoes.usuario << QStringLiteral("--senha") << opcoes.senha;
    for (const QString& m : opcoes.semMecanismo)
        argumentos << QStringLiteral("--sem-mecanismo") << m;
    // Separate channels keep stderr apart, so the port line is read from stdout alone and errors
    // can be quoted in the exception.
    processo_.setProcessChannelMode(QProcess::SeparateChannels);
    processo_.start(QStringLiteral("/usr/bin/python3"), argumentos);
    const QDeadlineTimer prazo(15000);
    // Polls in 100 ms steps until a whole line is available, the 15-second deadline passes or the
    // process exits.
    while (!processo_.canReadLine() && !prazo.hasExpired() && processo_.state() != QProcess::NotRunning)
        processo_.waitForReadyRead(100);
    // trimmed drops the newline; "PORTA 2525" gives 2525 once the six-character prefix is skipped.
    const QByteArray linha = processo_.readLine().trimmed();
    if (linha.startsWith("PORTA "))
        porta_ = linha.mid(6).toInt();
    // A missing line, a malformed port and a zero port all end up here.
    if (porta_ <= 0)
        throw std::runtime_error("servidor SMTP de teste não iniciou: " +
                                 processo_.readAllStandardError().toStdString());
}

// No graceful stop: the process is killed and waited for up to 5 s before the temporary directory
// goes with the object.
ServidorSmtpTeste::~ServidorSmtpTeste()
{
    processo_.kill();
    processo_.waitForFinished(5000);
}

QString ServidorSmtpTeste::pasta() const
{
    return temporaria_.filePath(QStringLiteral("caixa"));
}

int ServidorSmtpTeste::conexoes() const
{
    // Counts newline characters, so a last line without a trailing newline is not counted.
    return static_cast<int>(leArquivo(pasta() + QStringLiteral("/conexoes.txt")).count('\n'));
}

QList<MensagemRecebida> ServidorSmtpTeste::mensagens() const
{
    QList<MensagemRecebida> r;
    const QDir caixa(pasta());
    // Sorted by file name, which the header treats as arrival order.
    for (const QString& nome : caixa.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        // chopped(5) strips ".json" to get the base name shared with the .eml file.
        const QString base = caixa.filePath(nome.chopped(5));
        const QJsonObject j = QJsonDocument::fromJson(leArquivo(base + QStringLiteral(".json"))).object();
        r.append(mensagem(j, leArquivo(base + QStringLiteral(".eml"))));
    }
    return r;
}

}  // namespace tarvo::teste
