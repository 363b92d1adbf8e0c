/*
 * Checks that faulty parties, places of service and a CFOP stop `Enviar` before any number is
 * taken, each with a message that names the part and the field. For cases with a non-zero `cStat`,
 * the row is then numbered by hand, so the pre-send check is passed by, and the simulator must
 * reject the same document with that status. A second test covers the question asked when the ICMS
 * situation does not match the company's tax regime, answered no and then yes.
 */
#include "CenarioEnvio.h"
#include "cte/motor/ComponentesCTe.h"
#include "engine/webservices/ServicosCTe.h"

#include <functional>

using namespace tarvo;
using namespace tarvo::teste;

namespace {

using ConferenciaCteTest = CenarioEnvio;

struct Caso {
    const char* nome;
    // Builds the CTE column overrides for the case. It may create a client through the factory
    // first.
    std::function<QVariantMap(FabricaCte&)> colunas;
    // Expected as one whole line of the error message, whose lines are split on '\r'.
    QString mensagem;
    // The authority's answer when the CT-e goes out anyway; 0: the assembly or the schema stops it
    // first (a missing municipality or CFOP leaves its name empty), or the authority does not
    // check it.
    int cStat;
};

// Sets the party's presence column to `valor` and its code column to a new client made with the
// `cliente` overrides. For example, the recipient case gives COM_DESTINATARIO "S" and
// COD_DESTINATARIO a client with CODIGO_IBGE 420910 in SC.
QVariantMap parte(FabricaCte& fabrica, const char* presenca, const QVariant& valor, const char* codigo,
                  const QVariantMap& cliente)
{
    return {{QString::fromLatin1(presenca), valor},
            {QString::fromLatin1(codigo),
             fabrica.cliente(QStringLiteral("PARTE COM ERRO LTDA"), QStringLiteral("11444777000161"), cliente)}};
}

const QString kIbge = QStringLiteral("CODIGO_IBGE");

TEST_F(ConferenciaCteTest, RecusaAntesDeNumerarDizendoParteECampoEOSimuladorRejeitaOMesmoDocumento)
{
    const std::vector<Caso> casos{
        {"destinatário com código de seis dígitos",
         [](FabricaCte& f) {
             return parte(f, "COM_DESTINATARIO", QStringLiteral("S"), "COD_DESTINATARIO",
                          {{kIbge, 420910}, {QStringLiteral("ESTRES_CLI"), QStringLiteral("SC")}});
         },
         QStringLiteral("Destinatário: Município (código IBGE) 420910 não existe na tabela de municípios"), 533},
        {"remetente de outra UF",
         [](FabricaCte& f) {
             return parte(f, "REMETENTE", 0, "COD_REMETENTE", {{kIbge, 3304557}});
         },
         QStringLiteral("Remetente: Município (código IBGE) 3304557 é de RJ, não da UF SP"), 418},
        {"tomador inexistente",
         [](FabricaCte& f) {
             return parte(f, "COM_TOMADOR", 4, "COD_TOMADOR", {{kIbge, 3599999}});
         },
         QStringLiteral("Tomador: Município (código IBGE) 3599999 não existe na tabela de municípios"), 536},
        {"expedidor sem CEP",
         [](FabricaCte& f) {
             return parte(f, "COM_EXPEDIDOR", QStringLiteral("1"), "COD_EXPEDIDOR",
                          {{QStringLiteral("CEPRES_CLI"), QString()}});
         },
         QStringLiteral("Expedidor: CEP não informado"), 0},
        {"recebedor com CEP malformado",
         [](FabricaCte& f) {
             return parte(f, "COM_RECEBEDOR", QStringLiteral("1"), "COD_RECEBEDOR",
                          {{QStringLiteral("CEPRES_CLI"), QStringLiteral("0131-100")}});
         },
         QStringLiteral("Recebedor: CEP \"0131-100\" inválido"), 0},
        {"início da prestação inexistente",
         [](FabricaCte&) {
             return QVariantMap{{QStringLiteral("INI_IBGE"), 3599999}};
         },
         QStringLiteral("Início da prestação: Município (código IBGE) 3599999 não existe na tabela de municípios"), 0},
        {"fim da prestação fora da UF",
         [](FabricaCte&) {
             return QVariantMap{{QStringLiteral("FIM_IBGE"), 3304557},
                                {QStringLiteral("FIM_UF"), QStringLiteral("SP")}};
         },
         QStringLiteral("Fim da prestação: Município (código IBGE) 3304557 é de RJ, não da UF SP"), 0},
        {"CFOP inexistente",
         [](FabricaCte&) {
             return QVariantMap{{QStringLiteral("CFOP"), 5998}};
         },
         QStringLiteral("CT-e: CFOP 5998 não existe na tabela de CFOP"), 0},
    };
    // A reference, so the `cStat` and `xMotivo` read after each send are the values of that send.
    const webservices::TCTeRecepcao& recepcao = cte::ComponentesCTe::de(*ambiente.dm).servicos().WebServices.Enviar;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A fresh number per case, because a previous case may have stored the current number by
        // hand.
        const int numero = proximoNumero();
        const int cod = fabrica.cte(caso.colunas(fabrica));
        // Cleared so that "exactly one message" refers to this send only.
        ambiente.operador.mensagens.clear();
        envio.Enviar(cod);
        // The check runs before numbering: NUMERO_INICIAL is unchanged and the row has no NUMERO.
        EXPECT_EQ(numeroInicial(), numero);
        EXPECT_EQ(coluna(cod, "NUMERO"), QString());
        ASSERT_EQ(ambiente.operador.mensagens.size(), 1);
        EXPECT_EQ(ambiente.operador.mensagens[0].tipo, QStringLiteral("ERRO"));
        // A single message can list several problems, one per '\r'-separated line, so the case's
        // line is looked for among them.
        EXPECT_TRUE(ambiente.operador.mensagens[0].mensagem.split(QLatin1Char('\r')).contains(caso.mensagem))
            << mensagens().join(QLatin1Char('\n')).toStdString();
        if (caso.cStat == 0)
            continue;

        // Numbered by other means, the check is passed by: the authority refuses it.
        ambiente.home.executa(QStringLiteral("UPDATE CTE SET SERIE = 1, NUMERO = :n WHERE COD = :c"),
                              {{QStringLiteral("n"), numero}, {QStringLiteral("c"), cod}});
        // Cleared so that the one expected error window belongs to this send.
        ambiente.janelas.erros.clear();
        envio.Enviar(cod);
        EXPECT_EQ(recepcao.cStat, caso.cStat) << recepcao.xMotivo.toStdString();
        ASSERT_EQ(ambiente.janelas.erros.size(), 1);
        // The error window's full text must carry the reason that the simulator gave.
        EXPECT_TRUE(ambiente.janelas.erros[0].erroCompleto.contains(recepcao.xMotivo))
            << ambiente.janelas.erros[0].erroCompleto.toStdString();
        EXPECT_TRUE(recepcao.xMotivo.startsWith(QStringLiteral("Rejeição: "))) << recepcao.xMotivo.toStdString();
        // The refused document is not marked as received.
        EXPECT_EQ(coluna(cod, "ENVIO_STATUS_RECEBIDO"), QString());
    }
}

