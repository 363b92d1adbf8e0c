/*
 * Prints a CT-e's auxiliary document over one or more sheets. The first sheet carries every fixed
 * block, and continuation sheets carry only the header, the two variable-height blocks
 * (originating documents and observation lines) and the footer. Pinta wraps the observations and
 * asks Planejador::planeja for a list of PlanoFolha. It then paints each plan with pintaFolha and
 * calls novaFolha between sheets. The planner may lower the observation point size, so Pinta reads
 * Planejador::pt afterwards and painting uses the same line heights the plan assumed. On two-copy
 * A4 each plan is painted twice, the second copy translated below a cut line.
 */
#include "engine/impressao/RelatorioDACTe.h"

#include "engine/comum/ErroFiscal.h"
#include "engine/impressao/BlocosDACTe.h"

#include <cmath>

namespace tarvo::impressao {

using namespace tarvo::impressao::dacte;

namespace {

const QString kContinua = QStringLiteral("(continua na folha seguinte)");

// What one sheet holds of the two growing blocks.
struct PlanoFolha {
    QList<LinhaDocumento> documentos;
    double alturaDocumentos = 0;
    QStringList observacoes;
    double alturaObservacoes = 0;
    double alturaServico = 0;  // model 67, first sheet
};

// Takes up to n items from the front of a list.
template <class T>
QList<T> retira(QList<T>& lista, int n)
{
    // std::max keeps a negative n from reaching mid, so it yields an empty list. Removing
    // frente.size() rather than n keeps an n larger than the list from overrunning.
    const QList<T> frente = lista.mid(0, std::max(0, n));
    lista.remove(0, frente.size());
    return frente;
}

// Moves the items that fit in `linhas` lines to the sheet; when some remain, the last
// line says that the list goes on.
template <class T>
QList<T> retiraComContinuacao(QList<T>& restantes, int linhas, const T& continua)
{
    // When everything fits, no marker is added. With 5 items and 4 lines, the sheet gets 3 items
    // plus the marker and 2 remain. Callers need linhas of at least 2 for anything to advance.
    if (restantes.size() <= linhas)
        return retira(restantes, linhas);
    QList<T> parte = retira(restantes, linhas - 1);
    parte << continua;
    return parte;
}

QStringList retiraObservacoes(QStringList& restantes, int linhas)
{
    return retiraComContinuacao(restantes, linhas, kContinua);
}

QList<LinhaDocumento> retiraDocumentos(QList<LinhaDocumento>& restantes, int linhas)
{
    // The marker is a document row whose first field holds the text and whose other two fields are
    // empty.
    return retiraComContinuacao(restantes, linhas, LinhaDocumento{kContinua, {}, {}});
}

[[noreturn]] void semEspaco()
{
    throw EFiscException(QStringLiteral("Erro ao gerar DACTE. As margens não deixam espaço para o documento"));
}

// Holds references to the sheet, measures, document and observations, which must outlive it. pt
// starts at the normal observation size and planeja may lower it to the minimum.
class Planejador {
public:
    Planejador(Folha& f, const Medidas& m, const cte::TCTe& cte, const ObservacoesDACTe& obs)
        : pt(m.ptObservacao), f_(f), m_(m), cte_(cte), obs_(obs)
    {
    }

    double pt;

