#include "CenarioEnvio.h"
#include "cte/motor/ComponentesCTe.h"
#include "engine/cte/FiscCTe.h"
#include "engine/impressao/TFiscCTeDACTEClass.h"

#include <QFile>
#include <QFileInfo>

using namespace tarvo;
using namespace tarvo::teste;

namespace {

class FalhasEnvioTest : public CenarioEnvio {
protected:
    // What the authorization of CT-e `cod` gave: the DACTE PDF, then each hand-off exactly once.
    void entregueUmaVez(int cod, const QString& chave)
    {
        const QString pdf = cte::ComponentesCTe::de(*ambiente.dm).dacte().ArquivoPDF;
        EXPECT_EQ(QFileInfo(pdf).fileName(), chave + QStringLiteral("-cte.pdf"));
        EXPECT_TRUE(QFile::exists(pdf));
        const IntegracoesGravadas& i = ambiente.integracoes;
        EXPECT_EQ(i.contabilidade.filter(QStringLiteral("%1|0|%2|").arg(cod).arg(chave)).size(), 1)
            << i.contabilidade.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(i.emails, QStringList{arquivoAutorizado(chave)});
        EXPECT_EQ(i.conemb, QList<int>{cod});
    }
    void esqueceEntregas()
    {
        ambiente.integracoes.contabilidade.clear();
        ambiente.integracoes.emails.clear();
        ambiente.integracoes.conemb.clear();
        QFile::remove(cte::ComponentesCTe::de(*ambiente.dm).dacte().ArquivoPDF);
    }
};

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

        esqueceEntregas();
        const QString chave = autoriza(cod);
        entregueUmaVez(cod, chave);
        EXPECT_EQ(linha(cod).value(QStringLiteral("NUMERO")).toInt(), numero);
        EXPECT_FALSE(coluna(cod, "PROTOCOLO").isEmpty());
        EXPECT_EQ(ValidaComXmllint(arquivoAutorizado(chave), QStringLiteral("procCTe_v4.00.xsd")), QString());
    }
}

// The program stopped after the authority authorized the CT-e and before its reply was recorded:
// the repair by consult gives what the reply would have given, and a later repair nothing more.
TEST_F(FalhasEnvioTest, QuedaDepoisDaChaveReparadaEntregaUmaVez)
{
    const int cod = fabrica.cte();
    const QString chave = autoriza(cod);
    perdeStatus(cod);
    esqueceEntregas();

    ambiente.operador.respostas = {true};
    envio.Enviar(cod);
    EXPECT_EQ(coluna(cod, "ENVIO_STATUS_RECEBIDO"), QStringLiteral("S"));
    EXPECT_EQ(ValidaComXmllint(arquivoAutorizado(chave), QStringLiteral("procCTe_v4.00.xsd")), QString());
    entregueUmaVez(cod, chave);

    ambiente.operador.respostas = {true};
    envio.Enviar(cod);
    EXPECT_TRUE(mensagens().last().startsWith(QStringLiteral("100: ")));
    entregueUmaVez(cod, chave);
}

}  // namespace
