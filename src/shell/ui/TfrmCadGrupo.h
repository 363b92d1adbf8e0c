#pragma once

#include "shell/Grupos.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;

namespace tarvo {
class TDM;
}

namespace tarvo::ui {

class BarraCadastro;

// The group register ("Cadastro de Grupo"): a stand-alone window that shows only the group
// created in it. Its "Consultar" opens the group look-up, whose choice goes out through
// `grupoEscolhido` (the user register takes it). The window frees itself when closed.
class TfrmCadGrupo : public QWidget {
    Q_OBJECT
public:
    // With `novoGrupo` a new group is started at once ("Incluir" of the user register).
    TfrmCadGrupo(TDM& dm, bool novoGrupo = false, QWidget* parent = nullptr);

signals:
    void grupoEscolhido(int codigo);

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    // `acao` is the code of BarraCadastro::estadoApos.
    void executa(QChar acao, const std::function<bool()>& passo);
    void aplicaEstado(QChar acao);
    void abreConsulta();

    TDM& m_dm;
    CadastroGrupos m_cadastro;
    QLineEdit* m_codigo;
    QLineEdit* m_nome;
    QComboBox* m_super;
    BarraCadastro* m_barra;
};

}  // namespace tarvo::ui
