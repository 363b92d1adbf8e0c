#pragma once

#include "engine/cte/TCTe.h"
#include "engine/impressao/Folha.h"
#include "engine/impressao/RelatorioDACTe.h"
#include "engine/impressao/TextosDACTe.h"

#include <QList>
#include <QStringList>

// The blocks of the DACTE sheets; each paints from y down and returns the y below it.
namespace tarvo::impressao::dacte {

struct Pagina {
    Folha& f;
    const cte::TCTe& cte;
    const OpcoesDACTe& op;
};

inline constexpr double kTitulo = 4;       // height of a block's grey title bar
inline constexpr double kLinhaTabela = 3;  // one line of a table
inline constexpr double kRodape = 4;       // print date and system below the form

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
double AlturaPerigosos(const cte::TCTe& cte);
double Perigosos(Pagina& p, double y);
double AlturaReferencias(const cte::TCTe& cte);
double Referencias(Pagina& p, double y);
double AreaReservada(Pagina& p, double y);

// Model 67.
double PercursoOS(Pagina& p, double y);
double Servico(Pagina& p, double y, double altura);
double Seguro(Pagina& p, double y);
double ModalOS(Pagina& p, double y);

// Lines of documents that fit in a documents block of that height.
int LinhasDocumentos(double altura);
double AlturaDocumentos(int linhas);
// Height of one observation line at a font size.
inline constexpr double AlturaLinhaObservacao(double pt)
{
    return pt * 25.4 / 72 * 1.2;
}

}  // namespace tarvo::impressao::dacte

namespace tarvo::impressao::dacte {

inline constexpr double kCanhoto = 22;
inline constexpr double kCabecalho = 60;
inline constexpr double kServicoOS = 24;
// Height of the blocks of the first sheet other than documents, observations (and, for
// model 67, the service block).
double AlturaFixa(const cte::TCTe& cte);

}  // namespace tarvo::impressao::dacte
