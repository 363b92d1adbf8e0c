#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The layout of a report, read from its template file in the home's "Report" folder: titles,
// header lines, columns, groups, totals, status colours and the chart.
namespace tarvo::relatorios {

enum class Formato { Texto, Valor, Quantidade, Data, Inteiro };

struct ColunaModelo {
    QString titulo;
    QString campo;
    double largura = 1;  // share of the line's width
    Formato formato = Formato::Texto;
    bool aDireita = false;
};

// Rows with the same value of `campo` (and of the outer groups' fields) form a group: a header
// line before it and, when `subtotais` names fields, a line with their sums after it.
struct GrupoModelo {
    QString campo;
    QString cabecalho;  // "${CAMPO}" takes the group's first row's value
    QStringList subtotais;
    QString rotuloSubtotal;
    bool ocultaSeVazio = false;  // no header nor subtotal when the field is empty
};

// A second data set printed after the lines (one table per entry).
struct TotaisModelo {
    QString dados;
    QString titulo;
    QList<ColunaModelo> colunas;
};

struct ModeloRelatorio {
    QString nome;  // the file's name without extension
    QString titulo;
    bool paisagem = false;
    QStringList cabecalho;  // lines under the title; "${VARIAVEL}" takes the report's variables
    QString dados;          // the data set of the lines
    QList<ColunaModelo> colunas;
    QList<GrupoModelo> grupos;
    QString ocultaLinhaSe;  // a detail line whose field is empty or zero is not printed
    QString campoMarcador;  // the field whose value picks the marker's colour
    QHash<QString, QColor> cores;
    QStringList totalGeral;  // fields summed over all lines, on a last line
    QList<TotaisModelo> totais;
    QStringList rodape;  // lines over the page footer of the last sheet
    bool grafico = false;

    // Reads a template; throws std::runtime_error with a Portuguese message when it is unreadable.
    static ModeloRelatorio le(const QString& caminho);
};

// Name of a template file ("StatusCTE_Periodo" -> "StatusCTE_Periodo.json").
QString arquivoModelo(const QString& nome);
// Copies the templates shipped with the program into `pastaReport`, leaving those present (an
// operator's own layout) untouched. Returns the names copied.
QStringList InstalaModelos(const QString& pastaReport);

}  // namespace tarvo::relatorios
