/*
 * Turns an editable combo into a picker that the operator narrows by typing. Each edit of the
 * box's text sets the compared text of FiltroLinhas, and a completer over that proxy shows the
 * matching rows in a popup under the combo. A row reaches the combo only through escolhe, which
 * sets the current row and emits the combo's activated signal, then restaura rewrites the box from
 * the current row. The event filter watches both the combo and the popup: Escape undoes, while
 * Enter or losing the focus runs conclui, which accepts only an exact text or code. FiltroLinhas
 * caches each row's comparable text and drops the cache on any change to the source model.
 */
#include "shell/ui/ComboFiltravel.h"

#include "shell/ui/TextoComparavel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSortFilterProxyModel>

namespace tarvo::ui {

namespace {
// Trimmed text shorter than this still proposes rows but marks none: "5" shows its matches, while
// "51" marks the first one for Enter.
constexpr int minimoParaMarcar = 2;
}  // namespace

// The rows of the combo's column that hold a text. The compared texts are kept until the rows
// change, so a list of thousands narrows at each key without decomposing them again.
class FiltroLinhas : public QSortFilterProxyModel {
public:
    explicit FiltroLinhas(QObject* parent) : QSortFilterProxyModel(parent) {}

    // Must run before the proxy filters anything. dataChanged clears the cache too, because texts
    // can change while the row count stays the same, and then the size check in textoDaLinha would
    // not notice.
    void defineOrigem(QAbstractItemModel* origem, int coluna)
    {
        m_coluna = coluna;
        setSourceModel(origem);
        connect(origem, &QAbstractItemModel::modelReset, this, [this] { m_textos.clear(); });
        connect(origem, &QAbstractItemModel::layoutChanged, this, [this] { m_textos.clear(); });
        connect(origem, &QAbstractItemModel::rowsInserted, this, [this] { m_textos.clear(); });
        connect(origem, &QAbstractItemModel::rowsRemoved, this, [this] { m_textos.clear(); });
        connect(origem, &QAbstractItemModel::dataChanged, this, [this] { m_textos.clear(); });
    }

    void defineTexto(const QString& texto)
    {
        // The text goes through the same conversion as the row texts, so contains() ignores case
        // and accents. invalidateFilter runs filterAcceptsRow again for every row.
        m_texto = textoComparavel(texto.trimmed());
        invalidateFilter();
    }

