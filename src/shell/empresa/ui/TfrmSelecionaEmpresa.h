#pragma once

#include "shell/empresa/SelecaoEmpresa.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo {
class TDM;
}

namespace tarvo::ui {

// "Selecionar Empresa": the companies of the logged-in user with a search box, "Entrar",
// "Sair", "Nova Empresa" (behind the administrator password) and "Editar Empresa". It closes
// only through "Entrar" or "Sair". The user's only company still named "EMPRESA TESTE" opens
// the registration wizard as soon as the window shows.
class TfrmSelecionaEmpresa : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelecionaEmpresa(TDM& dm, QWidget* parent = nullptr);

    // Set by "Sair": the operator gave up choosing.
    bool SaiuPorSair() const { return m_saiuPorSair; }

    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Carrega();
    void aplicaFiltro(const QString& texto);
    int linhaEscolhida() const;
    void entrar();
    void sair();
    void novaEmpresa();
    void editarEmpresa();

    TDM& m_dm;
    empresa::SelecaoEmpresa m_selecao;
    QList<empresa::EmpresaListada> m_empresas;
    bool m_podeFechar = false;
    bool m_saiuPorSair = false;
    QLineEdit* edtLocalizar;
    QTableWidget* gradeEmpresas;
    QPushButton* btnEntrar;
    QPushButton* btnSair;
    QPushButton* btnNovaEmpresa;
    QPushButton* btnEditarEmpresa;
};

// Shows the company selection modally; false when the operator left it with "Sair". On true the
// context holds the chosen company.
bool SelecionaEmpresa(TDM& dm, QWidget* parent = nullptr);

}  // namespace tarvo::ui
