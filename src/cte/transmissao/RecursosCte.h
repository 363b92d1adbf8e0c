#pragma once

#include "cte/transmissao/MotorCTe.h"

#include <QDateTime>
#include <QString>

namespace tarvo {
class TDM;
class Interacao;
}  // namespace tarvo

namespace tarvo::cte {

class Conhecimento;

// What the transmission workflows show besides the message dialog.
class InteracaoTransmissao {
public:
    virtual ~InteracaoTransmissao() = default;
    // The validation-errors window: the engine's alert lines and the complete error.
    virtual void ShowErros(const QString& Alertas, const QString& Erros, const QString& ErroCompleto) = 0;
    // A plain message box.
    virtual void MensagemSimples(const QString& mensagem) = 0;
    // The e-mail window with the recipient and the attachments.
    virtual void AbreEmail(const QString& destinatario, const QStringList& anexos) = 0;
};

// Hand-offs after a CT-e is authorized or cancelled.
class IntegracoesCte {
public:
    virtual ~IntegracoesCte() = default;
    // The accounting integration; status 0 authorized, 1 cancelled; kind "cte".
    virtual void EntregaContabilidade(int cod, const QString& arquivoXml, const QDateTime& dhEmi, int modelo,
                                      int numero, int status, int serie, const QString& chave, const QString& tipo) = 0;
    // The automatic CONEMB file of a CT-e just sent, for a client marked for it.
    virtual void GeraConembAutomatico(int cod) = 0;
    // The e-mail of an authorized CT-e to its payer.
    virtual void EnviaEmailAutorizado(Conhecimento& documento, const QString& arquivoXml, int cod) = 0;
};

// The integrations that are not in this program yet: each hand-off does nothing.
class IntegracoesCteAusentes : public IntegracoesCte {
public:
    void EntregaContabilidade(int, const QString&, const QDateTime&, int, int, int, int, const QString&,
                              const QString&) override
    {
    }
    void GeraConembAutomatico(int) override {}
    void EnviaEmailAutorizado(Conhecimento&, const QString&, int) override {}
};

// Everything a CT-e workflow works with.
struct RecursosCte {
    TDM& dm;
    MotorCTe motor;
    Interacao& interacao;
    InteracaoTransmissao& janelas;
    IntegracoesCte& integracoes;
};

}  // namespace tarvo::cte
