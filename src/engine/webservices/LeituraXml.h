#pragma once

#include "engine/cte/TCTe.h"

#include <QDateTime>
#include <QString>

struct _xmlNode;

// Small readers of the authority's replies and builders of the processed documents.
namespace tarvo::webservices {

// Text of the child `nome` of `pai` (empty when absent).
QString TextoFilho(_xmlNode* pai, const char* nome);
int InteiroFilho(_xmlNode* pai, const char* nome);
// "2026-12-13T10:00:00-03:00" and the other ISO forms; invalid when empty.
QDateTime DataHoraFilho(_xmlNode* pai, const char* nome);
TFiscTipoAmbiente AmbienteFilho(_xmlNode* pai, const char* nome = "tpAmb");

// The fields of a protCTe element's infProt.
cte::TProcCTe LeProtocoloCTe(const QString& protCTe);
// The text from "<elemento" to "</elemento>" (the element itself, not one whose name only
// begins alike); empty when absent.
QString CortaElemento(const QString& xml, const QString& elemento);
// The processed document: "cteProc" ("cteOSProc", "GTVeProc", "cteSimpProc") in the CT-e
// namespace with `versao`, holding the signed document and then its protocol; UTF-8 declaration.
QString MontaProcessado(const QString& elementoDocumento, const QString& documentoAssinado, const QString& protCTe,
                        const QString& versao);
// The element cut out of a processed wrapper inherits its namespace: declares it on the element
// when the opening tag has no default namespace of its own.
QString ElementoComNamespace(const QString& elemento, const QString& nome, const QString& ns);
// Text without its XML declaration.
QString SemDeclaracao(const QString& xml);

}  // namespace tarvo::webservices
