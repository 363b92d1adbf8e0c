#pragma once

#include "db/DataSet.h"
#include "shell/ui/FiltroConsulta.h"
#include "shell/ui/ModeloDataSet.h"

#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tarvo {
class Interacao;
}

namespace tarvo::ui {

class GradeConsulta;
class VinculoCampos;

// Base of the register windows: a "Consulta" page with the grid, the filter and "Busca Fina",
// a "Manutenção" page that the descendant fills, and a toolbar whose buttons follow the state
// of the data set, with the right checks (insert "I", change "A", delete "E") and the close
// question. A descendant, in its constructor:
//   - creates its DataSet (update table and key, hooks for defaults and checks) and calls
//     defineDSPadrao(dados);
//   - lists the grid columns with defineColunas({{"COD_GRUPO", "Código"}, ...}); the first is
//     the initial search column, a title click chooses another;
//   - gives the query the filter narrows with defineConsulta({select, condicaoFixa, ordem})
//     (or overrides Filtrar) and opens it, usually with Filtrar();
//   - builds its widgets on paginaManutencao() and binds them with vinculo().liga(...).
// A register whose rows are too wide to list whole gives the edit page a data set of its own
// with defineDSFormulario (before binding its widgets): the grid's data set then only lists,
// and the row to edit is read into the form's data set by its key.
// The creator passes the right check (DM's Acesso) and the interaction used for messages.
// The window frees itself when closed.
class TfrmCadNovo : public QWidget {
    Q_OBJECT
public:
    using VerificaAcesso = std::function<bool(const QString& funcao, const QString& tipoAcesso)>;

    TfrmCadNovo(Interacao& interacao, VerificaAcesso acesso, QWidget* parent = nullptr);
    ~TfrmCadNovo() override;

    QString Funcao;  // function key of the right checks

    db::DataSet* DSPadrao() const { return m_dados; }
    // The data set of the edit page: the form's own, else the grid's.
    db::DataSet& DSFormulario() const { return m_formulario ? *m_formulario : *m_dados; }
    QString Busca_campo() const;
    QString Descricao_campo_Busca() const;

protected:
    void defineDSPadrao(db::DataSet& dados);
    // The form's data set reads one row by the columns `chaves`, which its query takes as
    // parameters of the same names; the grid's data set holds them too.
    void defineDSFormulario(db::DataSet& formulario, const QStringList& chaves);
    void defineColunas(const QList<ColunaGrade>& colunas);
    void defineConsulta(const ConsultaFiltravel& consulta) { m_consulta = consulta; }

    // Re-reads the data set narrowed by the filter box; by default the query of
    // defineConsulta with the search column like padraoFiltro().
    virtual void Filtrar();
    QString padraoFiltro() const;
    // Refusals of a descendant for the current row (after telling the operator why): changing
    // it, deleting it, and opening it from the list by double click.
    virtual bool permiteAlterar() { return true; }
    virtual bool permiteExcluir() { return true; }
    virtual bool permiteAbrir() { return true; }

    // The grid's current row on the edit page, as a double click opens it.
    void abreDaLista();

    QWidget* paginaManutencao() const { return m_manutencao; }
    VinculoCampos& vinculo() { return *m_vinculo; }
    Interacao& interacao() { return m_interacao; }

    // Runs an operator's action; an error is shown in the message dialog and ends the action.
    void protege(const std::function<void()>& acao);

    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

    QPushButton* novo;
    QPushButton* gravar;
    QPushButton* cancelar;
    QPushButton* alterar;
    QPushButton* excluir;
    QPushButton* Atualizar;
    QPushButton* sair;
    QTabWidget* Paginas;
    GradeConsulta* VisualizaConsulta;
    QLineEdit* edtFiltro;
    QPushButton* btnFiltro;
    QLineEdit* Localizar;

private:
    QWidget* criaBarra();
    QWidget* criaConsulta();
    void ligaAcoes();
    void acaoDoOperador(QPushButton* botao, const std::function<void()>& acao);
    void atualizaBotoes();
    void aoMudarEstado(db::DataSet::Estado estado);
    void verificaPermissaoPendente();
    bool temPermissao(const QString& tipoAcesso);
    void mostraSemPermissao();
    bool temRegistroAtual() const;
    void mostraManutencao();
    void focaPrimeiroCampo();
    void focaAposEdicao();
    void aoNovo();
    void aoAlterar();
    void aoExcluir();
    void aoGravar();
    void aoCancelar();
    void aoAtualizar();
    QVariantMap chaveDe(const db::DataSet& dados) const;
    void leFormulario();
    void sincronizaFormulario();
    void mostraFormularioNaLista();
    void excluiPeloFormulario();

    Interacao& m_interacao;
    VerificaAcesso m_acesso;
    db::DataSet* m_dados = nullptr;
    db::DataSet* m_formulario = nullptr;
    QStringList m_chavesFormulario;
    VinculoCampos* m_vinculo = nullptr;
    QWidget* m_consultaPagina = nullptr;
    QWidget* m_manutencao = nullptr;
    ConsultaFiltravel m_consulta;
    bool m_verificacaoPendente = false;
};

}  // namespace tarvo::ui
