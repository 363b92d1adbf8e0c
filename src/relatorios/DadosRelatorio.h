#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// What a report is fed: named data sets of rows and text variables.
namespace tarvo::relatorios {

struct TabelaRelatorio {
    QStringList campos;
    QList<QVariantList> linhas;

    // Position of a field; -1 when the table has none.
    int indice(const QString& campo) const { return campos.indexOf(campo); }
    QVariant valor(int linha, const QString& campo) const
    {
        const int i = indice(campo);
        return i < 0 ? QVariant() : linhas.at(linha).value(i);
    }
};

struct DadosRelatorio {
    QHash<QString, TabelaRelatorio> tabelas;
    QHash<QString, QString> variaveis;
    QImage grafico;  // printed after the totals when the template asks for it
};

}  // namespace tarvo::relatorios
