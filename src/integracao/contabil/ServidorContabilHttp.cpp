/*
 * Sends the accounting server's operations over HTTP with JSON and turns each answer into a
 * RespostaContabil. Each operation builds its JSON body or query string, then `executa` checks the
 * address, `troca` sends the request with the settings' token as a Bearer header, and `interpreta`
 * reads the status and body. GeraToken is the only request sent without a token, and it reads the
 * token and its validity from the body itself. Uploads read the XML file from disk and send it
 * Base64-encoded; when the file cannot be read, no request is made.
 */
#include "integracao/contabil/ServidorContabilHttp.h"

#include "engine/seguranca/TransporteHttp.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

namespace tarvo::contabil {

namespace {

// The issue instant is sent as local date and time with a literal T, with no offset and no
// fractions of a second.
const QString kFormatoInstante = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// Drops the spaces and every trailing slash so that a path starting with '/' joins with exactly
// one slash. For example, a base "x//" with "/token" gives "x/token".
QString endereco(const ConfiguracaoContabil& c, const QString& caminho)
{
    QString base = c.endereco.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + caminho;
}

// A success carries the document's id, or with `soMensagem` a message for the user.
RespostaContabil interpreta(const seguranca::RespostaHttp& http, bool soMensagem = false)
{
    // A transport failure (erroInterno not 0) carries only the transport's description and is
    // never marked as a refused token.
    RespostaContabil r;
    if (http.erroInterno != 0) {
        r.mensagem = http.descricao;
        return r;
    }
    // A body that is not a JSON object gives an empty object, so every field read below comes out
    // empty or 0 instead of failing.
    const QJsonObject corpo = QJsonDocument::fromJson(http.corpo).object();
    if (http.codigoHttp == 200 || http.codigoHttp == 201) {
        r.mensagem = corpo.value(u"mensagem").toString();
        const QJsonValue id = corpo.value(u"id");
        // Only a JSON number is taken as the id. An id sent as a string reads as 0 and fails the
        // id check below.
        r.id = id.isDouble() ? static_cast<qint64>(id.toDouble()) : 0;
        // With `soMensagem` success depends only on a non-empty "mensagem", since that lookup's
        // answer carries no id.
        r.ok = soMensagem ? !r.mensagem.isEmpty() : r.id > 0;
        if (!r.ok)
            r.mensagem = soMensagem ? QStringLiteral("resposta sem mensagem")
                                    : QStringLiteral("resposta sem identificador do documento");
        return r;
    }
    // Only 401 marks the token as refused. SessaoContabil::comToken relies on this flag to renew
    // the token once and retry.
    r.tokenRecusado = http.codigoHttp == 401;
    r.mensagem = corpo.value(u"erro").toString();
    // For example, a 500 answer without an "erro" field gives "o servidor respondeu HTTP 500".
    if (r.mensagem.isEmpty())
        r.mensagem = QStringLiteral("o servidor respondeu HTTP %1").arg(http.codigoHttp);
    return r;
}

const QString kSemEndereco = QStringLiteral("endereço do servidor contábil não configurado");

// An empty object adds no body, so lookups send only the URL. The JSON MIME type and the CA file
// from the settings are set on every request.
seguranca::RespostaHttp troca(const ConfiguracaoContabil& c, const QString& caminho, const QJsonObject& corpo,
                              int timeOutMs, bool comToken)
{
    seguranca::RequisicaoHttp requisicao;
    requisicao.url = endereco(c, caminho);
    if (!corpo.isEmpty())
        requisicao.corpo = QJsonDocument(corpo).toJson(QJsonDocument::Compact);
    requisicao.tipoMime = QStringLiteral("application/json");
    if (comToken)
        requisicao.autorizacao = QStringLiteral("Bearer ") + c.TOKEN;
    seguranca::OpcoesHttp opcoes;
    opcoes.timeOutMs = timeOutMs;
    opcoes.arquivoCA = c.arquivoCA;
    return seguranca::ExecutaHttp(requisicao, opcoes);
}

// A blank address fails here without any network traffic. Every request made through this path
// carries the token.
RespostaContabil executa(const ConfiguracaoContabil& c, const QString& caminho, const QJsonObject& corpo, int timeOutMs,
                         bool soMensagem = false)
{
    if (c.endereco.trimmed().isEmpty())
        return {false, 0, kSemEndereco, false};
    return interpreta(troca(c, caminho, corpo, timeOutMs, true), soMensagem);
}

// The file's contents in Base64; false when it cannot be read.
bool conteudo(const QString& caminho, QString& base64)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    // Base64 output is plain ASCII, so reading it as Latin-1 loses nothing.
    base64 = QString::fromLatin1(arquivo.readAll().toBase64());
    return true;
}

RespostaContabil arquivoIlegivel(const QString& caminho)
{
    return {false, 0, QStringLiteral("não foi possível ler o arquivo %1").arg(caminho), false};
}

// Pads to three digits with zeros: 1 becomes "001" and 45 becomes "045". Values above 999 keep all
// their digits.
QString serie(int valor)
{
    return QStringLiteral("%1").arg(valor, 3, 10, QLatin1Char('0'));
}

}  // namespace

