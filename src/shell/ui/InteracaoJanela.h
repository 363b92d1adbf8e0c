#pragma once

#include "shell/Interacao.h"

class QWidget;

namespace tarvo::ui {

// The operator's side of Interacao in the program: messages and questions in the message
// dialog, over the given window (the active one when none).
class InteracaoJanela : public Interacao {
public:
    explicit InteracaoJanela(QWidget* janela = nullptr) : m_janela(janela) {}

    bool ExibeMensagem(const QString& mensagem, const QString& titulo, const QString& tipo,
                       const QString& detalhe = {}) override;

private:
    QWidget* m_janela;
};

}  // namespace tarvo::ui
