/*
 * Binds the main-window commands of modules this version lacks to a handler that only shows an
 * information message naming the window. Each command is still enabled or disabled by its
 * ModulosHabilitados flag.
 */
#include "app/modulos/ModulosPendentes.h"

#include "shell/DM.h"
#include "shell/InicioAplicacao.h"
#include "shell/Interacao.h"
#include "shell/principal/ModulosHabilitados.h"
#include "shell/principal/menu/RegistroModulos.h"

namespace tarvo::ui {

void registraModulosPendentes(RegistroModulos& r)
{
    // The interaction is the data module's own, taken by reference. The handlers use it whenever
    // the command fires, so it must outlive the menu.
    Interacao& interacao = r.dm().interacao();
    const auto pendente = [&r, &interacao](const char* comando, const char* janela) {
        // `janela` is captured as a pointer, and the literals passed below live for the whole
        // program.
        r.liga(QString::fromLatin1(comando), [&interacao, janela] {
            interacao.ExibeMensagem(QStringLiteral("A janela \"%1\" ainda não está disponível nesta versão.")
                                        .arg(QString::fromUtf8(janela)),
                                    tituloAplicacao(), QStringLiteral("INFO"));
        });
    };
    pendente("acaoCTeOS", "Emissão de CT-e OS");
    // The command's enabled state follows the company's cteos flag, so a placeholder shows only
    // where the module would be enabled.
    r.habilitaPor(QStringLiteral("acaoCTeOS"), &ModulosHabilitados::cteos);
    pendente("acaoMDFe", "Emissão de MDF-e");
    r.habilitaPor(QStringLiteral("acaoMDFe"), &ModulosHabilitados::mdfe);
}

}  // namespace tarvo::ui
