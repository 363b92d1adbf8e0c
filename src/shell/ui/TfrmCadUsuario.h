#pragma once

#include "shell/Usuarios.h"
#include "shell/ui/TfrmCadNovo.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tarvo {
class TDM;
class TFiscMail;
}  // namespace tarvo

namespace tarvo::ui {

struct DefinicaoConsulta;

// The user register: the users with their group on the list page; on the edit page the tab
// "Usuário" (name, password, group, company links) and the tab "Email" (the user's mail
// settings, the scrambled mail password and the connection test).
class TfrmCadUsuario : public TfrmCadNovo {
    Q_OBJECT
public:
    // "Testar Conexão" sends through `envioEmail` (the DM's mail component), whose events
    // report the outcome.
    TfrmCadUsuario(TDM& dm, TFiscMail& envioEmail, QWidget* parent = nullptr);

    CadastroUsuarios& cadastro() { return m_cadastro; }

public slots:
    // A group chosen in the group look-up, as if typed into the group box.
    void escolheGrupo(int codigo);
    // A company chosen in the company look-up: starts its link.
    void escolheEmpresa(int codigo);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* criaAbaUsuario();
    QWidget* criaAbaEmail();
    void abreConsultaGrupo();
    void abreCadastroGrupo();
    void abreConsultaEmpresa();
    void abreConsulta(const DefinicaoConsulta& definicao, const QString& campo, void (TfrmCadUsuario::*escolhe)(int));
    void aoMudarPagina();
    void aoClicarPagina(int pagina);
    void aoSairDoGrupo();
    void aoSairDaEmpresa();
    void aoSairDaSenhaEmail();
    void limpaEmpresa();
    void atualizaControles();

    TDM& m_dm;
    TFiscMail& m_envioEmail;
    CadastroUsuarios m_cadastro;
    QTabWidget* m_abas;
    QLineEdit* m_grupo;
    QPushButton* m_consultaGrupo;
    QPushButton* m_incluiGrupo;
    QLineEdit* m_codEmpresa;
    QLineEdit* m_nomeEmpresa;
    QPushButton* m_consultaEmpresa;
    QPushButton* m_salvaEmpresa;
    QPushButton* m_excluiEmpresa;
    QPushButton* m_cancelaEmpresa;
    QLineEdit* m_email;
    QLineEdit* m_senhaEmail;
    QLineEdit* m_emailRetorno;
};

}  // namespace tarvo::ui
