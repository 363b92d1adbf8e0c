#pragma once

#include "cte/cartacorrecao/CartaCorrecaoCte.h"

#include <QDialog>

class QPushButton;
class QTableView;

namespace tarvo::cte {

class ModeloLinhasCarta;

// The grid editor of a CT-e's correction letter: the rows are typed straight into the grid
// (Insert, or Down on the last row, adds one; group and field are free text), a sent row cannot
// change; "Enviar" and "Imprimir" act on the current row.
class TfrmCartaCorrecaoCte : public QDialog {
    Q_OBJECT
public:
    TfrmCartaCorrecaoCte(TDM& dm, Interacao& interacao, ContabilidadeCartaCorrecao& contabilidade, int codCte,
                         int codEmp, QWidget* parent = nullptr);

    // Opens the rows of the CT-e, shows the editor modally and closes them.
    static void EditarCarta(TDM& dm, Interacao& interacao, ContabilidadeCartaCorrecao& contabilidade, int CodCte,
                            int CodEmp, QWidget* parent = nullptr);

    CartaCorrecaoCte& carta() { return m_carta; }
    QTableView* grade() const { return m_grade; }
    ModeloLinhasCarta* modelo() const { return m_modelo; }

    // A new row on top of the grid, ready to be typed.
    void novaLinha();

    // What was typed in the last row is posted before the window closes.
    void reject() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void protege(const std::function<void()>& acao);
    void aoMudarLinhaTabela(const QModelIndex& atual);
    void mostraLinhaAtual();

    Interacao& m_interacao;
    CartaCorrecaoCte m_carta;
    QTableView* m_grade;
    ModeloLinhasCarta* m_modelo;
    QPushButton* m_enviar;
    QPushButton* m_imprimir;
};

}  // namespace tarvo::cte
