#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

namespace tarvo::impressao {

// What a print component hands to every report of a document, whatever its family.
struct OpcoesRelatorio {
    QString Protocolo;  // replaces the document's protocol when set
    QImage Logo;
    bool ExpandeLogoMarca = false;
    QString Sistema, Usuario, Site, Email;
    QDateTime Impressao = QDateTime::currentDateTime();
};

}  // namespace tarvo::impressao
