#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace tarvo::backup {

// The history box and progress bar of a backup: the workflow's own lines, and the service's
// verbose lines turned into stages.
class HistoricoBackup {
public:
    static constexpr int kMaximoProgresso = 17;

    void limpa();
    void adiciona(const QString& linha);

    // A verbose line of the service: each stage whose phrase it holds (case aside) adds its
    // line and moves the progress by one; most stages only once.
    void linhaDoServico(const QString& linha);

    const QStringList& linhas() const { return m_linhas; }
    int progresso() const { return m_progresso; }
    void defineProgresso(int valor);

    // Called after every change, so a window can repaint.
    std::function<void()> aoMudar;

private:
    void avanca();
    void mudou();

    QStringList m_linhas;
    int m_progresso = 0;
};

}  // namespace tarvo::backup
