/*
 * Keeps one notice text for the whole process behind a mutex, so any thread may set or read it,
 * and paints it as a translucent watermark band across a sheet. PintaAvisoFolha takes a copy
 * through AvisoFolhas, so the lock is held only while copying and never while painting.
 */
#include "engine/impressao/AvisoFolhas.h"

#include "engine/impressao/Folha.h"

#include <QMutex>
#include <QMutexLocker>

namespace tarvo::impressao {

namespace {

QMutex& trava()
{
    static QMutex t;
    return t;
}

QString& aviso()
{
    static QString texto;
    return texto;
}

}  // namespace

void DefineAvisoFolhas(const QString& texto)
{
    const QMutexLocker bloqueio(&trava());
    aviso() = texto;
}

QString AvisoFolhas()
{
    const QMutexLocker bloqueio(&trava());
    return aviso();
}

void PintaAvisoFolha(QPainter& painter, QSizeF areaMm)
{
    const QString texto = AvisoFolhas();
    if (texto.isEmpty())
        return;
    // Translucent, across the middle of the sheet: what is under it stays readable.
    painter.save();
    painter.setOpacity(0.6);
    Folha folha(painter, areaMm);
    // The band runs from 45% to 55% of the sheet's height, over its full width.
    const QRectF faixa(0, areaMm.height() * 0.45, areaMm.width(), areaMm.height() * 0.1);
    folha.marcaDagua(faixa, texto);
    painter.restore();
}

}  // namespace tarvo::impressao
