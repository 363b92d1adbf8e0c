/*
 * Draws the blocks of a DACTe page (parties, route, cargo, value components, tax, origin
 * documents, flow, notes, modal, dangerous goods, references, reserved area) onto the Folha held
 * by a Pagina, which also carries the Medidas, the CT-e and the print options. Each drawing
 * function takes the top y and returns the y just below what it drew, so the caller stacks blocks
 * by passing each result to the next. One of two Medidas sets drives every size: A4, where a
 * block's title is a band above it, and a compact one, where the title is a column at its left.
 * AlturaFixa adds up the heights of the fixed blocks with the same height helpers, so a change to
 * any block's height or line count must be matched there.
 */
#include "engine/impressao/BlocosDACTe.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/impressao/Formatacao.h"

#include <cmath>

namespace tarvo::impressao::dacte {

using namespace tarvo::cte;

namespace {

// Lengths are in the Folha's units and the pt fields are text sizes; in this set titulo is the
// height of the title band above each block.
constexpr Medidas kA4{.compacto = false,
                      .titulo = 4,
                      .campo = 8,
                      .ptRotulo = 5,
                      .ptValor = 7,
                      .ptDestaque = 8,
                      .linhaTabela = 3,
                      .ptTabela = 6.5,
                      .linhaParticipante = 3.6,
                      .ptParticipante = 6.5,
                      .canhoto = 22,
                      .rodape = 4,
                      .cabecalho = 60,
                      .cabTitulo = 10,
                      .cabBarras = 17,
                      .cabChave = 7,
                      .cabConsulta = 6,
                      .colunaQR = 31,
                      .ladoQR = 28,
                      .linhasComponentes = 4,
                      .reservada = 14,
                      .servicoOS = 20,
                      .obsMinima = 6,
                      .obsMinimaComMarca = 14,
                      .ptObservacao = 7,
                      .ptObservacaoMinimo = 6};

// Compact set: here titulo is the width of the title column at a block's left, which is why it is
// far larger than the A4 value.
constexpr Medidas kA5{.compacto = true,
                      .titulo = 26,
                      .campo = 4.7,
                      .ptRotulo = 4.5,
                      .ptValor = 6,
                      .ptDestaque = 6.5,
                      .linhaTabela = 2.5,
                      .ptTabela = 6,
                      .linhaParticipante = 2.5,
                      .ptParticipante = 6,
                      .canhoto = 8.3,
                      .rodape = 2.5,
                      .cabecalho = 36.7,
                      .cabTitulo = 6,
                      .cabBarras = 15.8,
                      .cabChave = 3.4,
                      .cabConsulta = 3.2,
                      .colunaQR = 29,
                      .ladoQR = 27.5,
                      .linhasComponentes = 3,
                      .reservada = 6,
                      .servicoOS = 12,
                      .obsMinima = 5.6,
                      .obsMinimaComMarca = 7.6,
                      .ptObservacao = 6,
                      .ptObservacaoMinimo = 5.5};

// One captioned value on a line of a party box; widths are fractions of the box.
struct Item {
    // Fraction of the box's content width; the items of each line built below add up to 1.
    double largura;
    QString rotulo, valor;
};
using Linhas = QList<QList<Item>>;

// Example: five A4 lines give 5 × 3.6 + 1.5 = 19.5; the line counts passed in must match the lines
// linhasParticipante or linhasTomador build.
double alturaParticipante(const Medidas& m, qsizetype linhas)
{
    return double(linhas) * m.linhaParticipante + (m.compacto ? 0.8 : 1.5);
}

// Items sit side by side at their fractions of the width less 1, which leaves a gap before the
// next item; each line then moves down by linhaParticipante.
void participante(Pagina& p, const QRectF& r, const Linhas& linhas, bool vazio)
{
    Folha& f = p.f;
    f.caixa(r);
    const double x = r.x() + 1;
    const double w = r.width() - 2;
    double y = r.y() + (p.m.compacto ? 0.4 : 0.6);
    for (qsizetype l = 0; l < linhas.size(); ++l) {
        double xi = x;
        for (qsizetype i = 0; i < linhas[l].size(); ++i) {
            const Item& item = linhas[l][i];
            // The party's name stands out a little.
            const double pt = l == 0 && i == 0 ? p.m.ptParticipante + 0.5 : p.m.ptParticipante;
            f.rotuloValor({xi, y}, w * item.largura - 1, item.rotulo, item.valor, pt);
            xi += w * item.largura;
            // A party with no data shows only its first item, the role caption over an empty name,
            // inside its box.
            if (vazio)
                return;
        }
        y += p.m.linhaParticipante;
    }
}

// The compact form has 3 lines and A4 has 5; Participantes and AlturaFixa size the boxes with
// those same counts.
Linhas linhasParticipante(const Medidas& m, const QString& papel, const TParticipante& pt)
{
    const QString cnpj = documento::FormataCnpjCpf(pt.CNPJCPF);
    const QString endereco = EnderecoParticipante(pt.ender);
    const QString fone = FormataFone(pt.fone);
    const QString cep = FormataCep(pt.ender.CEP);
    if (m.compacto)
        return {{{0.62, papel, pt.xNome}, {0.38, QStringLiteral("CNPJ/CPF"), cnpj}},
                {{0.7, QStringLiteral("ENDEREÇO"), endereco}, {0.3, QStringLiteral("IE"), pt.IE}},
                {{0.36, QStringLiteral("MUNICÍPIO"), pt.ender.xMun},
                 {0.1, QStringLiteral("UF"), pt.ender.UF},
                 {0.18, QStringLiteral("CEP"), cep},
                 {0.16, QStringLiteral("PAÍS"), pt.ender.xPais},
                 {0.2, QStringLiteral("FONE"), fone}}};
    return {{{1, papel, pt.xNome}},
            {{1, QStringLiteral("ENDEREÇO"), endereco}},
            {{0.68, QStringLiteral("MUNICÍPIO"), pt.ender.xMun}, {0.32, QStringLiteral("CEP"), cep}},
            {{0.55, QStringLiteral("CNPJ/CPF"), cnpj}, {0.45, QStringLiteral("IE"), pt.IE}},
            {{0.2, QStringLiteral("UF"), pt.ender.UF},
             {0.4, QStringLiteral("PAÍS"), pt.ender.xPais},
             {0.4, QStringLiteral("FONE"), fone}}};
}

// The compact form has 2 lines and A4 has 3, the counts AlturaFixa uses for the taker's box.
Linhas linhasTomador(const Medidas& m, const TParticipante& t)
{
    const QString nome = QStringLiteral("TOMADOR DO SERVIÇO");
    const QString cnpj = documento::FormataCnpjCpf(t.CNPJCPF);
    const QString endereco = EnderecoParticipante(t.ender);
    const QString fone = FormataFone(t.fone);
    const QString cep = FormataCep(t.ender.CEP);
    if (m.compacto)
        return {{{0.45, nome, t.xNome},
                 {0.22, QStringLiteral("CNPJ/CPF"), cnpj},
                 {0.15, QStringLiteral("IE"), t.IE},
                 {0.18, QStringLiteral("FONE"), fone}},
                {{0.45, QStringLiteral("ENDEREÇO"), endereco},
                 {0.25, QStringLiteral("MUNICÍPIO"), t.ender.xMun},
                 {0.06, QStringLiteral("UF"), t.ender.UF},
                 {0.12, QStringLiteral("CEP"), cep},
                 {0.12, QStringLiteral("PAÍS"), t.ender.xPais}}};
    return {
        {{0.55, nome, t.xNome}, {0.3, QStringLiteral("MUNICÍPIO"), t.ender.xMun}, {0.15, QStringLiteral("CEP"), cep}},
        {{0.7, QStringLiteral("ENDEREÇO"), endereco},
         {0.1, QStringLiteral("UF"), t.ender.UF},
         {0.2, QStringLiteral("PAÍS"), t.ender.xPais}},
        {{0.4, QStringLiteral("CNPJ/CPF"), cnpj},
         {0.3, QStringLiteral("IE"), t.IE},
         {0.3, QStringLiteral("FONE"), fone}}};
}

// One full-width row of fields, one field high, at the value size of the paper.
double linhaDeCampos(Pagina& p, double y, std::initializer_list<Celula> celulas)
{
    return LinhaDeCampos(p, QRectF(0, y, p.f.largura(), p.m.campo), celulas, p.m.ptValor);
}

// One "xCampo: xTexto" line per observation; an empty list gives an empty text.
QString juntaObs(const QList<TObs>& obs)
{
    QStringList linhas;
    for (const TObs& o : obs)
        linhas << o.xCampo + QStringLiteral(": ") + o.xTexto;
    return linhas.join(u'\n');
}

// A party counts as absent only when both its name and its CNPJ/CPF are empty.
bool semDados(const TParticipante& pt)
{
    return pt.xNome.isEmpty() && pt.CNPJCPF.isEmpty();
}

// Rows of party boxes: the compact arrangement leaves out the dispatcher and receiver row when
// the document has neither.
int linhasDeParticipantes(const Medidas& m, const TCTe& cte)
{
    // Both Participantes and AlturaFixa use this count, so the drawing and the height agree.
    return m.compacto && semDados(cte.exped) && semDados(cte.receb) ? 1 : 2;
}

int linhasComponentes(const Medidas& m, const TCTe& cte)
{
    // Components fill four columns; rows per column is the paper's minimum or the rounded-up
    // quarter of the count, e.g. 18 components on A4 give max(4, 21 / 4 = 5) = 5 rows.
    return std::max(int(m.linhasComponentes), int((cte.vPrest.Comp.size() + 3) / 4));
}

double alturaComponentes(const Medidas& m, const TCTe& cte)
{
    // One header row plus the component rows, with a little padding, inside a titled block.
    return AlturaBloco(m, m.linhaTabela * (1 + linhasComponentes(m, cte)) + (m.compacto ? 0.3 : 1));
}

double alturaPerigosos(const Medidas& m, const TCTe& cte)
{
    const auto n = cte.infCTeNorm.peri.size();
    // Zero when there are no dangerous goods, so the block disappears; otherwise one heading row
    // plus one per item, e.g. 2 items on A4 give 3 × 3 + 0.5 + 4 = 13.5.
    return n == 0 ? 0 : AlturaBloco(m, m.linhaTabela * double(n + 1) + 0.5);
}

// The documents this CT-e complements, annuls or replaces.
QList<Celula> referencias(const TCTe& c)
{
    // The cell width is left at 0 because Referencias gives each reference an equal share of the
    // page width.
    QList<Celula> r;
    // A replaced or annulled key appears only when the CT-e has that type and the key is filled;
    // every complemented CT-e adds one cell.
    if (c.ide.tpCTe == TpcteTipoCTe::tcSubstituto && !c.infCTeNorm.infCteSub.chCte.isEmpty())
        r.append({0, QStringLiteral("CHAVE DO CT-e SUBSTITUÍDO"), FormataChaveAcesso(c.infCTeNorm.infCteSub.chCte)});
    if (c.ide.tpCTe == TpcteTipoCTe::tcAnulacao && !c.infCteAnu.chCTe.isEmpty())
        r.append({0, QStringLiteral("CHAVE DO CT-e ANULADO"), FormataChaveAcesso(c.infCteAnu.chCTe)});
    for (const TInfCteComp& comp : c.infCteComp)
        r.append({0, QStringLiteral("CHAVE DO CT-e COMPLEMENTADO"), FormataChaveAcesso(comp.chCTe)});
    return r;
}

}  // namespace

// Any paper other than A4 gets the compact measures.
const Medidas& MedidasDoPapel(TFiscTamanhoPapel papel)
{
    return papel == TFiscTamanhoPapel::tpA4 ? kA4 : kA5;
}

// Cells go left to right, each taking its fraction of r's width; the result is r's bottom whatever
// the fractions add up to.
double LinhaDeCampos(Pagina& p, const QRectF& r, std::initializer_list<Celula> celulas, double pt)
{
    double x = r.x();
    for (const Celula& c : celulas) {
        p.f.campo(QRectF(x, r.y(), r.width() * c.largura, r.height()), c.rotulo, c.valor, pt);
        x += r.width() * c.largura;
    }
    return r.bottom();
}

// A titled block holding one line of fields; Bloco gives the area left after the title.
double BlocoDeCampos(Pagina& p, double y, const QString& titulo, std::initializer_list<Celula> celulas)
{
    const QRectF area = Bloco(p, QRectF(0, y, p.f.largura(), AlturaBloco(p.m, p.m.campo)), titulo);
    return LinhaDeCampos(p, area, celulas, p.m.ptValor);
}

// On A4 the title is a band of height titulo and the content starts below it; in the compact form
// it is a column of width titulo, lettered at a size that fits the cell, and the content starts to
// its right.
QRectF Bloco(Pagina& p, const QRectF& r, const QString& titulo)
{
    Folha& f = p.f;
    if (!p.m.compacto) {
        f.faixa(QRectF(r.x(), r.y(), r.width(), p.m.titulo), titulo);
        return r.adjusted(0, p.m.titulo, 0, 0);
    }
    const QRectF celula(r.x(), r.y(), p.m.titulo, r.height());
    f.faixa(celula, titulo, f.tamanhoQueCabe(celula.adjusted(0.5, 0.2, -0.5, -0.2), titulo, 5, 3.5, true));
    return r.adjusted(p.m.titulo, 0, 0, 0);
}

double AlturaBloco(const Medidas& m, double conteudo)
{
    // In the compact form the title sits beside the content and adds no height.
    return m.compacto ? conteudo : m.titulo + conteudo;
}

double LarguraConteudo(const Medidas& m, double largura)
{
    // The 2 covers the 1-unit margin the blocks leave on each side of their text.
    return (m.compacto ? largura - m.titulo : largura) - 2;
}

// Sum of the heights of every block whose size does not depend on free space; the caller can give
// what is left of the page to the flexible blocks. Each term must follow a height the drawing code
// uses.
double AlturaFixa(const Medidas& m, const TCTe& cte)
{
    // Example on A4: the taker's box is 3 × 3.6 + 1.5 = 12.3 high.
    const double tomador = alturaParticipante(m, m.compacto ? 2 : 3);
    const double comuns = m.canhoto + AlturaCabecalho(m, cte) + m.campo + tomador + alturaComponentes(m, cte) +
                          AlturaBloco(m, m.campo) + AlturaBloco(m, m.reservada) + m.rodape;
    // Model 67 has no parties, cargo, dangerous goods or references; it adds two titled one-field
    // blocks instead.
    if (cte.ide.mod == 67)
        return comuns + AlturaBloco(m, m.campo) * 2;
    const double participantes = linhasDeParticipantes(m, cte) * alturaParticipante(m, m.compacto ? 3 : 5);
    // The A4 cargo takes two field rows and the compact one a single row, as Carga draws them.
    const double carga = m.compacto ? m.campo : 2 * m.campo;
    // The references row counts only when there is something to list, just as Referencias draws
    // nothing otherwise.
    const double referencia = referencias(cte).isEmpty() ? 0 : m.campo;
    return comuns + participantes + carga + m.campo + AlturaBloco(m, m.campo) + alturaPerigosos(m, cte) + referencia;
}

double Percurso(Pagina& p, double y)
{
    const TIde& ide = p.cte.ide;
    // Each side reads "city - UF"; with both empty it still prints " - ".
    return linhaDeCampos(
        p, y,
        {{0.5, QStringLiteral("INÍCIO DA PRESTAÇÃO"), ide.xMunIni + QStringLiteral(" - ") + ide.UFIni},
         {0.5, QStringLiteral("TÉRMINO DA PRESTAÇÃO"), ide.xMunFim + QStringLiteral(" - ") + ide.UFFim}});
}

// Four boxes in a 2 × 2 grid: sender and recipient on top, dispatcher and receiver below.
double Participantes(Pagina& p, double y)
{
    const double meia = p.f.largura() / 2;
    const double altura = alturaParticipante(p.m, p.m.compacto ? 3 : 5);
    // dados binds to the parties inside p.cte, so the array is good only while p is.
    const struct {
        QString papel;
        const TParticipante& dados;
        QPointF posicao;
    } caixas[] = {{QStringLiteral("REMETENTE"), p.cte.rem, {0, y}},
                  {QStringLiteral("DESTINATÁRIO"), p.cte.dest, {meia, y}},
                  {QStringLiteral("EXPEDIDOR"), p.cte.exped, {0, y + altura}},
                  {QStringLiteral("RECEBEDOR"), p.cte.receb, {meia, y + altura}}};
    const int linhas = linhasDeParticipantes(p.m, p.cte);
    // Boxes are drawn in array order, so with one row only the sender and recipient are drawn.
    for (int i = 0; i < 2 * linhas; ++i)
        participante(p, QRectF(caixas[i].posicao, QSizeF(meia, altura)),
                     linhasParticipante(p.m, caixas[i].papel, caixas[i].dados), semDados(caixas[i].dados));
    return y + linhas * altura;
}

double Tomador(Pagina& p, double y, const TParticipante& t)
{
    // The box height follows the number of lines actually built, 3 on A4 and 2 in the compact
    // form.
    const Linhas linhas = linhasTomador(p.m, t);
    const QRectF r(0, y, p.f.largura(), alturaParticipante(p.m, linhas.size()));
    participante(p, r, linhas, false);
    return r.bottom();
}

double Carga(Pagina& p, double y)
{
    const TInfCarga& carga = p.cte.infCTeNorm.infCarga;
    // The quantities come back as texts ready to print.
    const Quantidades q = QuantidadesCarga(carga, p.op.CasasQuantidade);
    const QString produto = QStringLiteral("PRODUTO PREDOMINANTE");
    const QString outras = QStringLiteral("OUTRAS CARACTERÍSTICAS DA CARGA");
    const QString valor = QStringLiteral("VALOR TOTAL DA CARGA");
    const QString bruto = QStringLiteral("PESO BRUTO (KG)");
    const QString base = QStringLiteral("PESO BASE CÁLCULO (KG)");
    const QString aferido = QStringLiteral("PESO AFERIDO (KG)");
    const QString cubagem = QStringLiteral("CUBAGEM (M³)");
    const QString volumes = QStringLiteral("QUANTIDADE DE VOLUMES (UND)");
    // Compact: all eight values on one row, their fractions adding up to 1.
    if (p.m.compacto)
        return linhaDeCampos(p, y,
                             {{0.17, produto, carga.proPred},
                              {0.14, outras, carga.xOutCat},
                              {0.11, valor, FormataValor(carga.vCarga)},
                              {0.11, bruto, q.pesoBruto},
                              {0.12, base, q.pesoBase},
                              {0.11, aferido, q.pesoAferido},
                              {0.10, cubagem, q.cubagem},
                              {0.14, volumes, q.volumes}});
    // A4: product, other characteristics and value on the first row; the quantities take a second
    // row.
    y = linhaDeCampos(
        p, y,
        {{0.34, produto, carga.proPred}, {0.33, outras, carga.xOutCat}, {0.33, valor, FormataValor(carga.vCarga)}});
    Folha& f = p.f;
    // Fixed width of the "QTD CARGA" caption box; the five quantities share the rest of the row in
    // equal fifths.
    const double rotulo = 16;
    const QRectF qtd(0, y, rotulo, p.m.campo);
    f.caixa(qtd);
    f.texto(qtd, QStringLiteral("QTD CARGA"), 6, true, Qt::AlignCenter);
    return LinhaDeCampos(p, QRectF(rotulo, y, f.largura() - rotulo, p.m.campo),
                         {{0.2, bruto, q.pesoBruto},
                          {0.2, base, q.pesoBase},
                          {0.2, aferido, q.pesoAferido},
                          {0.2, cubagem, q.cubagem},
                          {0.2, volumes, q.volumes}},
                         p.m.ptValor);
}

double Componentes(Pagina& p, double y)
{
    Folha& f = p.f;
    const Medidas& m = p.m;
    const QRectF area = Bloco(p, QRectF(0, y, f.largura(), alturaComponentes(m, p.cte)),
                              QStringLiteral("COMPONENTES DO VALOR DA PRESTAÇÃO DE SERVIÇO"));
    // The left 80% holds four component columns; the right 20% holds the two totals.
    const double coluna = area.width() * 0.8 / 4;
    const int porColuna = linhasComponentes(m, p.cte);
    const QList<TComp>& comp = p.cte.vPrest.Comp;
    for (int c = 0; c < 4; ++c) {
        const double x = area.x() + c * coluna;
        f.caixa(QRectF(x, area.y(), coluna, area.height()));
        f.texto(QRectF(x + 1, area.y() + 0.3, coluna * 0.6, m.linhaTabela), QStringLiteral("NOME"), m.ptTabela - 1,
                true);
        f.texto(QRectF(x + coluna * 0.6, area.y() + 0.3, coluna * 0.4 - 1, m.linhaTabela), QStringLiteral("VALOR"),
                m.ptTabela - 1, true, Qt::AlignRight);
        for (int i = 0; i < porColuna; ++i) {
            // Components fill one column before the next: with 6 on A4 (4 rows per column) the
            // first column holds 0–3 and the second 4–5.
            const int indice = c * porColuna + i;
            // Later columns are still boxed and headed even when no component reaches them.
            if (indice >= comp.size())
                break;
            // Row 0 is the NOME/VALOR header, so component rows start at 1.
            const double ly = area.y() + m.linhaTabela * (i + 1);
            f.texto(QRectF(x + 1, ly, coluna * 0.6, m.linhaTabela), comp[indice].xNome, m.ptTabela);
            f.texto(QRectF(x + coluna * 0.6, ly, coluna * 0.4 - 1, m.linhaTabela), FormataValor(comp[indice].vComp),
                    m.ptTabela, false, Qt::AlignRight);
        }
    }
    const double x = area.x() + area.width() * 0.8;
    // Total and amount receivable each take half the block's height.
    const double meia = area.height() / 2;
    f.campo(QRectF(x, area.y(), area.width() * 0.2, meia), QStringLiteral("VALOR TOTAL DA PRESTAÇÃO DO SERVIÇO"),
            FormataValor(p.cte.vPrest.vTPrest), m.ptDestaque, true, Qt::AlignRight);
    f.campo(QRectF(x, area.y() + meia, area.width() * 0.2, meia), QStringLiteral("VALOR A RECEBER"),
            FormataValor(p.cte.vPrest.vRec), m.ptDestaque, true, Qt::AlignRight);
    return area.bottom();
}

double Imposto(Pagina& p, double y)
{
    const TICMS& i = p.cte.imp.ICMS;
    // The CST picks which fields are printed: the other-UF fields for cstICMSOutraUF, the retained
    // ST fields for cst60, the plain ones for any other.
    const bool outraUF = i.SituTrib == TCSTIcms::cstICMSOutraUF;
    const bool st = i.SituTrib == TCSTIcms::cst60;
    const double base = outraUF ? i.vBCOutraUF : st ? i.vBCSTRet : i.vBC;
    const double aliquota = outraUF ? i.pICMSOutraUF : st ? i.pICMSSTRet : i.pICMS;
    const double valor = outraUF ? i.vICMSOutraUF : st ? i.vICMSSTRet : i.vICMS;
    // The reduction uses pRedBC for every CST except other-UF, cst60 included.
    const double reducao = outraUF ? i.pRedBCOutraUF : i.pRedBC;
    return BlocoDeCampos(p, y, QStringLiteral("INFORMAÇÕES RELATIVAS AO IMPOSTO"),
                         {{0.40, QStringLiteral("CLASSIFICAÇÃO TRIBUTÁRIA DO SERVIÇO"), ClassificacaoTributaria(i)},
                          {0.15, QStringLiteral("BASE DE CÁLCULO"), FormataValor(base)},
                          {0.15, QStringLiteral("ALÍQUOTA DO ICMS"), FormataValor(aliquota)},
                          {0.15, QStringLiteral("VALOR DO ICMS"), FormataValor(valor)},
                          {0.15, QStringLiteral("% RED. BC. CALC."), FormataValor(reducao)}});
}

// Lines that fit in a block of this height, in two columns. Example on A4: a height of 16 leaves
// 12 under the title, (12 − 3) / 3 = 3 rows per column, so 6 lines. The 1e-6 keeps a height that
// is an exact multiple from losing a row to rounding.
int LinhasDocumentos(const Medidas& m, double altura)
{
    const double conteudo = altura - AlturaBloco(m, 0);
    return std::max(0, int(std::floor((conteudo - m.linhaTabela) / m.linhaTabela + 1e-6))) * 2;
}

double AlturaDocumentos(const Medidas& m, int linhas)
{
    // The inverse of LinhasDocumentos: rows per column are half the lines rounded up, at least
    // one. Example: 5 lines on A4 give 3 × (1 + 3) + 0.5 + 4 = 16.5, and LinhasDocumentos(16.5)
    // gives 6 ≥ 5.
    return AlturaBloco(m, m.linhaTabela * (1 + std::max(1, (linhas + 1) / 2)) + 0.5);
}

// Two columns split by a centre line; lines fill the left column first. Only as many lines as
// LinhasDocumentos allows for this height are drawn here; later ones are left to the caller.
double Documentos(Pagina& p, double y, double altura, const QList<LinhaDocumento>& linhas)
{
    Folha& f = p.f;
    const Medidas& m = p.m;
    const QRectF area = Bloco(p, QRectF(0, y, f.largura(), altura), QStringLiteral("DOCUMENTOS ORIGINÁRIOS"));
    f.caixa(area);
    const double meio = area.x() + area.width() / 2;
    f.linha(QPointF(meio, area.y()), QPointF(meio, area.bottom()));
    const int porColuna = LinhasDocumentos(m, altura) / 2;
    // Table text is capped at size 6 even where the paper's table size is larger.
    const double pt = std::min(6.0, m.ptTabela);
    for (int c = 0; c < 2; ++c) {
        const double x = area.x() + c * area.width() / 2 + 1;
        const double cw = area.width() / 2 - 2;
        const double topo = area.y();
        f.texto(QRectF(x, topo + 0.2, cw * 0.2, m.linhaTabela), QStringLiteral("TP DOC."), pt - 0.5, true);
        f.texto(QRectF(x + cw * 0.2, topo + 0.2, cw * 0.45, m.linhaTabela), QStringLiteral("CNPJ/CPF EMITENTE"),
                pt - 0.5, true);
        f.texto(QRectF(x + cw * 0.65, topo + 0.2, cw * 0.35, m.linhaTabela), QStringLiteral("SÉRIE/Nº DOCUMENTO"),
                pt - 0.5, true);
        for (int i = 0; i < porColuna; ++i) {
            const int indice = c * porColuna + i;
            if (indice >= linhas.size())
                break;
            const LinhaDocumento& l = linhas[indice];
            const double ly = topo + m.linhaTabela * (i + 1);
            // A line with neither issuer nor series/number prints only its type, across the whole
            // column.
            if (l.emitente.isEmpty() && l.serieNumero.isEmpty()) {
                f.texto(QRectF(x, ly, cw, m.linhaTabela), l.tipo, pt);
                continue;
            }
            f.texto(QRectF(x, ly, cw * 0.2, m.linhaTabela), l.tipo, pt);
            // A key has no series/number: it takes both columns.
            const double largura = l.serieNumero.isEmpty() ? cw * 0.8 : cw * 0.45;
            // The issuer text shrinks to fit its width, which is wider when there is no
            // series/number.
            f.texto(QRectF(x + cw * 0.2, ly, largura, m.linhaTabela), l.emitente,
                    f.tamanhoQueCabe(QRectF(0, 0, largura, m.linhaTabela), l.emitente, pt, 5));
            f.texto(QRectF(x + cw * 0.65, ly, cw * 0.35, m.linhaTabela), l.serieNumero, pt);
        }
    }
    return y + altura;
}

double Fluxo(Pagina& p, double y)
{
    const TFluxo& fl = p.cte.compl_.fluxo;
    QStringList passagens;
    for (const TPass& pass : fl.pass)
        passagens << pass.xPass;
    // Origin, passages and destination take a third of the width each; the passages are joined
    // with ", ".
    return LinhaDeCampos(
        p, QRectF(0, y, p.f.largura(), p.m.campo),
        {{1.0 / 3, QStringLiteral("SIGLA OU CÓDIGO INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE ORIGEM"), fl.xOrig},
         {1.0 / 3, QStringLiteral("SIGLA OU CÓDIGO INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE PASSAGEM"),
          passagens.join(QStringLiteral(", "))},
         {1.0 / 3, QStringLiteral("SIGLA OU CÓDIGO INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE DESTINO"), fl.xDest}},
        p.m.ptValor - 0.5);
}

// The caller chooses the lines and the size pt; each line is AlturaLinhaObservacao(pt) high.
double Observacoes(Pagina& p, double y, double altura, const QStringList& linhas, double pt, const QString& mensagem)
{
    Folha& f = p.f;
    const QRectF corpo = Bloco(p, QRectF(0, y, f.largura(), altura), QStringLiteral("OBSERVAÇÕES GERAIS"));
    f.caixa(corpo);
    // The message is painted as a watermark before the lines, so the lines go over it.
    if (!mensagem.isEmpty())
        f.marcaDagua(corpo, mensagem);
    double ly = corpo.y() + 0.5;
    for (const QString& l : linhas) {
        f.texto(QRectF(corpo.x() + 1, ly, corpo.width() - 2, AlturaLinhaObservacao(pt)), l, pt, false,
                Qt::AlignLeft | Qt::AlignVCenter);
        ly += AlturaLinhaObservacao(pt);
    }
    return y + altura;
}

double Modal(Pagina& p, double y)
{
    const TInfCTeNorm& n = p.cte.infCTeNorm;
    // The road and water modals have their own fields; the other modals fall through to an empty
    // titled box one field high.
    switch (p.cte.ide.modal) {
        case TpcteModal::mdRodoviario: {
            QStringList ordens;
            for (const TOcc& o : n.rodo.occ)
                ordens << QStringLiteral("%1/%2 %3 %4")
                              .arg(o.serie)
                              .arg(o.nOcc)
                              .arg(o.dEmi.toString(QStringLiteral("dd/MM/yyyy")),
                                   documento::FormataCnpj(o.emiOcc.CNPJ));
            return BlocoDeCampos(
                p, y, QStringLiteral("INFORMAÇÕES ESPECÍFICAS DO MODAL RODOVIÁRIO"),
                {{0.3, QStringLiteral("RNTRC DA EMPRESA"), n.rodo.RNTRC},
                 {0.7, QStringLiteral("ORDENS DE COLETA ASSOCIADAS"), ordens.join(QStringLiteral("; "))}});
        }
        case TpcteModal::mdAquaviario: {
            QStringList balsas;
            for (const TBalsa& b : n.aquav.balsa)
                balsas << b.xBalsa;
            return BlocoDeCampos(p, y, QStringLiteral("INFORMAÇÕES ESPECÍFICAS DO MODAL AQUAVIÁRIO"),
                                 {{0.4, QStringLiteral("IDENTIFICAÇÃO DO NAVIO / REBOCADOR"), n.aquav.xNavio},
                                  {0.2, QStringLiteral("VLR. DO AFRMM"), FormataValor(n.aquav.vAFRMM)},
                                  {0.4, QStringLiteral("IDENTIFICAÇÃO DA BALSA"), balsas.join(QStringLiteral(", "))}});
        }
        case TpcteModal::mdAereo:
        case TpcteModal::mdFerroviario:
        case TpcteModal::mdDutoviario:
        case TpcteModal::mdMultimodal:
            // Break rather than return, so these modals reach the empty box below.
            break;
    }
    // Multimodal has a title of its own; other modals append their description to "INFORMAÇÕES
    // ESPECÍFICAS DO MODAL ".
    const QString titulo = p.cte.ide.modal == TpcteModal::mdMultimodal
                               ? QStringLiteral("INFORMAÇÕES ESPECÍFICAS DO TRANSPORTE MULTIMODAL DE CARGAS")
                               : QStringLiteral("INFORMAÇÕES ESPECÍFICAS DO MODAL ") + DescricaoModal(p.cte.ide.modal);
    const QRectF area = Bloco(p, QRectF(0, y, p.f.largura(), AlturaBloco(p.m, p.m.campo)), titulo);
    p.f.caixa(area);
    return area.bottom();
}

double Perigosos(Pagina& p, double y)
{
    const Medidas& m = p.m;
    const double altura = alturaPerigosos(m, p.cte);
    // A zero height means no items: nothing is drawn and y is returned unchanged, matching the
    // zero AlturaFixa counts.
    if (altura == 0)
        return y;
    Folha& f = p.f;
    const QRectF area =
        Bloco(p, QRectF(0, y, f.largura(), altura), QStringLiteral("INFORMAÇÕES SOBRE OS ARTIGOS PERIGOSOS"));
    f.caixa(area);
    // Column fractions of the block width; they add up to 1.
    const double larguras[] = {0.12, 0.38, 0.14, 0.18, 0.18};
    const QString rotulos[] = {QStringLiteral("NÚMERO ONU/UN"), QStringLiteral("NOME APROPRIADO PARA EMBARQUE"),
                               QStringLiteral("CLASSE DE RISCO"), QStringLiteral("QTDE. TOTAL DO PRODUTO"),
                               QStringLiteral("QTDE. E TIPO DE VOLUMES")};
    double ly = area.y();
    auto linha = [&](const QStringList& textos, double pt, bool negrito) {
        double x = area.x() + 1;
        for (int i = 0; i < 5; ++i) {
            // value() gives an empty text for a missing column, so a short list cannot read past
            // its end.
            f.texto(QRectF(x, ly, area.width() * larguras[i] - 1, m.linhaTabela), textos.value(i), pt, negrito,
                    Qt::AlignLeft | Qt::AlignVCenter);
            x += area.width() * larguras[i];
        }
        ly += m.linhaTabela;
    };
    const double pt = std::min(6.0, m.ptTabela);
    // A bold heading row at a half point smaller, then one row per item.
    linha(QStringList(std::begin(rotulos), std::end(rotulos)), pt - 0.5, true);
    for (const TPeri& peri : p.cte.infCTeNorm.peri)
        linha({peri.nONU, peri.xNomeAE, peri.xClaRisco, peri.qTotProd, peri.qVolTipo}, pt, false);
    return y + altura;
}

double Referencias(Pagina& p, double y)
{
    const QList<Celula> r = referencias(p.cte);
    if (r.isEmpty())
        return y;
    // Each reference takes an equal share of the page width: two complemented CT-es get half each.
    const double largura = p.f.largura() / double(r.size());
    for (int i = 0; i < r.size(); ++i)
        p.f.campo(QRectF(largura * i, y, largura, p.m.campo), r[i].rotulo, r[i].valor, p.m.ptValor, true);
    return y + p.m.campo;
}

double AreaReservada(Pagina& p, double y)
{
    Folha& f = p.f;
    const double w = f.largura();
    const double altura = AlturaBloco(p.m, p.m.reservada);
    // The issuer's area takes the left 65% of the width and the fiscal area the right 35%, both at
    // the reserved height.
    const QRectF esquerda =
        Bloco(p, QRectF(0, y, w * 0.65, altura), QStringLiteral("USO EXCLUSIVO DO EMISSOR DO CT-E"));
    const QRectF direita = Bloco(p, QRectF(w * 0.65, y, w * 0.35, altura), QStringLiteral("RESERVADO AO FISCO"));
    QString emissor = juntaObs(p.cte.compl_.ObsCont);
    // The departure time is added only when the option is on and a time is given, on a new line
    // when observations come before it.
    if (p.op.ImprimirHoraSaida && !p.op.HoraSaida.isEmpty())
        emissor +=
            (emissor.isEmpty() ? QString() : QStringLiteral("\n")) + QStringLiteral("HORA DE SAÍDA: ") + p.op.HoraSaida;
    f.caixa(esquerda);
    f.caixa(direita);
    const QRectF textoEsquerda = esquerda.adjusted(1, 0.5, -1, -0.5);
    const QRectF textoDireita = direita.adjusted(1, 0.5, -1, -0.5);
    const QString fisco = juntaObs(p.cte.compl_.ObsFisco);
    const double pt = p.m.ptValor - 0.5;
    // Each text is shrunk to a size that fits its box, starting from half a point below the value
    // size.
    f.texto(textoEsquerda, emissor, f.tamanhoQueCabe(textoEsquerda, emissor, pt, 5));
    f.texto(textoDireita, fisco, f.tamanhoQueCabe(textoDireita, fisco, pt, 5));
    return y + altura;
}

}  // namespace tarvo::impressao::dacte
