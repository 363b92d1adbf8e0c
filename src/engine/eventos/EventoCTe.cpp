/*
 * Builds, reads and wraps the XML of CT-e events of two kinds, cancellation and correction letter.
 * TEventoCTe keeps a list of items. GerarXML first fills each item's missing values (organ code,
 * date, description, Id) in place, then writes one eventoCTe per item with GeradorXml, using
 * EscreveGrupo for the event-specific group. It gathers every item's alerts into Alertas and the
 * joined XML into XmlEnvio. LerXML and LerXMLString parse an eventoCTe, retEventoCTe or
 * procEventoCTe and append one item filled by LeInfEvento and LeRetInfEvento, while
 * MontaProcEvento joins a signed event and a return's infEvento into procEventoCTe.
 */
#include "engine/eventos/EventoCTe.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/comum/ErroFiscal.h"
#include "engine/comum/UnidadesFederacao.h"
#include "engine/cte/EscritorCTe.h"
#include "engine/xml/DocumentoXml.h"
#include "engine/xml/GeradorXml.h"

#include <QFile>
#include <QTimeZone>

namespace tarvo::eventos {

using xml::TFiscTipoCampo;

// Written unchanged as xCondUso in each correction-letter event, whatever the item holds.
const QString kCondicaoUsoCCe = QStringLiteral(
    "A Carta de Correcao e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89: Fica permitida a utilizacao de "
    "carta de correcao, para regularizacao de erro ocorrido na emissao de documentos fiscais relativos a prestacao "
    "de servico de transporte, desde que o erro nao esteja relacionado com: I - as variaveis que determinam o valor "
    "do imposto tais como: base de calculo, aliquota, diferenca de preco, quantidade, valor da prestacao;II - a "
    "correcao de dados cadastrais que implique mudanca do emitente, tomador, remetente ou do destinatario;III - a "
    "data de emissao ou de saida.");

namespace {

const QString kDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

bool VersaoAte200(const QString& versao)
{
    // Any version below 3.99 counts, for example "3.00" as well as "2.00"; text that is not a
    // number reads as 0 and counts too.
    return versao.toDouble() < 3.99;
}

QDateTime LeDataHora(const QString& texto)
{
    // Text that is not ISO 8601 gives an invalid QDateTime, which GerarXML later treats as unset.
    QDateTime d = QDateTime::fromString(texto.trimmed(), Qt::ISODate);
    return d;
}

QString UfDaChave(const QString& chave)
{
    // The first two characters of the key, read as a number, go to uf::SiglaUF; a shorter or
    // non-numeric key reads as 0.
    return uf::SiglaUF(chave.left(2).toInt());
}

void EscreveGrupo(xml::GeradorXml& g, const TInfEvento& inf)
{
    const TDetEvento& det = inf.detEvento;
    // A description set on the item wins over the standard one for the event type.
    const QString descricao = det.descEvento.isEmpty() ? DescricaoEvento(inf.tpEvento) : det.descEvento;
    switch (inf.tpEvento) {
        case TFiscTipoEvento::teCancelamento:
            g.Abre(QStringLiteral("evCancCTe"));
            g.Gerar(TFiscTipoCampo::tcStr, QStringLiteral("#EP02"), QStringLiteral("descEvento"), 12, 12, 1, descricao,
                    QStringLiteral("Descrição do Evento"));
            g.Gerar(TFiscTipoCampo::tcStr, QStringLiteral("#EP03"), QStringLiteral("nProt"), 15, 15, 1, det.nProt,
                    QStringLiteral("Número do Protocolo de Status do CT-e"));
            g.Gerar(TFiscTipoCampo::tcStr, QStringLiteral("#EP04"), QStringLiteral("xJust"), 15, 255, 1, det.xJust,
                    QStringLiteral("Justificativa do Cancelamento"));
            g.Fecha(QStringLiteral("evCancCTe"));
            return;
        case TFiscTipoEvento::teCCe: {
            g.Abre(QStringLiteral("evCCeCTe"));
            g.Gerar(TFiscTipoCampo::tcStr, QStringLiteral("#EP02"), QStringLiteral("descEvento"), 17, 17, 1, descricao,
                    QStringLiteral("Descrição do Evento"));
            for (const TInfCorrecao& c : det.infCorrecao) {
                g.Abre(QStringLiteral("infCorrecao"));
                g.Gerar(TFiscTipoCampo::tcStr, QStringLiteral("#EP04"), QStringLiteral("grupoAlterado"), 1, 20, 1,
                        c.grupoAlterado, QStringLiteral("Grupo Alterado"));
                g.Gerar(TFiscTipoCampo::tcStr, QStringLiteral("#EP05"), QStringLiteral("campoAlterado"), 1, 20, 1,
                        c.campoAlterado, QStringLiteral("Campo Alterado"));
                g.Gerar(TFiscTipoCampo::tcStr, QStringLiteral("#EP06"), QStringLiteral("valorAlterado"), 1, 500, 1,
                        c.valorAlterado, QStringLiteral("Valor Alterado"));
                g.Gerar(TFiscTipoCampo::tcInt, QStringLiteral("#EP07"), QStringLiteral("nroItemAlterado"), 2, 2, 0,
                        c.nroItemAlterado, QStringLiteral("Número do Item Alterado"));
                g.Fecha(QStringLiteral("infCorrecao"));
            }
            // All corrections are still written; past 990 only an alert is raised.
            if (det.infCorrecao.size() > 990)
                g.Alerta(QStringLiteral("#EP03"), QStringLiteral("infCorrecao"), QStringLiteral("Grupo de Correções"),
                         QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 990"));
            g.Gerar(TFiscTipoCampo::tcStr, QStringLiteral("#EP08"), QStringLiteral("xCondUso"), 1, 5000, 1,
                    kCondicaoUsoCCe, QStringLiteral("Condições de Uso da Carta de Correção"), false);
            g.Fecha(QStringLiteral("evCCeCTe"));
            return;
        }
        default:
            // Any other event type stops generation of the whole batch with an exception naming
            // its code and description.
            throw EFiscException(QStringLiteral("Evento não suportado pelo gerador do CT-e: ") +
                                 TipoEventoToStr(inf.tpEvento) + QStringLiteral(" - ") + DescricaoEvento(inf.tpEvento));
    }
}

// Fills `inf` from an eventoCTe's infEvento.
void LeInfEvento(xmlNodePtr no, TInfEvento& inf)
{
    using namespace xml;
    inf.Id = Atributo(no, "Id");
    inf.cOrgao = Texto(Filho(no, "cOrgao")).toInt();
    // Only "1" means production; any other value, or a missing element, reads as homologação.
    inf.tpAmb = Texto(Filho(no, "tpAmb")) == u"1" ? TFiscTipoAmbiente::taProducao : TFiscTipoAmbiente::taHomologacao;
    inf.CNPJ = Texto(Filho(no, "CNPJ"));
    // CPF is read only when CNPJ is absent or empty.
    if (inf.CNPJ.isEmpty())
        inf.CNPJ = Texto(Filho(no, "CPF"));
    inf.chCTe = Texto(Filho(no, "chCTe"));
    inf.dhEvento = LeDataHora(Texto(Filho(no, "dhEvento")));
    bool ok = false;
    inf.tpEvento = StrToTipoEvento(ok, Texto(Filho(no, "tpEvento")));
    inf.nSeqEvento = Texto(Filho(no, "nSeqEvento")).toInt();
    xmlNodePtr det = Filho(no, "detEvento");
    if (!det)
        return;
    inf.versaoEvento = Atributo(det, "versaoEvento");
    xmlNodePtr grupo = nullptr;
    // The group is the first element child whatever its name, so the same code reads both
    // evCancCTe and evCCeCTe.
    for (xmlNodePtr f = det->children; f; f = f->next)
        if (f->type == XML_ELEMENT_NODE) {
            grupo = f;
            break;
        }
    if (!grupo)
        return;
    TDetEvento& d = inf.detEvento;
    d.descEvento = Texto(Filho(grupo, "descEvento"));
    d.nProt = Texto(Filho(grupo, "nProt"));
    d.xJust = Texto(Filho(grupo, "xJust"));
    if (Filho(grupo, "xCondUso"))
        d.setxCondUso({});
    // Cleared before appending, so the item holds only this file's corrections; a missing
    // nroItemAlterado reads as 0.
    d.infCorrecao.clear();
    for (xmlNodePtr c : Filhos(grupo, "infCorrecao"))
        d.infCorrecao.append({Texto(Filho(c, "grupoAlterado")), Texto(Filho(c, "campoAlterado")),
                              Texto(Filho(c, "valorAlterado")), Texto(Filho(c, "nroItemAlterado")).toInt()});
}

}  // namespace

// Fills a return from a retEventoCTe's infEvento; absent elements leave empty text or 0, and an
// absent dhRegEvento leaves an invalid QDateTime.
void LeRetInfEvento(xmlNodePtr no, TRetInfEvento& r)
{
    using namespace xml;
    r.Id = Atributo(no, "Id");
    r.tpAmb = Texto(Filho(no, "tpAmb")) == u"1" ? TFiscTipoAmbiente::taProducao : TFiscTipoAmbiente::taHomologacao;
    r.verAplic = Texto(Filho(no, "verAplic"));
    r.cOrgao = Texto(Filho(no, "cOrgao")).toInt();
    r.cStat = Texto(Filho(no, "cStat")).toInt();
    r.xMotivo = Texto(Filho(no, "xMotivo"));
    r.chCTe = Texto(Filho(no, "chCTe"));
    bool ok = false;
    r.tpEvento = StrToTipoEvento(ok, Texto(Filho(no, "tpEvento")));
    r.xEvento = Texto(Filho(no, "xEvento"));
    r.nSeqEvento = Texto(Filho(no, "nSeqEvento")).toInt();
    r.dhRegEvento = LeDataHora(Texto(Filho(no, "dhRegEvento")));
    r.nProt = Texto(Filho(no, "nProt"));
}

QString IdEvento(TFiscTipoEvento tipo, const QString& chave, int nSeq, const QString& versao)
{
    // With a six-character event code, a 44-digit key and nSeq 1, version "3.00" pads to "01" for
    // 54 characters and "4.00" pads to "001" for 55. rightJustified does not cut, so a sequence
    // wider than the pad keeps all its digits.
    return QStringLiteral("ID") + TipoEventoToStr(tipo) + chave +
           QString::number(nSeq).rightJustified(VersaoAte200(versao) ? 2 : 3, u'0');
}

QDateTime AgoraNoFuso(const TTimeZoneConf& fuso, const QString& uf)
{
    const QDateTime agora = QDateTime::currentDateTime();
    // In system mode the machine's local clock is used as it is.
    if (fuso.ModoDeteccao == TTimeZoneModoDeteccao::tzSistema)
        return agora;
    const QString offset = cte::OffsetFuso(fuso, uf, agora);
    int segundos = 0;
    // The offset is read as sign, hours and minutes; for example, "-03:00" gives -10800 seconds,
    // and a shorter text leaves 0, so the clock reads as UTC.
    if (offset.size() >= 6) {
        segundos = (offset.mid(1, 2).toInt() * 60 + offset.mid(4, 2).toInt()) * 60;
        if (offset.startsWith(u'-'))
            segundos = -segundos;
    }
    // A clock whose fields are those of the moment at that offset.
    QDateTime relogio = QDateTime::currentDateTimeUtc().addSecs(segundos);
    // Dropping the UTC spec keeps these fields as computed when GerarXML prints them with
    // toString.
    return QDateTime(relogio.date(), relogio.time());
}

QString MontaProcEvento(const QString& eventoAssinado, const QString& infEventoRetorno, const QString& versao)
{
    QString evento = eventoAssinado.trimmed();
    // Drops the signed event's own XML declaration, so the result carries only the one in front.
    if (evento.startsWith(QStringLiteral("<?xml")))
        evento = evento.mid(evento.indexOf(QStringLiteral("?>")) + 2);
    return kDeclaracao + QStringLiteral("<procEventoCTe xmlns=\"") + kNamespaceCTe + QStringLiteral("\" versao=\"") +
           versao + QStringLiteral("\">") + evento + QStringLiteral("<retEventoCTe versao=\"") + versao +
           QStringLiteral("\">") + infEventoRetorno + QStringLiteral("</retEventoCTe></procEventoCTe>");
}

QStringList TEventoCTe::GerarXML()
{
    OpcoesEvento opcoes;
    opcoes.versao = Versao;
    // Default options, except that the version comes from Versao.
    return GerarXML(opcoes);
}

void TEventoCTe::Clear()
{
    itens_.clear();
    XmlEnvio.clear();
    Alertas.clear();
}

TItemEvento& TEventoCTe::Add()
{
    // Returns the new item for the caller to fill.
    return itens_.emplace_back();
}

QStringList TEventoCTe::GerarXML(const OpcoesEvento& opcoes)
{
    QStringList eventos;
    // Alertas holds only this run's alerts, across all items.
    Alertas.clear();
    for (TItemEvento& item : itens_) {
        TInfEvento& inf = item.InfEvento;
        const QString chave = documento::LimpaDocumento(inf.chCTe);
        // The item keeps the cleaned key, so it matches what was written.
        inf.chCTe = chave;
        if (inf.cOrgao == 0)
            inf.cOrgao = chave.left(2).toInt();
        if (!inf.dhEvento.isValid())
            inf.dhEvento = AgoraNoFuso(opcoes.fuso, UfDaChave(chave));
        if (inf.detEvento.descEvento.isEmpty())
            inf.detEvento.descEvento = DescricaoEvento(inf.tpEvento);
        if (inf.tpEvento == TFiscTipoEvento::teCCe)
            inf.detEvento.setxCondUso({});
        // Id is always rebuilt from type, key, sequence and version, overwriting any value set
        // before.
        inf.Id = IdEvento(inf.tpEvento, chave, inf.nSeqEvento, opcoes.versao);

        xml::GeradorXml g;
        // An empty formatoAlerta keeps the generator's own format.
        if (!opcoes.formatoAlerta.isEmpty())
            g.Opcoes.FormatoAlerta = opcoes.formatoAlerta;
        g.Opcoes.RetirarAcentos = opcoes.retirarAcentos;
        g.Opcoes.RetirarEspacos = opcoes.retirarEspacos;
        g.Opcoes.QuebraLinha = opcoes.quebraLinha;
        g.Abre(QStringLiteral("eventoCTe"),
               QStringLiteral(" xmlns=\"") + kNamespaceCTe + QStringLiteral("\" versao=\"") + opcoes.versao + u'"');
        g.Abre(QStringLiteral("infEvento"), QStringLiteral(" Id=\"") + inf.Id + u'"');
        // For example, a key one digit short gives a 53-character Id and this alert; the event is
        // still written.
        if (inf.Id.size() < 54)
            g.Alerta(QStringLiteral("#EP01"), QStringLiteral("infEvento"), QStringLiteral("Id do Evento"),
                     QStringLiteral("ID de Evento inválido"));
        g.Gerar(TFiscTipoCampo::tcInt, QStringLiteral("#EP04"), QStringLiteral("cOrgao"), 1, 2, 1, inf.cOrgao,
                QStringLiteral("Código do órgão de recepção do Evento"));
        g.Gerar(TFiscTipoCampo::tcStr, QStringLiteral("#EP05"), QStringLiteral("tpAmb"), 1, 1, 1,
                TipoAmbienteToStr(inf.tpAmb), QStringLiteral("Identificação do Ambiente"));
        const QString autor = documento::LimpaDocumento(inf.CNPJ);
        // Eleven digits mean a CPF; anything else, an empty value included, is written as CNPJ.
        if (autor.size() == 11)
            g.Gerar(TFiscTipoCampo::tcStr, QStringLiteral("#EP07"), QStringLiteral("CPF"), 11, 11, 1, autor,
                    QStringLiteral("CPF do autor"));
        else
            g.Gerar(TFiscTipoCampo::tcStr, QStringLiteral("#EP06"), QStringLiteral("CNPJ"), 14, 14, 1, autor,
                    QStringLiteral("CNPJ do autor"));
        g.Gerar(TFiscTipoCampo::tcStr, QStringLiteral("#EP08"), QStringLiteral("chCTe"), 44, 44, 1, chave,
                QStringLiteral("Chave de Acesso do CT-e vinculado ao evento"));
        // An invalid key only raises an alert; the event is still produced.
        if (!documento::ChaveAcessoValida(chave))
            g.Alerta(QStringLiteral("#EP08"), QStringLiteral("chCTe"), QStringLiteral("Chave de Acesso"),
                     QStringLiteral("Chave de CT-e inválida"));
        // The 19 characters of date and time plus a six-character offset such as "-03:00" make the
        // 25 expected; the offset is the one for the key's state at that moment.
        g.Gerar(TFiscTipoCampo::tcStr, QStringLiteral("#EP09"), QStringLiteral("dhEvento"), 25, 25, 1,
                inf.dhEvento.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
                    cte::OffsetFuso(opcoes.fuso, UfDaChave(chave), inf.dhEvento),
                QStringLiteral("Data e Hora do Evento"), false);
        g.Gerar(TFiscTipoCampo::tcStr, QStringLiteral("#EP10"), QStringLiteral("tpEvento"), 6, 6, 1,
                TipoEventoToStr(inf.tpEvento), QStringLiteral("Tipo do Evento"));
        g.Gerar(TFiscTipoCampo::tcInt, QStringLiteral("#EP11"), QStringLiteral("nSeqEvento"), 1, 3, 1, inf.nSeqEvento,
                QStringLiteral("Sequencial do evento"));
        g.Abre(QStringLiteral("detEvento"), QStringLiteral(" versaoEvento=\"") + opcoes.versao + u'"');
        EscreveGrupo(g, inf);
        g.Fecha(QStringLiteral("detEvento"));
        g.Fecha(QStringLiteral("infEvento"));
        g.Fecha(QStringLiteral("eventoCTe"));
        eventos << g.Xml();
        Alertas << g.ListaDeAlertas();
    }
    // Events are joined with no separator; the returned list keeps them apart.
    XmlEnvio = eventos.join(QString());
    return eventos;
}

void TEventoCTe::LerXMLString(const QString& texto)
{
    xml::DocumentoXml doc;
    QString erro;
    if (!doc.Carregar(texto.toUtf8(), erro))
        throw EFiscException(erro);
    xmlNodePtr raiz = doc.raiz();
    const QString nome = xml::NomeLocal(raiz);
    // Uses the root itself when it is that element, otherwise searches below it, so a
    // procEventoCTe yields both the event and the return.
    xmlNodePtr evento = nome == u"eventoCTe" ? raiz : xml::Procura(raiz, "eventoCTe");
    xmlNodePtr retorno = nome == u"retEventoCTe" ? raiz : xml::Procura(raiz, "retEventoCTe");
    if (!evento && !retorno)
        throw EFiscException(QStringLiteral("Arquivo de evento inválido: esperado procEventoCTe, eventoCTe ou "
                                            "retEventoCTe, encontrado ") +
                             nome);
    // Appends instead of replacing: reading twice leaves two items until Clear is called.
    TItemEvento& item = Add();
    if (evento) {
        if (xmlNodePtr inf = xml::Filho(evento, "infEvento"))
            LeInfEvento(inf, item.InfEvento);
        // The event is also kept as XML text in the item, besides the parsed fields.
        item.XmlAssinado = xml::SerializaComNamespaces(evento);
    }
    if (retorno)
        if (xmlNodePtr inf = xml::Filho(retorno, "infEvento"))
            LeRetInfEvento(inf, item.RetInfEvento);
    // Only for a procEventoCTe is the whole input text kept as the return's XML.
    if (nome == u"procEventoCTe")
        item.RetInfEvento.XML = texto;
}

void TEventoCTe::LerXML(const QString& arquivo)
{
    QFile f(arquivo);
    // Any open failure, not only a missing file, is reported as not found.
    if (!f.open(QIODevice::ReadOnly))
        throw EFiscException(QStringLiteral("Arquivo: ") + arquivo + QStringLiteral(" não encontrado"));
    QByteArray dados = f.readAll();
    // A UTF-8 byte order mark would otherwise reach the parser as a stray character before the
    // declaration.
    if (dados.startsWith("\xEF\xBB\xBF"))
        dados.remove(0, 3);
    LerXMLString(QString::fromUtf8(dados));
}

}  // namespace tarvo::eventos
