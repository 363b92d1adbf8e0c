#pragma once

#include "backup/BackupXml.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace tarvo {
class TDM;
}

namespace tarvo::ui {

// "Backup XML": the month's XML and PDF files of the company in two archives, which can then
// go by mail.
class TfrmBackupXml : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBackupXml(TDM& dm, QWidget* parent = nullptr);

    void GerarBackup();
    void EnviarEmail();

private:
    void montaTela();
    void escolhePasta();
    backup::OpcoesBackupXml opcoes() const;

    TDM& m_dm;
    backup::BackupXml m_backup;
    QComboBox* m_mes = nullptr;
    QComboBox* m_ano = nullptr;
    QLineEdit* m_destino = nullptr;
    QCheckBox* m_cte = nullptr;
    QCheckBox* m_mdfe = nullptr;
    QCheckBox* m_xml = nullptr;
    QCheckBox* m_pdf = nullptr;
    QLabel* m_aguarde = nullptr;
};

}  // namespace tarvo::ui
