#pragma once

#include <QString>
#include <QStringList>

namespace tarvo {

// A Windows INI file: sections and keys compared without regard to case, values trimmed
// (and freed of enclosing quotes) when read, every other line kept as it was when written.
// Read as UTF-8 or Windows-1252, written in Windows-1252 with CR LF line ends.
class ArquivoIni {
public:
    explicit ArquivoIni(QString caminho);

    QString le(const QString& secao, const QString& chave, const QString& padrao = {}) const;
    void grava(const QString& secao, const QString& chave, const QString& valor);
    bool temChave(const QString& secao, const QString& chave) const;
    QStringList chaves(const QString& secao) const;

    const QString& caminho() const { return m_caminho; }

private:
    QStringList carrega() const;
    void salva(const QStringList& linhas) const;

    QString m_caminho;
};

}  // namespace tarvo
