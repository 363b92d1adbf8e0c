#pragma once

#include <QByteArray>
#include <QString>

namespace tarvo {

// Text in the Windows ANSI code page, as the files shared with Windows programs hold it.
// Characters the code page lacks are transliterated.
QByteArray paraWindows1252(const QString& texto);
QString deWindows1252(const QByteArray& bytes);

// Text read from a file of unknown origin: UTF-8 when it is valid UTF-8, else Windows-1252.
QString deUtf8OuWindows1252(const QByteArray& bytes);

}  // namespace tarvo
