/*
 * Shows the window for backing up and restoring the database. The first page runs a backup, and
 * HistoricoBackup's aoMudar callback redraws its history list and progress bar. The second page
 * lists the folder's backups by day and restores the archive that is double-clicked or chosen with
 * Enter. Both pages share the folder field, and any change to it is saved at once. The ten-day box
 * is read from cnfquiral.ini on the first show and written back on close. In closing mode the
 * first show starts the backup by itself and then closes the window, which emits concluido.
 */
#include "backup/ui/TfrmBackup.h"

#include "backup/BackupBanco.h"
#include "backup/ListaBackups.h"
#include "backup/PastasBackup.h"
#include "backup/RestauracaoBanco.h"
#include "shell/DM.h"
#include "shell/Interacao.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvo::ui {

namespace {
const QString kIni = QStringLiteral("cnfquiral.ini");
const QString kSecao = QStringLiteral("ConfiguracaoBackup");
}  // namespace

TfrmBackup::TfrmBackup(TDM& dm, Modo modo, QWidget* parent) : QWidget(parent), m_dm(dm), m_modo(modo)
{
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("Backup da Base de Dados"));
    montaTela();
    // The backup runs on this thread, so each history change both redraws the widgets and pumps
    // events inside mostraHistorico.
    m_historico.aoMudar = [this] { mostraHistorico(); };
}

void TfrmBackup::montaTela()
{
    m_pasta = new QLineEdit(this);
    m_pasta->setObjectName(QStringLiteral("edtPasta"));
    auto* escolher = new QPushButton(QStringLiteral("..."), this);
    escolher->setObjectName(QStringLiteral("btnPasta"));
    escolher->setAutoDefault(false);
    connect(escolher, &QPushButton::clicked, this, &TfrmBackup::escolhePasta);
    // The folder is saved when editing ends. The list is rebuilt only while the restore page is
    // showing, because switching to that page rebuilds it anyway.
    connect(m_pasta, &QLineEdit::editingFinished, this, [this] {
        backup::GravaPastaBackup(m_dm, pasta());
        if (m_paginas->currentIndex() == 1)
            AtualizaLista();
    });
    auto* linhaPasta = new QHBoxLayout;
    linhaPasta->addWidget(new QLabel(QStringLiteral("Pasta do backup:"), this));
    linhaPasta->addWidget(m_pasta, 1);
    linhaPasta->addWidget(escolher);

    auto* paginaBackup = new QWidget(this);
    m_historicoLista = new QListWidget(paginaBackup);
    m_historicoLista->setObjectName(QStringLiteral("lbHistorico"));
    m_progresso = new QProgressBar(paginaBackup);
    m_progresso->setObjectName(QStringLiteral("pbProgresso"));
    m_progresso->setRange(0, backup::HistoricoBackup::kMaximoProgresso);
    m_progresso->setValue(0);
    m_fazerBackup = new QPushButton(QStringLiteral("Fazer Backup"), paginaBackup);
    m_fazerBackup->setObjectName(QStringLiteral("btnBackup"));
    connect(m_fazerBackup, &QPushButton::clicked, this, &TfrmBackup::FazerBackup);
    auto* layoutBackup = new QVBoxLayout(paginaBackup);
    layoutBackup->addWidget(m_historicoLista, 1);
    layoutBackup->addWidget(m_progresso);
    layoutBackup->addWidget(m_fazerBackup, 0, Qt::AlignRight);

    auto* paginaRestaurar = new QWidget(this);
    m_arvore = new QTreeWidget(paginaRestaurar);
    m_arvore->setObjectName(QStringLiteral("tvBackups"));
    m_arvore->setHeaderHidden(true);
    m_arvore->installEventFilter(this);
    // A double-click on a day row reaches RestauraItem too, which ignores it because it carries no
    // code.
    connect(m_arvore, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { RestauraItem(item); });
    m_dezDias = new QCheckBox(QStringLiteral("Mostrar somente ultimos 10 dias"), paginaRestaurar);
    m_dezDias->setObjectName(QStringLiteral("chkDias"));
    connect(m_dezDias, &QCheckBox::clicked, this, &TfrmBackup::AtualizaLista);
    m_restauracao = new QPlainTextEdit(paginaRestaurar);
    m_restauracao->setObjectName(QStringLiteral("mmRestauracao"));
    m_restauracao->setReadOnly(true);
    m_restauracao->hide();
    auto* layoutRestaurar = new QVBoxLayout(paginaRestaurar);
    layoutRestaurar->addWidget(new QLabel(QStringLiteral("Clique duas vezes para restauração"), paginaRestaurar));
    layoutRestaurar->addWidget(m_arvore, 1);
    layoutRestaurar->addWidget(m_restauracao, 1);
    layoutRestaurar->addWidget(m_dezDias);

    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("pcBackup"));
    m_paginas->addTab(paginaBackup, QStringLiteral("  Fazer Backup  "));
    m_paginas->addTab(paginaRestaurar, QStringLiteral("  Restaurar Backup  "));
    connect(m_paginas, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (pagina == 1)
            AtualizaLista();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(linhaPasta);
    layout->addWidget(m_paginas, 1);
    resize(640, 480);
}

