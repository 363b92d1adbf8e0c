/*
 * Writes a CT-e model as XML. GerarXmlCTe first settles the numeric code, key, check digit and
 * responsible-technician hash on the model. It then opens the root element, inside the
 * processed-document wrapper when a protocol number is present, hands the infCte body to
 * visita::InfCte through VisitanteEscrita, and appends the QR-code supplement, the signature and
 * the protocol. VisitanteEscrita turns each visited field into a GeradorXml call and keeps a stack
 * of open groups so that empty optional groups can be dropped. ComInfCTeSupl rewrites the
 * supplement into already signed text, and OffsetFuso supplies the UTC offset that every date-time
 * field carries.
 */
#include "engine/cte/EscritorCTe.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/comum/UnidadesFederacao.h"
#include "engine/cte/ChaveCTe.h"
#include "engine/cte/VisitaCTe.h"
#include "engine/xml/TagAssinatura.h"

#include <QCryptographicHash>
#include <QTimeZone>

#include <vector>

namespace tarvo::cte {

namespace {

using xml::TFiscTipoCampo;

// Walks the model writing it through the field writer.
class VisitanteEscrita {
public:
    VisitanteEscrita(xml::GeradorXml& gerador, const TTimeZoneConf& fuso, QString uf)
        : g_(gerador), fuso_(fuso), uf_(std::move(uf))
    {
    }

    // Tells the visit code that values flow out of the model, not into it.
    bool lendo() const { return false; }

    template <class V>
    void campo(TFiscTipoCampo tipo, const char* id, const char* tag, int min, int max, int ocorrencia, const V& valor,
               const char* descricao, bool parse = true)
    {
        // Enumerations are written as their layout code; every other type goes to Gerar unchanged.
        if constexpr (std::is_enum_v<V>)
            g_.Gerar(tipo, QLatin1String(id), QLatin1String(tag), min, max, ocorrencia, EnumToStr(valor),
                     QString::fromUtf8(descricao), parse);
        else
            g_.Gerar(tipo, QLatin1String(id), QLatin1String(tag), min, max, ocorrencia, valor,
                     QString::fromUtf8(descricao), parse);
    }

    void dataHoraFuso(const char* id, const char* tag, int ocorrencia, const QDateTime& valor, const char* descricao)
    {
        // 19 characters of date and time plus a 6-character offset such as "-03:00" make the fixed
        // 25. An invalid date writes an empty value, and the text is passed with parse off.
        const QString texto =
            valor.isValid() ? valor.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + OffsetFuso(fuso_, uf_, valor)
                            : QString();
        campo(TFiscTipoCampo::tcStr, id, tag, 25, 25, ocorrencia, texto, descricao, false);
    }

    void cnpjCpf(const char* id, const QString& valor, int cPais = 1058)
    {
        const QString doc = documento::LimpaDocumento(valor);
        // A foreign party (country code other than 0 or 1058) gets an empty CNPJ tag with minimum
        // length 0.
        if (cPais != 0 && cPais != 1058) {
            campo(TFiscTipoCampo::tcStr, id, "CNPJ", 0, 14, 1, QString(), "CNPJ");
            return;
        }
        // More than 11 digits, or none at all, means CNPJ; up to 11 means CPF padded on the left.
        // So "123456789" is written as "00123456789" and also raises the length alert below.
        if (doc.isEmpty() || doc.size() > 11) {
            campo(TFiscTipoCampo::tcStr, id, "CNPJ", 14, 14, 1, doc, "CNPJ");
            // Check digits are only verified when the length is exact.
            if (doc.size() == 14 && !documento::CnpjValido(doc))
                alerta(id, "CNPJ", "CNPJ", doc);
        } else {
            const QString cpf = doc.rightJustified(11, u'0');
            campo(TFiscTipoCampo::tcStr, id, "CPF", 11, 11, 1, cpf, "CPF");
            if (doc.size() == 11 && !documento::CpfValido(cpf))
                alerta(id, "CPF", "CPF", cpf);
        }
        if (doc.size() != 0 && doc.size() != 11 && doc.size() != 14)
            alerta(id, "CNPJ-CPF", "CNPJ/CPF", doc);
    }