TEST_F(ConferenciaCteTest, SituacaoDoSimplesForaDoSimplesPedeConfirmacao)
{
    // The number that the constructor reserved.
    const int numero = numeroInicial();
    const int cod = fabrica.cte({{QStringLiteral("CST"), QStringLiteral("99")}});
    // Refusing the question leaves the CT-e unnumbered and the number unused.
    ambiente.operador.respostas = {false};
    envio.Enviar(cod);
    ASSERT_EQ(ambiente.operador.mensagens.size(), 1);
    EXPECT_EQ(ambiente.operador.mensagens[0].tipo, QStringLiteral("PERGUNTA"));
    EXPECT_TRUE(ambiente.operador.mensagens[0].mensagem.contains(QStringLiteral("Simples Nacional (99)")));
    EXPECT_EQ(coluna(cod, "NUMERO"), QString());
    EXPECT_EQ(numeroInicial(), numero);

    // Accepted, the same CT-e is authorized with the number that was held back.
    ambiente.operador.respostas = {true};
    autoriza(cod);
    EXPECT_EQ(linha(cod).value(QStringLiteral("NUMERO")).toInt(), numero);

    // The company of the Simples Nacional with another situation is asked too.
    ambiente.home.executa(QStringLiteral("UPDATE EMPRESA SET TIPO_EMP = 0 WHERE COD_EMP = 1"));
    // A default CT-e from the factory: its situation, 00 in the message, is questioned once the
    // company's type changes.
    const int outro = fabrica.cte();
    ambiente.operador.mensagens.clear();
    envio.Enviar(outro);
    ASSERT_EQ(ambiente.operador.mensagens.size(), 1);
    EXPECT_TRUE(ambiente.operador.mensagens[0].mensagem.contains(QStringLiteral("situação tributária do ICMS 00")));
    // The question comes before numbering here too, so NUMERO stays empty.
    EXPECT_EQ(coluna(outro, "NUMERO"), QString());
}

}  // namespace
