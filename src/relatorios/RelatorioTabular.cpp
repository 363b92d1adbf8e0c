/*
 * Lays out and paints a tabular report from a ModeloRelatorio and its DadosRelatorio. The
 * constructor adds the issue time as the EMISSAO variable. It then flattens the main table into
 * one ordered list of bands: group headers, lines, subtotals, the grand total, totals tables, the
 * chart and footer lines. Each sum row goes into m_somas, where its band finds it by index.
 * paginas splits the bands into sheets by height and inserts column headers where a sheet or a
 * table begins. Desenha hands each sheet to Pintor, which draws the page header, the bands from
 * top to bottom and the footer on any SuperficieRelatorio.
 */
#include "relatorios/RelatorioTabular.h"

#include "engine/impressao/Formatacao.h"
#include "relatorios/SuperficiePainter.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace tarvo::relatorios {

namespace {

// Heights in millimetres.
constexpr double kTitulo = 8;
constexpr double kLinhaCabecalho = 4;
constexpr double kRodape = 6;
constexpr double kLinha = 4.2;
constexpr double kCabecalhoColunas = 5.5;
constexpr double kCabecalhoGrupo = 5.5;
constexpr double kSubtotal = 5;
constexpr double kTituloTotais = 8;
constexpr double kAlturaMaximaGrafico = 95;
constexpr double kMarcador = 3.5;  // the status marker's column
// A font size in points for cells, not a height in millimetres.
constexpr double kPtLinha = 7;

// Marks a column that is not summed: each sum list holds, per column, either a running total or
// this NaN, and NaN cells are never added to or drawn.
const double kSemSoma = std::numeric_limits<double>::quiet_NaN();

// Null, invalid, blank text and any value that converts to the number zero count as empty. Text is
// only trimmed, so the string "0" is not empty, and a value that does not convert to a number,
// such as a date, is not empty either.
bool vazio(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return true;
    if (valor.typeId() == QMetaType::QString)
        return valor.toString().trimmed().isEmpty();
    bool numero = false;
    const double v = valor.toDouble(&numero);
    return numero && v == 0;
}

}  // namespace

