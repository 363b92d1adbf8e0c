/*
 * A small always-on-top tool window that the mail layer updates and hides through the JanelaStatus
 * calls mostraStatus and fecha.
 */
#include "email/ui/TfrmStatus.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarvo::ui {

// CustomizeWindowHint with only WindowTitleHint gives a title bar without close or minimize
// buttons, so the operator cannot dismiss it during a task.
TfrmStatus::TfrmStatus(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmStatus"));
    // The window the operator works in keeps the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Aguarde..."));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setMinimumWidth(280);
    m_status->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->addWidget(m_status);
}

void TfrmStatus::mostraStatus(const QString& texto)
{
    m_status->setText(texto);
    show();
    raise();
}

void TfrmStatus::fecha()
{
    // Hidden, not deleted, so a later mostraStatus shows the same window again.
    hide();
}

}  // namespace tarvo::ui
