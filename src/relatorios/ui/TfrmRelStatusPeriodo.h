#pragma once

#include "relatorios/StatusPeriodo.h"
#include "relatorios/ui/JanelaPeriodo.h"

class QLineEdit;
class QPushButton;

namespace tarvo::relatorios {

// The period dialogs of the status lists ("Relatório Status CTE por Período", the CT-e OS's and
// the MDF-e's); the CT-e's also filters the sender and the recipient (F2 in a code box opens
// the client look-up).
class TfrmRelStatusPeriodo : public JanelaPeriodo {
public:
    TfrmRelStatusPeriodo(TDM& dm, TipoStatus tipo, QWidget* pai = nullptr);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void produz(Destino destino) override;

private:
    struct FiltroCliente {
        QLineEdit* codigo = nullptr;
        QLineEdit* nome = nullptr;
        QPushButton* consultar = nullptr;
        QString naoCadastrado;
    };

    QWidget* criaFiltro(FiltroCliente& filtro, const QString& prefixo, int alvo, const QString& naoCadastrado);
    // False when the code is refused (after the message).
    bool validaFiltro(FiltroCliente& filtro);
    void consulta(FiltroCliente& filtro, int alvo);

    TipoStatus m_tipo;
    FiltroCliente m_remetente;
    FiltroCliente m_destinatario;
};

}  // namespace tarvo::relatorios
