/*
 * Paints a CT-e list cell in two layers: the default item painting first, then the status icons.
 * The row's columns are read from the shared data set and turned into a status by
 * cte::StatusCte::de. Each icon that cte::iconesStatus returns is then drawn at its own horizontal
 * offset.
 */
#include "cte/ui/DelegadoStatus.h"

#include "cte/EstadoCte.h"
#include "db/DataSet.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace tarvo::ui {

namespace {
constexpr int tamanhoIcone = 16;

// The envelope has no standard icon: it is drawn.
QPixmap envelope()
{
    // Built fresh on each call as a 16 by 16 transparent pixmap; the rectangle and the two lines
    // meeting at (8, 9) form the envelope and its flap.
    QPixmap imagem(tamanhoIcone, tamanhoIcone);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setPen(QPen(QColor(60, 60, 160), 1));
    p.setBrush(QColor(250, 250, 210));
    p.drawRect(1, 3, 13, 10);
    p.drawLine(1, 3, 8, 9);
    p.drawLine(8, 9, 14, 3);
    return imagem;
}

QPixmap icone(cte::IconeStatus icone)
{
    QStyle* estilo = QApplication::style();
    switch (icone) {
        case cte::IconeStatus::Pare:
            return estilo->standardIcon(QStyle::SP_BrowserStop).pixmap(tamanhoIcone);
        case cte::IconeStatus::Transmitido:
            return estilo->standardIcon(QStyle::SP_DialogApplyButton).pixmap(tamanhoIcone);
        case cte::IconeStatus::Cancelado:
            return estilo->standardIcon(QStyle::SP_DialogCancelButton).pixmap(tamanhoIcone);
        case cte::IconeStatus::Email:
            return envelope();
        case cte::IconeStatus::Alerta:
            return estilo->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(tamanhoIcone);
    }
    // Reached only for a value outside the listed cases, and yields a null pixmap.
    return {};
}
}  // namespace

DelegadoStatus::DelegadoStatus(db::DataSet& dados, QObject* parent) : QStyledItemDelegate(parent), m_dados(dados) {}

void DelegadoStatus::paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const
{
    QStyledItemDelegate::paint(pintor, opcao, indice);
    // Skips the icons when the data set is closed or the view's row is past the data set's last
    // row, so valorNaLinha is never asked for a missing row.
    if (!m_dados.aberto() || indice.row() >= m_dados.quantidade())
        return;
    const int linha = indice.row();
    const cte::StatusCte status =
        cte::StatusCte::de([this, linha](const QString& coluna) { return m_dados.valorNaLinha(linha, coluna); });
    for (const cte::IconePosicionado& i : cte::iconesStatus(status))
        pintor->drawPixmap(opcao.rect.left() + i.deslocamento, opcao.rect.top() + 1, icone(i.icone));
}

}  // namespace tarvo::ui
