/*
 * Queries the Receita Federal CNPJ service and turns its HTML answer into company data for the
 * client register. ConsultaCnpjReceita first fetches the captcha image with Captcha, then posts
 * the CNPJ and the typed captcha with Consulta. Both calls go through executa, which keeps the
 * session cookies between them under a mutex. LeResultadoReceita flattens the page into a list of
 * texts and reads each value as the text that follows its caption. DadosDaEmpresa copies the
 * result into TDadosEmpresa and, when the page gives no IBGE code, finds it in MUNICIPIOS by city
 * name.
 */
#include "registers/ConsultaReceita.h"

#include "db/Consulta.h"
#include "db/Transacao.h"
#include "engine/comum/DocumentoFiscal.h"
#include "engine/seguranca/TransporteHttp.h"
#include "shell/DM.h"

#include <QHash>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace tarvo {

namespace {

// Paths appended to the base URL. The captcha and the query must go through the same
// ConsultaCnpjReceita, because its stored cookies link the two requests.
const QString caminhoCaptcha = QStringLiteral("/pessoajuridica/cnpj/cnpjreva/captcha/gerarCaptcha.asp");
const QString caminhoConsulta = QStringLiteral("/pessoajuridica/cnpj/cnpjreva/valida.asp");

// Upper case, no accents, single blanks: how captions and names are compared.
QString normaliza(const QString& texto)
{
    QString semAcento;
    // NFD splits "é" into "e" plus a combining mark, and the mark is dropped: "São  Paulo" becomes
    // "SAO PAULO".
    for (const QChar c : texto.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            semAcento += c;
    return semAcento.toUpper().simplified();
}

// Character references and the named entities of Portuguese text.
QString decodificaEntidades(const QString& texto)
{
    // Only these named entities are decoded; any other name is left as written.
    static const QHash<QString, QString> nomes{
        {QStringLiteral("amp"), QStringLiteral("&")},    {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},     {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},   {QStringLiteral("nbsp"), QStringLiteral(" ")},
        {QStringLiteral("ordm"), QStringLiteral("º")},   {QStringLiteral("ordf"), QStringLiteral("ª")},
        {QStringLiteral("Aacute"), QStringLiteral("Á")}, {QStringLiteral("aacute"), QStringLiteral("á")},
        {QStringLiteral("Agrave"), QStringLiteral("À")}, {QStringLiteral("agrave"), QStringLiteral("à")},
        {QStringLiteral("Acirc"), QStringLiteral("Â")},  {QStringLiteral("acirc"), QStringLiteral("â")},
        {QStringLiteral("Atilde"), QStringLiteral("Ã")}, {QStringLiteral("atilde"), QStringLiteral("ã")},
        {QStringLiteral("Eacute"), QStringLiteral("É")}, {QStringLiteral("eacute"), QStringLiteral("é")},
        {QStringLiteral("Ecirc"), QStringLiteral("Ê")},  {QStringLiteral("ecirc"), QStringLiteral("ê")},
        {QStringLiteral("Iacute"), QStringLiteral("Í")}, {QStringLiteral("iacute"), QStringLiteral("í")},
        {QStringLiteral("Oacute"), QStringLiteral("Ó")}, {QStringLiteral("oacute"), QStringLiteral("ó")},
        {QStringLiteral("Ocirc"), QStringLiteral("Ô")},  {QStringLiteral("ocirc"), QStringLiteral("ô")},
        {QStringLiteral("Otilde"), QStringLiteral("Õ")}, {QStringLiteral("otilde"), QStringLiteral("õ")},
        {QStringLiteral("Uacute"), QStringLiteral("Ú")}, {QStringLiteral("uacute"), QStringLiteral("ú")},
        {QStringLiteral("Ccedil"), QStringLiteral("Ç")}, {QStringLiteral("ccedil"), QStringLiteral("ç")}};
    // Matches decimal (&#233;), hexadecimal (&#xE9;) and named (&eacute;) references.
    static const QRegularExpression entidade(QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|[A-Za-z]+);"));
    QString resultado;
    qsizetype inicio = 0;
    for (const QRegularExpressionMatch& m : entidade.globalMatch(texto)) {
        // Copies the text between the previous match and this one unchanged.
        resultado += texto.mid(inicio, m.capturedStart() - inicio);
        const QString nome = m.captured(1);
        QString troca = m.captured(0);
        if (nome.startsWith(QLatin1Char('#'))) {
            const bool hexa = nome.size() > 1 && (nome[1] == QLatin1Char('x') || nome[1] == QLatin1Char('X'));
            bool ok = false;
            const uint codigo = nome.mid(hexa ? 2 : 1).toUInt(&ok, hexa ? 16 : 10);
            // A zero code or one past the Unicode range keeps the reference text as it was.
            if (ok && codigo > 0 && codigo <= 0x10FFFF)
                troca = QString::fromUcs4(reinterpret_cast<const char32_t*>(&codigo), 1);
        } else if (nomes.contains(nome)) {
            troca = nomes.value(nome);
        }
        resultado += troca;
        inicio = m.capturedEnd();
    }
    return resultado + texto.mid(inicio);
}

QString decodifica(const QByteArray& pagina)
{
    // Falls back to Latin-1 when UTF-8 decoding produced replacement characters.
    QString texto = QString::fromUtf8(pagina);
    if (texto.contains(QChar::ReplacementCharacter))
        texto = QString::fromLatin1(pagina);
    return texto;
}

// The page's texts in reading order: markup dropped, entities decoded, blanks collapsed.
QStringList textos(const QByteArray& pagina)
{
    QString html = decodifica(pagina);
    // Script and style bodies are removed first, because splitting on tags alone would keep their
    // code as text. The non-greedy .*? stops at the first matching closing tag.
    html.remove(
        QRegularExpression(QStringLiteral("<(script|style)[^>]*>.*?</\\1>"),
                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption));
    QStringList resultado;
    // Every tag is a separator, so a caption and its value in separate cells become consecutive
    // entries: "<td>CEP</td><td>01.310-100</td>" gives "CEP", "01.310-100".
    for (const QString& parte : html.split(QRegularExpression(QStringLiteral("<[^>]*>")))) {
        const QString texto = decodificaEntidades(parte).simplified();
        if (!texto.isEmpty())
            resultado << texto;
    }
    return resultado;
}

// The text after the first caption that matches one of the names; empty when the caption
// is missing or its value is a placeholder of asterisks.
QString campo(const QStringList& textos, const QStringList& rotulos)
{
    // Stops one entry before the end, so a caption always has a following text. Captions are
    // compared after normalising, so the names passed in must be upper case without accents.
    for (qsizetype i = 0; i + 1 < textos.size(); ++i) {
        if (!rotulos.contains(normaliza(textos[i])))
            continue;
        const QString valor = textos[i + 1].trimmed();
        // A value made only of asterisks, such as "********", is treated as empty.
        if (valor.contains(QRegularExpression(QStringLiteral("^\\*+$"))))
            return {};
        return valor;
    }
    return {};
}

QString digitos(const QString& texto)
{
    QString resultado;
    for (const QChar c : texto)
        if (c.isDigit())
            resultado += c;
    return resultado;
}

QString motivoRecusa(const QStringList& textos)
{
    // Words looked for in a refusal message. Texts are normalised before the check, so accents on
    // the page do not matter.
    static const QStringList sinais{QStringLiteral("CARACTERES"), QStringLiteral("IMAGEM"), QStringLiteral("CNPJ"),
                                    QStringLiteral("ERRO"), QStringLiteral("NAO EXISTE")};
    for (const QString& texto : textos) {
        const QString n = normaliza(texto);
        // The length limit of 13 to 299 characters skips short captions such as "CNPJ" and very
        // long blocks of text; the first matching text is returned as written.
        if (n.size() > 12 && n.size() < 300)
            for (const QString& sinal : sinais)
                if (n.contains(sinal))
                    return texto;
    }
    return {};
}

}  // namespace

ResultadoReceita LeResultadoReceita(const QByteArray& pagina)
{
    const QStringList t = textos(pagina);
    ResultadoReceita r;
    // The company name is the test of success: without it, the page is read as a refusal.
    r.RazaoSocial = campo(t, {QStringLiteral("NOME EMPRESARIAL")});
    if (r.RazaoSocial.isEmpty()) {
        const QString motivo = motivoRecusa(t);
        // The first text that looks like a reason becomes part of the error; if none is found, a
        // generic message is used.
        throw ErroConsultaReceita(motivo.isEmpty()
                                      ? QStringLiteral("A Receita Federal não devolveu os dados da empresa.")
                                      : QStringLiteral("A Receita Federal recusou a consulta: ") + motivo);
    }
    // Either caption may hold the number. The result is cut to 14 digits, the length of a CNPJ.
    r.CNPJ = documento::LimpaDocumento(campo(t, {QStringLiteral("NUMERO DE INSCRICAO"), QStringLiteral("CNPJ")}));
    if (r.CNPJ.size() > 14)
        r.CNPJ.truncate(14);
    r.Fantasia =
        campo(t, {QStringLiteral("TITULO DO ESTABELECIMENTO (NOME DE FANTASIA)"), QStringLiteral("NOME DE FANTASIA")});
    r.Endereco = campo(t, {QStringLiteral("LOGRADOURO")});
    // Captions must match exactly after normalising, so "NUMERO DE INSCRICAO" is not taken for the
    // street number.
    r.Numero = campo(t, {QStringLiteral("NUMERO")});
    r.Bairro = campo(t, {QStringLiteral("BAIRRO/DISTRITO"), QStringLiteral("BAIRRO")});
    const QString cep = digitos(campo(t, {QStringLiteral("CEP")}));
    // Eight digits, from "12.345-678" or "12345678", become "12345-678"; any other count is kept
    // as digits only.
    r.CEP = cep.size() == 8 ? cep.left(5) + QLatin1Char('-') + cep.mid(5) : cep;
    r.Cidade = campo(t, {QStringLiteral("MUNICIPIO")});
    r.UF = campo(t, {QStringLiteral("UF")});
    r.Telefone = campo(t, {QStringLiteral("TELEFONE")});
    // Empty when the page has neither caption; DadosDaEmpresa then looks the code up by city.
    r.CodigoIBGE = campo(t, {QStringLiteral("CODIGO DO MUNICIPIO"), QStringLiteral("CODIGO IBGE")});
    return r;
}

const QString ConsultaCnpjReceita::urlPadrao = QStringLiteral("https://www.receita.fazenda.gov.br");

QString ConsultaCnpjReceita::UrlConfigurada(const TDM& dm)
{
    const QString url =
        dm.LeIni(QStringLiteral("cnfquiral.ini"), QStringLiteral("ConsultaCNPJ"), QStringLiteral("URLBase")).trimmed();
    // A blank or missing URLBase in cnfquiral.ini falls back to urlPadrao.
    return url.isEmpty() ? urlPadrao : url;
}

ConsultaCnpjReceita::ConsultaCnpjReceita(QString urlBase, int timeOutMs)
    : m_urlBase(std::move(urlBase)), m_timeOutMs(timeOutMs)
{
    while (m_urlBase.endsWith(QLatin1Char('/')))
        m_urlBase.chop(1);
}

// The query goes in the captcha's session: the cookies the service set are sent back, with
// the "flag" it expects from a browser.
QByteArray ConsultaCnpjReceita::executa(const QString& caminho, const QByteArray& formulario)
{
    // The lock covers both the request and the cookie update, so calls on one object run one at a
    // time and do not mix their cookies.
    QMutexLocker trava(&m_trava);
    seguranca::RequisicaoHttp requisicao{
        m_urlBase + caminho,
        formulario,
        formulario.isEmpty() ? QString() : QStringLiteral("application/x-www-form-urlencoded"),
        {},
        {}};
    // flag=1 is always sent first, followed by the stored cookies, as in "flag=1; NOME=valor".
    QStringList cookies{QStringLiteral("flag=1")};
    for (auto it = m_cookies.cbegin(); it != m_cookies.cend(); ++it)
        cookies << it.key() + QLatin1Char('=') + it.value();
    requisicao.cookies = cookies.join(QStringLiteral("; "));
    seguranca::OpcoesHttp opcoes;
    opcoes.timeOutMs = m_timeOutMs;
    const seguranca::RespostaHttp resposta = seguranca::ExecutaHttp(requisicao, opcoes);
    // Cookies are stored before the status is checked, so cookies set on an error response are
    // kept too. A new value replaces an older one of the same name, and an entry with nothing
    // before '=' is ignored.
    for (const QString& cookie : resposta.cookies) {
        const qsizetype igual = cookie.indexOf(QLatin1Char('='));
        if (igual > 0)
            m_cookies[cookie.left(igual)] = cookie.mid(igual + 1);
    }
    // Transport failures are reported before the HTTP status is checked.
    if (resposta.erroInterno != 0)
        throw ErroConsultaReceita(QStringLiteral("Falha na comunicação com a Receita Federal: ") + resposta.descricao);
    if (resposta.codigoHttp != 200)
        throw ErroConsultaReceita(
            QStringLiteral("A Receita Federal recusou a requisição (HTTP %1).").arg(resposta.codigoHttp));
    return resposta.corpo;
}

QByteArray ConsultaCnpjReceita::Captcha()
{
    const QByteArray imagem = executa(caminhoCaptcha, {});
    // Checks the PNG signature, so an HTML error page is not passed on as an image.
    if (!imagem.startsWith("\x89PNG"))
        throw ErroConsultaReceita(QStringLiteral("A Receita Federal não devolveu a imagem de verificação."));
    return imagem;
}

ResultadoReceita ConsultaCnpjReceita::Consulta(const QString& cnpj, const QString& captcha)
{
    const auto par = [](const char* nome, const QString& valor) {
        // Each value is percent-encoded for the form; the CNPJ is sent as digits only and the
        // captcha text is trimmed.
        return QByteArray(nome) + '=' + QUrl::toPercentEncoding(valor);
    };
    const QByteArray formulario =
        QByteArrayList{par("origem", QStringLiteral("comprovante")), par("cnpj", documento::LimpaDocumento(cnpj)),
                       par("txtTexto_captcha_serpro_gov_br", captcha.trimmed()),
                       par("submit1", QStringLiteral("Consultar")), par("search_type", QStringLiteral("cnpj"))}
            .join('&');
    return LeResultadoReceita(executa(caminhoConsulta, formulario));
}

QString CodigoMunicipio(TDM& dm, const QString& cidade, const QString& uf)
{
    // Names are compared after normalising, so "Sao Paulo" matches "SÃO PAULO". A blank city
    // returns empty without querying.
    const QString procurado = normaliza(cidade);
    if (procurado.isEmpty())
        return {};
    db::Transacao transacao(dm.Conec());
    transacao.inicia();
    db::Consulta consulta(transacao);
    // Reads every municipality of the state and compares the names in code, because the comparison
    // that ignores accents and case is done by normaliza, not by SQL.
    consulta.prepara(QStringLiteral("SELECT CODIGO_MUNICIPIO, DESCRICAO FROM MUNICIPIOS WHERE UF = :UF"));
    consulta.defineParametro(QStringLiteral("UF"), uf.trimmed().toUpper());
    consulta.executa();
    while (consulta.proximo())
        if (normaliza(consulta.valor(1).toString()) == procurado)
            return consulta.valor(0).toString();
    return {};
}

TDadosEmpresa DadosDaEmpresa(TDM& dm, const ResultadoReceita& r)
{
    TDadosEmpresa dados;
    // Set whenever the data is built from a parsed result.
    dados.Localizado = true;
    dados.RAZAO_EMP = r.RazaoSocial;
    dados.END_EMP = r.Endereco;
    dados.NUMERO_EMP = r.Numero;
    dados.CEP_EMP = r.CEP;
    dados.FANTASIA_EMP = r.Fantasia;
    dados.CNPJ_CLI = r.CNPJ;
    // The telephone is kept as digits only, at most 13: "(11) 3333-4444" gives "1133334444".
    dados.TEL_EMP = digitos(r.Telefone).left(13);
    dados.BAI_EMP = r.Bairro;
    // Takes the digits of the code from the page; the city is looked up by name only when there
    // are none.
    dados.CODIGO_MUNICIPIO = digitos(r.CodigoIBGE);
    if (dados.CODIGO_MUNICIPIO.isEmpty())
        dados.CODIGO_MUNICIPIO = CodigoMunicipio(dm, r.Cidade, r.UF);
    return dados;
}

}  // namespace tarvo
