/*
 * Registers the report menu items. The application templates are installed once, at registration,
 * and each item is bound to a closure that opens its dialog modally.
 */
#include "relatorios/ui/ModuloRelatorios.h"

#include "relatorios/ProducaoRelatorio.h"

#include "relatorios/ui/TfrmRelStatusPeriodo.h"
#include "relatorios/ui/TfrmRelViagem.h"
#include "shell/principal/menu/RegistroModulos.h"

#include <QPointer>

namespace tarvo::ui {

namespace {

// Shows the dialog modally, making it the first time.
template <typename Janela, typename Cria>
std::function<void()> abreModal(Cria cria)
{
    // All copies of the closure share one QPointer; it turns null if the dialog is deleted, so the
    // next call makes a new one.
    auto janela = std::make_shared<QPointer<Janela>>();
    return [janela, cria] {
        if (!*janela)
            *janela = cria();
        (*janela)->exec();
    };
}

}  // namespace

void registraModuloRelatorios(RegistroModulos& r)
{
    TDM& dm = r.dm();
    relatorios::InstalaModelosDaAplicacao(dm);
    // Builds one closure per status type; r and dm are captured by reference and used when the
    // item is chosen, so both must outlive the menu.
    const auto status = [&r, &dm](relatorios::TipoStatus tipo) {
        return abreModal<relatorios::TfrmRelStatusPeriodo>(
            [&r, &dm, tipo] { return new relatorios::TfrmRelStatusPeriodo(dm, tipo, r.janela()); });
    };
    r.liga(QStringLiteral("itemStatusCte"), status(relatorios::TipoStatus::Cte));
    r.liga(QStringLiteral("itemStatusMdfe"), status(relatorios::TipoStatus::Mdfe));
    r.liga(QStringLiteral("itemStatusCteOs"), status(relatorios::TipoStatus::CteOs));
    r.liga(QStringLiteral("itemRelViagem"),
           abreModal<relatorios::TfrmRelViagem>([&r, &dm] { return new relatorios::TfrmRelViagem(dm, r.janela()); }));
}

}  // namespace tarvo::ui
