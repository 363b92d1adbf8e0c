#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QComboBox;
class QCompleter;
class QModelIndex;

namespace tarvo::ui {

class FiltroLinhas;

// A combo over a long list that the operator narrows by typing. The box takes text and the
// rows holding it (ignoring case and accents: "SAO PA" finds "São Paulo") are proposed below
// it, the first one marked. The text never chooses by itself: Enter or a click on a proposal
// does, and so does the exact text of a row or its exact code (when the combo is told its
// rows' codes). Escape, or leaving with any other text, shows the chosen row again.
// A choice is the combo's `activated` of the row, as a pick from its drop-down list, so the
// bindings of the combo keep working unchanged:
//   ComboFiltravel::instala(cbCfop, [&](int linha) { return codigoDaLinha(linha); });
class ComboFiltravel : public QObject {
public:
    using CodigoDaLinha = std::function<QString(int linha)>;

    static ComboFiltravel* instala(QComboBox* combo, CodigoDaLinha codigo = {});

    // The row whose text or code is exactly `texto` (ignoring case and accents); -1 for none.
    int linhaExata(const QString& texto) const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    ComboFiltravel(QComboBox* combo, CodigoDaLinha codigo);

    void filtra(const QString& texto);
    void escolheProposta(const QModelIndex& indice);
    void escolhe(int linha);
    // Leaving the box: an exact text or code chooses its row, anything else is undone.
    void conclui();
    void restaura();
    bool textoAlterado() const;

    QComboBox* m_combo;
    CodigoDaLinha m_codigo;
    FiltroLinhas* m_filtro;
    QCompleter* m_propostas;
};

}  // namespace tarvo::ui
