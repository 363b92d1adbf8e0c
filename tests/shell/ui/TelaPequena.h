#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace tarvo::teste {

// The smallest screen the operators use.
inline constexpr QSize telaPequena(1366, 768);

// Lays the window out on the small screen, keeps its picture beside the test program
// ("telas/<nome>.png", for a person to look at) and lists what does not fit: a window that
// needs more than the screen, a caption narrower than its text.
inline QStringList confereTelaPequena(QWidget& janela, const QString& nome)
{
    janela.resize(janela.size().boundedTo(telaPequena).expandedTo(janela.minimumSizeHint()));
    janela.show();
    QCoreApplication::processEvents();
    QStringList problemas;
    const QSize minimo = janela.minimumSizeHint();
    if (minimo.width() > telaPequena.width() || minimo.height() > telaPequena.height())
        problemas << QStringLiteral("%1 precisa de %2x%3").arg(nome).arg(minimo.width()).arg(minimo.height());
    for (const QLabel* rotulo : janela.findChildren<QLabel*>()) {
        if (!rotulo->isVisibleTo(&janela) || rotulo->text().isEmpty() || rotulo->wordWrap() ||
            !rotulo->pixmap().isNull())
            continue;
        if (rotulo->width() < rotulo->minimumSizeHint().width())
            problemas << QStringLiteral("%1: \"%2\" cortado").arg(nome, rotulo->text());
    }
    const QString pasta = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("telas"));
    QDir().mkpath(pasta);
    janela.grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
    return problemas;
}

}  // namespace tarvo::teste
