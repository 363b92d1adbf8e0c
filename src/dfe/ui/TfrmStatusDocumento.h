#pragma once

#include <QDialog>

class QLabel;

namespace tarvo::ui {

// The small modal window that tells what the tax authority's service is doing while a document
// workflow runs off the interface thread. It cannot be closed by the operator.
class TfrmStatusDocumento : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStatusDocumento(QWidget* parent = nullptr);
    QString status() const;

public slots:
    void mostraStatus(const QString& texto);

protected:
    void reject() override {}

private:
    QLabel* m_status;
};

}  // namespace tarvo::ui
