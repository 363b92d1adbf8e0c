#pragma once

#include <QHash>
#include <QWidget>

class QToolButton;

namespace tarvo::ui {

// The "Atalhos" tile window of the main window: the registers most used and the issuing
// modules, each tile standing for a command of the main window.
class TfrmAtalhos : public QWidget {
    Q_OBJECT
public:
    enum class Atalho { Clientes, Funcionarios, Veiculos, Configuracoes, EmissaoCT, EmissaoMDF, EmissaoCTOS, Viagem };
    Q_ENUM(Atalho)

    explicit TfrmAtalhos(QWidget* parent = nullptr);

    // A module tile that is not enabled looks so but still answers a click, so that the
    // operator learns why nothing opens.
    void habilita(Atalho atalho, bool habilitado);
    QToolButton* tile(Atalho atalho) const { return m_tiles.value(atalho); }

signals:
    void escolhido(tarvo::ui::TfrmAtalhos::Atalho atalho);

private:
    QToolButton* criaTile(Atalho atalho, const QString& texto, const char* nome, bool grande);

    QHash<Atalho, QToolButton*> m_tiles;
};

}  // namespace tarvo::ui