    bool grupo(const char* tag, bool escrever = true, bool descartaVazio = false)
    {
        // Nothing is pushed when escrever is false, so the caller must not call fim for that
        // group.
        if (!escrever)
            return false;
        // The size before the opening tag lets fim cut the whole group out; the size after it lets
        // fim see whether anything was written inside.
        const qsizetype inicio = g_.Xml().size();
        g_.Abre(QLatin1String(tag));
        pilha_.push_back({tag, inicio, g_.Xml().size(), descartaVazio});
        return true;
    }

    void atributo(const char* nome, const QString& valor)
    {
        // Empty attribute values are left out.
        if (!valor.isEmpty())
            g_.AtributoDoGrupo(QLatin1String(nome), valor);
    }

    void fim()
    {
        // Must pair with a grupo call that returned true.
        const Aberto a = pilha_.back();
        pilha_.pop_back();
        // A group marked descartaVazio is removed, from its opening tag on, when nothing followed
        // that tag.
        if (a.descartaVazio && g_.Xml().size() == a.aposAbrir)
            g_.DescartaGrupo(a.inicio);
        else
            g_.Fecha(QLatin1String(a.tag));
    }

    template <class I, class F>
    void lista(const char* tag, QList<I>& itens, F funcao)
    {
        // Each item gets its own group; an empty list writes nothing, not even the tag.
        for (I& item : itens) {
            grupo(tag);
            funcao(item);
            fim();
        }
    }

private:
    void alerta(const char* id, const char* tag, const char* descricao, const QString& valor)
    {
        g_.Alerta(QLatin1String(id), QLatin1String(tag), QLatin1String(descricao),
                  QStringLiteral("Conteúdo inválido [") + valor + u']');
    }

