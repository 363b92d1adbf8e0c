#include "shell/ui/InteracaoJanela.h"

#include "shell/ui/TfrmDialog.h"

namespace tarvo::ui {

bool InteracaoJanela::ExibeMensagem(const QString& mensagem, const QString& titulo, const QString& tipo,
                                    const QString& detalhe)
{
    return ui::ExibeMensagem(mensagem, titulo, tipo, detalhe, m_janela);
}

}  // namespace tarvo::ui
