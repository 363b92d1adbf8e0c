/*
 * Parses a CT-e event XML into the TItemEvento records of TEventoCTe using the libxml2 helpers of
 * DocumentoXml. LerXML reads a file and hands its bytes to LerXMLString. That function loads the
 * document, locates eventoCTe/infEvento, and fills the event through lerInfEvento. When a
 * retEventoCTe/infEvento is also present, it fills the authority's registration through
 * lerRetorno. Each successful call appends exactly one item to Evento, so Clear is needed before
 * reading a different file into the same object.
 */
#include "engine/impressao/EventoCTe.h"

#include "engine/comum/ErroFiscal.h"
#include "engine/xml/DocumentoXml.h"

#include <QFile>

namespace tarvo::impressao {

namespace {

using namespace tarvo::xml;

// Every text read here is trimmed, and numeric fields go through QString::toInt, so a missing or
// non-numeric value becomes 0.
QString texto(xmlNodePtr pai, const char* nome) { return Texto(Filho(pai, nome)).trimmed(); }

// Only the first 19 characters are parsed, so fractional seconds and any UTC offset are dropped
// rather than applied; a shorter or malformed text yields an invalid QDateTime, which
// FormataDataHora prints as empty.
QDateTime dataHora(const QString& t) { return QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss")); }

TFiscTipoAmbiente ambiente(const QString& t) {
  bool ok = false;
  const TFiscTipoAmbiente a = StrToTipoAmbiente(ok, t);
  // An unreadable tpAmb falls back to homologation rather than failing the read.
  return ok ? a : TFiscTipoAmbiente::taHomologacao;
}

void lerInfEvento(xmlNodePtr inf, TInfEvento& e) {
  e.Id = Atributo(inf, "Id");
  e.cOrgao = texto(inf, "cOrgao").toInt();
  e.tpAmb = ambiente(texto(inf, "tpAmb"));
  e.CNPJ = texto(inf, "CNPJ");
  // The author is either a company or a person: the CPF is used only when no CNPJ text is present.
  if (e.CNPJ.isEmpty()) e.CNPJ = texto(inf, "CPF");
  e.chCTe = texto(inf, "chCTe");
  e.dhEvento = dataHora(texto(inf, "dhEvento"));
  e.tpEvento = texto(inf, "tpEvento").toInt();
  e.nSeqEvento = texto(inf, "nSeqEvento").toInt();
  xmlNodePtr det = Filho(inf, "detEvento");
  // The event type's own group (evCCeCTe, evCancCTe...) holds the details.
  xmlNodePtr grupo = det ? xmlFirstElementChild(det) : nullptr;
  TDetEvento& d = e.detEvento;
  d.descEvento = texto(grupo, "descEvento");
  d.nProt = texto(grupo, "nProt");
  d.xJust = texto(grupo, "xJust");
  d.xCondUso = texto(grupo, "xCondUso");
  for (xmlNodePtr c : Filhos(grupo, "infCorrecao")) {
    TInfCorrecao correcao{texto(c, "grupoAlterado"), texto(c, "campoAlterado"), texto(c, "valorAlterado"),
                          texto(c, "nroItemAlterado").toInt()};
    // A correction whose group, field and value are all empty is dropped even if nroItemAlterado
    // is set, so padding elements do not produce blank rows.
    if (!correcao.grupoAlterado.isEmpty() || !correcao.campoAlterado.isEmpty() || !correcao.valorAlterado.isEmpty())
      d.infCorrecao.append(correcao);
  }
}

void lerRetorno(xmlNodePtr inf, TRetInfEvento& r) {
  r.tpAmb = ambiente(texto(inf, "tpAmb"));
  r.verAplic = texto(inf, "verAplic");
  r.cOrgao = texto(inf, "cOrgao").toInt();
  r.cStat = texto(inf, "cStat").toInt();
  r.xMotivo = texto(inf, "xMotivo");
  r.chCTe = texto(inf, "chCTe");
  r.xEvento = texto(inf, "xEvento");
  r.nSeqEvento = texto(inf, "nSeqEvento").toInt();
  r.dhRegEvento = dataHora(texto(inf, "dhRegEvento"));
  r.nProt = texto(inf, "nProt");
}

}  // namespace

void TEventoCTe::LerXMLString(const QByteArray& xml) {
  DocumentoXml doc;
  QString erro;
  if (!doc.Carregar(xml, erro)) throw EFiscException(erro);
  xmlNodePtr evento = Procura(doc.raiz(), "eventoCTe");
  xmlNodePtr inf = Filho(evento, "infEvento");
  // Only a missing infEvento is rejected here; a load failure has already raised with the parser's
  // message.
  if (!inf) throw EFiscException(QStringLiteral("Arquivo não contém um evento de CT-e válido"));
  TItemEvento item;
  lerInfEvento(inf, item.InfEvento);
  // The registration is optional: without it RetInfEvento keeps its defaults, such as cStat 0,
  // which the event painter shows as an empty status.
  if (xmlNodePtr retorno = Filho(Procura(doc.raiz(), "retEventoCTe"), "infEvento")) lerRetorno(retorno, item.RetInfEvento);
  Evento.append(item);
}

void TEventoCTe::LerXML(const QString& arquivo) {
  QFile f(arquivo);
  // Any open failure, including a permission error, is reported with the same "not found" message.
  if (!f.open(QIODevice::ReadOnly))
    throw EFiscException(QStringLiteral("Arquivo: ") + arquivo + QStringLiteral(" não encontrado"));
  LerXMLString(f.readAll());
}

}  // namespace tarvo::impressao
