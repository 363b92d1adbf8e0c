/*
 * Implements Interacao by opening dialogs over m_janela. The file and folder dialogs fall back to
 * the active window when m_janela is null, while messages and the password prompt receive m_janela
 * as it is.
 */
#include "shell/ui/InteracaoJanela.h"

#include "shell/ui/TfSenha.h"
#include "shell/ui/TfrmDialog.h"

#include <QApplication>
#include <QFileDialog>

namespace tarvo::ui {

bool InteracaoJanela::ExibeMensagem(const QString& mensagem, const QString& titulo, const QString& tipo,
                                    const QString& detalhe)
{
    return ui::ExibeMensagem(mensagem, titulo, tipo, detalhe, m_janela);
}

QString InteracaoJanela::EscolheArquivo(const QString& titulo, const QString& filtro, bool salvar,
                                        const QString& inicial)
{
    QWidget* pai = m_janela ? m_janela : QApplication::activeWindow();
    // One title, filter and starting path serve both the save and open dialogs. Qt returns an
    // empty string when the operator cancels.
    return salvar ? QFileDialog::getSaveFileName(pai, titulo, inicial, filtro)
                  : QFileDialog::getOpenFileName(pai, titulo, inicial, filtro);
}

QStringList InteracaoJanela::EscolheArquivos(const QString& titulo, const QString& filtro)
{
    // Opens with no starting folder. Cancelling gives an empty list.
    return QFileDialog::getOpenFileNames(m_janela ? m_janela : QApplication::activeWindow(), titulo, {}, filtro);
}

QString InteracaoJanela::EscolhePasta(const QString& titulo, const QString& inicial)
{
    return QFileDialog::getExistingDirectory(m_janela ? m_janela : QApplication::activeWindow(), titulo, inicial);
}

QString InteracaoJanela::PedeSenha()
{
    return TfSenha::PedeSenha(m_janela);
}

}  // namespace tarvo::ui
