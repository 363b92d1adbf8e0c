#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

namespace tarvo {
class TDM;
}

namespace tarvo::backup {

struct ItemBackup {
    int cod = 0;
    QString arquivo;
    QDate data;
    QTime hora;
};

// The restore list: the archives "*.qvz" of the folder, dated by their names, through the
// scratch table TEMP_BACKUPS, newest first (only those after `hoje` - 10 with `dezDias`). Empty
// when the folder holds none; nothing when the folder is missing or a name holds no date and
// time (the tree then shows its error node).
std::optional<QList<ItemBackup>> ListaBackups(TDM& dm, const QString& pasta, bool dezDias,
                                              const QDate& hoje = QDate::currentDate());

// The restore tree: one node per day in the list's order, its archives below it.
struct DiaBackup {
    QString texto;                        // "Dia dd de mm de yyyy"
    QList<QPair<int, QString>> arquivos;  // COD and "COD - dd/mm/yyyy Hora hh:nn:ss"
};
QList<DiaBackup> ArvoreBackups(const QList<ItemBackup>& itens);

inline const QString kNoErroBackups = QStringLiteral("ERRO - Estrutura de disco inválida ou inacessível");

// The archive of a row of the list; empty when there is none.
QString ArquivoDoItem(TDM& dm, int cod);

}  // namespace tarvo::backup
