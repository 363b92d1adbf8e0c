#pragma once

#include "engine/mdfe/TMDFe.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tarvo::mdfe {

// Reads one MDF-e (bare or inside mdfeProc) into the model: infMDFe, infMDFeSupl, the
// signature texts and, from protMDFe, procMDFe. Raises a clear message when the text is
// not XML or holds no MDF-e.
void LerXmlMDFe(const QByteArray& xml, TMDFe& mdfe);

// The fields of a protMDFe element's infProt (empty when the text holds none).
TprocMDFe LeProtocoloMDFe(const QString& protMDFe);

// Cuts a text holding one or more MDF-e (bare or processed) into one text per manifest;
// the XML declaration and line breaks are dropped.
QStringList SeparaManifestos(const QString& xml);

}  // namespace tarvo::mdfe
