/*
 * Turns a TMensagemEmail into the bytes sent after SMTP DATA. MontaMime first validates the sender
 * and every recipient address, throwing EFiscException before anything is built. It then writes
 * the Date, From, To, Subject, Message-ID and MIME-Version headers and appends the body from
 * corpo. corpo nests the parts: text parts from parteTexto go into a multipart/alternative when
 * both bodies exist, and into a multipart/mixed with the parteAnexo parts when there are
 * attachments. Header text goes through textoCabecalho, nomeExibido or parametroEstendido, which
 * keep short printable ASCII as it is and encode the rest, splitting long values with kDobra.
 */
#include "engine/email/MontagemMime.h"

#include "engine/comum/ErroFiscal.h"

#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUuid>

namespace tarvo {

namespace {

const QByteArray kFimLinha = QByteArrayLiteral("\r\n");
// A folded header: the leading space after CRLF marks the next line as a continuation of the same
// header.
const QByteArray kDobra = QByteArrayLiteral("\r\n ");

bool enderecoValido(const QString& endereco)
{
    // No blanks, controls or address-list punctuation: nothing that could end the SMTP
    // command or the header it goes into.
    static const QRegularExpression formato(QStringLiteral(R"(^[^@\s<>(),;:"\[\]\\]+@[^@\s<>(),;:"\[\]\\]+$)"));
    // Catches controls the pattern's \s does not cover, such as NUL or DEL.
    for (QChar c : endereco)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return formato.match(endereco).hasMatch();
}

void validaEndereco(const QString& endereco)
{
    if (!enderecoValido(endereco))
        throw EFiscException(QStringLiteral("Endereço de e-mail inválido: \"%1\"").arg(endereco));
}

// True for an empty string; tab and every non-ASCII character count as not printable.
bool asciiImprimivel(const QString& texto)
{
    for (QChar c : texto)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// Base64 in lines of 76 characters, each ending in CRLF. The reserve adds two bytes per 76 (size /
// 38); for example, 152 encoded characters become two lines of 78 bytes, 156 in all.
QByteArray base64EmLinhas(const QByteArray& dados)
{
    const QByteArray codificado = dados.toBase64();
    QByteArray r;
    r.reserve(codificado.size() + codificado.size() / 38 + 2);
    for (qsizetype i = 0; i < codificado.size(); i += 76)
        r += codificado.mid(i, 76) + kFimLinha;
    return r;
}

// UTF-8 pieces of at most `maximo` bytes that never split a character.
QList<QByteArray> pedacosUtf8(const QString& texto, qsizetype maximo)
{
    const QByteArray utf8 = texto.toUtf8();
    QList<QByteArray> pedacos;
    qsizetype inicio = 0;
    while (inicio < utf8.size()) {
        qsizetype fim = std::min(inicio + maximo, utf8.size());
        // Steps back while fim points at a UTF-8 continuation byte (10xxxxxx), so a piece always
        // ends just before a character's first byte; a 3-byte character straddling the limit goes
        // whole into the next piece.
        while (fim < utf8.size() && (static_cast<unsigned char>(utf8[fim]) & 0xC0) == 0x80)
            --fim;
        pedacos.append(utf8.mid(inicio, fim - inicio));
        inicio = fim;
    }
    return pedacos;
}

// RFC 2047 "B" words of 64 characters at most, on continuation lines of their own.
QByteArray palavrasCodificadas(const QString& texto)
{
    QList<QByteArray> palavras;
    // 39 bytes give 52 base64 characters, and with the 12 of "=?UTF-8?B?" and "?=" each word is
    // 64; an empty text yields no words and an empty result.
    for (const QByteArray& pedaco : pedacosUtf8(texto, 39))
        palavras.append("=?UTF-8?B?" + pedaco.toBase64() + "?=");
    return palavras.join(kDobra);
}

// Short printable ASCII that needs no encoding.
bool textoSimples(const QString& texto)
{
    // Text over 60 characters, or containing "=?" that a reader could take for the start of an
    // encoded word, is sent to palavrasCodificadas.
    return asciiImprimivel(texto) && texto.size() <= 60 && !texto.contains(QStringLiteral("=?"));
}

QByteArray textoCabecalho(const QString& texto)
{
    return textoSimples(texto) ? texto.toLatin1() : palavrasCodificadas(texto);
}

bool simplesEntreAspas(const QString& texto)
{
    // Quotes and backslashes would need escaping inside a quoted parameter value, so such names
    // take the encoded path.
    return textoSimples(texto) && !texto.contains(u'"') && !texto.contains(u'\\');
}

QByteArray nomeExibido(const QString& nome)
{
    if (!asciiImprimivel(nome) || nome.contains(QStringLiteral("=?")))
        return palavrasCodificadas(nome);
    QString escapado = nome;
    escapado.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return '"' + escapado.toLatin1() + '"';
}

QByteArray caixaPostal(const QString& endereco, const QString& nome)
{
    // The address goes raw between angle brackets; enderecoValido has already rejected <, >,
    // blanks and controls.
    const QByteArray enderecoUtf8 = '<' + endereco.toUtf8() + '>';
    if (nome.trimmed().isEmpty())
        return enderecoUtf8;
    return nomeExibido(nome.trimmed()) + kDobra + enderecoUtf8;
}

// RFC 2231 value of a parameter, in numbered pieces so no line grows long.
QByteArray parametroEstendido(const QByteArray& parametro, const QString& valor)
{
    // A short simple name stays as filename="nota.pdf". Otherwise pieces of up to 16 UTF-8 bytes
    // become filename*0*=UTF-8''…, filename*1*=… with the charset only on the first, each piece at
    // most 48 characters once percent-encoded.
    if (simplesEntreAspas(valor))
        return parametro + "=\"" + valor.toLatin1() + '"';
    QList<QByteArray> partes;
    int numero = 0;
    for (const QByteArray& pedaco : pedacosUtf8(valor, 16)) {
        const QByteArray cabeca = parametro + '*' + QByteArray::number(numero) + "*=" + (numero == 0 ? "UTF-8''" : "");
        partes.append(cabeca + pedaco.toPercentEncoding());
        ++numero;
    }
    return partes.join(";" + kDobra);
}

// The headers must already end in CRLF; the extra CRLF here is the blank line between them and the
// body.
QByteArray parte(const QByteArray& cabecalhos, const QByteArray& corpo)
{
    return cabecalhos + kFimLinha + corpo;
}

QByteArray parteTexto(const QByteArray& subtipo, const QString& texto)
{
    return parte("Content-Type: text/" + subtipo + "; charset=UTF-8" + kFimLinha + "Content-Transfer-Encoding: base64" +
                     kFimLinha,
                 base64EmLinhas(texto.toUtf8()));
}

QByteArray parteAnexo(const TAnexoEmail& anexo)
{
    // The type comes from the name's extension only, never the content; an unknown extension gives
    // Qt's default, application/octet-stream.
    const QByteArray tipo =
        QMimeDatabase().mimeTypeForFile(anexo.Nome, QMimeDatabase::MatchExtension).name().toLatin1();
    // name= serves older readers; filename below is the standard form.
    const QByteArray nome = simplesEntreAspas(anexo.Nome) ? anexo.Nome.toLatin1() : palavrasCodificadas(anexo.Nome);
    return parte("Content-Type: " + tipo + ";" + kDobra + "name=\"" + nome + '"' + kFimLinha +
                     "Content-Disposition: attachment;" + kDobra + parametroEstendido("filename", anexo.Nome) +
                     kFimLinha + "Content-Transfer-Encoding: base64" + kFimLinha,
                 base64EmLinhas(anexo.Conteudo));
}

QByteArray novaFronteira()
{
    // "=_" never occurs in base64 text, so no body line can match the boundary.
    return "=_tarvo_" + QUuid::createUuid().toByteArray(QUuid::Id128);
}

// Content-Type header line and body of a multipart entity.
QByteArray multiparte(const QByteArray& subtipo, const QList<QByteArray>& partes)
{
    // A fresh boundary for each entity, so a nested alternative inside a mixed part never shares
    // one.
    const QByteArray fronteira = novaFronteira();
    QByteArray r =
        "Content-Type: multipart/" + subtipo + ";" + kDobra + "boundary=\"" + fronteira + '"' + kFimLinha + kFimLinha;
    for (const QByteArray& p : partes)
        r += "--" + fronteira + kFimLinha + p;
    return r + "--" + fronteira + "--" + kFimLinha;
}

QByteArray corpo(const TMensagemEmail& m)
{
    QList<QByteArray> alternativas;
    // Plain text comes before HTML because readers of multipart/alternative prefer the last part
    // they can show.
    if (!m.CorpoTexto.isEmpty())
        alternativas.append(parteTexto("plain", m.CorpoTexto));
    if (!m.CorpoHtml.isEmpty())
        alternativas.append(parteTexto("html", m.CorpoHtml));
    // With neither body, an empty plain-text part still gives the message a body.
    if (alternativas.isEmpty())
        alternativas.append(parteTexto("plain", {}));
    // A single alternative goes out bare, without a multipart wrapper.
    QByteArray texto = alternativas.size() == 1 ? alternativas.first() : multiparte("alternative", alternativas);
    if (m.Anexos.isEmpty())
        return texto;
    QList<QByteArray> partes{texto};
    for (const TAnexoEmail& anexo : m.Anexos)
        partes.append(parteAnexo(anexo));
    return multiparte("mixed", partes);
}

QByteArray dataRfc5322(const QDateTime& data)
{
    // offsetFromUtc is in seconds; for example, -10800 gives -180 minutes and the zone "-0300".
    const int minutos = data.offsetFromUtc() / 60;
    const QString fuso = QStringLiteral("%1%2%3")
                             .arg(QChar(minutos < 0 ? u'-' : u'+'))
                             .arg(std::abs(minutos) / 60, 2, 10, QChar(u'0'))
                             .arg(std::abs(minutos) % 60, 2, 10, QChar(u'0'));
    // The C locale keeps day and month names in English, whatever the system language.
    return (QLocale::c().toString(data, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + fuso).toLatin1();
}

}  // namespace

QByteArray MontaMime(const TMensagemEmail& mensagem, const QDateTime& data)
{
    if (mensagem.Remetente.trimmed().isEmpty())
        throw EFiscException(QStringLiteral("Remetente do e-mail não informado"));
    validaEndereco(mensagem.Remetente);
    if (mensagem.Destinatarios.isEmpty())
        throw EFiscException(QStringLiteral("Nenhum destinatário informado"));
    QList<QByteArray> para;
    for (const TDestinatarioEmail& d : mensagem.Destinatarios) {
        validaEndereco(d.Endereco);
        para.append(caixaPostal(d.Endereco, d.Nome));
    }
    // A validated address holds exactly one @, so this is the sender's domain, used as the right
    // side of the Message-ID.
    const QString dominio = mensagem.Remetente.section(u'@', 1);
    QByteArray r;
    r += "Date: " + dataRfc5322(data) + kFimLinha;
    r += "From: " + caixaPostal(mensagem.Remetente, mensagem.NomeRemetente) + kFimLinha;
    r += "To: " + para.join("," + kDobra) + kFimLinha;
    r += "Subject: " + textoCabecalho(mensagem.Assunto) + kFimLinha;
    // A new UUID on each call, so two builds of the same message get different IDs.
    r += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' + dominio.toUtf8() + '>' +
         kFimLinha;
    r += "MIME-Version: 1.0" + kFimLinha;
    return r + corpo(mensagem);
}

}  // namespace tarvo
