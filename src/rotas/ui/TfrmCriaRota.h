#pragma once

#include "rotas/Direcoes.h"
#include "rotas/EditorRota.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace tarvo::ui {

// "Criar Rota": the route between two place abbreviations with its ordered points, computed
// by the workstation's directions service, stored, loaded and deleted. The window shows the
// editor's state; the rules live in rotas::EditorRota.
class TfrmCriaRota : public QWidget {
    Q_OBJECT
public:
    TfrmCriaRota(TDM& dm, std::unique_ptr<rotas::ServicoDirecoes> direcoes, QWidget* parent = nullptr);
    ~TfrmCriaRota() override;

    rotas::EditorRota& editor() { return m_editor; }

private:
    QWidget* criaBarra();
    QWidget* criaPrincipal();
    QWidget* criaPainelPonto();
    void executa(const std::function<void()>& acao);
    void abreConsultaSigla(int alvo);
    void confirmaPonto();
    void carregaRota();
    void mostra();  // the buttons, the ends, the points and the results of the editor

    TDM& m_dm;
    std::unique_ptr<rotas::ServicoDirecoes> m_direcoes;
    rotas::EditorRota m_editor;

    QLabel* m_status;
    QPushButton* m_novo;
    QPushButton* m_excluir;
    QLineEdit* m_siglaDe;
    QLineEdit* m_enderecoDe;
    QLineEdit* m_siglaPara;
    QLineEdit* m_enderecoPara;
    QLabel* m_distancia;
    QListWidget* m_pontos;
    QListWidget* m_rotasDisponiveis;
    QTreeWidget* m_detalhe;
    QWidget* m_painelPonto;
    QLineEdit* m_enderecoPonto;
    QLineEdit* m_siglaPonto;
    QCheckBox* m_parada;
    QWidget* m_principal;
};

}  // namespace tarvo::ui
