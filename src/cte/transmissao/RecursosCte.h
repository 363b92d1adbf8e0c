#pragma once

#include "cte/transmissao/MotorCTe.h"
#include "dfe/IntegracoesDocumento.h"
#include "dfe/InteracaoTransmissao.h"

#include <QDateTime>
#include <QString>

namespace tarvo {
class TDM;
class Interacao;
}  // namespace tarvo

namespace tarvo::cte {

class Conhecimento;

// Hand-offs after a CT-e is authorized or cancelled: those of every family, and the e-mail of
// an authorized CT-e to its payer.
class IntegracoesCte : public dfe::IntegracoesDocumento {
public:
    virtual void EnviaEmailAutorizado(Conhecimento& documento, const QString& arquivoXml, int cod) = 0;
};

// The integrations that are not in this program yet: each hand-off does nothing.
class IntegracoesCteAusentes : public IntegracoesCte {
public:
    void EntregaContabilidade(dfe::FamiliaDocumento, const dfe::DocumentoContabil&) override {}
    void GeraEdiAutomatico(dfe::FamiliaDocumento, int) override {}
    void EnviaEmailAutorizado(Conhecimento&, const QString&, int) override {}
};

// Everything a CT-e workflow works with.
struct RecursosCte {
    TDM& dm;
    MotorCTe motor;
    Interacao& interacao;
    dfe::InteracaoTransmissao& janelas;
    IntegracoesCte& integracoes;
};

}  // namespace tarvo::cte
