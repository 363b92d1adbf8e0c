/*
 * Builds the status dialog: a frameless, always-on-top modal box with one centred label that
 * starts at Aguarde..., whose text mostraStatus replaces and status reads.
 */
#include "dfe/ui/TfrmStatusDocumento.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarvo::ui {

TfrmStatusDocumento::TfrmStatusDocumento(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // The style sheet's selector matches this object name, so the white background and the border
    // go to the dialog itself and not to its label.
    setObjectName(QStringLiteral("TfrmStatusDocumento"));
    setModal(true);
    setStyleSheet(QStringLiteral("#TfrmStatusDocumento { background: white; border: 1px solid #404040; }"));
    auto* layout = new QVBoxLayout(this);
    m_status = new QLabel(QStringLiteral("Aguarde..."), this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setMinimumWidth(320);
    layout->addWidget(m_status);
}

QString TfrmStatusDocumento::status() const
{
    return m_status->text();
}

void TfrmStatusDocumento::mostraStatus(const QString& texto)
{
    m_status->setText(texto);
}

}  // namespace tarvo::ui