// The body is built before the address check, but no request is sent when the address is blank.
RespostaContabil ServidorContabilHttp::GeraToken(const ConfiguracaoContabil& c, TokenContabil& token)
{
    const QJsonObject corpo{{QStringLiteral("usuario"), c.usuario},
                            {QStringLiteral("senha"), c.senha},
                            {QStringLiteral("empresa"), c.ACESSO_EMP}};
    if (c.endereco.trimmed().isEmpty())
        return {false, 0, kSemEndereco, false};
    const seguranca::RespostaHttp http = troca(c, QStringLiteral("/token"), corpo, m_timeOutMs, false);
    RespostaContabil r = interpreta(http);
    // Only a 200 is read as a token answer. Any other status, including 201, returns
    // `interpreta`'s verdict unchanged.
    if (http.erroInterno != 0 || http.codigoHttp != 200)
        return r;
    const QJsonObject resposta = QJsonDocument::fromJson(http.corpo).object();
    token.valor = resposta.value(u"token").toString();
    // A validity that is missing or not ISO gives an invalid QDateTime, which makes `ok` false
    // below.
    token.validade = QDateTime::fromString(resposta.value(u"validade").toString(), Qt::ISODate).toLocalTime();
    // This replaces `interpreta`'s `ok`, which would be false because a token answer has no
    // document id.
    r.ok = !token.valor.isEmpty() && token.validade.isValid();
    r.mensagem = r.ok ? QString() : QStringLiteral("resposta de autenticação sem token ou validade");
    return r;
}

// The XML is read before anything else, so an unreadable file fails without a request. The
// result's id comes from the server's "id" field.
RespostaContabil ServidorContabilHttp::AddOrUpdateNota(const ConfiguracaoContabil& c,
                                                       const dfe::DocumentoContabil& nota, const QString& cnpj)
{
    QString xml;
    if (!conteudo(nota.arquivoXml, xml))
        return arquivoIlegivel(nota.arquivoXml);
    const QJsonObject corpo{{QStringLiteral("chave"), nota.chave},
                            {QStringLiteral("serie"), serie(nota.serie)},
                            {QStringLiteral("cnpj"), cnpj},
                            {QStringLiteral("status"), nota.status},
                            {QStringLiteral("numero"), nota.numero},
                            {QStringLiteral("modelo"), nota.modelo},
                            {QStringLiteral("emissao"), nota.dhEmi.toString(kFormatoInstante)},
                            {QStringLiteral("xml"), xml}};
    return executa(c, QStringLiteral("/documentos"), corpo, m_timeOutMs);
}

RespostaContabil ServidorContabilHttp::AddCceTv(const ConfiguracaoContabil& c, const dfe::CartaCorrecaoContabil& carta,
                                                int codEmpresa, const QString& cnpj)
{
    QString xml;
    if (!conteudo(carta.arquivoEvento, xml))
        return arquivoIlegivel(carta.arquivoEvento);
    // The company code is zero-padded to two digits: 5 becomes "05". `numero` goes as a string and
    // `sequencia` as it is stored.
    const QJsonObject corpo{{QStringLiteral("empresa"), QStringLiteral("%1").arg(codEmpresa, 2, 10, QLatin1Char('0'))},
                            {QStringLiteral("serie"), serie(carta.serie)},
                            {QStringLiteral("chave"), carta.chave},
                            {QStringLiteral("cnpj"), cnpj},
                            {QStringLiteral("numero"), QString::number(carta.numero)},
                            {QStringLiteral("data_evento"), carta.dataHoraEvento},
                            {QStringLiteral("sequencia"), carta.sequencia},
                            {QStringLiteral("correcao"), carta.correcao},
                            {QStringLiteral("xml"), xml}};
    return executa(c, QStringLiteral("/cartas-correcao"), corpo, m_timeOutMs);
}

RespostaContabil ServidorContabilHttp::GetNotaChave(const ConfiguracaoContabil& c, const QString& chave)
{
    QUrlQuery consulta;
    consulta.addQueryItem(QStringLiteral("chave"), chave);
    // The key is percent-encoded into the query string, and no body is sent.
    return executa(c, QStringLiteral("/documentos?") + consulta.toString(QUrl::FullyEncoded), {}, m_timeOutMs);
}

RespostaContabil ServidorContabilHttp::ConsultaIntegraApiTidHTTP(const ConfiguracaoContabil& c, qint64 id)
{
    // The id is appended to the path, so 42 gives "/documentos/42". The server's account comes
    // back in `mensagem`.
    return executa(c, QStringLiteral("/documentos/%1").arg(id), {}, m_timeOutMs, true);
}

}  // namespace tarvo::contabil
