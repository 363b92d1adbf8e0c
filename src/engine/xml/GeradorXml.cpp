/*
 * Builds a document as text, piece by piece. Abre and Fecha write groups, Gerar and GerarCData
 * write leaf fields, and Bruto appends ready text. Each leaf goes Gerar → Verifica → Formata: the
 * value becomes text by its field type, is checked against size and occurrence, and then the
 * element is written or omitted. Any problem is formatted into alertas_ through
 * Opcoes.FormatoAlerta. nivel_, grupoVazio_ and fimAbertura_ track the open groups for
 * indentation, attribute insertion and discarding a group, so each Abre must be matched by Fecha
 * or DescartaGrupo. Limpar resets output and alerts.
 */
#include "engine/xml/GeradorXml.h"

#include <cmath>

namespace tarvo::xml {

namespace {

// A date on this day counts as no date. ValorCampo built from a QTime carries this date, so a
// time-only value is empty for the date types.
const QDate kDataZero(1899, 12, 30);

// Decimal types return their number of places; -1 marks every other type as not decimal.
int casasDecimais(TFiscTipoCampo tipo)
{
    switch (tipo) {
        case TFiscTipoCampo::tcDe1:
            return 1;
        case TFiscTipoCampo::tcDe2:
            return 2;
        case TFiscTipoCampo::tcDe3:
            return 3;
        case TFiscTipoCampo::tcDe4:
            return 4;
        case TFiscTipoCampo::tcDe5:
            return 5;
        case TFiscTipoCampo::tcDe6:
            return 6;
        case TFiscTipoCampo::tcDe7:
            return 7;
        case TFiscTipoCampo::tcDe8:
            return 8;
        case TFiscTipoCampo::tcDe10:
            return 10;
        default:
            return -1;
    }
}

bool dataVazia(const QDateTime& d)
{
    return !d.isValid() || d.date() == kDataZero || d.date().isNull();
}

QString texto(const ValorCampo& v)
{
    // The text wins when it is set; otherwise the integer is used, so tcNumStr accepts both.
    if (!v.texto.isNull())
        return v.texto;
    return QString::number(v.inteiro);
}

}  // namespace

QString NormalizaTexto(const QString& texto, bool retirarAcentos, bool retirarEspacos, const QString& quebraLinha)
{
    QString r = texto;
    if (retirarAcentos) {
        // Form D splits "ã" into "a" plus a combining tilde, and dropping non-spacing marks leaves
        // "a": "ação" becomes "acao".
        const QString decomposto = r.normalized(QString::NormalizationForm_D);
        r.clear();
        r.reserve(decomposto.size());
        for (QChar c : decomposto)
            if (c.category() != QChar::Mark_NonSpacing)
                r.append(c);
    }
    if (retirarEspacos)
        while (r.contains(QStringLiteral("  ")))
            r.replace(QStringLiteral("  "), QStringLiteral(" "));
    // CRLF is replaced first so that it yields one separator, not two.
    r.replace(QStringLiteral("\r\n"), quebraLinha);
    r.replace(u'\n', quebraLinha);
    r.replace(u'\r', quebraLinha);
    // Trimming comes last, after the line breaks have been replaced.
    return r.trimmed();
}

QString Escapa(const QString& texto, bool atributo)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        switch (c.unicode()) {
            case u'&':
                r += QStringLiteral("&amp;");
                break;
            case u'<':
                r += QStringLiteral("&lt;");
                break;
            case u'>':
                r += QStringLiteral("&gt;");
                break;
            case u'"':
                // Quotes are escaped only inside attributes; in element text they pass through
                // unchanged.
                if (atributo) {
                    r += QStringLiteral("&quot;");
                    break;
                }
                [[fallthrough]];
            default:
                r += c;
        }
    }
    return r;
}

void GeradorXml::Limpar()
{
    xml_.clear();
    alertas_.clear();
    nivel_ = 0;
    grupoVazio_ = false;
}

void GeradorXml::recua()
{
    // No line break is added before the first output, so the text never starts with a newline.
    if (Opcoes.IdentarXML && !xml_.isEmpty())
        xml_ += u'\n' + QString(nivel_ * 2, u' ');
}

void GeradorXml::Abre(const QString& tag, const QString& atributos)
{
    recua();
    xml_ += u'<' + tag + atributos;
    // This is the position of the '>' about to be written; AtributoDoGrupo inserts in front of it.
    fimAbertura_ = xml_.size();
    xml_ += u'>';
    ++nivel_;
    grupoVazio_ = true;
}

void GeradorXml::Fecha(const QString& tag)
{
    --nivel_;
    // A group with no content closes on its opening line, as "<g></g>".
    if (!grupoVazio_)
        recua();
    grupoVazio_ = false;
    xml_ += QStringLiteral("</") + tag + u'>';
}

void GeradorXml::AtributoDoGrupo(const QString& nome, const QString& valor)
{
    // Does nothing after DescartaGrupo, which clears the position.
    if (fimAbertura_ >= 0)
        xml_.insert(fimAbertura_, u' ' + nome + QStringLiteral("=\"") + Escapa(valor, true) + u'"');
}

