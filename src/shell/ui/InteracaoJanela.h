#pragma once

#include "shell/Interacao.h"

class QWidget;

namespace tarvo::ui {

// The operator's side of Interacao in the program: messages and questions in the message
// dialog, files and folders in the file dialogs, passwords in the password prompt, over the
// given window (the active one when none).
class InteracaoJanela : public Interacao {
public:
    explicit InteracaoJanela(QWidget* janela = nullptr) : m_janela(janela) {}

    bool ExibeMensagem(const QString& mensagem, const QString& titulo, const QString& tipo,
                       const QString& detalhe = {}) override;
    QString EscolheArquivo(const QString& titulo, const QString& filtro, bool salvar = false,
                           const QString& inicial = {}) override;
    QStringList EscolheArquivos(const QString& titulo, const QString& filtro) override;
    QString EscolhePasta(const QString& titulo, const QString& inicial = {}) override;
    QString PedeSenha() override;

private:
    QWidget* m_janela;
};

}  // namespace tarvo::ui
