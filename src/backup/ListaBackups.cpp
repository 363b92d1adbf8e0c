/*
 * Builds the restore list by clearing TEMP_BACKUPS, inserting one dated row for each .qvz archive
 * in the folder, and reading the rows back sorted. It then shapes those rows into a day-by-day
 * tree. ArquivoDoItem later maps a chosen row's COD back to its path, so the table is the state
 * shared by listing and restoring, and its rows last until the next listing.
 */
#include "backup/ListaBackups.h"

#include "comum/Caminhos.h"
#include "db/Consulta.h"
#include "db/ErroBanco.h"
#include "shell/DM.h"

#include <QDir>

namespace tarvo::backup {

namespace {

struct DataHora {
    QDate data;
    QTime hora;
};

// "BackupTARVO_ddmmyyyy_hhnn.qvz": the date between the first and second "_", the time between
// the second "_" and the next ".".
std::optional<DataHora> dataDoNome(const QString& nome)
{
    // In "BackupTARVO_ddmmyyyy_hhnn.qvz" the underscores fall at 11 and 20 and the dot at 25, so
    // the date is mid(12, 8) and the time is mid(21, 4). A missing separator carries -1 forward
    // and ends in nullopt.
    const qsizetype primeiro = nome.indexOf(QLatin1Char('_'));
    const qsizetype segundo = primeiro < 0 ? -1 : nome.indexOf(QLatin1Char('_'), primeiro + 1);
    const qsizetype ponto = segundo < 0 ? -1 : nome.indexOf(QLatin1Char('.'), segundo + 1);
    if (ponto < 0)
        return std::nullopt;
    const QDate data = QDate::fromString(nome.mid(primeiro + 1, segundo - primeiro - 1), QStringLiteral("ddMMyyyy"));
    const QTime hora = QTime::fromString(nome.mid(segundo + 1, ponto - segundo - 1), QStringLiteral("HHmm"));
    // Both parts must parse completely in their formats, so a name like "BackupTARVO_x_y.qvz" is
    // rejected.
    if (!data.isValid() || !hora.isValid())
        return std::nullopt;
    return DataHora{data, hora};
}

}  // namespace

std::optional<QList<ItemBackup>> ListaBackups(TDM& dm, const QString& pasta, bool dezDias, const QDate& hoje)
{
    const QDir dir(pasta);
    // A blank or missing folder returns nothing before the table is touched.
    if (pasta.trimmed().isEmpty() || !dir.exists())
        return std::nullopt;
    try {
        db::Transacao& aux = dm.TRAux();
        // Clearing the table and restarting its sequence are committed before the inserts, so the
        // CODs of each new listing start over.
        aux.reinicia();
        {
            db::Consulta sql(aux);
            sql.prepara(QStringLiteral("delete from TEMP_BACKUPS"));
            sql.executa();
            sql.prepara(QStringLiteral("ALTER SEQUENCE GEN_TEMP_BACKUPS_ID RESTART WITH 0"));
            sql.executa();
        }
        aux.commit();
        for (const QString& nome : dir.entryList({QStringLiteral("*.qvz")}, QDir::Files, QDir::Name)) {
            const std::optional<DataHora> quando = dataDoNome(nome);
            // One archive whose name holds no date aborts the whole listing, and the rows inserted
            // up to that point stay in the table.
            if (!quando)
                return std::nullopt;
            dm.Conec().executa(QStringLiteral("insert into TEMP_BACKUPS( COD, ARQ, DATA, HORA ) VALUES( NEXT VALUE FOR "
                                              "GEN_TEMP_BACKUPS_ID, :ARQ, :DATA, :HORA )"),
                               {{QStringLiteral("ARQ"), combinaCaminho(pasta, nome)},
                                {QStringLiteral("DATA"), quando->data},
                                {QStringLiteral("HORA"), quando->hora}});
        }
        aux.reinicia();
        db::Consulta consulta(aux);
        if (dezDias) {
            consulta.prepara(
                QStringLiteral("Select * from TEMP_BACKUPS where DATA>:DATA order by DATA DESC, HORA DESC"));
            // The comparison is strict, so a backup dated exactly ten days before hoje is left
            // out.
            consulta.defineParametro(QStringLiteral("DATA"), hoje.addDays(-10));
        } else {
            consulta.prepara(QStringLiteral("Select * from TEMP_BACKUPS order by DATA DESC, HORA DESC"));
        }
        consulta.executa();
        QList<ItemBackup> itens;
        while (consulta.proximo()) {
            itens.append(
                {consulta.valor(QStringLiteral("COD")).toInt(), consulta.valor(QStringLiteral("ARQ")).toString(),
                 consulta.valor(QStringLiteral("DATA")).toDate(), consulta.valor(QStringLiteral("HORA")).toTime()});
        }
        consulta.fecha();
        aux.commit();
        return itens;
    } catch (const db::ErroBanco&) {
        if (dm.TRAux().ativa())
            dm.TRAux().rollback();
        return std::nullopt;
    }
}

QList<DiaBackup> ArvoreBackups(const QList<ItemBackup>& itens)
{
    QList<DiaBackup> dias;
    for (const ItemBackup& item : itens) {
        const QString dia = QStringLiteral("Dia ") + item.data.toString(QStringLiteral("dd")) + QStringLiteral(" de ") +
                            item.data.toString(QStringLiteral("MM")) + QStringLiteral(" de ") +
                            item.data.toString(QStringLiteral("yyyy"));
        // A new day node starts whenever the day differs from the previous item's, so the list's
        // descending order yields one node per day.
        if (dias.isEmpty() || dias.last().texto != dia)
            dias.append({dia, {}});
        dias.last().arquivos.append({item.cod, QString::number(item.cod) + QStringLiteral(" - ") +
                                                   item.data.toString(QStringLiteral("dd/MM/yyyy")) +
                                                   QStringLiteral(" Hora ") +
                                                   item.hora.toString(QStringLiteral("HH:mm:ss"))});
    }
    return dias;
}

QString ArquivoDoItem(TDM& dm, int cod)
{
    // The path comes from the most recent listing, so this lookup depends on TEMP_BACKUPS still
    // holding that listing's rows.
    return db::valorUnico(dm.Conec(), QStringLiteral("select ARQ from TEMP_BACKUPS where COD = :COD"),
                          {{QStringLiteral("COD"), cod}})
        .toString();
}

}  // namespace tarvo::backup
