#pragma once

#include "engine/impressao/Relatorio.h"
#include "relatorios/DadosRelatorio.h"
#include "relatorios/ModeloRelatorio.h"
#include "relatorios/SuperficieRelatorio.h"

#include <QDateTime>

namespace tarvo::relatorios {

// A report drawn from its template and data: page header with the title and the header lines,
// column headers on every sheet of lines, groups with their subtotals, the totals tables, the
// chart, and "Página : n/total" at the foot of each sheet.
class RelatorioTabular : public impressao::Relatorio {
public:
    RelatorioTabular(ModeloRelatorio modelo, DadosRelatorio dados, QDateTime emissao = QDateTime::currentDateTime());

    QPageLayout::Orientation Orientacao() const override;
    void Pinta(QPainter& painter, QSizeF areaMm, const std::function<void()>& novaFolha) override;
    // The same sheets on any surface: the report's own PDF writer.
    void Desenha(SuperficieRelatorio& superficie, FontesRelatorio& fontes, QSizeF areaMm,
                 const std::function<void()>& novaFolha) const;

    // Sheets the report takes in a printable area of that size (mm).
    int Folhas(QSizeF areaMm) const;

    // The template's text with "${NOME}" replaced by the report's variables.
    QString substitui(QString texto) const;

    // A value as the report prints it.
    static QString formata(const QVariant& valor, Formato formato);

private:
    enum class Tipo {
        Linha,
        CabecalhoGrupo,
        Subtotal,
        TotalGeral,
        TituloTotais,
        CabecalhoTotais,
        LinhaTotais,
        Grafico,
        Rodape,
        CabecalhoLinhas
    };
    struct Faixa {
        Tipo tipo;
        int indice = 0;  // row of the lines or of the totals, sum, footer line
        int secao = -1;  // totals table; -1 for the lines
        int nivel = 0;   // group level
    };
    class Pintor;
    void montaFaixas();
    double altura(const Faixa& faixa, double larguraMm) const;
    QList<QList<Faixa>> paginas(QSizeF areaMm) const;

    ModeloRelatorio m_modelo;
    DadosRelatorio m_dados;
    QDateTime m_emissao;
    QList<Faixa> m_faixas;
    QList<QList<double>> m_somas;  // sums printed by the subtotal and total lines, by their index
};

}  // namespace tarvo::relatorios
