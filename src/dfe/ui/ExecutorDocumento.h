#pragma once

#include <QObject>
#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace tarvo {
class Interacao;
}

namespace tarvo::ui {

// Runs a document workflow of any family off the interface thread behind the modal status
// window, which shows the texts passed to `mostraStatus`; the workflow's questions, windows
// and prints go through the interface thread (see NaInterface.h). One workflow at a time in
// the program: the families share the connection and the engine's transport.
class ExecutorDocumento : public QObject {
    Q_OBJECT
public:
    // `titulo` heads the messages of the executor itself and of the workflow's final error.
    ExecutorDocumento(Interacao& interacao, QWidget* janela, QString titulo);

    // False (after a message) while another workflow runs. An error the workflow raises is shown
    // once it has ended.
    bool executa(const std::function<void()>& acao);

    // From any thread.
    void mostraStatus(const QString& texto) { Q_EMIT statusMudou(texto); }

signals:
    void statusMudou(const QString& texto);

private:
    Interacao& m_interacao;
    QWidget* m_janela;
    QString m_titulo;
};

// Shows the message of an error that reached the end of a document action; nothing for an
// action abandoned after its own message.
void mostraErroDocumento(Interacao& interacao, const std::exception& erro, const QString& titulo);

}  // namespace tarvo::ui
