#pragma once

#include <QString>
#include <QStringList>

namespace tarvo::cte {

// The observation items of a CT-e, joined into compl/xObs by ";" with strict delimiting:
// items are never split on spaces, and an item holding ";" or a double quote is enclosed in
// double quotes with its inner quotes doubled.
class ListaObservacoes {
public:
    void adiciona(const QString& item) { m_itens.append(item); }
    const QStringList& itens() const { return m_itens; }
    QString texto() const;

private:
    QStringList m_itens;
};

}  // namespace tarvo::cte
