#pragma once

#include "shell/ui/ModeloDataSet.h"

#include <QWidget>
#include <functional>

class QPushButton;

namespace tarvo {
class Interacao;
}

namespace tarvo::cte {
class ListaCte;
}

namespace tarvo::ui {

class GradeConsulta;

// A CT-e list on a page: its grid and the "new", "edit" and "delete" buttons, enabled while the
// list is open. "new" and "edit" open the list's dialog on the row; the dialog's "Salvar" posts
// (a refused post shows the dialog again while the row is still pending), "Cancelar" cancels.
// Without a dialog, "new" runs `aoNovo` instead (the look-ups of vehicles and drivers).
class PainelLista : public QWidget {
    Q_OBJECT
public:
    using CriaDialogo = std::function<QDialog*(QWidget* pai)>;

    PainelLista(const QString& nome, cte::ListaCte& lista, const QList<ColunaGrade>& colunas, Interacao& interacao,
                QWidget* parent = nullptr);

    void defineDialogo(CriaDialogo criaDialogo) { m_criaDialogo = std::move(criaDialogo); }
    std::function<void()> aoNovo;
    // Refusal of every change to the list (after its message).
    std::function<bool()> permiteMudanca;
    bool perguntaAoExcluir = true;

    cte::ListaCte& lista() { return m_lista; }
    GradeConsulta* grade() const { return m_grade; }

private:
    void novo();
    void altera();
    void exclui();
    void editaNoDialogo();
    void gravaOuRetoma(db::DataSet& dados);
    void atualizaBotoes();
    void protege(const std::function<void()>& acao);

    cte::ListaCte& m_lista;
    Interacao& m_interacao;
    GradeConsulta* m_grade;
    QPushButton* m_novo;
    QPushButton* m_alterar;
    QPushButton* m_excluir;
    CriaDialogo m_criaDialogo;
};

}  // namespace tarvo::ui
