#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tarvo::ui {

// The message dialog of every error, question and information box. Call it through
// ExibeMensagem below (or the window implementation of Interacao), not directly:
//   if (ExibeMensagem("Tem certeza?", "Quorvia", "PERGUNTA")) ...
// Kinds: "ERRO", "PERGUNTA", "INFO", "INFO2"; a detail text is shown under "Leia mais"
// for "ERRO" and "INFO2". A destructive question (perguntaDestrutiva) defaults to "&Não".
class TfrmDialog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDialog(QWidget* parent = nullptr);

    void defineMensagem(const QString& mensagem);

    bool OP = false;           // the answer: true after "&Sim"
    QString ICONE;             // the kind
    QString LeiaMaisMensagen;  // the detail text

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void aplicaTipo();
    void alternaLeiaMais();
    void posiciona();

    QFrame* m_cabecalho;
    QLabel* m_icone;
    QLabel* m_tituloCabecalho;
    QLabel* m_mensagem;
    QPushButton* m_sim;
    QPushButton* m_nao;
    QPushButton* m_leiaMais;
    QFrame* m_painelDetalhe;
    QPlainTextEdit* m_detalhe;
    bool m_detalheAberto = false;
};

// A question that deletes, cancels, invalidates, restores or overwrites: its dialog defaults to
// "&Não", so that a stray Enter or Space keeps the data.
bool perguntaDestrutiva(const QString& mensagem);

// Shows the dialog modally and returns its answer (true only for "&Sim" of a "PERGUNTA").
bool ExibeMensagem(const QString& mensagem, const QString& titulo, const QString& tipo, const QString& detalhe = {},
                   QWidget* pai = nullptr);

}  // namespace tarvo::ui
