#pragma once

#include "engine/config/TiposConfiguracao.h"
#include "engine/mdfe/TMDFe.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tarvo::mdfe {

struct ResultadoValidacaoMDFe {
    bool valido = false;
    bool falhaNoModal = false;
    bool semSchema = false;  // the schema folder or file is missing: `mensagem` says which
    QString mensagem;        // the schema validator's text
};

// Validates an MDF-e (bare or processed) against the schemas of `pastaSchemas`: the modal
// block, re-declared in the MDF-e namespace, against its modal schema, then the manifest
// against the main schema ("MDFe não encontrada no XML" without a manifest).
ResultadoValidacaoMDFe ValidarXmlMDFe(const QByteArray& xml, const QString& pastaSchemas);

// What the layout cannot carry or the authority always refuses, found before writing: one
// message per problem (empty when the manifest can be written).
QStringList ProblemasDoManifesto(const TMDFe& mdfe);

// Whether the schema package of `pastaSchemas` accepts a CNPJ with letters in the manifest's
// Id and QR code (PL_MDFe_300 does not).
bool SchemasAceitamCnpjAlfanumerico(const QString& pastaSchemas);

// The business rules checked before sending: one rejection text per failure.
QStringList RegrasDeNegocioMDFe(const TMDFe& mdfe, TFiscTipoAmbiente ambiente, int ufCodigo);

}  // namespace tarvo::mdfe
