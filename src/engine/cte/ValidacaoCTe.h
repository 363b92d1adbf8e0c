#pragma once

#include "engine/config/TiposConfiguracao.h"
#include "engine/cte/TCTe.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tarvo::cte {

struct ResultadoValidacaoCTe {
    bool valido = false;
    bool falhaNoModal = false;
    bool semSchema = false;  // the schema folder or file is missing: `mensagem` says which
    QString mensagem;        // the schema validator's text
};

// Validates a CT-e or CT-e OS (bare or processed) against the schemas of
// `pastaSchemas`: the modal block against its modal schema (CT-e, and road
// CT-e OS other than transport of valuables), then the document against its
// main schema. With `elemento` ("CTe", "CTeOS"...) the document must be of that
// kind ("<elemento> não encontrada no XML" otherwise).
ResultadoValidacaoCTe ValidarXmlCTe(const QByteArray& xml, const QString& pastaSchemas, const QString& elemento = {});

// The business rules checked before sending: one rejection text per failure.
QStringList RegrasDeNegocio(const TCTe& cte, TFiscTipoAmbiente ambiente, int ufCodigo);

}  // namespace tarvo::cte
