#pragma once

#include "engine/impressao/Visualizador.h"
#include "relatorios/DadosRelatorio.h"
#include "relatorios/ImpressaoRelatorio.h"
#include "relatorios/ModeloRelatorio.h"

#include <memory>
#include <optional>

namespace tarvo {
class Interacao;
class TDM;
namespace db {
class Consulta;
class Transacao;
}  // namespace db
}  // namespace tarvo

namespace tarvo::relatorios {

// The template `nome` from the home's "Report" folder; after "Arquivo <file> não encontrado!"
// (or the reason it cannot be read), nothing.
std::optional<ModeloRelatorio> CarregaModelo(TDM& dm, Interacao& interacao, const QString& nome);

// The templates shipped with the program put in the home's "Report" folder where missing (an
// operator's own layout stays); a folder that cannot take them is written to the log.
void InstalaModelosDaAplicacao(TDM& dm);

// Draws the report on its destination; the PDF's path for Destino::PDF. The preview and
// printer dialog are `visualizador`'s (none: a report for PDF only).
QString Produz(TDM& dm, const ModeloRelatorio& modelo, DadosRelatorio dados, Destino destino,
               const QString& arquivoPDF = {}, std::shared_ptr<impressao::Visualizador> visualizador = {});

// "CNPJ: " + the company's CNPJ + " - " + its name.
QString VariavelEmpresa(db::Transacao& transacao, int codEmpresa);

// Every row of an executed query, its columns by name.
TabelaRelatorio LeTabela(db::Consulta& consulta);

}  // namespace tarvo::relatorios
