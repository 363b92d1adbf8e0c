#pragma once

#include "email/EventosEnvioEmail.h"

#include <QWidget>

class QLabel;

namespace tarvo::ui {

// The program's status window: one line telling what a background task is doing, shown
// non-modally in front of the other windows.
class TfrmStatus : public QWidget, public email::JanelaStatus {
    Q_OBJECT
public:
    explicit TfrmStatus(QWidget* parent = nullptr);

    void mostraStatus(const QString& texto) override;
    void fecha() override;

private:
    QLabel* m_status;
};

}  // namespace tarvo::ui