    QList<PlanoFolha> planeja()
    {
        // Model 67 has no originating-documents block; its service description block takes that
        // role.
        const bool os = cte_.ide.mod == 67;
        QList<LinhaDocumento> documentos = os ? QList<LinhaDocumento>() : DocumentosOriginarios(cte_);
        const double servicoOS = os ? AlturaBloco(m_, m_.servicoOS) : 0;
        const double livre = f_.altura() - AlturaFixa(m_, cte_) - servicoOS;
        // When a mark message exists, the observation block reserves a larger least height so the
        // mark fits.
        const double minimoObs = AlturaBloco(m_, obs_.mensagem.isEmpty() ? m_.obsMinima : m_.obsMinimaComMarca);
        const double alturaDocs = os ? 0 : AlturaDocumentos(m_, int(documentos.size()));
        QStringList linhas = quebra();
        // When documents plus observations exceed the free height, the text is rewrapped once at
        // the minimum point size. There is no further retry.
        if (alturaDocs + std::max(minimoObs, alturaObservacoes(linhas.size())) > livre) {
            pt = m_.ptObservacaoMinimo;
            linhas = quebra();
        }
        // Blank lines at the end only make room for the mark: they give way first.
        while (!linhas.isEmpty() && linhas.constLast().trimmed().isEmpty() &&
               alturaDocs + std::max(minimoObs, alturaObservacoes(linhas.size())) > livre)
            linhas.removeLast();
        QList<PlanoFolha> folhas;
        PlanoFolha primeira;
        primeira.alturaServico = servicoOS;
        const double precisaObs = std::max(minimoObs, alturaObservacoes(linhas.size()));
        // Everything fits on the first sheet, so no continuation sheet is planned.
        if (alturaDocs + precisaObs <= livre) {
            primeira.documentos = documentos;
            primeira.alturaDocumentos = alturaDocs;
            primeira.observacoes = linhas;
            // The room left goes to the observations, or on model 67 to the service description.
            primeira.alturaObservacoes = os ? precisaObs : livre - alturaDocs;
            if (os)
                primeira.alturaServico += livre - precisaObs;
            documentos.clear();
            linhas.clear();
        } else {
            // Observations first, as far as one line of documents leaves room; documents take the rest.
            // When that leaves the observations less than their least height, they keep it (the mark
            // stays on the first sheet) and the documents go on the next.
            const double minimoDocs = os ? 0 : AlturaDocumentos(m_, 1);
            // Example: livre 50, one document row needing 8, and observations wanting 60 give the
            // observations 42 and the documents the remaining 8.
            primeira.alturaObservacoes = std::min(precisaObs, livre - minimoDocs);
            if (primeira.alturaObservacoes < minimoObs)
                primeira.alturaObservacoes = std::min(minimoObs, livre);
            if (primeira.alturaObservacoes < alturaObservacoes(1))
                primeira.alturaObservacoes = 0;
            else
                primeira.observacoes = retiraObservacoes(linhas, linhasObservacoes(primeira.alturaObservacoes));
            if (!os) {
                primeira.alturaDocumentos = livre - primeira.alturaObservacoes;
                // Fewer than two document lines cannot hold one document plus the continuation
                // marker, so the block is dropped for this sheet.
                if (LinhasDocumentos(m_, primeira.alturaDocumentos) < 2)
                    primeira.alturaDocumentos = 0;
                else
                    primeira.documentos = retiraDocumentos(documentos, LinhasDocumentos(m_, primeira.alturaDocumentos));
            }
        }
        folhas << primeira;
        // Whatever was not placed is handed on as continuation sheets.
        continuacoes(folhas, documentos, linhas);
        return folhas;
    }

private:
    QStringList quebra() const { return f_.linhas(obs_.texto, LarguraConteudo(m_, f_.largura()), pt); }
    double alturaObservacoes(qsizetype linhas) const
    {
        // Adds one unit to the text height; linhasObservacoes subtracts it back, so the two
        // functions stay inverse.
        return AlturaBloco(m_, double(linhas) * AlturaLinhaObservacao(pt) + 1);
    }
    int linhasObservacoes(double altura) const
    {
        const double conteudo = altura - AlturaBloco(m_, 0) - 1;
        // The 1e-6 keeps floor from losing a line when the division lands just below a whole
        // number. A height from alturaObservacoes(3) yields 3 again.
        return std::max(0, int(std::floor(conteudo / AlturaLinhaObservacao(pt) + 1e-6)));
    }

    void continuacoes(QList<PlanoFolha>& folhas, QList<LinhaDocumento>& documentos, QStringList& linhas)
    {
        // Continuation sheets lose only the header and footer, not the first sheet's fixed blocks.
        const double livre = f_.altura() - AlturaCabecalho(m_, cte_) - m_.rodape;
        while (!documentos.isEmpty() || !linhas.isEmpty()) {
            // Counts the items left before this sheet, so the check below can detect a sheet that
            // placed nothing.
            const qsizetype antes = documentos.size() + linhas.size();
            PlanoFolha folha;
            double resta = livre;
            if (!documentos.isEmpty()) {
                // While observations remain, room for two of their lines is held back so they can
                // start on this sheet.
                const double reservaObs = linhas.isEmpty() ? 0 : alturaObservacoes(2);
                folha.alturaDocumentos = std::min(AlturaDocumentos(m_, int(documentos.size())), resta - reservaObs);
                if (LinhasDocumentos(m_, folha.alturaDocumentos) < 2)
                    semEspaco();
                folha.documentos = retiraDocumentos(documentos, LinhasDocumentos(m_, folha.alturaDocumentos));
                resta -= folha.alturaDocumentos;
            }
            // Observations start only where two lines fit, one line plus a possible marker.
            if (!linhas.isEmpty() && resta >= alturaObservacoes(2)) {
                folha.alturaObservacoes = std::min(resta, alturaObservacoes(linhas.size()));
                folha.observacoes = retiraObservacoes(linhas, linhasObservacoes(folha.alturaObservacoes));
            }
            // Throws instead of looping forever when a sheet takes no item.
            if (documentos.size() + linhas.size() >= antes)
                semEspaco();
            folhas << folha;
        }
    }