    const QString& textoDaLinha(int linha) const
    {
        // A cleared cache, or one whose size differs from the source's row count, is rebuilt in
        // full. A list of n rows is converted once, and each later key only compares.
        if (m_textos.size() != sourceModel()->rowCount()) {
            m_textos.clear();
            for (int i = 0; i < sourceModel()->rowCount(); ++i)
                m_textos << textoComparavel(sourceModel()->index(i, m_coluna).data().toString());
        }
        return m_textos.at(linha);
    }

protected:
    bool filterAcceptsRow(int linha, const QModelIndex& pai) const override
    {
        // Only top-level rows pass. An empty m_texto is contained in every text, so every row
        // passes then.
        return !pai.isValid() && textoDaLinha(linha).contains(m_texto);
    }

private:
    int m_coluna = 0;
    QString m_texto;
    mutable QStringList m_textos;
};

ComboFiltravel* ComboFiltravel::instala(QComboBox* combo, CodigoDaLinha codigo)
{
    return new ComboFiltravel(combo, std::move(codigo));
}

ComboFiltravel::ComboFiltravel(QComboBox* combo, CodigoDaLinha codigo)
    : QObject(combo), m_combo(combo), m_codigo(std::move(codigo)), m_filtro(new FiltroLinhas(this))
{
    combo->setEditable(true);
    // NoInsert keeps Enter from adding the typed text as a new item of the combo.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Qt's own completer writes the first row that starts with the text into the box.
    combo->setCompleter(nullptr);
    m_filtro->defineOrigem(combo->model(), combo->modelColumn());
    m_propostas = new QCompleter(m_filtro, this);
    // The completer shows every row of its model unfiltered, because the proxy has already
    // narrowed them; its own prefix filter would drop rows that only contain the text.
    m_propostas->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_propostas->setCompletionColumn(combo->modelColumn());
    m_propostas->setMaxVisibleItems(12);
    m_propostas->setWidget(combo);
    connect(m_propostas, qOverload<const QModelIndex&>(&QCompleter::activated), this, &ComboFiltravel::escolheProposta);
    // textEdited fires only on typing, so the setText in restaura does not run the filter again.
    connect(combo->lineEdit(), &QLineEdit::textEdited, this, &ComboFiltravel::filtra);
    combo->installEventFilter(this);
    // Seen before the completer, which would only close the list on Escape.
    m_propostas->popup()->installEventFilter(this);
    // Starts the box with the current row's text, or empty when there is none.
    restaura();
}

void ComboFiltravel::filtra(const QString& texto)
{
    QAbstractItemView* lista = m_propostas->popup();
    m_filtro->defineTexto(texto);
    // Empty text, or no matching row, hides the list instead of showing an empty popup.
    if (texto.trimmed().isEmpty() || m_filtro->rowCount() == 0) {
        lista->hide();
        return;
    }
    m_propostas->complete();
    // One key alone (a digit meant for another box) proposes but marks nothing for Enter.
    const QModelIndex primeira = m_propostas->completionModel()->index(0, m_propostas->completionColumn());
    lista->setCurrentIndex(texto.trimmed().size() >= minimoParaMarcar ? primeira : QModelIndex());
}

void ComboFiltravel::escolheProposta(const QModelIndex& indice)
{
    QModelIndex origem = indice;
    // A clicked index may belong to the completer's own model, which is a proxy over m_filtro. It
    // is mapped down to m_filtro and then to the combo's model, so escolhe gets a row of the
    // combo.
    if (auto* proxy = qobject_cast<const QAbstractProxyModel*>(origem.model()); proxy && proxy != m_filtro)
        origem = proxy->mapToSource(origem);
    if (origem.model() == m_filtro)
        origem = m_filtro->mapToSource(origem);
    if (origem.isValid())
        escolhe(origem.row());
    else
        restaura();
}

void ComboFiltravel::escolhe(int linha)
{
    m_combo->setCurrentIndex(linha);
    // Emitting activated makes the choice look like a pick from the drop-down, so handlers
    // connected to it run.
    emit m_combo->activated(linha);
    // A binding that refused the choice has shown its own row again.
    restaura();
}

int ComboFiltravel::linhaExata(const QString& texto) const
{
    // Matching is by equality, not containment: "sao paulo" finds "São Paulo", but "SAO" does not.
    // An empty text finds nothing, and when two rows match, the first one wins.
    const QString procurado = textoComparavel(texto.trimmed());
    if (procurado.isEmpty())
        return -1;
    for (int linha = 0; linha < m_combo->count(); ++linha)
        if (m_filtro->textoDaLinha(linha) == procurado ||
            (m_codigo && textoComparavel(m_codigo(linha).trimmed()) == procurado))
            return linha;
    return -1;
}

void ComboFiltravel::conclui()
{
    // Unchanged text means nothing has been typed since the last choice, so the current row stands
    // and the box is not rewritten.
    if (!textoAlterado())
        return;
    const int linha = linhaExata(m_combo->lineEdit()->text());
    if (linha >= 0)
        escolhe(linha);
    else
        restaura();
}

void ComboFiltravel::restaura()
{
    m_propostas->popup()->hide();
    const int atual = m_combo->currentIndex();
    m_combo->lineEdit()->setText(atual >= 0 ? m_combo->itemText(atual) : QString());
    // Selected, so that what is typed next replaces it.
    if (m_combo->hasFocus())
        m_combo->lineEdit()->selectAll();
}

bool ComboFiltravel::textoAlterado() const
{
    const int atual = m_combo->currentIndex();
    // With no current row (-1), the box counts as unchanged only when it is empty.
    return m_combo->lineEdit()->text() != (atual >= 0 ? m_combo->itemText(atual) : QString());
}

bool ComboFiltravel::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        // On the popup Escape is always consumed. On the combo it is consumed only when the text
        // differs from the row; otherwise it passes on.
        if (tecla->key() == Qt::Key_Escape && (objeto == m_propostas->popup() || textoAlterado())) {
            restaura();
            return true;
        }
        const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
        // Enter on the combo concludes without being consumed, so the event still reaches the
        // combo.
        if (enter && objeto == m_combo)
            conclui();
        // Enter on the list with no proposal marked is Enter on the typed text.
        if (enter && objeto == m_propostas->popup() && !m_propostas->popup()->currentIndex().isValid()) {
            // Consumed so the completer does not act on it. With a proposal marked, it returns
            // false and the completer's activation reaches escolheProposta.
            conclui();
            return true;
        }
        return false;
    }
    if (evento->type() == QEvent::FocusOut && objeto == m_combo) {
        const auto razao = static_cast<QFocusEvent*>(evento)->reason();
        // Focus moving into the popup, or the whole window losing activation, does not count as
        // leaving the box.
        if (razao != Qt::PopupFocusReason && razao != Qt::ActiveWindowFocusReason)
            conclui();
    }
    return false;
}

}  // namespace tarvo::ui
