/*
 * A frameless, always-on-top modal box with one centred label that starts at "Aguarde...".
 * mostraStatus replaces the label's text and status() reads it back.
 */
#include "cte/transmissao/ui/TfrmStatusCte.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarvo::ui {

TfrmStatusCte::TfrmStatusCte(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TfrmStatusCte"));
    setModal(true);
    // The selector matches the object name set just above; changing that name drops the white
    // background and the border.
    setStyleSheet(QStringLiteral("#TfrmStatusCte { background: white; border: 1px solid #404040; }"));
    auto* layout = new QVBoxLayout(this);
    m_status = new QLabel(QStringLiteral("Aguarde..."), this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setMinimumWidth(320);
    layout->addWidget(m_status);
}

QString TfrmStatusCte::status() const
{
    return m_status->text();
}

void TfrmStatusCte::mostraStatus(const QString& texto)
{
    m_status->setText(texto);
}

}  // namespace tarvo::ui
