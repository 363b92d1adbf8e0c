/*
 * Supplies the Qt windows that the mail layer calls back into: a status window for sending
 * progress, and the download window for fetching the external sender. The mail layer gets them as
 * factories and callbacks, so it builds no widget itself.
 */
#include "email/ui/EnvioEmailJanelas.h"

#include "email/ComponenteEmail.h"
#include "email/EventosEnvioEmail.h"
#include "email/ui/TfrmStatus.h"
#include "engine/email/TFiscMail.h"
#include "shell/DM.h"
#include "shell/principal/ui/TfrmDownload.h"

namespace tarvo::ui {

void ligaEventosEmail(TDM& dm)
{
    TFiscMail& mail = email::EnviaEmail(dm);
    // An EventosEnvioEmail found under the mail component marks the link as already made, so every
    // mail window can call this without stacking handlers.
    if (mail.findChild<email::EventosEnvioEmail*>())
        return;
    new email::EventosEnvioEmail(mail, dm.interacao(), [] { return std::make_unique<TfrmStatus>(); });
}

std::unique_ptr<email::EnvioEmailExterno> criaEnvioExterno(TDM& dm, QWidget* pai)
{
    // The callback holds dm and pai by reference, so the returned object must not outlive either;
    // exec blocks until the operator closes the download window.
    return std::make_unique<email::EnvioEmailExterno>(dm.pastaAplicacao(), dm.interacao(),
                                                      [&dm, pai](const QString& endereco, const QString& mensagem) {
                                                          TfrmDownload janela(dm.interacao(), dm.pastaAplicacao(), pai);
                                                          janela.defineUrl(endereco);
                                                          janela.defineMensagem(mensagem);
                                                          janela.exec();
                                                      });
}

}  // namespace tarvo::ui
