#pragma once

#include "registers/ui/TfrmConsSimples.h"

namespace tarvo::ui {

// Who receives the client chosen in the look-up (its Tag).
enum class AlvoConsultaCliente {
    Remetente = 1,       // CT-e sender
    Destinatario = 2,    // CT-e recipient
    Expedidor = 3,       // CT-e forwarder
    Recebedor = 4,       // CT-e receiver
    Tomador = 5,         // CT-e payer
    LocalEntrega = 6,    // CT-e delivery place
    ClienteCteOs = 7,    // the client of the CT-e OS window
    RemetenteRel = 8,    // sender boxes of the CT-e status report
    DestinatarioRel = 9  // recipient boxes of the CT-e status report
};

// "Consulta de Cliente" (consultas::clientes), opened on the search choice remembered in
// cnfquiral.ini and remembering it when closed. The chosen client goes to the opener's target
// (Tag) through `clienteEscolhido`; the opener writes it where its target says.
class TFrmConsCli : public TfrmConsSimples {
    Q_OBJECT
public:
    explicit TFrmConsCli(TDM& dm, QWidget* parent = nullptr);

signals:
    void clienteEscolhido(int alvo, int codigo, const QString& nome);

protected:
    void done(int resultado) override;

private:
    TDM& m_dm;
};

}  // namespace tarvo::ui
