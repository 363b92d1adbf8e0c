/*
 * Writes a TMDFe as MDF-e XML. GerarXmlMDFe first fixes the numeric code, access key, Id, check
 * digit and CSRT hash on the model itself. It then opens the root elements and lets
 * visita::InfMDFe walk the model through VisitanteEscrita, which turns fields and groups into
 * GeradorXml calls. The supplement, the signature and, when there is a protocol number, the
 * protMDFe block wrapped in mdfeProc follow. The generator's alerts are returned beside the XML
 * text.
 */
#include "engine/mdfe/EscritorMDFe.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/comum/UnidadesFederacao.h"
#include "engine/cte/ChaveCTe.h"
#include "engine/cte/EscritorCTe.h"
#include "engine/mdfe/VisitaMDFe.h"
#include "engine/xml/TagAssinatura.h"

#include <vector>

namespace tarvo::mdfe {

namespace {

using xml::TFiscTipoCampo;

// Walks the model writing it through the field writer.
class VisitanteEscrita {
public:
    VisitanteEscrita(xml::GeradorXml& gerador, const TTimeZoneConf& fuso, QString uf)
        : g_(gerador), fuso_(fuso), uf_(std::move(uf))
    {
    }

    // Always false: this visitor only writes.
    bool lendo() const { return false; }

    template <class V>
    void campo(TFiscTipoCampo tipo, const char* id, const char* tag, int min, int max, int ocorrencia, const V& valor,
               const char* descricao, bool parse = true)
    {
        // Enum values are written through EnumToStr; other values go to Gerar unchanged.
        if constexpr (std::is_enum_v<V>)
            g_.Gerar(tipo, QLatin1String(id), QLatin1String(tag), min, max, ocorrencia, EnumToStr(valor),
                     QString::fromUtf8(descricao), parse);
        else
            g_.Gerar(tipo, QLatin1String(id), QLatin1String(tag), min, max, ocorrencia, valor,
                     QString::fromUtf8(descricao), parse);
    }

    void dataHoraFuso(const char* id, const char* tag, int ocorrencia, const QDateTime& valor, const char* descricao)
    {
        // An invalid date yields an empty text. A valid one gets the offset of the visitor's UF
        // appended, giving exactly 25 characters in the shape yyyy-MM-ddTHH:mm:ss-03:00.
        const QString texto =
            valor.isValid() ? valor.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + cte::OffsetFuso(fuso_, uf_, valor)
                            : QString();
        campo(TFiscTipoCampo::tcStr, id, tag, 25, 25, ocorrencia, texto, descricao, false);
    }

    // A CNPJ (14 characters, letters kept) or a CPF (up to 11 digits, zero-padded).
    void cnpjCpf(const char* id, const QString& valor, int ocorrencia, const char* tagCnpj = "CNPJ",
                 const char* tagCpf = "CPF")
    {
        const QString doc = documento::LimpaDocumento(valor);
        // An empty value with occurrence 0 is optional and writes nothing; an empty value with
        // occurrence 1 still writes an empty CNPJ tag.
        if (doc.isEmpty() && ocorrencia == 0)
            return;
        // More than 11 characters go to the CNPJ tag unchanged, and only 14 of them are checked
        // for validity. Up to 11 characters form a zero-padded CPF: "1234567890" becomes
        // "01234567890".
        if (doc.isEmpty() || doc.size() > 11) {
            campo(TFiscTipoCampo::tcStr, id, tagCnpj, 14, 14, 1, doc, "CNPJ");
            if (doc.size() == 14 && !documento::CnpjValido(doc))
                alerta(id, tagCnpj, "CNPJ", doc);
        } else {
            const QString cpf = doc.rightJustified(11, u'0');
            campo(TFiscTipoCampo::tcStr, id, tagCpf, 11, 11, 1, cpf, "CPF");
            if (!documento::CpfValido(cpf))
                alerta(id, tagCpf, "CPF", cpf);
        }
        // A length other than 11 or 14 adds a second alert: a 10-character CPF is padded and
        // written, yet still warned about here.
        if (doc.size() != 0 && doc.size() != 11 && doc.size() != 14)
            alerta(id, "CNPJ-CPF", "CNPJ/CPF", doc);
    }

    // A group that is not written neither opens a tag nor pushes the stack, so the caller must
    // call fim only when this returned true.
    bool grupo(const char* tag, bool escrever = true)
    {
        if (escrever)
            g_.Abre(QLatin1String(tag));
        if (escrever)
            pilha_.push_back(tag);
        return escrever;
    }

    // Empty attributes are left out.
    void atributo(const char* nome, const QString& valor)
    {
        if (!valor.isEmpty())
            g_.AtributoDoGrupo(QLatin1String(nome), valor);
    }

    // Closes the most recently opened group; pilha_ must not be empty.
    void fim()
    {
        g_.Fecha(QLatin1String(pilha_.back()));
        pilha_.pop_back();
    }

    // Each item is wrapped in its own group element around whatever funcao writes.
    template <class I, class F>
    void lista(const char* tag, QList<I>& itens, F funcao)
    {
        for (I& item : itens) {
            grupo(tag);
            funcao(item);
            fim();
        }
    }

    // Each text becomes its own element with occurrence 1.
    void valores(const char* id, const char* tag, int min, int max, const QStringList& textos, const char* descricao)
    {
        for (const QString& texto : textos)
            campo(TFiscTipoCampo::tcStr, id, tag, min, max, 1, texto, descricao);
    }

private:
    void alerta(const char* id, const char* tag, const char* descricao, const QString& valor)
    {
        g_.Alerta(QLatin1String(id), QLatin1String(tag), QLatin1String(descricao),
                  QStringLiteral("Conteúdo inválido [") + valor + u']');
    }

