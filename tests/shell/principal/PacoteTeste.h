#pragma once

#include "support/ServidorLocal.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

namespace tarvo::teste {

// A ZIP file with the entries given (name, contents), names stored exactly as given.
void CriaZip(const QString& arquivo, const QList<QPair<QString, QByteArray>>& entradas);

QByteArray LeArquivo(const QString& caminho);

// The HTTPS file server of tests/shell/principal (certificate "servidor" of the test PKI)
// serving the files of its own temporary folder.
class ServidorDownload {
public:
    explicit ServidorDownload(bool somenteTls13 = false);
    QString pasta() const { return m_pasta.path(); }
    // Address of a file of the folder; `pausaMs` slows the sending down after each 16 KiB.
    QString url(const QString& nome, int pausaMs = 0) const;

private:
    QTemporaryDir m_pasta;
    ServidorLocal m_servidor;
};

}  // namespace tarvo::teste
