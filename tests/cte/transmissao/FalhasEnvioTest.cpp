#include "CenarioEnvio.h"
#include "cte/motor/ComponentesCTe.h"
#include "engine/cte/FiscCTe.h"

#include <QFile>

using namespace tarvo;
using namespace tarvo::teste;

namespace {

using FalhasEnvioTest = CenarioEnvio;

// The reception fails on the way: whatever the authority did, the row keeps its number without
// a key, and the next "Enviar" ends authorized with the same number.
TEST_F(FalhasEnvioTest, FalhaNaRecepcaoDeixaOCteNumeradoParaReenviar)
{
    SimuladorPrivado simulador;
    ASSERT_TRUE(simulador.pronto());
    cte::TConfiguracoesCTe& conf = cte::ComponentesCTe::de(*ambiente.dm).fisc().Configuracoes;
    conf.Arquivos.IniServicos = simulador.servicos();
    for (const char* forcado :
         {R"({"servico": "CTeRecepcaoSincV4", "atraso": 6})", R"({"servico": "CTeRecepcaoSincV4", "http500": true})",
          R"({"servico": "CTeRecepcaoSincV4", "malformada": true})",
          R"({"servico": "CTeRecepcaoSincV4", "queda": true})"}) {
        SCOPED_TRACE(forcado);
        const int numero = numeroInicial();
        const int cod = fabrica.cte();
        Controle(simulador.controle(), QStringLiteral("/forcar"), QString::fromLatin1(forcado));
        ambiente.janelas.erros.clear();
        // Short enough for the delayed answer to time out; the re-send gets the usual wait, so a
        // busy machine does not fail it.
        conf.WebServices.TimeOut = 3000;
        envio.Enviar(cod);
        conf.WebServices.TimeOut = 20000;
        EXPECT_EQ(linha(cod).value(QStringLiteral("NUMERO")).toInt(), numero);
        EXPECT_EQ(coluna(cod, "ENVIO_CHAVE"), QString());
        EXPECT_EQ(coluna(cod, "ENVIO_STATUS_TRANSMITIDA"), QString());
        EXPECT_EQ(ambiente.janelas.erros.size(), 1);
        EXPECT_EQ(numeroInicial(), numero + 1);

        const QString chave = autoriza(cod);
        EXPECT_EQ(linha(cod).value(QStringLiteral("NUMERO")).toInt(), numero);
        EXPECT_FALSE(coluna(cod, "PROTOCOLO").isEmpty());
        EXPECT_EQ(ValidaComXmllint(arquivoAutorizado(chave), QStringLiteral("procCTe_v4.00.xsd")), QString());
    }
}

}  // namespace