QString TfrmBackup::pasta() const
{
    // Returns the folder trimmed and with '/' separators, the form the backup code receives; the
    // field itself shows native separators.
    return QDir::fromNativeSeparators(m_pasta->text().trimmed());
}

void TfrmBackup::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Only the first show loads the settings and, in closing mode, starts the backup; hiding and
    // showing the window again repeats neither.
    if (m_mostrado)
        return;
    m_mostrado = true;
    m_pasta->setText(QDir::toNativeSeparators(backup::PastaBackup(m_dm)));
    m_paginas->setCurrentIndex(0);
    // The box is checked only when the ini holds exactly "S", so an absent key leaves it
    // unchecked.
    m_dezDias->setChecked(m_dm.LeIni(kIni, kSecao, QStringLiteral("DIAS")).trimmed() == QLatin1String("S"));
    if (m_modo == Encerramento)
        QTimer::singleShot(1000, this, [this] {
            FazerBackup();
            m_dm.interacao().ExibeMensagem(QStringLiteral("Backup Finalizado!"), windowTitle(), QStringLiteral("INFO"));
            close();
        });
}

void TfrmBackup::closeEvent(QCloseEvent* evento)
{
    m_dm.GravaIni(kIni, kSecao, m_dezDias->isChecked() ? QStringLiteral("S") : QStringLiteral("N"),
                  QStringLiteral("DIAS"));
    emit concluido();
    QWidget::closeEvent(evento);
}

void TfrmBackup::escolhePasta()
{
    const QString escolhida = m_dm.interacao().EscolhePasta(QStringLiteral("Selecione a pasta"), m_pasta->text());
    // A cancelled choice keeps both the field and the saved folder unchanged.
    if (escolhida.isEmpty())
        return;
    m_pasta->setText(QDir::toNativeSeparators(escolhida));
    backup::GravaPastaBackup(m_dm, pasta());
    if (m_paginas->currentIndex() == 1)
        AtualizaLista();
}

void TfrmBackup::mostraHistorico()
{
    const QStringList& linhas = m_historico.linhas();
    // Drops any items beyond the history's length, then appends only the lines not yet shown. A
    // history that grew from 3 to 5 lines therefore adds just items 3 and 4.
    while (m_historicoLista->count() > linhas.size())
        delete m_historicoLista->takeItem(m_historicoLista->count() - 1);
    for (qsizetype i = m_historicoLista->count(); i < linhas.size(); ++i)
        m_historicoLista->addItem(linhas.at(i));
    m_historicoLista->scrollToBottom();
    m_progresso->setValue(m_historico.progresso());
    // Lets the window repaint while the backup, running on this thread, is still going.
    QCoreApplication::processEvents();
}

// One backup per opening of the window.
void TfrmBackup::FazerBackup()
{
    m_fazerBackup->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    backup::BackupBanco backup(m_dm, m_historico);
    const bool feito = !backup.FazerBackup(pasta()).isEmpty();
    QApplication::restoreOverrideCursor();
    // The button stays disabled once FazerBackup returns a non-empty result; after a failure it is
    // enabled again for another try.
    m_fazerBackup->setEnabled(!feito);
}

void TfrmBackup::AtualizaLista()
{
    m_arvore->clear();
    const std::optional<QList<backup::ItemBackup>> itens = backup::ListaBackups(m_dm, pasta(), m_dezDias->isChecked());
    // With no list, the tree shows only the kNoErroBackups row, which carries no code, so
    // RestauraItem ignores it.
    if (!itens) {
        m_arvore->addTopLevelItem(new QTreeWidgetItem(QStringList{backup::kNoErroBackups}));
        return;
    }
    for (const backup::DiaBackup& dia : backup::ArvoreBackups(*itens)) {
        auto* noDia = new QTreeWidgetItem(QStringList{dia.texto});
        for (const auto& [cod, texto] : dia.arquivos) {
            auto* no = new QTreeWidgetItem(noDia, QStringList{texto});
            // Only archive rows carry the backup's code in Qt::UserRole; day rows carry none.
            no->setData(0, Qt::UserRole, cod);
        }
        m_arvore->addTopLevelItem(noDia);
    }
    m_arvore->expandAll();
}

void TfrmBackup::RestauraItem(QTreeWidgetItem* item)
{
    // A null item or a day row has nothing to restore.
    if (!item || !item->data(0, Qt::UserRole).isValid())
        return;
    m_restauracao->clear();
    m_restauracao->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Each status line is appended and followed by a processEvents call, so the box fills while
    // the restore runs on this thread.
    backup::RestauracaoBanco restauracao(m_dm, [this](const QString& linha) {
        m_restauracao->appendPlainText(linha);
        QCoreApplication::processEvents();
    });
    const bool restaurada = restauracao.Restaura(item->data(0, Qt::UserRole).toInt());
    QApplication::restoreOverrideCursor();
    // After a failure the status box stays visible so its lines show why; it hides only when the
    // database was replaced.
    if (restaurada)
        m_restauracao->hide();
}

bool TfrmBackup::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_arvore && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            RestauraItem(m_arvore->currentItem());
            // Returning true consumes Enter, so the tree does not also handle the key.
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

}  // namespace tarvo::ui
