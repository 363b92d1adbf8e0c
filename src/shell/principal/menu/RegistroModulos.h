#pragma once

#include <QString>
#include <functional>
#include <typeinfo>

class QWidget;

namespace tarvo {
class TDM;
class TListaMultiThread;
struct ModulosHabilitados;
}  // namespace tarvo

namespace tarvo::ui {

// What a subsystem adds to the main window. Each subsystem offers one registration function
// taking this interface; the program's list of modules (src/app) calls them once, right after
// the main window is made. The main window itself knows no subsystem: its toolbar and menu
// commands, known by object name, do what the modules tie to them.
class RegistroModulos {
public:
    virtual ~RegistroModulos() = default;

    virtual TDM& dm() = 0;
    virtual TListaMultiThread& trabalhadores() = 0;
    // The main window: parent of the modal dialogs the commands open.
    virtual QWidget* janela() = 0;

    // Ties a command of the toolbar or of a menu (its object name) to what it does; an error
    // that escapes it is shown in the message dialog.
    virtual void liga(const QString& comando, std::function<void()> acao) = 0;
    // The command, and the tile that stands for it, is enabled while the company's parameters
    // allow the module; a tile reads the parameters again before it runs the command.
    virtual void habilitaPor(const QString& comando, bool ModulosHabilitados::*modulo) = 0;
    // Runs whenever the company's parameters are loaded: at start, after a company change and
    // after the company is edited.
    virtual void aoCarregarEmpresa(std::function<void()> acao) = 0;
    // The backup of the exit dialog's first answer; false keeps the program open.
    virtual void defineBackupAoSair(std::function<bool()> backup) = 0;
    // The status bar's panel of the tax authority's service: its text and tool tip.
    virtual void mostraStatusServico(const QString& texto, const QString& dica) = 0;
    // A notice shown in a band across the top of the main window for as long as it is open.
    virtual void mostraFaixa(const QString& texto) = 0;

    // Opens a window as a new tab, or brings forward the open one of the same class.
    template <typename Janela, typename Cria>
    void abreJanela(Cria cria)
    {
        abreFilha(typeid(Janela), [cria]() -> QWidget* { return cria(); });
    }

protected:
    virtual void abreFilha(const std::type_info& classe, const std::function<QWidget*()>& cria) = 0;
};

}  // namespace tarvo::ui
