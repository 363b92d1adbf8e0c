#pragma once

#include "relatorios/RelatorioViagem.h"
#include "relatorios/ui/JanelaPeriodo.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace tarvo::relatorios {

// "Relatório de Viagem": the period, the analytic or synthetic kind and the filters (start and
// end municipality, cost centre and product for the analytic kind, vehicle by code or plate).
// F2 in a code box opens its look-up.
class TfrmRelViagem : public JanelaPeriodo {
public:
    TfrmRelViagem(TDM& dm, QWidget* pai = nullptr);

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void produz(Destino destino) override;

private:
    QComboBox* municipios(const QString& nome);
    QLineEdit* caixaCodigo(const QString& nome);
    void validaConta();
    void validaProduto();
    void aoMudarTipo();
    void abreConsulta(QObject* caixa);

    QRadioButton* rbAnalitico;
    QRadioButton* rbSintetico;
    QComboBox* cbOrigem;
    QComboBox* cbDestino;
    QLineEdit* edtConta;
    QLineEdit* edtDescConta;
    QLineEdit* edtCodPro;
    QLineEdit* edtNomePro;
    QLineEdit* edtCodVeiculo;
    QLineEdit* edtPlaca;
};

}  // namespace tarvo::relatorios
