#include "engine/impressao/RelatorioDACTe.h"

#include "engine/impressao/BlocosDACTe.h"

#include <cmath>

namespace tarvo::impressao {

using namespace tarvo::impressao::dacte;

namespace {

constexpr double kPtObservacao = 7;
constexpr double kPtObservacaoMinimo = 6;
const QString kContinua = QStringLiteral("(continua na folha seguinte)");

// What one sheet holds of the two growing blocks.
struct PlanoFolha {
    QList<LinhaDocumento> documentos;
    double alturaDocumentos = 0;
    QStringList observacoes;
    double alturaObservacoes = 0;
    double alturaServico = kServicoOS;  // model 67, first sheet
};

double alturaObservacoes(int linhas, double pt)
{
    return kTitulo + linhas * AlturaLinhaObservacao(pt) + 1;
}
int linhasObservacoes(double altura, double pt)
{
    return std::max(0, int(std::floor((altura - kTitulo - 1) / AlturaLinhaObservacao(pt) + 1e-6)));
}

// Takes up to n items from the front of a list.
template <class T>
QList<T> retira(QList<T>& lista, int n)
{
    const QList<T> frente = lista.mid(0, std::max(0, n));
    lista.remove(0, frente.size());
    return frente;
}

// Moves the items that fit in `linhas` lines to the sheet; when some remain, the last
// line says that the list goes on.
template <class T>
QList<T> retiraComContinuacao(QList<T>& restantes, int linhas, const T& continua)
{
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
    return retiraComContinuacao(restantes, linhas, LinhaDocumento{kContinua, {}, {}});
}

class Planejador {
public:
    Planejador(Folha& f, const cte::TCTe& cte, const ObservacoesDACTe& obs) : f_(f), cte_(cte), obs_(obs) {}

    double pt = kPtObservacao;

    QList<PlanoFolha> planeja()
    {
        const bool os = cte_.ide.mod == 67;
        QList<LinhaDocumento> documentos = os ? QList<LinhaDocumento>() : DocumentosOriginarios(cte_);
        const double livre = f_.altura() - AlturaFixa(cte_) - (os ? kServicoOS : 0);
        const double minimoObs = obs_.mensagem.isEmpty() ? 10 : 18;
        const double alturaDocs = os ? 0 : AlturaDocumentos(int(documentos.size()));
        QStringList linhas = f_.linhas(obs_.texto, f_.largura() - 2, pt);
        if (alturaDocs + std::max(minimoObs, alturaObservacoes(int(linhas.size()), pt)) > livre) {
            pt = kPtObservacaoMinimo;
            linhas = f_.linhas(obs_.texto, f_.largura() - 2, pt);
        }
        QList<PlanoFolha> folhas;
        PlanoFolha primeira;
        const double precisaObs = std::max(minimoObs, alturaObservacoes(int(linhas.size()), pt));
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
            const double minimoDocs = os ? 0 : AlturaDocumentos(1);
            primeira.alturaObservacoes = std::min(precisaObs, livre - minimoDocs);
            primeira.observacoes = retiraObservacoes(linhas, linhasObservacoes(primeira.alturaObservacoes, pt));
            if (!os) {
                primeira.alturaDocumentos = livre - primeira.alturaObservacoes;
                primeira.documentos = retiraDocumentos(documentos, LinhasDocumentos(primeira.alturaDocumentos));
            }
        }
        folhas << primeira;
        continuacoes(folhas, documentos, linhas);
        return folhas;
    }

private:
    void continuacoes(QList<PlanoFolha>& folhas, QList<LinhaDocumento>& documentos, QStringList& linhas)
    {
        const double livre = f_.altura() - kCabecalho - kRodape;
        while (!documentos.isEmpty() || !linhas.isEmpty()) {
            PlanoFolha folha;
            double resta = livre;
            if (!documentos.isEmpty()) {
                const double reservaObs = linhas.isEmpty() ? 0 : alturaObservacoes(2, pt);
                folha.alturaDocumentos = std::min(AlturaDocumentos(int(documentos.size())), resta - reservaObs);
                folha.documentos = retiraDocumentos(documentos, LinhasDocumentos(folha.alturaDocumentos));
                resta -= folha.alturaDocumentos;
            }
            if (!linhas.isEmpty() && resta >= alturaObservacoes(2, pt)) {
                folha.alturaObservacoes = std::min(resta, alturaObservacoes(int(linhas.size()), pt));
                folha.observacoes = retiraObservacoes(linhas, linhasObservacoes(folha.alturaObservacoes, pt));
            }
            folhas << folha;
        }
    }

    Folha& f_;
    const cte::TCTe& cte_;
    const ObservacoesDACTe& obs_;
};

}  // namespace

QPageSize RelatorioDACTe::Papel() const
{
    return QPageSize(opcoes_.TamanhoPapel == TFiscTamanhoPapel::tpA5 ? QPageSize::A5 : QPageSize::A4);
}

// A5 exists only in landscape for the DACTE.
QPageLayout::Orientation RelatorioDACTe::Orientacao() const
{
    return opcoes_.TamanhoPapel == TFiscTamanhoPapel::tpA5 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

void RelatorioDACTe::Pinta(QPainter& painter, QSizeF areaMm, const std::function<void()>& novaFolha)
{
    // A sheet lower than A4 takes the same arrangement, scaled to its height and widened.
    constexpr double kAlturaA4 = 281;
    const double escala = std::min(1.0, areaMm.height() / kAlturaA4);
    painter.scale(escala, escala);
    Folha f(painter, areaMm / escala);
    Pagina p{f, cte_, opcoes_};
    const ObservacoesDACTe obs = MontaObservacoes(cte_, opcoes_.Situacao);
    Planejador planejador(f, cte_, obs);
    const QList<PlanoFolha> folhas = planejador.planeja();
    const bool os = cte_.ide.mod == 67;
    const int total = int(folhas.size());
    for (int i = 0; i < total; ++i) {
        const PlanoFolha& folha = folhas[i];
        if (i > 0)
            novaFolha();
        double y = 0;
        if (i == 0)
            y = Canhoto(p, y);
        y = Cabecalho(p, y, i + 1, total);
        if (i == 0) {
            y = os ? PercursoOS(p, y) : Percurso(p, y);
            if (!os)
                y = Participantes(p, y);
            y = dacte::Tomador(p, y, os ? cte_.toma : impressao::Tomador(cte_));
            if (os)
                y = Servico(p, y, folha.alturaServico);
            if (!os)
                y = Carga(p, y);
            y = Componentes(p, y);
            y = Imposto(p, y);
        }
        if (folha.alturaDocumentos > 0)
            y = Documentos(p, y, folha.alturaDocumentos, folha.documentos);
        if (i == 0 && !os)
            y = Fluxo(p, y);
        if (folha.alturaObservacoes > 0)
            y = Observacoes(p, y, folha.alturaObservacoes, folha.observacoes, planejador.pt,
                            i == 0 ? obs.mensagem : QString());
        if (i == 0) {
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
}

}  // namespace tarvo::impressao
