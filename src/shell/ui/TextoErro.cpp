#include "shell/ui/TextoErro.h"

#include "db/ErroBanco.h"
#include "shell/AbortoSilencioso.h"

namespace tarvo::ui {

QString textoDoErro(const std::exception& erro)
{
    if (dynamic_cast<const AbortoSilencioso*>(&erro))
        return {};
    if (const auto* erroBanco = dynamic_cast<const db::ErroBanco*>(&erro))
        return erroBanco->mensagem();
    return QString::fromUtf8(erro.what());
}

QString detalheDoErro(const std::exception& erro)
{
    const auto* erroBanco = dynamic_cast<const db::ErroBanco*>(&erro);
    return erroBanco ? erroBanco->detalheServidor() : QString();
}

}  // namespace tarvo::ui
