/*
 * Gives a form's keyboard its behaviour: Enter acts as Tab in plain input controls, and F2 clicks
 * a look-up button tied to the box. Each window owns an application-wide key filter, and the two
 * per-box marks are dynamic properties read by that filter. A walk over the layouts yields the
 * controls in visual order, and that order both sets the Tab chain and finds the first field. A
 * separate filter per root keeps read-only line boxes coloured and out of the Tab chain as their
 * read-only state changes.
 */
#include "shell/ui/NavegacaoTeclado.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>

namespace tarvo::ui {

namespace {
// Names of the dynamic properties the key filter reads; mantemEnterProprio and ligaConsultaF2 set
// them on a box.
const char* const propriedadeEnterProprio = "tarvoEnterProprio";
const char* const propriedadeConsulta = "tarvoConsultaF2";

// Only these single-value controls turn Enter into Tab, so multi-line boxes, grids and buttons
// keep their Enter, and a box marked with the own-Enter property keeps it even if it is one of
// these types.
bool enterComoTab(const QWidget* w)
{
    if (w->property(propriedadeEnterProprio).toBool())
        return false;
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QCheckBox*>(w) ||
           qobject_cast<const QRadioButton*>(w);
}

// The next control of the window's Tab chain after `w` and its inner parts.
QWidget* proximoNaCadeia(QWidget* w)
{
    // Walks the focus chain from w, skipping w's own children (such as the inner edit of a date
    // box), other windows' controls, and any control that is hidden, disabled, not reachable by
    // Tab or has a focus proxy. The loop stops when the chain comes back to w, so a window with no
    // other candidate yields null.
    for (QWidget* p = w->nextInFocusChain(); p && p != w; p = p->nextInFocusChain())
        if (!w->isAncestorOf(p) && p->window() == w->window() && p->isVisible() && p->isEnabled() &&
            (p->focusPolicy() & Qt::TabFocus) && !p->focusProxy())
            return p;
    return nullptr;
}

// Seen on the application before the focused control: only the keys of this window count.
class FiltroTeclado : public QObject {
public:
    // Parented to the window, so it is destroyed with it; installed on qApp, so it sees each key
    // press before the focused control does.
    explicit FiltroTeclado(QWidget* janela) : QObject(janela), m_janela(janela) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() != QEvent::KeyPress)
            return false;
        auto* w = qobject_cast<QWidget*>(objeto);
        // Only the event aimed at the focused widget counts, so a key passed up to a parent is not
        // handled twice. isAncestorOf only matches widgets in the same window, so a dialog of this
        // window is left to its own filter.
        if (!w || w != QApplication::focusWidget() || !(w == m_janela || m_janela->isAncestorOf(w)))
            return false;
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        // Keypad Enter carries KeypadModifier; masking it lets that key count as bare, while
        // Shift, Ctrl or Alt leave the key to the control.
        const Qt::KeyboardModifiers modificadores = tecla->modifiers() & ~Qt::KeypadModifier;
        if (modificadores != Qt::NoModifier)
            return false;
        if (tecla->key() == Qt::Key_F2) {
            // The property holds a QObject*; when it is missing or is not a button the cast gives
            // null and F2 passes on to the box.
            auto* consulta = qobject_cast<QAbstractButton*>(w->property(propriedadeConsulta).value<QObject*>());
            if (!consulta || !consulta->isEnabled())
                return false;
            consulta->click();
            return true;
        }
        if ((tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter) || !enterComoTab(w))
            return false;
        // A date box takes Tab to its next section: Enter leaves it for the next control.
        if (qobject_cast<QDateTimeEdit*>(w)) {
            if (QWidget* proximo = proximoNaCadeia(w))
                proximo->setFocus(Qt::TabFocusReason);
            return true;
        }
        // A synthetic Tab sent to the control lets Qt's own focus handling move to the next
        // control in the Tab order.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &tab);
        return true;
    }

private:
    QPointer<QWidget> m_janela;
};

// A read-only box takes the window's colour and leaves the Tab chain; its focus and colour
// follow when it is made editable again.
void ajustaSomenteLeitura(QLineEdit* caixa)
{
    // Only Base is replaced, and it comes from the application palette for this widget class, so
    // making the box editable again restores the standard base colour.
    QPalette paleta = caixa->palette();
    const QPalette padrao = QApplication::palette(caixa);
    paleta.setColor(QPalette::Base,
                    caixa->isReadOnly() ? padrao.color(QPalette::Window) : padrao.color(QPalette::Base));
    caixa->setPalette(paleta);
    // A box set to NoFocus stays that way; otherwise read-only gives ClickFocus (out of the Tab
    // chain but still clickable) and editable gives StrongFocus.
    if (caixa->focusPolicy() != Qt::NoFocus)
        caixa->setFocusPolicy(caixa->isReadOnly() ? Qt::ClickFocus : Qt::StrongFocus);
}

// Installed on line boxes by pulaSomenteLeitura; it re-applies the look on each read-only change
// and never consumes the event.
class SaltoSomenteLeitura : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::ReadOnlyChange)
            if (auto* caixa = qobject_cast<QLineEdit*>(objeto))
                ajustaSomenteLeitura(caixa);
        return false;
    }
};

void coletaLayout(QLayout* layout, QList<QWidget*>& saida);

