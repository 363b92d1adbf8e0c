#pragma once

// libxml2 first: the event model's reader then takes its node type.
#include <libxml/tree.h>

#include "engine/eventos/EventoCTe.h"

#include <QString>
#include <QStringList>

#include <deque>

// The MDF-e events (closure, cancellation, driver inclusion) on the engine's event model:
// the items are those of the CT-e events, their `chCTe` holding the manifest's key (chMDFe).
namespace tarvo::mdfe {

class TEventoMDFe {
public:
    int idLote = 0;
    QString Versao = QStringLiteral("3.00");
    QString XmlEnvio;     // the generated (unsigned) events, in order
    QStringList Alertas;  // of the last generation

    void Clear();
    eventos::TItemEvento& Add();
    int Count() const { return int(itens_.size()); }
    eventos::TItemEvento& Items(int indice) { return itens_.at(std::size_t(indice)); }
    const eventos::TItemEvento& Items(int indice) const { return itens_.at(std::size_t(indice)); }

    // One eventoMDFe text per event, in order (also joined in XmlEnvio); builds each Id and
    // fills descEvento, dhEvento and cOrgao when empty. Raises for a type the MDF-e engine
    // does not write.
    QStringList GerarXML(const eventos::OpcoesEvento& opcoes);

    // Loads one event from a "procEventoMDFe", a bare "eventoMDFe" or a "retEventoMDFe".
    void LerXMLString(const QString& xml);

private:
    std::deque<eventos::TItemEvento> itens_;
};

// The group element inside detEvento ("evEncMDFe", "evCancMDFe", "evIncCondutorMDFe").
QString GrupoEventoMDFe(eventos::TFiscTipoEvento tipo);
// procEventoMDFe (namespace and versao) holding the signed eventoMDFe and a retEventoMDFe with
// the reply's infEvento; UTF-8 with its declaration.
QString MontaProcEventoMDFe(const QString& eventoAssinado, const QString& infEventoRetorno, const QString& versao);
// Fills a registration from the infEvento of a retEventoMDFe.
void LeRetInfEventoMDFe(xmlNodePtr infEvento, eventos::TRetInfEvento& destino);

}  // namespace tarvo::mdfe
