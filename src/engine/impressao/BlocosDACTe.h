#pragma once

#include "engine/cte/TCTe.h"
#include "engine/impressao/Folha.h"
#include "engine/impressao/RelatorioDACTe.h"
#include "engine/impressao/TextosDACTe.h"

#include <QList>
#include <QStringList>

// The blocks of the DACTE sheets; each paints from y down and returns the y below it.
namespace tarvo::impressao::dacte {

// Sizes (mm) and font sizes (pt) of one arrangement of the sheet. The A4 arrangement puts block
// titles in grey bars above the blocks; the compact one (A5 landscape, or half an A4 sheet) puts
// them in a cell at the left of each block, sets captions beside their values and joins a few
// rows, keeping the order of the blocks and the bars of the key at their full height.
struct Medidas {
    bool compacto;
    double titulo;  // height of a title bar, or width of a title cell when compacto
    double campo;   // a row of captioned fields
    double ptRotulo, ptValor, ptDestaque;
    double linhaTabela, ptTabela;
    double linhaParticipante, ptParticipante;
    double canhoto, rodape;
    // Header: rows of the centre column (title, model row, bars, key, consultation; the protocol
    // takes the rest), the QR column and the side of the QR code.
    double cabecalho, cabTitulo, cabBarras, cabChave, cabConsulta, colunaQR, ladoQR;
    double linhasComponentes;             // lines of each column of components before the block grows
    double reservada;                     // height of the reserved area below its title
    double servicoOS;                     // least height of the service block of model 67
    double obsMinima, obsMinimaComMarca;  // least height of the observations, without and with a mark
    double ptObservacao, ptObservacaoMinimo;
};

const Medidas& MedidasDoPapel(TFiscTamanhoPapel papel);

struct Pagina {
    Folha& f;
    const cte::TCTe& cte;
    const OpcoesDACTe& op;
    const Medidas& m;
};

// A box of a row of captioned fields; widths are fractions of the row.
struct Celula {
    double largura;
    QString rotulo, valor;
};
double LinhaDeCampos(Pagina& p, const QRectF& r, std::initializer_list<Celula> celulas, double pt);
// A block of one row of fields under its title.
double BlocoDeCampos(Pagina& p, double y, const QString& titulo, std::initializer_list<Celula> celulas);

// Paints a block's title and returns the area left for its contents.
QRectF Bloco(Pagina& p, const QRectF& r, const QString& titulo);
// Height of a block whose contents take `conteudo`.
double AlturaBloco(const Medidas& m, double conteudo);

// Height of the header of the document's sheets (taller with the second barcode of FS-DA).
double AlturaCabecalho(const Medidas& m, const cte::TCTe& cte);

double Canhoto(Pagina& p, double y);
double Cabecalho(Pagina& p, double y, int folha, int totalFolhas);
void Rodape(Pagina& p);

// Model 57.
double Percurso(Pagina& p, double y);
double Participantes(Pagina& p, double y);
double Tomador(Pagina& p, double y, const cte::TParticipante& tomador);
double Carga(Pagina& p, double y);
double Componentes(Pagina& p, double y);
double Imposto(Pagina& p, double y);
// Documents in two column sets, as many lines as the height holds.
double Documentos(Pagina& p, double y, double altura, const QList<LinhaDocumento>& linhas);
double Fluxo(Pagina& p, double y);
double Observacoes(Pagina& p, double y, double altura, const QStringList& linhas, double pt, const QString& mensagem);
double Modal(Pagina& p, double y);
double Perigosos(Pagina& p, double y);
double Referencias(Pagina& p, double y);
double AreaReservada(Pagina& p, double y);

// Model 67.
double PercursoOS(Pagina& p, double y);
double Servico(Pagina& p, double y, double altura);
double Seguro(Pagina& p, double y);
double ModalOS(Pagina& p, double y);

// Lines of documents that fit in a documents block of that height.
int LinhasDocumentos(const Medidas& m, double altura);
double AlturaDocumentos(const Medidas& m, int linhas);
// Height of one observation line at a font size.
inline constexpr double AlturaLinhaObservacao(double pt)
{
    return pt * 25.4 / 72 * 1.2;
}
// Width of the text of the observations and of the documents table.
double LarguraConteudo(const Medidas& m, double largura);
// Height of the blocks of the first sheet other than documents, observations (and, for
// model 67, the service block).
double AlturaFixa(const Medidas& m, const cte::TCTe& cte);

}  // namespace tarvo::impressao::dacte
