/*
 * A modal dialog for CT-e validation errors, with a bold title over a stack of two pages: a tree
 * of fields (index 0) and a read-only memo (index 1). carrega parses the alerts and the complete
 * error through ErrosValidacao::interpreta and fills both pages. It shows the tree when entries
 * were parsed and the memo otherwise. ShowErros builds, loads and runs the dialog, retitling it
 * for send failures; F10 flips the pages.
 */
#include "cte/transmissao/ui/TfrmErrosValidacao.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvo::ui {

TfrmErrosValidacao::TfrmErrosValidacao(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmErrosValidacao"));
    setWindowTitle(QStringLiteral("Erros de validação"));
    resize(760, 420);
    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Erros na Validação"), this);
    titulo->setObjectName(QStringLiteral("lblErros"));
    QFont fonte = titulo->font();
    fonte.setBold(true);
    titulo->setFont(fonte);
    layout->addWidget(titulo);

    m_paginas = new QStackedWidget(this);
    m_arvore = new QTreeWidget(m_paginas);
    m_arvore->setObjectName(QStringLiteral("arvoreErros"));
    m_arvore->setColumnCount(2);
    m_arvore->setHeaderLabels({QStringLiteral("Campo"), QStringLiteral("Detalhes")});
    m_arvore->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_memo = new QPlainTextEdit(m_paginas);
    m_memo->setObjectName(QStringLiteral("memoErros"));
    m_memo->setReadOnly(true);
    // The order of insertion fixes tree = 0 and memo = 1, which keyPressEvent relies on.
    m_paginas->addWidget(m_arvore);
    m_paginas->addWidget(m_memo);
    layout->addWidget(m_paginas);
}

void TfrmErrosValidacao::ShowErros(const QString& Alertas, const QString& Erros, const QString& ErroCompleto,
                                   QWidget* parent)
{
    TfrmErrosValidacao janela(parent);
    // `Erros` is never loaded; it only takes part in the retitle test below.
    janela.carrega(Alertas, ErroCompleto);
    // A send that failed before the tax authority judged the document is not a validation.
    if (Alertas.trimmed().isEmpty() && Erros.trimmed().isEmpty()) {
        janela.setWindowTitle(QStringLiteral("Erro no envio"));
        // Finds the label through the object name "lblErros" given in the constructor; renaming it
        // leaves this lookup null.
        janela.findChild<QLabel*>(QStringLiteral("lblErros"))->setText(QStringLiteral("Falha no envio do CT-e"));
    }
    janela.exec();
}

void TfrmErrosValidacao::carrega(const QString& Alertas, const QString& ErroCompleto)
{
    m_erros = cte::ErrosValidacao::interpreta(Alertas, ErroCompleto);
    m_memo->setPlainText(m_erros.memo);
    // Clears the tree so a second carrega doesn't pile entries on the first.
    m_arvore->clear();
    const QIcon icone = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const cte::TfrmErrosValidacaoErro& erro : m_erros.Lista) {
        // One top node per error with a warning icon. Its children are "Mensagem" and a "Dados
        // Técnicos" node holding TagID and Tag.
        auto* campo = new QTreeWidgetItem(m_arvore, {erro.NomeCampo});
        campo->setIcon(0, icone);
        new QTreeWidgetItem(campo, {QStringLiteral("Mensagem"), erro.Mensagem});
        auto* tecnicos = new QTreeWidgetItem(campo, {QStringLiteral("Dados Técnicos")});
        new QTreeWidgetItem(tecnicos, {QStringLiteral("TagID"), erro.TagID});
        new QTreeWidgetItem(tecnicos, {QStringLiteral("Tag"), erro.Tag});
        campo->setExpanded(true);
        tecnicos->setExpanded(true);
    }
    // The static_cast gives both branches of the conditional the same type, QWidget*.
    m_paginas->setCurrentWidget(m_erros.Lista.isEmpty() ? static_cast<QWidget*>(m_memo) : m_arvore);
}

void TfrmErrosValidacao::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F10) {
        // 1 - index swaps 0 and 1.
        m_paginas->setCurrentIndex(1 - m_paginas->currentIndex());
        return;
    }
    // Other keys go to QDialog, so Esc and Enter keep their dialog behaviour.
    QDialog::keyPressEvent(evento);
}

}  // namespace tarvo::ui
