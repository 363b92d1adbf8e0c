#pragma once

#include "backup/HistoricoBackup.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvo {
class TDM;
}

namespace tarvo::ui {

// "Backup da Base de Dados": the backup on its first page, the list of backups by day on the
// second, where a double-click (or Enter) on an archive restores it. In the closing mode the
// backup starts by itself and the window closes when it is done.
class TfrmBackup : public QWidget {
    Q_OBJECT
public:
    enum Modo { Interativo = 0, Encerramento = 1 };

    TfrmBackup(TDM& dm, Modo modo, QWidget* parent = nullptr);

    void FazerBackup();
    void AtualizaLista();
    void RestauraItem(QTreeWidgetItem* item);

signals:
    void concluido();

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montaTela();
    void escolhePasta();
    void mostraHistorico();
    QString pasta() const;

    TDM& m_dm;
    Modo m_modo;
    backup::HistoricoBackup m_historico;
    bool m_mostrado = false;
    QLineEdit* m_pasta = nullptr;
    QTabWidget* m_paginas = nullptr;
    QListWidget* m_historicoLista = nullptr;
    QProgressBar* m_progresso = nullptr;
    QPushButton* m_fazerBackup = nullptr;
    QTreeWidget* m_arvore = nullptr;
    QCheckBox* m_dezDias = nullptr;
    QPlainTextEdit* m_restauracao = nullptr;
};

}  // namespace tarvo::ui
