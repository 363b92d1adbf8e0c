/*
 * Turns exceptions into what the operator sees: a silent abort gives empty text, and a database
 * error gives its message and its server detail. Any other error's what() text is passed through
 * the certificate message function. executaProtegido runs an action and shows any std::exception
 * it throws in the interaction's message box, skipping empty texts.
 */
#include "shell/ui/TextoErro.h"

#include "db/ErroBanco.h"
#include "engine/seguranca/CausaFalhaHttp.h"
#include "shell/AbortoSilencioso.h"
#include "shell/Interacao.h"

namespace tarvo::ui {

QString textoDoErro(const std::exception& erro)
{
    // Tested first, so a silent abort never reaches the database or generic branches.
    if (dynamic_cast<const AbortoSilencioso*>(&erro))
        return {};
    if (const auto* erroBanco = dynamic_cast<const db::ErroBanco*>(&erro))
        return erroBanco->mensagem();
    return seguranca::MensagemCertificadoParaOOperador(QString::fromUtf8(erro.what()));
}

QString detalheDoErro(const std::exception& erro)
{
    const auto* erroBanco = dynamic_cast<const db::ErroBanco*>(&erro);
    return erroBanco ? erroBanco->detalheServidor() : QString();
}

void executaProtegido(Interacao& interacao, const QString& titulo, const std::function<void()>& acao)
{
    // Only std::exception and derived types are caught; anything else propagates to the caller.
    try {
        acao();
    } catch (const std::exception& erro) {
        const QString texto = textoDoErro(erro);
        if (!texto.isEmpty())
            interacao.ExibeMensagem(texto, titulo, QStringLiteral("ERRO"), detalheDoErro(erro));
    }
}

}  // namespace tarvo::ui
