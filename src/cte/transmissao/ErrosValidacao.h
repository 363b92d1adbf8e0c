#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::cte {

// One field the validation errors point at.
struct TfrmErrosValidacaoErro {
    QString NomeCampo, Mensagem, TagNivel, TagID, Tag;
};

// What the validation-errors window shows: the memo text and the entries of its tree, one per
// field name (a later alert of a field replaces the earlier one), in the order the fields first
// appear. No entry: the window shows only the memo.
struct ErrosValidacao {
    QString memo;
    QList<TfrmErrosValidacaoErro> Lista;

    // The engine's alert lines ("level|id|tag|field|message") and the complete error; without
    // alert lines, a complete error about the cargo quantities or the documents is explained.
    static ErrosValidacao interpreta(const QString& Alertas, const QString& ErroCompleto);
};

}  // namespace tarvo::cte
