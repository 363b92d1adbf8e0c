#pragma once

#include <QWidget>
#include <array>
#include <optional>

class QPushButton;

namespace tarvo::ui {

// The toolbar of the register windows: "Novo", "Salvar", "Cancelar", "Alterar", "Excluir", the
// look-up button and "Sair". Enter in the window does not press them.
class BarraCadastro : public QWidget {
    Q_OBJECT
public:
    enum Botao { Novo, Salvar, Cancelar, Alterar, Excluir, Consulta, Sair };

    // The small registers' bar: "btnNovo" ... "btnSair", the look-up button "Consultar".
    explicit BarraCadastro(QWidget* parent);
    // The list registers' bar: "novo", "gravar", ... "sair", the look-up button "Atualizar".
    static BarraCadastro* daLista(QWidget* parent);

    QPushButton* botao(Botao qual) const { return m_botoes[qual]; }

    // The screen after an action of a one-row register: "N" new, "A" change, "G" saved,
    // "C" cancelled, "E" deleted, "P" found; nothing for another code.
    struct Estado {
        bool limpa;                  // the inputs are cleared
        bool editavel;               // and editable
        std::array<bool, 6> botoes;  // Novo .. Consulta enabled
    };
    static std::optional<Estado> estadoApos(QChar acao);
    void habilita(const Estado& estado);

private:
    BarraCadastro(const std::array<QString, 7>& nomes, const QString& consulta, QWidget* parent);

    std::array<QPushButton*, 7> m_botoes{};
};

}  // namespace tarvo::ui