    xml::GeradorXml& g_;
    const TTimeZoneConf& fuso_;
    QString uf_;
    // Names of the open tags in order, popped by fim.
    std::vector<const char*> pilha_;
};

// Writes the authorization protocol after the MDFe element. The reception time carries the offset
// of the UF from ide.cUF; nProt and digVal are written with occurrence 0, unlike the other fields.
void gerarProtocolo(xml::GeradorXml& g, const TMDFe& m, const TTimeZoneConf& fuso, const QString& versao)
{
    const TprocMDFe& p = m.procMDFe;
    using T = TFiscTipoCampo;
    g.Abre(QStringLiteral("protMDFe"), QStringLiteral(" versao=\"") + versao + u'"');
    g.Abre(QStringLiteral("infProt"));
    g.Gerar(T::tcStr, QStringLiteral("#PR03"), QStringLiteral("tpAmb"), 1, 1, 1, EnumToStr(p.tpAmb),
            QStringLiteral("Ambiente"));
    g.Gerar(T::tcStr, QStringLiteral("#PR04"), QStringLiteral("verAplic"), 1, 20, 1, p.verAplic,
            QStringLiteral("Versão do aplicativo"));
    g.Gerar(T::tcStr, QStringLiteral("#PR05"), QStringLiteral("chMDFe"), 44, 44, 1, p.chMDFe,
            QStringLiteral("Chave de acesso"));
    const QString recebimento = p.dhRecbto.isValid() ? p.dhRecbto.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
                                                           cte::OffsetFuso(fuso, uf::SiglaUF(m.ide.cUF), p.dhRecbto)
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
    g.Fecha(QStringLiteral("protMDFe"));
}

}  // namespace

QString ChaveMDFe(const TMDFe& m)
{
    const TIde& ide = m.ide;
    // tpEmis passes through its text form to become the number MontaChave takes.
    return cte::MontaChave(ide.cUF, ide.dhEmi, m.emit.CNPJCPF, ide.mod, ide.serie, ide.nMDF,
                           EnumToStr(ide.tpEmis).toInt(), ide.cMDF);
}

QString GerarXmlMDFe(TMDFe& m, const OpcoesEscritaMDFe& opcoes, QStringList& alertas)
{
    TIde& ide = m.ide;
    // A missing or invalid numeric code is regenerated from nMDF on the model itself, before the
    // key is built, because the key contains it.
    if (ide.cMDF <= 0 || !cte::CodigoNumericoValido(ide.cMDF, ide.nMDF))
        ide.cMDF = cte::GerarCodigoNumerico(ide.nMDF);
    const QString chave = ChaveMDFe(m);
    m.infMDFe.Id = QStringLiteral("MDFe") + chave;
    // The key's last character is its check digit, stored in ide.cDV.
    ide.cDV = chave.right(1).toInt();
    // The CSRT fields are filled only when both a CSRT and a technician CNPJ exist.
    if (!opcoes.RespTec.CSRT.isEmpty() && !m.infRespTec.CNPJ.isEmpty()) {
        m.infRespTec.idCSRT = opcoes.RespTec.IdCSRT;
        m.infRespTec.hashCSRT = cte::HashCSRT(opcoes.RespTec.CSRT, chave);
    }

    xml::GeradorXml g;
    g.Opcoes = opcoes.Gerador;
    const QString versao = QString::number(m.infMDFe.versao, 'f', 2);
    const QString ns = QStringLiteral(" xmlns=\"") + kNamespaceMDFe + u'"';
    // A protocol number marks a processed manifest: the namespace then moves to an outer mdfeProc
    // that also carries the version.
    const bool processado = !m.procMDFe.nProt.isEmpty();
    if (processado) {
        g.Abre(QStringLiteral("mdfeProc"), ns + QStringLiteral(" versao=\"") + versao + u'"');
        g.Abre(QStringLiteral("MDFe"));
    } else {
        g.Abre(QStringLiteral("MDFe"), ns);
    }
    // Id is "MDFe" plus the key; the signature below references the same text with a leading "#".
    g.Abre(QStringLiteral("infMDFe"),
           QStringLiteral(" versao=\"") + versao + QStringLiteral("\" Id=\"") + m.infMDFe.Id + u'"');
    VisitanteEscrita visitante(g, opcoes.Fuso, uf::SiglaUF(ide.cUF));
    visita::InfMDFe(visitante, m);
    g.Fecha(QStringLiteral("infMDFe"));

    // infMDFeSupl is written only when a QR code text exists.
    if (!m.infMDFeSupl.qrCodMDFe.isEmpty()) {
        g.Abre(QStringLiteral("infMDFeSupl"));
        g.GerarCData(QStringLiteral("#400"), QStringLiteral("qrCodMDFe"), 50, 1000, 1, m.infMDFeSupl.qrCodMDFe,
                     QStringLiteral("Texto do QR-Code para consulta"));
        g.Fecha(QStringLiteral("infMDFeSupl"));
    }

    if (xml::IncluiTagAssinatura(opcoes.GerarTagAssinatura, m.signature))
        xml::GeraTagAssinatura(g, m.signature, QStringLiteral("#MDFe") + chave);
    g.Fecha(QStringLiteral("MDFe"));
    if (processado) {
        gerarProtocolo(g, m, opcoes.Fuso, versao);
        g.Fecha(QStringLiteral("mdfeProc"));
    }
    // alertas is replaced, not appended to.
    alertas = g.ListaDeAlertas();
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + g.Xml();
}

}  // namespace tarvo::mdfe
