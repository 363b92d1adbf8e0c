/*
 * Times writing one month's CONEMB file for a sender over 5,000 authorized CT-es. The fixture sets
 * the company's CNPJ, name and state, writes the clients, a vehicle and the CT-es with their
 * dependent rows in SQL blocks, then calls abre(). The benchmark exports with the same filter on
 * each iteration and reports the size of the file at the month's path under the home.
 */
#include "comum/BaseBench.h"
#include "exportacao/conemb/ExportacaoConemb.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>

using namespace tarvo;

namespace {

constexpr int quantidadeCtes = 5000;

// One home: company 1 with 5,000 authorized CT-es of sender 10 in March 2025, to 50 recipients,
// each with a vehicle, a cargo row and two NF-e.
struct Base : bench::BaseBench {
    Base()
    {
        home.executa(
            QStringLiteral("UPDATE EMPRESA SET CNPJ_EMP = '11222333000181', RAZAO_EMP = 'TRANSPORTES ÁGUIA "
                           "LTDA', EST_EMP = 'SP' WHERE COD_EMP = 1"));
        home.executa(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I <= 50) DO BEGIN "
            "INSERT INTO CLIENTE (COD_CLI, NOME_CLI, CNPJ_CLI, ESTRES_CLI) VALUES (:I + 10, 'CLIENTE ' || :I, "
            "'44555666' || LPAD(:I, 4, '0') || '72', 'MG'); I = I + 1; END END"));
        home.executa(
            QStringLiteral("INSERT INTO VEICULOS (COD, COD_EMP, PLACA, TIPO_CARROCERIA) VALUES "
                           "(1, 1, 'ABC1D23', 2)"));
        // Emission is MOD(I, 1400) minutes after 08:00 on 1 March, so every CT-e falls on 1 or 2
        // March: I = 1399 is 07:19 on the 2nd. The recipient is 11 + MOD(I, 50). Each CT-e gets
        // one vehicle row, one cargo row and two NF-e, the second numbered I + 100000.
        home.executa(
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                           "INSERT INTO CTE (COD, COD_EMP, MODELO, SERIE, NUMERO, DH_EMI, CFOP, COD_REMETENTE, "
                           "COD_DESTINATARIO, COM_TOMADOR, VALOR_PRESTACAO, BC, P_ICMS, V_ICMS, CST, "
                           "ENVIO_STATUS_TRANSMITIDA, ENVIO_CHAVE, PROTOCOLO) VALUES (:I, 1, 57, 1, :I, "
                           "DATEADD(MOD(:I, 1400) MINUTE TO TIMESTAMP '2025-03-01 08:00:00'), 5353, 10, 11 + MOD(:I, "
                           "50), 0, 100 + MOD(:I, 900), 100, 12, 12, '00', 'S', "
                           "'3525031122233300018157001' || LPAD(:I, 9, '0') || '1' || LPAD(:I, 8, '0') || '0', "
                           "'13525' || LPAD(:I, 10, '0')); "
                           "INSERT INTO CTE_VEICULOS (COD_CTE, COD_EMP, ORDEM, COD_VEICULO) VALUES (:I, 1, 1, 1); "
                           "INSERT INTO CTE_CARGA (COD_CTE, COD_EMP, ORDEM, QUANTIDADE) VALUES (:I, 1, 1, 820.5); "
                           "INSERT INTO CTE_NOTAS (COD_CTE, COD_EMP, ORDEM, NF_TIPO, NFE_CHAVE, NF_SERIE, NF_NUM_DOC, "
                           "NF_DATA_EMISSAO, NF_VALOR, NF_PESO) VALUES (:I, 1, 1, 1, "
                           "'35250344555666000172550010' || LPAD(:I, 8, '0') || '1000012345', '001', :I, "
                           "DATE '2025-03-01', 2500.5, 410.25); "
                           "INSERT INTO CTE_NOTAS (COD_CTE, COD_EMP, ORDEM, NF_TIPO, NFE_CHAVE, NF_SERIE, NF_NUM_DOC, "
                           "NF_DATA_EMISSAO, NF_VALOR, NF_PESO) VALUES (:I, 1, 2, 1, "
                           "'35250344555666000172550020' || LPAD(:I, 8, '0') || '1000012345', '2', :I + 100000, "
                           "DATE '2025-03-01', 1000, 410.25); "
                           "I = I + 1; END END")
                .arg(quantidadeCtes));
        abre();
    }
};

// Reading the 5,000 CT-es, forming their records and writing the month's file.
void ArquivoDoMes5000Ctes(benchmark::State& estado)
{
    Base& b = bench::fixture<Base>();
    // Built once for operator and company 1; each iteration runs the export again with the same
    // filter.
    conemb::ExportacaoConemb exportacao(*b.dm, b.operador, 1);
    // Sender 10 and all of March 2025.
    const conemb::FiltroConemb filtro{10, QDate(2025, 3, 1), QDate(2025, 3, 31)};
    const QString arquivo = QDir(b.home.pasta()).filePath(QStringLiteral("EDI/202503/CONEMB_CONHECTOS 202503.TXT"));
    for (auto _ : estado) {
        if (!exportacao.GeraConembSelecao(filtro)) {
            // On failure, the operator's last message becomes the skip reason and the loop stops.
            estado.SkipWithError(b.operador.mensagens.last().mensagem.toStdString().c_str());
            break;
        }
    }
    // QFileInfo gives 0 when nothing exists at the path.
    estado.counters["bytes"] = double(QFileInfo(arquivo).size());
}
BENCHMARK(ArquivoDoMes5000Ctes)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