    // tag is the pointer given to grupo, held until fim; inicio and aposAbrir are the XML sizes
    // before and after the opening tag.
    struct Aberto {
        const char* tag;
        qsizetype inicio, aposAbrir;
        bool descartaVazio;
    };
    xml::GeradorXml& g_;
    const TTimeZoneConf& fuso_;
    QString uf_;
    std::vector<Aberto> pilha_;
};

QString versaoTexto(double versao)
{
    // Two decimals, so 4 becomes "4.00".
    return QString::number(versao, 'f', 2);
}

void gerarProtocolo(xml::GeradorXml& g, TCTe& cte, const TTimeZoneConf& fuso, const QString& versao)
{
    TProcCTe& p = cte.procCTe;
    g.Abre(QStringLiteral("protCTe"), QStringLiteral(" versao=\"") + versao + u'"');
    g.Abre(QStringLiteral("infProt"));
    using T = TFiscTipoCampo;
    g.Gerar(T::tcStr, QStringLiteral("#PR03"), QStringLiteral("tpAmb"), 1, 1, 1, EnumToStr(p.tpAmb),
            QStringLiteral("Ambiente"));
    g.Gerar(T::tcStr, QStringLiteral("#PR04"), QStringLiteral("verAplic"), 1, 20, 1, p.verAplic,
            QStringLiteral("Versão do aplicativo"));
    g.Gerar(T::tcStr, QStringLiteral("#PR05"), QStringLiteral("chCTe"), 44, 44, 1, p.chCTe,
            QStringLiteral("Chave de acesso"));
    // The receipt time takes its offset from the UF of the document's cUF.
    const QString uf = uf::SiglaUF(cte.ide.cUF);
    const QString recebimento = p.dhRecbto.isValid() ? p.dhRecbto.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
                                                           OffsetFuso(fuso, uf, p.dhRecbto)
                                                     : QString();
    g.Gerar(T::tcStr, QStringLiteral("#PR06"), QStringLiteral("dhRecbto"), 25, 25, 1, recebimento,
            QStringLiteral("Data e hora de recebimento"), false);
    g.Gerar(T::tcStr, QStringLiteral("#PR07"), QStringLiteral("nProt"), 15, 15, 0, p.nProt,
            QStringLiteral("Número do protocolo"));
    g.Gerar(T::tcStr, QStringLiteral("#PR08"), QStringLiteral("digVal"), 28, 28, 0, p.digVal,
            QStringLiteral("Digest value"));
    g.Gerar(T::tcInt, QStringLiteral("#PR09"), QStringLiteral("cStat"), 3, 3, 1, p.cStat, QStringLiteral("Status"));
    g.Gerar(T::tcStr, QStringLiteral("#PR10"), QStringLiteral("xMotivo"), 1, 255, 1, p.xMotivo,
            QStringLiteral("Motivo"));
    g.Fecha(QStringLiteral("infProt"));
    g.Fecha(QStringLiteral("protCTe"));
}

void escreveInfCTeSupl(xml::GeradorXml& g, const TCTe& cte)
{
    // Without QR-code text no supplement group is written at all.
    if (cte.infCTeSupl.qrCodCTe.isEmpty())
        return;
    g.Abre(QStringLiteral("infCTeSupl"));
    g.GerarCData(QStringLiteral("#400"), QStringLiteral("qrCodCTe"), 50, 1000, 1, cte.infCTeSupl.qrCodCTe,
                 QStringLiteral("Texto com o QR-Code impresso no DACTE"));
    g.Fecha(QStringLiteral("infCTeSupl"));
}

}  // namespace

QString OffsetFuso(const TTimeZoneConf& fuso, const QString& uf, const QDateTime& quando)
{
    switch (fuso.ModoDeteccao) {
        case TTimeZoneModoDeteccao::tzManual:
            // The manual text is used as is, with no checks.
            return fuso.TimeZoneStr;
        case TTimeZoneModoDeteccao::tzPCN: {
            // A fixed table with no daylight saving: AC is -05:00, these five are -04:00, and
            // every other UF is -03:00.
            static const QStringList menos4{QStringLiteral("AM"), QStringLiteral("RR"), QStringLiteral("RO"),
                                            QStringLiteral("MT"), QStringLiteral("MS")};
            if (uf == u"AC")
                return QStringLiteral("-05:00");
            return menos4.contains(uf) ? QStringLiteral("-04:00") : QStringLiteral("-03:00");
        }
        case TTimeZoneModoDeteccao::tzSistema:
            break;
    }
    QDateTime local = quando;
    // setTimeZone keeps the date and time fields and reads them as system-zone time, so the offset
    // is the one in force there at that moment.
    local.setTimeZone(QTimeZone::systemTimeZone());
    const int segundos = local.offsetFromUtc();
    const int minutos = std::abs(segundos) / 60;
    // -10800 seconds gives 180 minutes and "-03:00"; 19800 gives "+05:30".
    return QStringLiteral("%1%2:%3")
        .arg(segundos < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(minutos / 60, 2, 10, QChar(u'0'))
        .arg(minutos % 60, 2, 10, QChar(u'0'));
}

QString HashCSRT(const QString& csrt, const QString& chave)
{
    // SHA-1 of the CSRT followed by the key, as UTF-8, in base64, which is always 28 characters.
    return QString::fromLatin1(QCryptographicHash::hash((csrt + chave).toUtf8(), QCryptographicHash::Sha1).toBase64());
}

QString ElementoDocumento(const TCTe& cte)
{
    // The simplified types take precedence over the model number.
    if (cte.ide.tpCTe == TpcteTipoCTe::tcSimplificado || cte.ide.tpCTe == TpcteTipoCTe::tcSubstSimplificado)
        return QStringLiteral("CTeSimp");
    switch (cte.ide.mod) {
        case 67:
            return QStringLiteral("CTeOS");
        case 64:
            return QStringLiteral("GTVe");
        default:
            return QStringLiteral("CTe");
    }
}

QString GerarXmlCTe(TCTe& cte, const OpcoesEscritaCTe& opcoes, QStringList& alertas)
{
    TIde& ide = cte.ide;
    // 0 and -1 ask for a random code; other negative values become code 0; positive codes are
    // kept.
    if (ide.cCT == 0 || ide.cCT == -1)
        ide.cCT = GerarCodigoNumerico(ide.nCT);
    else if (ide.cCT < 0)
        ide.cCT = 0;
    const QString chave = MontaChave(ide.cUF, ide.dhEmi, cte.emit.CNPJ, ide.mod, ide.serie, ide.nCT,
                                     static_cast<int>(ide.tpEmis) + 1, ide.cCT);
    cte.infCTe.Id = QStringLiteral("CTe") + chave;
    // The check digit and numeric code are read back from the key (index 35, 8 characters), so the
    // model holds exactly the digits the key carries.
    ide.cDV = chave.right(1).toInt();
    ide.cCT = chave.mid(35, 8).toInt();
    // The hash is filled only when both the CSRT and the technician's CNPJ are present; otherwise
    // any values already in infRespTec stay.
    if (!opcoes.RespTec.CSRT.isEmpty() && !cte.infRespTec.CNPJ.isEmpty()) {
        cte.infRespTec.idCSRT = opcoes.RespTec.IdCSRT;
        cte.infRespTec.hashCSRT = HashCSRT(opcoes.RespTec.CSRT, chave);
    }

    xml::GeradorXml g;
    g.Opcoes = opcoes.Gerador;
    const QString versao = versaoTexto(cte.infCTe.versao);
    const QString elemento = ElementoDocumento(cte);
    const QString ns = QStringLiteral(" xmlns=\"") + kNamespaceCTe + u'"';
    // Only CTeOS and GTVe carry versao on the document element itself.
    const bool comVersao = elemento == u"CTeOS" || elemento == u"GTVe";
    const bool processado = !cte.procCTe.nProt.isEmpty();
    static const QHash<QString, QString> wrappers{{QStringLiteral("CTe"), QStringLiteral("cteProc")},
                                                  {QStringLiteral("CTeOS"), QStringLiteral("cteOSProc")},
                                                  {QStringLiteral("GTVe"), QStringLiteral("GTVeProc")},
                                                  {QStringLiteral("CTeSimp"), QStringLiteral("cteSimpProc")}};
    const QString wrapper = wrappers.value(elemento);
    // A processed document puts the namespace and versao on the wrapper, and the inner element
    // then repeats no namespace.
    if (processado) {
        g.Abre(wrapper, ns + QStringLiteral(" versao=\"") + versao + u'"');
        g.Abre(elemento, comVersao ? QStringLiteral(" versao=\"") + versao + u'"' : QString());
    } else {
        g.Abre(elemento, ns + (comVersao ? QStringLiteral(" versao=\"") + versao + u'"' : QString()));
    }
    g.Abre(QStringLiteral("infCte"),
           QStringLiteral(" Id=\"") + cte.infCTe.Id + QStringLiteral("\" versao=\"") + versao + u'"');
    VisitanteEscrita visitante(g, opcoes.Fuso, uf::SiglaUF(ide.cUF));
    visita::InfCte(visitante, cte);
    g.Fecha(QStringLiteral("infCte"));

    escreveInfCTeSupl(g, cte);

    // The signature references the infCte Id, which is "#CTe" plus the key.
    if (xml::IncluiTagAssinatura(opcoes.GerarTagAssinatura, cte.signature))
        xml::GeraTagAssinatura(g, cte.signature, QStringLiteral("#CTe") + chave);
    g.Fecha(elemento);
    if (processado) {
        gerarProtocolo(g, cte, opcoes.Fuso, versao);
        g.Fecha(wrapper);
    }
    // The alerts replace whatever the list held before.
    alertas = g.ListaDeAlertas();
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + g.Xml();
}

QString ComInfCTeSupl(const QString& assinado, const TCTe& cte, const OpcoesEscritaCTe& opcoes)
{
    // infCTeSupl follows the signed infCte and comes before the Signature.
    const QString fimInfCte = QStringLiteral("</infCte>");
    // With no "</infCte>", lastIndexOf gives -1 and this sum stays below the tag length, which the
    // next test catches.
    const qsizetype depoisDoInfCte = assinado.lastIndexOf(fimInfCte) + fimInfCte.size();
    // Returns an empty result when indentation is on or no infCte end exists.
    if (opcoes.Gerador.IdentarXML || depoisDoInfCte < fimInfCte.size())
        return {};
    xml::GeradorXml g;
    g.Opcoes = opcoes.Gerador;
    escreveInfCTeSupl(g, cte);
    QString resultado = assinado;
    const QString inicioSupl = QStringLiteral("<infCTeSupl>");
    // An existing supplement directly after infCte is replaced in place; with an empty QR code the
    // replacement is empty, which removes it.
    if (assinado.mid(depoisDoInfCte, inicioSupl.size()) == inicioSupl) {
        const QString fimSupl = QStringLiteral("</infCTeSupl>");
        const qsizetype termino = assinado.indexOf(fimSupl, depoisDoInfCte);
        // An unclosed supplement gives an empty result.
        if (termino < 0)
            return {};
        return resultado.replace(depoisDoInfCte, termino + fimSupl.size() - depoisDoInfCte, g.Xml());
    }
    // Otherwise the new supplement is inserted directly after infCte.
    return resultado.insert(depoisDoInfCte, g.Xml());
}

}  // namespace tarvo::cte