// Container widgets are recursed into rather than added: every page of a tab or stacked widget is
// visited, not only the current one, and a scroll area gives only its content widget.
void coletaWidget(QWidget* w, QList<QWidget*>& saida)
{
    if (!w)
        return;
    if (auto* abas = qobject_cast<QTabWidget*>(w)) {
        for (int i = 0; i < abas->count(); ++i)
            coletaWidget(abas->widget(i), saida);
        return;
    }
    if (auto* pilha = qobject_cast<QStackedWidget*>(w)) {
        for (int i = 0; i < pilha->count(); ++i)
            coletaWidget(pilha->widget(i), saida);
        return;
    }
    if (auto* rolagem = qobject_cast<QScrollArea*>(w)) {
        coletaWidget(rolagem->widget(), saida);
        return;
    }
    // A widget is added before the controls of its own layout, so a focusable group box comes
    // before its contents.
    if (w->focusPolicy() & Qt::TabFocus)
        saida.append(w);
    if (w->layout())
        coletaLayout(w->layout(), saida);
}

// A layout item is a widget, a nested layout or a spacer, and a spacer adds nothing.
void coletaItem(QLayoutItem* item, QList<QWidget*>& saida)
{
    if (!item)
        return;
    if (item->widget())
        coletaWidget(item->widget(), saida);
    else if (item->layout())
        coletaLayout(item->layout(), saida);
}

void coletaLayout(QLayout* layout, QList<QWidget*>& saida)
{
    // Each form row is read spanning, then label, then field, so a row's label comes before its
    // field; an empty role gives a null item, which coletaItem ignores.
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        for (int linha = 0; linha < form->rowCount(); ++linha)
            for (auto papel : {QFormLayout::SpanningRole, QFormLayout::LabelRole, QFormLayout::FieldRole})
                coletaItem(form->itemAt(linha, papel), saida);
        return;
    }
    if (auto* grade = qobject_cast<QGridLayout*>(layout)) {
        struct Posicao {
            int linha, coluna, indice;
        };
        QList<Posicao> posicoes;
        // Grid items are stored in the order they were added, so they are re-sorted by row, then
        // column. Example: items added at (1,0), (0,1) and (0,0) are visited as (0,0), (0,1),
        // (1,0). The stable sort keeps insertion order for items in the same cell.
        for (int i = 0; i < grade->count(); ++i) {
            int linha = 0, coluna = 0, linhas = 0, colunas = 0;
            grade->getItemPosition(i, &linha, &coluna, &linhas, &colunas);
            posicoes.append({linha, coluna, i});
        }
        std::stable_sort(posicoes.begin(), posicoes.end(), [](const Posicao& a, const Posicao& b) {
            return a.linha != b.linha ? a.linha < b.linha : a.coluna < b.coluna;
        });
        for (const Posicao& p : posicoes)
            coletaItem(grade->itemAt(p.indice), saida);
        return;
    }
    // Box layouts and any other layouts keep their own item order.
    for (int i = 0; i < layout->count(); ++i)
        coletaItem(layout->itemAt(i), saida);
}

QList<QWidget*> controlesEmOrdem(QWidget* raiz)
{
    QList<QWidget*> controles;
    if (raiz->layout())
        coletaLayout(raiz->layout(), controles);
    else
        coletaWidget(raiz, controles);
    // Either path can include the root itself, so it is removed and only its descendants are
    // returned.
    controles.removeAll(raiz);
    return controles;
}
}  // namespace

void instalaNavegacaoTeclado(QWidget* janela)
{
    new FiltroTeclado(janela);
}

void mantemEnterProprio(QWidget* caixa)
{
    caixa->setProperty(propriedadeEnterProprio, true);
}

void ligaConsultaF2(QWidget* caixa, QAbstractButton* consulta)
{
    // The button is stored as a QObject* in a QVariant; the filter casts it back to a button on
    // each F2.
    caixa->setProperty(propriedadeConsulta, QVariant::fromValue<QObject*>(consulta));
}

void ordenaTabulacao(QWidget* raiz)
{
    const QList<QWidget*> controles = controlesEmOrdem(raiz);
    // Links each control to the next one; a list of zero or one controls sets nothing.
    for (int i = 1; i < controles.size(); ++i)
        QWidget::setTabOrder(controles[i - 1], controles[i]);
}

QWidget* primeiroCampo(QWidget* raiz)
{
    // isVisibleTo the window treats a control on a non-current tab or stacked page as hidden, so
    // it is skipped.
    for (QWidget* w : controlesEmOrdem(raiz))
        if (w->isVisibleTo(raiz->window()) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            return w;
    return nullptr;
}

void pulaSomenteLeitura(QWidget* raiz)
{
    // A direct child with this name marks that the filter already exists, so repeated calls reuse
    // one filter.
    const QString nome = QStringLiteral("tarvoSaltoSomenteLeitura");
    QObject* salto = raiz->findChild<QObject*>(nome, Qt::FindDirectChildrenOnly);
    if (!salto) {
        salto = new SaltoSomenteLeitura(raiz);
        salto->setObjectName(nome);
    }
    for (QLineEdit* caixa : raiz->findChildren<QLineEdit*>()) {
        // Edits inside combos and spin boxes belong to those controls and are left untouched.
        if (qobject_cast<QComboBox*>(caixa->parent()) || qobject_cast<QAbstractSpinBox*>(caixa->parent()))
            continue;
        // Removing before installing keeps a box from getting the filter twice when the function
        // is called again.
        caixa->removeEventFilter(salto);
        caixa->installEventFilter(salto);
        // Sets the look for the current state now; later changes arrive through the filter.
        ajustaSomenteLeitura(caixa);
    }
}

}  // namespace tarvo::ui