    Folha& f_;
    const Medidas& m_;
    const cte::TCTe& cte_;
    const ObservacoesDACTe& obs_;
};

}  // namespace

QPageSize RelatorioDACTe::Papel() const
{
    // The two-copy option prints on A4 as well, so only tpA5 selects A5.
    return QPageSize(opcoes_.TamanhoPapel == TFiscTamanhoPapel::tpA5 ? QPageSize::A5 : QPageSize::A4);
}

// A5 exists only in landscape for the DACTE.
QPageLayout::Orientation RelatorioDACTe::Orientacao() const
{
    return opcoes_.TamanhoPapel == TFiscTamanhoPapel::tpA5 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

namespace {

// One sheet of the plan: the first with every block, the others with the header and what goes on.
void pintaFolha(Pagina& p, const PlanoFolha& folha, int indice, int total, double ptObservacao, const QString& mensagem)
{
    const cte::TCTe& c = p.cte;
    const bool os = c.ide.mod == 67;
    const bool primeira = indice == 0;
    // y is the running top offset; each block draws at y and returns the offset just below itself.
    double y = 0;
    if (primeira)
        y = Canhoto(p, y);
    // Sheet numbers shown in the header are 1-based.
    y = Cabecalho(p, y, indice + 1, total);
    if (primeira) {
        y = os ? PercursoOS(p, y) : Percurso(p, y);
        if (!os)
            y = Participantes(p, y);
        y = dacte::Tomador(p, y, os ? c.toma : impressao::Tomador(c));
        if (os)
            y = Servico(p, y, folha.alturaServico);
        if (!os)
            y = Carga(p, y);
        y = Componentes(p, y);
        y = Imposto(p, y);
    }
    // A block with zero planned height is skipped entirely.
    if (folha.alturaDocumentos > 0)
        y = Documentos(p, y, folha.alturaDocumentos, folha.documentos);
    if (primeira && !os)
        y = Fluxo(p, y);
    if (folha.alturaObservacoes > 0)
        y = Observacoes(p, y, folha.alturaObservacoes, folha.observacoes, ptObservacao,
                        primeira ? mensagem : QString());
    if (primeira) {
        if (os) {
            y = Seguro(p, y);
            y = ModalOS(p, y);
        } else {
            y = Modal(p, y);
            y = Perigosos(p, y);
            y = Referencias(p, y);
        }
        AreaReservada(p, y);
    }
    Rodape(p);
}

}  // namespace

void RelatorioDACTe::Pinta(QPainter& painter, QSizeF areaMm, const std::function<void()>& novaFolha)
{
    const Medidas& m = MedidasDoPapel(opcoes_.TamanhoPapel);
    // Two copies on one A4 sheet: each half holds the A5 arrangement, a cut line between them.
    const bool duasVias = opcoes_.TamanhoPapel == TFiscTamanhoPapel::tpA4_2vias;
    constexpr double kCorte = 6;
    // Example: an area of 200 by 287 gives each copy 200 by 140.5, leaving the 6 gap for the cut.
    const QSizeF areaVia = duasVias ? QSizeF(areaMm.width(), (areaMm.height() - kCorte) / 2) : areaMm;
    Folha f(painter, areaVia);
    f.setPtRotulo(m.ptRotulo);
    Pagina p{f, cte_, opcoes_, m};
    const ObservacoesDACTe obs = MontaObservacoes(cte_, opcoes_.Situacao);
    Planejador planejador(f, m, cte_, obs);
    const QList<PlanoFolha> folhas = planejador.planeja();
    const int total = int(folhas.size());
    // The second copy's offset is converted to pixels because the painter translates in device
    // units.
    const QPointF segundaVia = f.emPixels(QRectF(0, areaVia.height() + kCorte, 0, 0)).topLeft();
    for (int i = 0; i < total; ++i) {
        if (i > 0)
            novaFolha();
        // planejador.pt is passed because planeja may have lowered it, and drawing must match the
        // planned line heights.
        pintaFolha(p, folhas[i], i, total, planejador.pt, obs.mensagem);
        if (!duasVias)
            continue;
        // The cut line runs through the middle of the gap between the copies.
        const double corte = areaVia.height() + kCorte / 2;
        f.linha(QPointF(0, corte), QPointF(areaVia.width(), corte), true);
        // save and restore keep the translation from leaking into the next sheet's first copy.
        painter.save();
        painter.translate(segundaVia);
        pintaFolha(p, folhas[i], i, total, planejador.pt, obs.mensagem);
        painter.restore();
    }
}

}  // namespace tarvo::impressao
