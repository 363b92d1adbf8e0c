/*
 * Fills the municipality, country and CFOP tables from CSV files. Each file is parsed into maps
 * keyed by its header names; importa then writes one table in one transaction, through a prepared
 * INSERT whose parameters a per-table callback fills from each map. The states file is read first
 * so that a municipality's UF code can be turned into its abbreviation. Each table is committed on
 * its own, so a failure in a later table leaves the earlier ones written.
 */
#include "db/ImportacaoReferencia.h"

#include "db/Conexao.h"
#include "db/Consulta.h"
#include "db/ErroBanco.h"
#include "db/Transacao.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <functional>

namespace tarvo::db {

namespace {

// Fields of one CSV line (comma separated, double quotes around fields that need them).
QStringList camposCsv(const QString& linha)
{
    // A quote outside quotes opens a quoted stretch, a doubled quote inside it becomes one literal
    // quote, and commas inside it do not split: 1,"x, y","a""b" gives the three fields 1, x, y and
    // a"b. An empty line gives one empty field, and a trailing comma gives an empty last one.
    QStringList campos;
    QString atual;
    bool entreAspas = false;
    for (qsizetype i = 0; i < linha.size(); ++i) {
        const QChar c = linha[i];
        if (entreAspas) {
            if (c == QLatin1Char('"') && i + 1 < linha.size() && linha[i + 1] == QLatin1Char('"')) {
                atual += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                entreAspas = false;
            } else {
                atual += c;
            }
        } else if (c == QLatin1Char('"')) {
            entreAspas = true;
        } else if (c == QLatin1Char(',')) {
            campos << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    campos << atual;
    return campos;
}

// The rows of a CSV file as maps from header name to value.
QList<QHash<QString, QString>> leCsv(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        throw ErroBanco(QStringLiteral("Tabela de referência não encontrada: ") + caminho);
    // Text mode turns CRLF into plain newlines; empty lines are skipped, so the first non-empty
    // line is the header.
    const QStringList linhas = QString::fromUtf8(arquivo.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QList<QHash<QString, QString>> registros;
    if (linhas.isEmpty())
        return registros;
    const QStringList cabecalho = camposCsv(linhas.first().trimmed());
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QStringList campos = camposCsv(linhas[i].trimmed());
        QHash<QString, QString> registro;
        // Fields beyond the header are dropped, and a short row leaves its last columns out of the
        // map, so value() on them gives an empty string.
        for (qsizetype c = 0; c < cabecalho.size() && c < campos.size(); ++c)
            registro.insert(cabecalho[c], campos[c].trimmed());
        registros << registro;
    }
    return registros;
}

int contaLinhas(Transacao& transacao, const QString& tabela)
{
    Consulta consulta(transacao);
    consulta.prepara(QStringLiteral("SELECT COUNT(*) FROM ") + tabela);
    consulta.executa();
    // COUNT(*) without grouping returns one row, so the result of proximo is not checked.
    consulta.proximo();
    return consulta.valor(0).toInt();
}

using Preenche = std::function<void(Consulta&, const QHash<QString, QString>&)>;

int importa(Conexao& conexao, const QString& tabela, const QString& insert,
            const QList<QHash<QString, QString>>& registros, const Preenche& preenche)
{
    Transacao transacao(conexao);
    transacao.inicia();
    // A table that already has rows gets nothing; returning here leaves the transaction to its
    // destructor, which rolls it back.
    if (contaLinhas(transacao, tabela) > 0)
        return 0;
    Consulta consulta(transacao);
    // Prepared once, then executed for every record with the parameters the callback has just set.
    consulta.prepara(insert);
    for (const auto& registro : registros) {
        preenche(consulta, registro);
        consulta.executa();
    }
    // An exception from any record skips this commit, and the destructor then rolls back every row
    // written to this table.
    transacao.commit();
    // The number of records read from the file, each of which has been inserted by this point.
    return int(registros.size());
}

}  // namespace

ResultadoImportacao importaTabelasReferencia(Conexao& conexao, const QString& pastaDados)
{
    // Maps each state's codigo_uf to its uf column; this file is read even when every table
    // already has rows, and if it is missing the call throws before anything is written.
    QHash<QString, QString> siglaDaUf;
    for (const auto& estado : leCsv(pastaDados + QStringLiteral("/estados.csv")))
        siglaDaUf.insert(estado.value(QStringLiteral("codigo_uf")), estado.value(QStringLiteral("uf")));

    ResultadoImportacao resultado;
    resultado.municipios =
        importa(conexao, QStringLiteral("MUNICIPIOS"),
                QStringLiteral("INSERT INTO MUNICIPIOS (CODIGO_MUNICIPIO, DESCRICAO, UF) VALUES (:cod, :nome, :uf)"),
                leCsv(pastaDados + QStringLiteral("/municipios.csv")), [&](Consulta& q, const auto& r) {
                    q.defineParametro(QStringLiteral("cod"), r.value(QStringLiteral("codigo_ibge")));
                    q.defineParametro(QStringLiteral("nome"), r.value(QStringLiteral("nome")));
                    // A UF code absent from estados.csv gives an empty UF.
                    q.defineParametro(QStringLiteral("uf"), siglaDaUf.value(r.value(QStringLiteral("codigo_uf"))));
                });
    resultado.paises = importa(conexao, QStringLiteral("PAISES"),
                               QStringLiteral("INSERT INTO PAISES (COD, DESCRICAO) VALUES (:cod, :nome)"),
                               leCsv(pastaDados + QStringLiteral("/paises.csv")), [](Consulta& q, const auto& r) {
                                   q.defineParametro(QStringLiteral("cod"), r.value(QStringLiteral("codigo")));
                                   q.defineParametro(QStringLiteral("nome"), r.value(QStringLiteral("nome")));
                               });
    resultado.cfops = importa(conexao, QStringLiteral("CFOP"),
                              QStringLiteral("INSERT INTO CFOP (COD_CFO, NOME_CFO) VALUES (:cod, :nome)"),
                              leCsv(pastaDados + QStringLiteral("/cfop.csv")), [](Consulta& q, const auto& r) {
                                  q.defineParametro(QStringLiteral("cod"), r.value(QStringLiteral("codigo")));
                                  q.defineParametro(QStringLiteral("nome"), r.value(QStringLiteral("descricao")));
                              });
    return resultado;
}

}  // namespace tarvo::db