RelatorioTabular::RelatorioTabular(ModeloRelatorio modelo, DadosRelatorio dados, QDateTime emissao)
    : m_modelo(std::move(modelo)), m_dados(std::move(dados)), m_emissao(std::move(emissao))
{
    // Set before the bands are built, so every ${EMISSAO} and the page header show the same time
    // on every sheet; it replaces any variable of that name passed in dados.
    m_dados.variaveis.insert(QStringLiteral("EMISSAO"), m_emissao.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    montaFaixas();
}

QPageLayout::Orientation RelatorioTabular::Orientacao() const
{
    return m_modelo.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// An explicit format wins. Texto falls back on the value's own type, so dates still get
// dd/MM/yyyy, doubles get two decimals, and anything else is its trimmed text. A null or invalid
// value gives an empty string in every format.
QString RelatorioTabular::formata(const QVariant& valor, Formato formato)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    switch (formato) {
        case Formato::Valor:
            return impressao::FormataValor(valor.toDouble(), 2);
        case Formato::Quantidade:
            return impressao::FormataValor(valor.toDouble(), 3);
        case Formato::Data:
            return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case Formato::Inteiro:
            return QString::number(valor.toLongLong());
        case Formato::Texto:
            break;
    }
    if (valor.typeId() == QMetaType::QDate || valor.typeId() == QMetaType::QDateTime)
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (valor.typeId() == QMetaType::Double)
        return impressao::FormataValor(valor.toDouble(), 2);
    return valor.toString().trimmed();
}

// Replaces each ${NAME} with its variable's value; a placeholder with no variable stays as
// written.
QString RelatorioTabular::substitui(QString texto) const
{
    for (auto it = m_dados.variaveis.cbegin(); it != m_dados.variaveis.cend(); ++it)
        texto.replace(QStringLiteral("${") + it.key() + QLatin1Char('}'), it.value());
    return texto;
}

// The bands of the whole report, in order, before they are split into sheets.
void RelatorioTabular::montaFaixas()
{
    // A missing table comes back empty, and then the report has no lines, group bands or
    // subtotals.
    const TabelaRelatorio linhas = m_dados.tabelas.value(m_modelo.dados);
    const int niveis = static_cast<int>(m_modelo.grupos.size());
    const int colunas = static_cast<int>(m_modelo.colunas.size());
    QList<int> campoGrupo;
    for (const GrupoModelo& g : m_modelo.grupos)
        campoGrupo << linhas.indice(g.campo);
    QList<int> campoColuna;
    for (const ColunaModelo& c : m_modelo.colunas)
        campoColuna << linhas.indice(c.campo);
    // -1 means there is no hide rule, so every line gets a band.
    const int oculta = m_modelo.ocultaLinhaSe.isEmpty() ? -1 : linhas.indice(m_modelo.ocultaLinhaSe);

    // Running sums of each open group and of the whole report, per column.
    const auto somasDe = [&](const QStringList& campos) {
        // Only the columns named in campos start at zero; the others stay NaN and never take sums.
        QList<double> s(colunas, kSemSoma);
        for (int c = 0; c < colunas; ++c)
            if (campos.contains(m_modelo.colunas.at(c).campo))
                s[c] = 0;
        return s;
    };
    // abertas holds the running sums of each open group level, and visiveis records whether that
    // level's header was emitted; a hidden group also gets no subtotal.
    QList<QList<double>> abertas(niveis);
    QList<bool> visiveis(niveis, false);
    QList<double> geral = somasDe(m_modelo.totalGeral);
    const auto soma = [&](QList<double>& s, const QVariantList& linha) {
        for (int c = 0; c < colunas; ++c)
            if (!std::isnan(s.at(c)) && campoColuna.at(c) >= 0)
                s[c] += linha.value(campoColuna.at(c)).toDouble();
    };
    // Emits subtotals from the innermost level out to ate, so inner groups close before outer
    // ones. Each subtotal band points, by index, at a copy of its level's sums kept in m_somas.
    const auto fecha = [&](int ate) {
        for (int n = niveis - 1; n >= ate; --n) {
            if (visiveis.at(n) && !m_modelo.grupos.at(n).subtotais.isEmpty()) {
                m_faixas << Faixa{Tipo::Subtotal, static_cast<int>(m_somas.size()), -1, n};
                m_somas << abertas.at(n);
            }
        }
    };

    for (int i = 0; i < linhas.linhas.size(); ++i) {
        const QVariantList& linha = linhas.linhas.at(i);
        // quebra is the outermost group level whose value differs from the previous row; niveis
        // means nothing changed. With groups A,B, the rows (1,x),(1,y) break at level 1, so only B
        // closes and reopens, while a following (2,y) breaks at 0 and closes both.
        int quebra = niveis;
        if (i == 0) {
            quebra = 0;
        } else {
            const QVariantList& anterior = linhas.linhas.at(i - 1);
            for (int n = 0; n < niveis; ++n)
                if (linha.value(campoGrupo.at(n)) != anterior.value(campoGrupo.at(n))) {
                    quebra = n;
                    break;
                }
        }
        // The first row has nothing open to close.
        if (i > 0)
            fecha(quebra);
        // Every level from the break inward restarts its sums and gets a new header band, unless
        // it hides empty group values and this row's value is empty.
        for (int n = quebra; n < niveis; ++n) {
            abertas[n] = somasDe(m_modelo.grupos.at(n).subtotais);
            visiveis[n] = !(m_modelo.grupos.at(n).ocultaSeVazio && vazio(linha.value(campoGrupo.at(n))));
            if (visiveis.at(n))
                m_faixas << Faixa{Tipo::CabecalhoGrupo, i, -1, n};
        }
        // Sums take every row, including rows hidden by ocultaLinhaSe and rows of hidden groups.
        for (int n = 0; n < niveis; ++n)
            soma(abertas[n], linha);
        soma(geral, linha);
        if (oculta < 0 || !vazio(linha.value(oculta)))
            m_faixas << Faixa{Tipo::Linha, i};
    }
    // With no rows no group ever opened, so no subtotal is emitted; the grand total still is, with
    // its sums at zero.
    if (!linhas.linhas.isEmpty())
        fecha(0);
    if (!m_modelo.totalGeral.isEmpty()) {
        m_faixas << Faixa{Tipo::TotalGeral, static_cast<int>(m_somas.size())};
        m_somas << geral;
    }
    // For a totals table, secao selects the table and indice selects the row within it.
    for (int s = 0; s < m_modelo.totais.size(); ++s) {
        m_faixas << Faixa{Tipo::TituloTotais, 0, s} << Faixa{Tipo::CabecalhoTotais, 0, s};
        const int total = static_cast<int>(m_dados.tabelas.value(m_modelo.totais.at(s).dados).linhas.size());
        for (int i = 0; i < total; ++i)
            m_faixas << Faixa{Tipo::LinhaTotais, i, s};
    }
    if (m_modelo.grafico && !m_dados.grafico.isNull())
        m_faixas << Faixa{Tipo::Grafico};
    for (int i = 0; i < m_modelo.rodape.size(); ++i)
        m_faixas << Faixa{Tipo::Rodape, i};
}

// Most band kinds have a fixed height. A group header adds one kLinha for each line break in its
// template text. The chart follows the image's proportions at the given width, capped, plus 3 mm:
// a 1600x900 image on 180 mm gives 101.25, capped to 95, so 98.
double RelatorioTabular::altura(const Faixa& faixa, double larguraMm) const
{
    switch (faixa.tipo) {
        case Tipo::Linha:
        case Tipo::LinhaTotais:
        case Tipo::Rodape:
            return kLinha;
        case Tipo::CabecalhoGrupo:
            return kCabecalhoGrupo + kLinha * m_modelo.grupos.at(faixa.nivel).cabecalho.count(QLatin1Char('\n'));
        case Tipo::Subtotal:
        case Tipo::TotalGeral:
            return kSubtotal;
        case Tipo::TituloTotais:
            return kTituloTotais;
        case Tipo::CabecalhoTotais:
        case Tipo::CabecalhoLinhas:
            return kCabecalhoColunas;
        case Tipo::Grafico: {
            const QImage& g = m_dados.grafico;
            return qMin(kAlturaMaximaGrafico, larguraMm * g.height() / qMax(1, g.width())) + 3;
        }
    }
    return kLinha;
}

// The bands of each sheet: a sheet of lines (or of a totals table) begins with its column headers.
QList<QList<RelatorioTabular::Faixa>> RelatorioTabular::paginas(QSizeF areaMm) const
{
    // The usable height is the area less the title, one row per template header line plus one for
    // the rule under them, and the footer: 277 mm with two header lines gives 277 - 8 - 12 - 6 =
    // 251 mm.
    const double util = areaMm.height() - kTitulo - kLinhaCabecalho * (m_modelo.cabecalho.size() + 1) - kRodape;
    QList<QList<Faixa>> folhas(1);
    double ocupado = 0;
    // The column headers a band needs: kLinhas, a totals table's index, or kNenhum.
    constexpr int kNenhum = -2;
    constexpr int kLinhas = -1;
    const auto cabecalhoDe = [](const Faixa& f) {
        switch (f.tipo) {
            case Tipo::Linha:
            case Tipo::CabecalhoGrupo:
            case Tipo::Subtotal:
            case Tipo::TotalGeral:
                return kLinhas;
            case Tipo::LinhaTotais:
            case Tipo::CabecalhoTotais:
                return f.secao;
            default:
                return kNenhum;
        }
    };
    // The column header already shown on this sheet; it is reset on each new sheet, so the first
    // band that needs columns repeats their header.
    int atual = kNenhum;
    for (int i = 0; i < m_faixas.size(); ++i) {
        const Faixa& f = m_faixas.at(i);
        const int precisa = cabecalhoDe(f);
        double h = altura(f, areaMm.width());
        // A heading stays with the line that follows it.
        if ((f.tipo == Tipo::CabecalhoGrupo || f.tipo == Tipo::TituloTotais) && i + 1 < m_faixas.size())
            h += altura(m_faixas.at(i + 1), areaMm.width()) + kCabecalhoColunas;
        // A band that does not fit starts a new sheet unless the current one is still empty, so a
        // band taller than the page is placed alone rather than leaving an empty sheet.
        if (ocupado > 0 && ocupado + h > util) {
            folhas.append(QList<Faixa>());
            ocupado = 0;
            atual = kNenhum;
        }
        // A header is inserted when a band needs columns other than those already shown, as on a
        // new sheet or when lines follow a totals table. CabecalhoTotais is that header itself, so
        // nothing is added before it, and the inserted header counts toward the sheet's height.
        if (precisa != kNenhum && precisa != atual && f.tipo != Tipo::CabecalhoTotais) {
            folhas.last() << (precisa == kLinhas ? Faixa{Tipo::CabecalhoLinhas}
                                                 : Faixa{Tipo::CabecalhoTotais, 0, precisa});
            ocupado += kCabecalhoColunas;
        }
        if (f.tipo != Tipo::TituloTotais)
            atual = precisa;
        folhas.last() << f;
        // Only the band's own height is counted; the room kept for a heading's follower is counted
        // when that band is placed.
        ocupado += altura(f, areaMm.width());
    }
    return folhas;
}

// Lays out the whole report only to count its sheets; Desenha lays it out again, and the two agree
// only for the same area.
int RelatorioTabular::Folhas(QSizeF areaMm) const
{
    return static_cast<int>(paginas(areaMm).size());
}

// Paints the bands of the sheets, one after the other.
class RelatorioTabular::Pintor {
public:
    // Column positions and field indices are worked out once, for the main table and for each
    // totals table, and totals tables take half the width. When the template names a marker field,
    // every column starts after kMarcador.
    Pintor(const RelatorioTabular& r, SuperficieRelatorio& superficie, FontesRelatorio& fontes, QSizeF area)
        : r_(r),
          s_(superficie),
          fontes_(fontes),
          area_(area),
          marcador_(r.m_modelo.campoMarcador.isEmpty() ? 0 : kMarcador)
    {
        linhas_ = r.m_dados.tabelas.value(r.m_modelo.dados);
        colunasLinhas_ = posicoes(r.m_modelo.colunas, marcador_);
        for (const ColunaModelo& c : r.m_modelo.colunas)
            camposLinhas_ << linhas_.indice(c.campo);
        indiceMarcador_ = linhas_.indice(r.m_modelo.campoMarcador);
        for (const TotaisModelo& t : r.m_modelo.totais) {
            const TabelaRelatorio tabela = r.m_dados.tabelas.value(t.dados);
            tabelasTotais_ << tabela;
            colunasTotais_ << posicoes(t.colunas, marcador_, 0.5);
            QList<int> campos;
            for (const ColunaModelo& c : t.colunas)
                campos << tabela.indice(c.campo);
            camposTotais_ << campos;
        }
    }

    // The issue time is drawn over the right of the title. y_ ends one header row below the last
    // header line, leaving room for the rule 1 mm under it, which is the same height paginas
    // subtracts.
    void cabecalhoPagina()
    {
        texto(QRectF(0, 0, largura(), kTitulo), r_.substitui(r_.m_modelo.titulo), 12, true,
              Qt::AlignHCenter | Qt::AlignTop);
        double y = kTitulo;
        texto(QRectF(0, 0, largura(), kLinhaCabecalho),
              QStringLiteral("Emissão : ") + r_.m_dados.variaveis.value(QStringLiteral("EMISSAO")), 7, false,
              Qt::AlignRight | Qt::AlignTop);
        for (const QString& linha : r_.m_modelo.cabecalho) {
            texto(QRectF(0, y, largura(), kLinhaCabecalho), r_.substitui(linha), 8);
            y += kLinhaCabecalho;
        }
        s_.linha(QPointF(0, y + 1), QPointF(largura(), y + 1), false);
        y_ = y + kLinhaCabecalho;
    }

    // Drawn at the bottom of the area whatever y_ is, inside the kRodape that paginas reserves;
    // the title is kept to the left half of the width.
    void rodape(int pagina, int total)
    {
        const double y = area_.height() - kRodape + 1;
        s_.linha(QPointF(0, y), QPointF(largura(), y), false);
        texto(QRectF(0, y + 0.5, largura(), kRodape - 1), QStringLiteral("Página : %1/%2").arg(pagina).arg(total), 7,
              false, Qt::AlignRight | Qt::AlignTop);
        texto(QRectF(0, y + 0.5, largura() / 2, kRodape - 1), r_.m_modelo.titulo, 7, false,
              Qt::AlignLeft | Qt::AlignTop);
    }

    // Each band moves y_ down by the same height paginas used, so drawing stays inside the sheet
    // the band was laid out for.
    void pinta(const Faixa& f)
    {
        const double h = r_.altura(f, largura());
        switch (f.tipo) {
            case Tipo::CabecalhoLinhas:
                cabecalhoColunas(r_.m_modelo.colunas, colunasLinhas_);
                break;
            case Tipo::CabecalhoTotais:
                cabecalhoColunas(r_.m_modelo.totais.at(f.secao).colunas, colunasTotais_.at(f.secao));
                break;
            case Tipo::Linha:
                linha(f.indice, h);
                break;
            case Tipo::CabecalhoGrupo:
                cabecalhoGrupo(f, h);
                break;
            case Tipo::Subtotal:
            case Tipo::TotalGeral:
                somas(f, h);
                break;
            case Tipo::TituloTotais:
                texto(QRectF(0, y_ + 2, largura(), h - 2), r_.m_modelo.totais.at(f.secao).titulo, 9, true);
                break;
            case Tipo::LinhaTotais:
                linhaTotais(f, h);
                break;
            case Tipo::Grafico:
                grafico(QRectF(0, y_ + 2, largura(), h - 3));
                break;
            case Tipo::Rodape:
                texto(QRectF(0, y_, largura(), h), r_.substitui(r_.m_modelo.rodape.at(f.indice)), 7);
                break;
        }
        y_ += h;
    }

private:
    struct Posicao {
        double x;
        double largura;
    };

    double largura() const { return area_.width(); }

    void texto(const QRectF& r, const QString& t, double pt, bool negrito = false,
               Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop)
    {
        Escreve(s_, fontes_, r, t, pt, negrito, alinhamento);
    }

    // The chart scaled into r keeping its proportions, at r's top-left corner.
    void grafico(const QRectF& r)
    {
        const QImage& imagem = r_.m_dados.grafico;
        s_.imagem(QRectF(r.topLeft(), QSizeF(imagem.size()).scaled(r.size(), Qt::KeepAspectRatio)), imagem);
    }

    // Widths are proportional shares of the space after inicio, scaled by fracao, and qMax guards
    // a zero total. Widths 2,1,1 over 180 mm with a 3.5 mm marker give 88.25, 44.125 and 44.125
    // mm, starting at x 3.5.
    QList<Posicao> posicoes(const QList<ColunaModelo>& colunas, double inicio, double fracao = 1) const
    {
        double soma = 0;
        for (const ColunaModelo& c : colunas)
            soma += c.largura;
        const double disponivel = (largura() - inicio) * fracao;
        QList<Posicao> lista;
        double x = inicio;
        for (const ColunaModelo& c : colunas) {
            const double l = disponivel * c.largura / qMax(soma, 1e-9);
            lista << Posicao{x, l};
            x += l;
        }
        return lista;
    }

    // A cell's text on one line centred in its height, cut with "…" when it does not fit.
    void celula(const Posicao& pos, double h, const QString& t, bool aDireita, bool negrito)
    {
        texto(QRectF(pos.x + 0.5, y_, pos.largura - 1, h), t, kPtLinha, negrito,
              (aDireita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }

    void cabecalhoColunas(const QList<ColunaModelo>& colunas, const QList<Posicao>& pos)
    {
        // The grey strip spans only up to the last column, so a totals table's header stops at
        // half the width.
        const double fim = pos.isEmpty() ? 0 : pos.last().x + pos.last().largura;
        s_.preenche(QRectF(0, y_, fim, kCabecalhoColunas), QColor(225, 225, 225));
        for (int c = 0; c < colunas.size(); ++c)
            celula(pos.at(c), kCabecalhoColunas, colunas.at(c).titulo, colunas.at(c).aDireita, true);
    }

    // The marker is a bar in the first kMarcador mm, coloured by the template's colour for the
    // marker field's text; a value with no colour draws no bar.
    void linha(int indice, double h)
    {
        const QVariantList& valores = linhas_.linhas.at(indice);
        if (indiceMarcador_ >= 0) {
            const QColor cor = r_.m_modelo.cores.value(valores.value(indiceMarcador_).toString());
            if (cor.isValid())
                s_.preenche(QRectF(0.5, y_ + 0.8, kMarcador - 1.2, h - 1.6), cor);
        }
        const QList<ColunaModelo>& colunas = r_.m_modelo.colunas;
        for (int c = 0; c < colunas.size(); ++c)
            celula(colunasLinhas_.at(c), h, formata(valores.value(camposLinhas_.at(c)), colunas.at(c).formato),
                   colunas.at(c).aDireita, false);
    }

    // Fills each ${NAME} made of capitals, digits and underscores from the row that opened the
    // group, formatted as Texto. Any other ${...} text stays as written, and report variables are
    // not applied here.
    void cabecalhoGrupo(const Faixa& f, double h)
    {
        QString texto = r_.m_modelo.grupos.at(f.nivel).cabecalho;
        static const QRegularExpression campo(QStringLiteral("\\$\\{([A-Z0-9_]+)\\}"));
        auto it = campo.globalMatch(texto);
        QList<QPair<QString, QString>> trocas;
        while (it.hasNext()) {
            const auto m = it.next();
            trocas << qMakePair(m.captured(0), formata(linhas_.valor(f.indice, m.captured(1)), Formato::Texto));
        }
        for (const auto& [de, para] : trocas)
            texto.replace(de, para);
        const double recuo = 2.0 * f.nivel;
        if (f.nivel == 0)
            s_.preenche(QRectF(0, y_ + 0.5, largura(), h - 0.5), QColor(240, 240, 240));
        // A header of several lines: the first one in the band's first row, each next one under it.
        const QStringList linhas = texto.split(QLatin1Char('\n'));
        const double topo = y_;
        for (int i = 0; i < linhas.size(); ++i) {
            const double altura = i == 0 ? kCabecalhoGrupo : kLinha;
            celula(Posicao{recuo, largura() - recuo}, altura, linhas.at(i), false, true);
            y_ += altura;
        }
        // y_ returns to the band's top because pinta adds the whole band height afterwards.
        y_ = topo;
    }

    // Subtotal rules are dashed and the grand total's rule is solid. Summed cells are bold and
    // right-aligned, formatted as Quantidade when the column is one and as Valor otherwise,
    // whatever the column's own format.
    void somas(const Faixa& f, double h)
    {
        const QList<double>& valores = r_.m_somas.at(f.indice);
        const QList<ColunaModelo>& colunas = r_.m_modelo.colunas;
        // Starts after the marker column; value(0) gives x 0 when the template has no columns.
        const double inicio = colunasLinhas_.value(0).x;
        s_.linha(QPointF(inicio, y_ + 0.3), QPointF(largura(), y_ + 0.3), f.tipo == Tipo::Subtotal);
        const QString rotulo = f.tipo == Tipo::TotalGeral ? QStringLiteral("Total geral")
                               : r_.m_modelo.grupos.at(f.nivel).rotuloSubtotal.isEmpty()
                                   ? QStringLiteral("Subtotal")
                                   : r_.m_modelo.grupos.at(f.nivel).rotuloSubtotal;
        celula(Posicao{inicio, largura() / 3}, h, rotulo, false, true);
        for (int c = 0; c < colunas.size(); ++c)
            if (!std::isnan(valores.value(c, kSemSoma)))
                celula(colunasLinhas_.at(c), h,
                       formata(valores.at(c),
                               colunas.at(c).formato == Formato::Quantidade ? Formato::Quantidade : Formato::Valor),
                       true, true);
    }

    // The marker field is looked up in each totals table, so only tables that carry that field get
    // bars.
    void linhaTotais(const Faixa& f, double h)
    {
        const TabelaRelatorio& tabela = tabelasTotais_.at(f.secao);
        const QList<ColunaModelo>& colunas = r_.m_modelo.totais.at(f.secao).colunas;
        const QVariantList& valores = tabela.linhas.at(f.indice);
        const int marcador = tabela.indice(r_.m_modelo.campoMarcador);
        if (marcador >= 0) {
            const QColor cor = r_.m_modelo.cores.value(valores.value(marcador).toString());
            if (cor.isValid())
                s_.preenche(QRectF(0.5, y_ + 0.8, kMarcador - 1.2, h - 1.6), cor);
        }
        for (int c = 0; c < colunas.size(); ++c)
            celula(colunasTotais_.at(f.secao).at(c), h,
                   formata(valores.value(camposTotais_.at(f.secao).at(c)), colunas.at(c).formato),
                   colunas.at(c).aDireita, false);
    }

    const RelatorioTabular& r_;
    SuperficieRelatorio& s_;
    FontesRelatorio& fontes_;
    QSizeF area_;
    double marcador_;
    double y_ = 0;
    TabelaRelatorio linhas_;
    QList<Posicao> colunasLinhas_;
    QList<int> camposLinhas_;
    int indiceMarcador_ = -1;
    QList<TabelaRelatorio> tabelasTotais_;
    QList<QList<Posicao>> colunasTotais_;
    QList<QList<int>> camposTotais_;
};

// Each call makes its own FontesRelatorio and draws through a SuperficiePainter over the given
// area in millimetres.
void RelatorioTabular::Pinta(QPainter& painter, QSizeF areaMm, const std::function<void()>& novaFolha)
{
    SuperficiePainter superficie(painter, areaMm);
    FontesRelatorio fontes;
    Desenha(superficie, fontes, areaMm, novaFolha);
}

// novaFolha runs between sheets and never before the first, so the caller must have the first
// sheet ready. Page numbers count from 1 over the sheets of this layout.
void RelatorioTabular::Desenha(SuperficieRelatorio& superficie, FontesRelatorio& fontes, QSizeF areaMm,
                               const std::function<void()>& novaFolha) const
{
    const QList<QList<Faixa>> folhas = paginas(areaMm);
    Pintor pintor(*this, superficie, fontes, areaMm);
    for (int n = 0; n < folhas.size(); ++n) {
        if (n > 0)
            novaFolha();
        pintor.cabecalhoPagina();
        for (const Faixa& f : folhas.at(n))
            pintor.pinta(f);
        pintor.rodape(n + 1, static_cast<int>(folhas.size()));
    }
}

}  // namespace tarvo::relatorios
