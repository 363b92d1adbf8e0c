#pragma once

#include <QDialog>
#include <functional>

namespace tarvo {
class CadastroSimples;
class TDM;
}  // namespace tarvo

namespace tarvo::ui {

class BarraCadastro;

// Base of the small registers of the trip module: a modal window with the registers' toolbar (BarraCadastro)
// over one row, and Botoes(acao) setting
// the toolbar and the inputs after each action ("N", "A", "G", "C", "E", "P"). It opens empty
// and starts a new row. A descendant fills entradas() and says how a row is saved, shown and
// looked up. Frees itself when closed.
class TfrmCadastroSimples : public QDialog {
    Q_OBJECT
public:
    TfrmCadastroSimples(TDM& dm, CadastroSimples& cadastro, QWidget* parent = nullptr);

    void Botoes(const QString& acao);

protected:
    QWidget* entradas() const { return m_entradas; }
    TDM& dm() { return m_dm; }

    // After Botoes("N"), before the insert: the descendant's defaults and focus.
    virtual void aoNovo() = 0;
    virtual QWidget* primeiraEntrada() const = 0;
    // Saves through the register's rules; false when nothing was saved.
    virtual bool salva() = 0;
    virtual void abreConsulta() = 0;
    // After each Botoes: whether the inputs are editable now.
    virtual void aposBotoes(bool editavel) { Q_UNUSED(editavel); }

    // Runs an action; an error is shown and the action ends (false).
    bool protege(const std::function<void()>& acao);

    void showEvent(QShowEvent* evento) override;
    void done(int resultado) override;

private:
    TDM& m_dm;
    CadastroSimples& m_cadastro;
    QWidget* m_entradas;
    BarraCadastro* m_barra;
};

}  // namespace tarvo::ui