void GeradorXml::DescartaGrupo(qsizetype tamanho)
{
    --nivel_;
    // tamanho is the output length taken before the group's Abre, so truncating to it removes the
    // whole group.
    xml_.truncate(tamanho);
    fimAbertura_ = -1;
}

void GeradorXml::Bruto(const QString& texto)
{
    xml_ += texto;
    // Bruto writes no indentation itself but marks the group as having content, so Fecha starts a
    // new line.
    grupoVazio_ = false;
}

QString GeradorXml::Formata(TFiscTipoCampo tipo, int min, const ValorCampo& valor, bool& vazio, QString& alerta) const
{
    using T = TFiscTipoCampo;
    const int casas = casasDecimais(tipo);
    if (casas >= 0) {
        const double fator = std::pow(10.0, casas);
        const double escalado = valor.real * fator;
        // A relative tolerance flags values with more places than allowed: 1.234 as tcDe2 scales
        // to 123.4, is off by 0.4, raises the alert and is written rounded as 1.23.
        if (std::fabs(escalado - std::round(escalado)) > 1e-6 * std::max(1.0, std::fabs(escalado)))
            alerta = QStringLiteral("Numero máximo de casas decimais permitidas %1").arg(casas);
        const double arredondado = std::round(escalado) / fator;
        vazio = arredondado == 0;
        QString r;
        // With SuprimirDecimais, whole numbers lose their decimals: 5.00 becomes "5".
        if (Opcoes.SuprimirDecimais && arredondado == std::floor(arredondado)) {
            r = QString::number(qint64(arredondado));
        } else {
            r = QString::number(arredondado, 'f', casas);
            if (Opcoes.DecimalChar != u'.')
                r.replace(u'.', Opcoes.DecimalChar);
        }
        // min counts digits, so one is added for the separator: tcDe2 with min 4 pads "1.50" to
        // "01.50". Negative numbers are never padded.
        const int largura = Opcoes.SuprimirDecimais ? min : min + 1;
        const bool negativo = r.startsWith(u'-');
        if (!negativo && r.size() < largura)
            r = QString(largura - r.size(), u'0') + r;
        return r;
    }
    switch (tipo) {
        case T::tcStr:
        case T::tcEsp: {
            const QString r = valor.texto.trimmed();
            vazio = r.isEmpty();
            // tcEsp must hold only ASCII digits. An invalid text is still returned; it only raises
            // an alert.
            if (tipo == T::tcEsp && !vazio)
                for (QChar c : r)
                    if (c < u'0' || c > u'9') {
                        alerta = QStringLiteral("Conteúdo inválido");
                        break;
                    }
            return r;
        }
        case T::tcStrOrig:
            vazio = valor.texto.isEmpty();
            return valor.texto;
        case T::tcNumStr: {
            QString r = texto(valor).trimmed();
            vazio = r.isEmpty();
            if (!vazio && r.size() < min)
                r = QString(min - r.size(), u'0') + r;
            return r;
        }
        case T::tcInt:
        case T::tcInt64: {
            qint64 n = valor.inteiro;
            if (!valor.texto.isNull()) {
                bool ok = false;
                // A text that is not an integer becomes 0 and so counts as empty.
                n = valor.texto.trimmed().toLongLong(&ok);
                if (!ok)
                    n = 0;
            }
            vazio = n == 0;
            QString r = QString::number(n);
            if (n >= 0 && r.size() < min)
                r = QString(min - r.size(), u'0') + r;
            return r;
        }
        case T::tcDat:
        case T::tcDatCFe:
        case T::tcDatVcto:
        case T::tcDatUSA:
        case T::tcDatBol:
        case T::tcDatHor:
        case T::tcDatHorCFe: {
            vazio = dataVazia(valor.data);
            if (vazio)
                return {};
            const char* formato = tipo == T::tcDat       ? "yyyy-MM-dd"
                                  : tipo == T::tcDatCFe  ? "yyyyMMdd"
                                  : tipo == T::tcDatVcto ? "dd/MM/yyyy"
                                  : tipo == T::tcDatBol  ? "dd/MM/yyyy"
                                  : tipo == T::tcDatUSA  ? "MM/dd/yyyy"
                                  : tipo == T::tcDatHor  ? "yyyy-MM-ddTHH:mm:ss"
                                                         : "yyyyMMddHHmmss";
            return valor.data.toString(QLatin1String(formato));
        }
        case T::tcHor:
        case T::tcHorCFe: {
            const QTime hora = valor.data.time();
            // Midnight counts as no time.
            vazio = !hora.isValid() || hora == QTime(0, 0);
            return vazio ? QString()
                         : hora.toString(tipo == T::tcHor ? QStringLiteral("HH:mm:ss") : QStringLiteral("HHmmss"));
        }
        case T::tcBool:
        case T::tcBoolStr:
            // A boolean is never empty, and false is written as "false".
            vazio = false;
            return valor.inteiro ? QStringLiteral("true") : QStringLiteral("false");
        default:
            vazio = true;
            return {};
    }
}

