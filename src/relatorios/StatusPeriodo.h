#pragma once

#include "relatorios/DadosRelatorio.h"
#include "relatorios/ImpressaoRelatorio.h"

#include <QDate>
#include <memory>
#include <optional>

namespace tarvo {
class Interacao;
class TDM;
}  // namespace tarvo

namespace tarvo::impressao {
class Visualizador;
}

namespace tarvo::relatorios {

enum class TipoStatus { Cte, CteOs, Mdfe };

struct FiltroStatus {
    QDate inicio;
    QDate fim;
    int codRemetente = 0;     // CT-e only; 0: every sender
    int codDestinatario = 0;  // CT-e only; 0: every recipient
};

// The template's name ("StatusCTE_Periodo", ...).
QString NomeRelatorioStatus(TipoStatus tipo);

// The name of the client of a filter box; nothing when there is no such client.
std::optional<QString> NomeClienteFiltro(TDM& dm, int codigo);

// The status lists by period of a company: every document of the emission dates with its
// life-cycle status and value, then the total value per status, and the chart of the days.
class RelatorioStatusPeriodo {
public:
    RelatorioStatusPeriodo(TDM& dm, Interacao& interacao, int codEmpresa);

    // The lines ("RelStatusCTE", "RelStatusCTEOS" or "RelStatusMDFE"), the totals ("TOTAL") and
    // the variables, read in the auxiliary transaction.
    DadosRelatorio Dados(TipoStatus tipo, const FiltroStatus& filtro);

    // Produces the report; false when its template is missing (after the message). The PDF
    // goes to `arquivoPDF`.
    bool Executa(TipoStatus tipo, const FiltroStatus& filtro, Destino destino, const QString& arquivoPDF = {},
                 std::shared_ptr<impressao::Visualizador> visualizador = {});

private:
    TDM& m_dm;
    Interacao& m_interacao;
    int m_codEmpresa;
};

}  // namespace tarvo::relatorios
