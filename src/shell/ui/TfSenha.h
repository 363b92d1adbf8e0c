#pragma once

#include <QDialog>

class QLineEdit;

namespace tarvo::ui {

// The password prompt: Enter keeps the typed text in vsenha and closes; Esc (or closing the
// window) clears vsenha and the box and closes.
class TfSenha : public QDialog {
    Q_OBJECT
public:
    explicit TfSenha(QWidget* parent = nullptr);

    QString vsenha;

    // Asks modally; empty when cancelled.
    static QString PedeSenha(QWidget* pai = nullptr);

public slots:
    void reject() override;

private:
    QLineEdit* m_senha;
};

}  // namespace tarvo::ui
