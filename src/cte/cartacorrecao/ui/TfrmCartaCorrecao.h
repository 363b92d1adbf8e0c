#pragma once

#include "cte/cartacorrecao/CartaCorrecaoCte.h"
#include "cte/cartacorrecao/CatalogoCorrecao.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo::ui {
class GradeConsulta;
class VinculoCampos;
}  // namespace tarvo::ui

namespace tarvo::cte {

// The classic editor of a CT-e's correction letter: one row at a time with "Novo", "Salvar" and
// "Cancelar", group and field checked against the catalogue (only fields offered for
// correction), their look-ups, "Ativar Campos", and "Enviar" and "Imprimir" on the current row.
// When first shown with an empty catalogue it loads SCRIPTS/CartaCorrecao.sql and switches the
// program to the grid editor.
class TfrmCartaCorrecao : public QDialog {
    Q_OBJECT
public:
    TfrmCartaCorrecao(TDM& dm, Interacao& interacao, ContabilidadeCartaCorrecao& contabilidade, int codCte, int codEmp,
                      QWidget* parent = nullptr);

    CartaCorrecaoCte& carta() { return m_carta; }

    // Leaving "Grupo" and "Campo" while a row is typed.
    void saiGrupo();
    void saiCampo();
    void Salvar();
    void Enviar();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QWidget* criaBarra();
    QWidget* criaEdicao();
    void carregaCatalogoVazio();
    void atualizaEstado();
    void mostraDescricoes();
    void escolheGrupo();
    void escolheCampo();
    void ativaCampos();
    void protege(const std::function<void()>& acao);
    bool informa(const QString& mensagem, QLineEdit* foco);
    void limpa(const QString& campo, QLabel* descricao);

    TDM& m_dm;
    Interacao& m_interacao;
    CatalogoCorrecao m_catalogo;
    CartaCorrecaoCte m_carta;
    ui::VinculoCampos* m_vinculo;
    bool m_aberta = false;

    QPushButton* m_novo;
    QPushButton* m_salvar;
    QPushButton* m_cancelar;
    QPushButton* m_ativarCampos;
    QPushButton* m_sair;
    QLineEdit* m_grupo;
    QLabel* m_descGrupo;
    QPushButton* m_buscaGrupo;
    QLineEdit* m_campo;
    QLabel* m_descCampo;
    QPushButton* m_buscaCampo;
    QLineEdit* m_valor;
    QPushButton* m_enviar;
    QPushButton* m_imprimir;
    ui::GradeConsulta* m_grade;
    QLabel* m_aguarde;
};

}  // namespace tarvo::cte