void GeradorXml::Alerta(const QString& id, const QString& tag, const QString& descricao, const QString& mensagem)
{
    QString linha = Opcoes.FormatoAlerta;
    linha.replace(QStringLiteral("%TAG%"), tag)
        .replace(QStringLiteral("%ID%"), id)
        .replace(QStringLiteral("%MSG%"), mensagem)
        .replace(QStringLiteral("%DESCRICAO%"), descricao);
    alertas_.append(linha);
}

QString GeradorXml::Verifica(TFiscTipoCampo tipo, const QString& id, const QString& tag, int min, int max,
                             int ocorrencia, const ValorCampo& valor, const QString& descricao, bool& vazio)
{
    QString alertaFormato;
    QString conteudo = Formata(tipo, min, valor, vazio, alertaFormato);
    // Zero is a value of a required number field ("0", "0.00"), emptiness only of an optional one.
    const bool numero = casasDecimais(tipo) >= 0 || tipo == TFiscTipoCampo::tcInt || tipo == TFiscTipoCampo::tcInt64;
    // For a required number, zero is a value: a required tcDe2 of 0 writes "0.00", while an
    // optional one writes nothing.
    if (numero && ocorrencia == 1)
        vazio = false;
    // Decimal limits count the separator, unless decimals are suppressed.
    const bool decimal = casasDecimais(tipo) >= 0 && !Opcoes.SuprimirDecimais;
    const int minimo = decimal ? min + 1 : min;
    const int maximo = decimal ? max + 1 : max;
    const qsizetype tamanho = vazio ? 0 : conteudo.size();

    QString alerta;
    if (ocorrencia == 1 && vazio && min > 0)
        alerta = QStringLiteral("Nenhum valor informado");
    else if (tamanho < minimo && tamanho > 1)
        alerta = QStringLiteral("Tamanho menor que o mínimo permitido");
    if (tamanho > maximo)
        alerta = QStringLiteral("Tamanho maior que o máximo permitido");
    // A formatting alert is shown alone when there is no size or occurrence alert. Otherwise it is
    // recorded as its own line, before the other alert.
    if (!alertaFormato.isEmpty() && alerta.isEmpty())
        alerta = alertaFormato;
    else if (!alertaFormato.isEmpty())
        Alerta(id, tag, descricao, alertaFormato + QStringLiteral(" [") + conteudo + u']');
    if (!alerta.isEmpty()) {
        // The content is appended in brackets to every alert except the missing-value one.
        if (alerta != QStringLiteral("Nenhum valor informado") && !conteudo.isEmpty())
            alerta += QStringLiteral(" [") + conteudo + u']';
        Alerta(id, tag, descricao, alerta);
    }
    return vazio ? QString() : conteudo;
}

void GeradorXml::Gerar(TFiscTipoCampo tipo, const QString& id, const QString& tag, int min, int max, int ocorrencia,
                       const ValorCampo& valor, const QString& descricao, bool parseTexto, const QString& atributo)
{
    if (ocorrencia < 0)
        return;
    bool vazio = false;
    QString conteudo = Verifica(tipo, id, tag, min, max, ocorrencia, valor, descricao, vazio);
    // SomenteValidar keeps the checks and alerts but writes nothing. An empty optional field is
    // left out, while an empty required one is written as "<tag/>".
    if (Opcoes.SomenteValidar || (vazio && ocorrencia != 1))
        return;
    // Normalisation runs after the checks, so sizes are measured on the text before accents,
    // spaces and breaks change it.
    if (!vazio && parseTexto && tipo == TFiscTipoCampo::tcStr)
        conteudo = NormalizaTexto(conteudo, Opcoes.RetirarAcentos, Opcoes.RetirarEspacos, Opcoes.QuebraLinha);
    recua();
    grupoVazio_ = false;
    const QString attr = atributo.isEmpty() ? QString() : u' ' + atributo;
    if (conteudo.isEmpty())
        xml_ += u'<' + tag + attr + QStringLiteral("/>");
    else
        xml_ += u'<' + tag + attr + u'>' + Escapa(conteudo) + QStringLiteral("</") + tag + u'>';
}

void GeradorXml::GerarCData(const QString& id, const QString& tag, int min, int max, int ocorrencia,
                            const QString& texto, const QString& descricao)
{
    if (ocorrencia < 0)
        return;
    bool vazio = false;
    const QString conteudo = Verifica(TFiscTipoCampo::tcStr, id, tag, min, max, ocorrencia, texto, descricao, vazio);
    if (Opcoes.SomenteValidar || (vazio && ocorrencia != 1))
        return;
    recua();
    grupoVazio_ = false;
    // The content goes into the CDATA section without escaping.
    xml_ += u'<' + tag + QStringLiteral("><![CDATA[") + conteudo + QStringLiteral("]]></") + tag + u'>';
}

}  // namespace tarvo::xml
