#include "AmbienteCte.h"
#include "cte/motor/ComponentesCTe.h"
#include "cte/transmissao/TdmFuncoesCte.h"
#include "engine/cte/FiscCTe.h"

#include <benchmark/benchmark.h>

using namespace tarvo;

namespace {

// A numbered road CT-e with an insurance row, a vehicle and a driver, on company 1 of a home
// made by the set-up.
struct Cenario {
    Cenario()
    {
        cod = fabrica.cte({{QStringLiteral("SERIE"), 1}, {QStringLiteral("NUMERO"), 123}});
        fabrica.dependente(QStringLiteral("CTE_SEGURO"), cod,
                           {{QStringLiteral("RESPONSAVEL"), 0},
                            {QStringLiteral("NOME_SEGURADORA"), QStringLiteral("SEGURADORA")},
                            {QStringLiteral("NUMERO_APOLICE"), QStringLiteral("123")},
                            {QStringLiteral("VALOR_CARGA"), 50000.0}});
        ambiente.home.executa(
            QStringLiteral("INSERT INTO VEICULOS (COD, COD_EMP, PLACA, RENAVAM, TARA_KG, "
                           "PROPRIEDADE_VEIC, UF_LICENCIADO) VALUES (1, 1, 'ABC1234', "
                           "'12345678901', 2500, 'P', 'SP')"));
        ambiente.home.executa(QStringLiteral(
            "INSERT INTO FUNCIONARIO (COD_FUN, NOME_FUN, CPF_FUN) VALUES (1, 'JOSE', '123.456.789-09')"));
        fabrica.dependente(QStringLiteral("CTE_VEICULOS"), cod, {{QStringLiteral("COD_VEICULO"), 1}});
        fabrica.dependente(QStringLiteral("CTE_MOTORISTAS"), cod, {{QStringLiteral("COD_FUNCIONARIO"), 1}});
    }
    teste::AmbienteCte ambiente;
    teste::FabricaCte fabrica{ambiente.home};
    cte::TdmFuncoesCte funcoes{ambiente.recursos()};
    int cod = 0;
};

void MontaAssinaValida(benchmark::State& estado)
{
    Cenario c;
    cte::TConhecimentos& conhecimentos = cte::ComponentesCTe::de(*c.ambiente.dm).fisc().Conhecimentos;
    for (auto _ : estado) {
        if (!c.funcoes.PreencheDadosCte(c.cod)) {
            estado.SkipWithError("montagem recusada");
            break;
        }
        // As a send does it: the signing generates the XML it signs.
        conhecimentos.Assinar();
        conhecimentos.Validar();
    }
}

// The assembly alone: the rows read and the engine document filled.
void Monta(benchmark::State& estado)
{
    Cenario c;
    for (auto _ : estado)
        benchmark::DoNotOptimize(c.funcoes.PreencheDadosCte(c.cod));
}

}  // namespace

BENCHMARK(Monta)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(MontaAssinaValida)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
