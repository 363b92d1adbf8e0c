#pragma once

#include "engine/config/Configuracoes.h"
#include "engine/eventos/TiposEvento.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>

// The engine's event model: the CT-e events with their details, the authority's
// registration of each, the event writer and reader and the processed event (procEventoCTe).
namespace tarvo::eventos {

inline const QString kNamespaceCTe = QStringLiteral("http://www.portalfiscal.inf.br/cte");

// The condition-of-use text that the CC-e layout prescribes (its unaccented form).
extern const QString kCondicaoUsoCCe;

struct TInfCorrecao {
    QString grupoAlterado, campoAlterado, valorAlterado;
    int nroItemAlterado = 0;  // 0: not written
};

struct TCondutor {
    QString xNome, CPF;
};

class TDetEvento {
public:
    QString descEvento;  // filled from the type at generation when empty
    QString nProt;
    QString xJust;
    // Always the fixed text of the layout: assigning any value stores that text.
    const QString& xCondUso() const { return xCondUso_; }
    void setxCondUso(const QString&) { xCondUso_ = kCondicaoUsoCCe; }
    QList<TInfCorrecao> infCorrecao;
    // MDF-e groups (closure, driver inclusion).
    QDate dtEnc;
    int cUF = 0;
    int cMun = 0;
    bool indEncPorTerceiro = false;
    TCondutor condutor;

private:
    QString xCondUso_;
};

struct TInfEvento {
    QString Id;      // built at generation
    int cOrgao = 0;  // 0: the key's UF
    TFiscTipoAmbiente tpAmb = TFiscTipoAmbiente::taHomologacao;
    QString CNPJ;        // author's CNPJ or CPF
    QString chCTe;       // document key
    QDateTime dhEvento;  // invalid: the moment of generation
    TFiscTipoEvento tpEvento = TFiscTipoEvento::teCCe;
    int nSeqEvento = 0;
    QString versaoEvento;  // kept from the reply
    TDetEvento detEvento;
};

// The authority's registration of one event, copied from the reply.
struct TRetInfEvento {
    QString Id;
    TFiscTipoAmbiente tpAmb = TFiscTipoAmbiente::taHomologacao;
    QString verAplic;
    int cOrgao = 0;
    int cStat = 0;
    QString xMotivo;
    QString chCTe;
    TFiscTipoEvento tpEvento = TFiscTipoEvento::teCCe;
    QString xEvento;
    int nSeqEvento = 0;
    QDateTime dhRegEvento;
    QString nProt;
    QString XML;          // the processed event, UTF-8 with declaration
    QString NomeArquivo;  // full path of the saved processed-event file; empty when not saved
};

struct TItemEvento {
    TInfEvento InfEvento;
    QString XmlAssinado;  // the signed eventoCTe of the last send
    TRetInfEvento RetInfEvento;
};

// Settings the writer takes from the component.
struct OpcoesEvento {
    QString versao = QStringLiteral("4.00");
    TTimeZoneConf fuso;
    QString formatoAlerta;  // empty: the default template
    bool retirarAcentos = true;
    bool retirarEspacos = true;
    QString quebraLinha = QStringLiteral("|");
};

class TEventoCTe {
public:
    int idLote = 0;
    QString Versao = QStringLiteral("4.00");
    QString XmlEnvio;     // the generated (unsigned) events, in order
    QStringList Alertas;  // of the last generation

    void Clear();
    TItemEvento& Add();
    int Count() const { return int(itens_.size()); }
    TItemEvento& Items(int indice) { return itens_.at(std::size_t(indice)); }
    const TItemEvento& Items(int indice) const { return itens_.at(std::size_t(indice)); }

    // One eventoCTe text per event, in order (also joined in XmlEnvio); builds each Id and fills
    // descEvento, dhEvento and cOrgao when empty.
    QStringList GerarXML(const OpcoesEvento& opcoes);
    QStringList GerarXML();

    // Loads one event from a processed-event file ("procEventoCTe"), a bare "eventoCTe" or the
    // authority's reply ("retEventoCTe"), adding it to the list. Raises a clear message otherwise.
    void LerXMLString(const QString& xml);
    void LerXML(const QString& arquivo);

private:
    std::deque<TItemEvento> itens_;
};

// The Id of an event: "ID" + code + key + sequence (3 digits from layout 4.00, 2 before).
QString IdEvento(TFiscTipoEvento tipo, const QString& chave, int nSeq, const QString& versao);
// Now, as the clock of the offset the writer puts after date-times.
QDateTime AgoraNoFuso(const TTimeZoneConf& fuso, const QString& uf);
// procEventoCTe (namespace and versao) holding the signed eventoCTe and a retEventoCTe with the
// reply's infEvento; UTF-8 with its declaration.
QString MontaProcEvento(const QString& eventoAssinado, const QString& infEventoRetorno, const QString& versao);

}  // namespace tarvo::eventos

namespace tarvo::eventos {
// Fills a registration from the infEvento of a retEventoCTe.
void LeRetInfEvento(struct _xmlNode* infEvento, TRetInfEvento& destino);
}  // namespace tarvo::eventos
