/*
 * Base dialog holding the two date editors and the Visualizar and Imprimir buttons that subclasses
 * place in their own layouts. The dialog filters its editors' key and focus events to drive focus
 * from Enter and from leaving the end date. A button click calls the subclass's produz with its
 * destination, and produz runs the report through executa, which turns a std::exception into an
 * error message.
 */
#include "relatorios/ui/JanelaPeriodo.h"

#include "shell/ui/VisualizadorQt.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace tarvo::relatorios {

namespace {

QDateEdit* editorData(const QString& nome, QWidget* pai)
{
    auto* editor = new QDateEdit(pai);
    editor->setObjectName(nome);
    editor->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    editor->setCalendarPopup(true);
    // The parent dialog receives this editor's events, so its eventFilter sees Enter and
    // focus-out.
    editor->installEventFilter(pai);
    return editor;
}

}  // namespace

JanelaPeriodo::JanelaPeriodo(TDM& dm, QWidget* pai)
    : QDialog(pai),
      m_dm(dm),
      m_interacao(this),
      m_visualizador(std::make_shared<ui::VisualizadorQt>()),
      edtDataIni(editorData(QStringLiteral("edtDataIni"), this)),
      edtDataFim(editorData(QStringLiteral("edtDataFim"), this)),
      btnVisualizar(new QPushButton(QStringLiteral("Visualizar"), this)),
      btnImprimir(new QPushButton(QStringLiteral("Imprimir"), this))
{
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { produz(Destino::Visualizar); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { produz(Destino::Imprimir); });
}

QHBoxLayout* JanelaPeriodo::botoes()
{
    auto* linha = new QHBoxLayout;
    linha->addStretch();
    linha->addWidget(btnVisualizar);
    linha->addWidget(btnImprimir);
    return linha;
}

void JanelaPeriodo::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // The dates are reset on every show, because the menu keeps the dialog and reopens it.
    edtDataIni->setDate(QDate::currentDate());
    edtDataFim->setDate(QDate::currentDate());
    edtDataIni->setFocus();
}

bool JanelaPeriodo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Enter on the end date goes to Visualizar and elsewhere moves to the next control; in
        // both cases the key is consumed. Subclasses install this filter on their own boxes as
        // well.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (objeto == edtDataFim)
                btnVisualizar->setFocus();
            else
                focusNextChild();
            return true;
        }
    }
    // Leaving the end date sends focus to Visualizar, unless focus went to Imprimir.
    if (evento->type() == QEvent::FocusOut && objeto == edtDataFim && !btnImprimir->hasFocus())
        btnVisualizar->setFocus();
    return QDialog::eventFilter(objeto, evento);
}

void JanelaPeriodo::executa(const std::function<void()>& relatorio)
{
    // Only std::exception is caught and shown; any other exception propagates.
    try {
        relatorio();
    } catch (const std::exception& erro) {
        m_interacao.ExibeMensagem(QString::fromStdString(erro.what()), QStringLiteral("Relatório"),
                                  QStringLiteral("ERRO"));
    }
}

}  // namespace tarvo::relatorios
