#pragma once

#include "shell/principal/menu/RegistroModulos.h"
#include "shell/principal/menu/TfrmAtalhos.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QHash>
#include <QStyle>
#include <functional>
#include <vector>

class QLabel;
class QMenu;
class QTimer;
class QToolBar;

namespace tarvo {
class TDM;
class TListaMultiThread;
struct ModulosHabilitados;
}  // namespace tarvo

namespace tarvo::ui {

// The main window: a tabbed frame in which every register and issuing window opens, the
// toolbar with the program's commands, the status bar with company and user, the "Atalhos"
// tiles, the end of the start-up (parameters, then the seed script), the company change and
// the exit. The subsystems tie their windows and rules to it through RegistroModulos.
class TfrmMenu : public QMainWindow, public RegistroModulos {
    Q_OBJECT
public:
    TfrmMenu(TDM& dm, TListaMultiThread& trabalhadores, QWidget* parent = nullptr);
    ~TfrmMenu() override;

    // The company selection, shown modally by "Empresa"; it leaves the chosen company in the
    // context.
    std::function<void()> selecaoEmpresa;

    // The login's loading notice, closed when this window first shows.
    void defineAvisoCarregamento(QWidget* aviso) { m_avisoCarregamento = aviso; }

    // The open child window of the class, or null.
    template <typename Janela>
    Janela* FormAberto() const
    {
        for (QMdiSubWindow* sub : m_area->subWindowList()) {
            if (auto* janela = dynamic_cast<Janela*>(sub->widget()))
                return janela;
        }
        return nullptr;
    }

    QMdiArea* area() const { return m_area; }

    TDM& dm() override { return m_dm; }
    TListaMultiThread& trabalhadores() override { return m_trabalhadores; }
    QWidget* janela() override { return this; }
    void liga(const QString& comando, std::function<void()> acao) override;
    void habilitaPor(const QString& comando, bool ModulosHabilitados::*modulo) override;
    void aoCarregarEmpresa(std::function<void()> acao) override;
    void defineBackupAoSair(std::function<bool()> backup) override;
    void mostraStatusServico(const QString& texto, const QString& dica) override;
    void mostraFaixa(const QString& texto) override;

    // Enables the issuing commands and tiles by the company's parameters.
    void AtualizaModulos();

protected:
    void abreFilha(const std::type_info& classe, const std::function<QWidget*()>& cria) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    QAction* criaAcao(const QString& texto, const char* nome, const QString& dica, QStyle::StandardPixmap figura);
    QAction* criaMenu(const QString& texto, const char* nome, QMenu* menu, QStyle::StandardPixmap figura);
    QMenu* menu(const char* nome);
    QAction* acao(const char* nome) const;
    void criaBarras();
    void criaBarraStatus();
    void ligaComandos();
    void adicionaFilha(QWidget* janela);
    void trazParaFrente(QWidget* janela);
    bool fechaFilhas();
    void abreAtalhos();
    void habilitaAtalhos(TfrmAtalhos& atalhos) const;
    void aoEscolherAtalho(TfrmAtalhos::Atalho atalho);
    void disparaComando(const char* nome);
    void carregaEmpresa();
    void aplicaModulos(const ModulosHabilitados& modulos);
    void aoAbrirRelatorios();
    void atualizaStatus();
    void inicia();
    void atualizadados();
    void trocaEmpresa();
    void configuraEmpresa();
    void sair();
    bool encerra(int resposta);
    void desconecta();

    TDM& m_dm;
    TListaMultiThread& m_trabalhadores;
    QMdiArea* m_area;
    QLabel* m_painelEmpresa;
    QLabel* m_painelUsuario;
    QTimer* m_inicia;
    QTimer* m_atualizadados;
    QPointer<QWidget> m_avisoCarregamento;
    QHash<QString, bool ModulosHabilitados::*> m_regras;
    std::vector<std::function<void()>> m_aoCarregarEmpresa;
    std::function<bool()> m_backupAoSair;
    bool m_mostrada = false;
    bool m_saindo = false;
};

}  // namespace tarvo::ui
