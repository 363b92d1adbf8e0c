#pragma once

#include "registers/Veiculos.h"
#include "shell/ui/TfrmCadNovo.h"

class QGroupBox;

namespace tarvo {
class TDM;
}

namespace tarvo::ui {

// The vehicle register ("Cadastro de Veiculos"): the vehicles of the current company, with the
// owner's panel shown only for a third party's vehicle.
class TfrmCadVeiculo : public TfrmCadNovo {
    Q_OBJECT
public:
    explicit TfrmCadVeiculo(TDM& dm, QWidget* parent = nullptr);

    CadastroVeiculos& cadastro() { return m_cadastro; }

protected:
    // An empty filter box becomes "%": every vehicle of the company.
    void Filtrar() override;

private:
    QWidget* criaLicenciamento();
    QWidget* criaCaracteristicas();
    QWidget* criaProprietario();
    void mostraProprietario();

    CadastroVeiculos m_cadastro;
    QGroupBox* m_proprietario = nullptr;
};

}  // namespace tarvo::ui
