/*
 * Placeholder commands: each only tells the operator, in an informational message under the
 * application title, that the feature is not available yet.
 */
#include "shell/principal/menu/ComandosPendentes.h"

#include "shell/InicioAplicacao.h"
#include "shell/Interacao.h"

namespace tarvo::ui {

void JanelaNaoDisponivel(Interacao& interacao, const QString& janela)
{
    // The window's name is quoted inside the message.
    interacao.ExibeMensagem(QStringLiteral("A janela \"%1\" ainda não está disponível nesta versão.").arg(janela),
                            tituloAplicacao(), QStringLiteral("INFO"));
}

void BackupAoSairNaoDisponivel(Interacao& interacao)
{
    interacao.ExibeMensagem(
        QStringLiteral("O backup ainda não está disponível nesta versão: o sistema será fechado sem backup."),
        tituloAplicacao(), QStringLiteral("INFO"));
}

}  // namespace tarvo::ui
