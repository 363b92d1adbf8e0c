#pragma once

#include "relatorios/ImpressaoRelatorio.h"
#include "shell/ui/InteracaoJanela.h"

#include <QDialog>
#include <functional>
#include <memory>

class QDateEdit;
class QHBoxLayout;
class QPushButton;

namespace tarvo {
class TDM;
}

namespace tarvo::relatorios {

// Base of the report dialogs: start and end date (today when shown, the start focused),
// "Visualizar" and "Imprimir". Enter moves to the next control; leaving the end date moves to
// "Visualizar".
class JanelaPeriodo : public QDialog {
public:
    // The preview and printer dialog; the Qt windows unless replaced.
    void defineVisualizador(std::shared_ptr<impressao::Visualizador> visualizador)
    {
        m_visualizador = std::move(visualizador);
    }

protected:
    JanelaPeriodo(TDM& dm, QWidget* pai);

    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    // The two buttons, aligned to the right.
    QHBoxLayout* botoes();
    // The report of the boxes on its destination; an error is shown, not thrown.
    virtual void produz(Destino destino) = 0;
    void executa(const std::function<void()>& relatorio);

    TDM& m_dm;
    ui::InteracaoJanela m_interacao;
    std::shared_ptr<impressao::Visualizador> m_visualizador;
    QDateEdit* edtDataIni;
    QDateEdit* edtDataFim;
    QPushButton* btnVisualizar;
    QPushButton* btnImprimir;
};

}  // namespace tarvo::relatorios
