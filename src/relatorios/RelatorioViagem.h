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

enum class TipoViagem { Analitico, Sintetico };

// 0 (or an empty account) means any.
struct FiltroViagem {
    QDate inicio;
    QDate fim;
    int origem = 0;
    int destino = 0;
    int codVeiculo = 0;
    QString conta{};  // analytic only: a level-3 account, digits only
    int codPro = 0;   // analytic only
};

// The template's name ("StatusViagemAnalit_Periodo", "StatusViagemSint_Periodo").
QString NomeRelatorioViagem(TipoViagem tipo);

// Look-ups of the report window's filters; nothing when absent.
// A level-3 account (six digits) of the cost centres: its description.
std::optional<QString> DescricaoContaViagem(TDM& dm, const QString& conta);
std::optional<QString> NomeProdutoViagem(TDM& dm, int codPro);
// The company's first vehicle, by plate, whose plate holds `trecho`.
std::optional<int> VeiculoPorPlaca(TDM& dm, int codEmpresa, const QString& trecho);
// The municipalities as "name / UF", ordered by name.
QList<QPair<int, QString>> MunicipiosViagem(TDM& dm);

// The trip reports of a company: the synthetic one lists the trips of the period with their
// expenses, receipts, fuel and kilometres; the analytic one breaks each trip down by category,
// account and product.
class RelatorioViagem {
public:
    RelatorioViagem(TDM& dm, Interacao& interacao, int codEmpresa);

    // "RelViagem", "RelTotal" and "RelTotalSint" (synthetic) or "RelViagemAnalit" (analytic),
    // with the variables, read in the auxiliary transaction. `hoje` decides "EM VIAGEM".
    DadosRelatorio Dados(TipoViagem tipo, const FiltroViagem& filtro, const QDate& hoje = QDate::currentDate());

    // Produces the report; false when its template is missing (after the message).
    bool Executa(TipoViagem tipo, const FiltroViagem& filtro, Destino destino, const QString& arquivoPDF = {},
                 std::shared_ptr<impressao::Visualizador> visualizador = {});

private:
    TDM& m_dm;
    Interacao& m_interacao;
    int m_codEmpresa;
};

}  // namespace tarvo::relatorios
