#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QSizeF>

#include <functional>

namespace tarvo::impressao {

// What a report paints: its paper and one routine that paints every sheet on
// any paged device (preview, printer, PDF), in millimetres.
class Relatorio {
public:
    virtual ~Relatorio() = default;
    virtual QPageSize Papel() const { return QPageSize(QPageSize::A4); }
    virtual QPageLayout::Orientation Orientacao() const { return QPageLayout::Portrait; }
    // areaMm: the printable area inside the margins; novaFolha starts the next sheet.
    virtual void Pinta(QPainter& painter, QSizeF areaMm, const std::function<void()>& novaFolha) = 0;
};

}  // namespace tarvo::impressao
