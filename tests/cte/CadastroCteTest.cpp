/*
 * Exercises the CT-e registration logic against a database fixture. It covers numbering and save
 * rules, tax defaults by regime, ICMS and IBS/CBS calculations, NF-e key checks, and the rules
 * that allow or refuse edits and deletes. It also covers party codes, list filters, the payer
 * indicator, drivers, vehicles and routes, and the narrow list versus the full record. Each test
 * works through cadastro's list dataset, its current CT-e dataset and the child lists opened with
 * abreLista, then reads results back through coluna() or raw queries. Operator messages are
 * compared as whole sequences.
 */
#include "CteComBanco.h"
#include "cte/CalculoIcms.h"
#include "shell/AbortoSilencioso.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::cte;

namespace {

class CadastroCteTest : public teste::CteComBanco {
protected:
    // Reads one column of company 1's CT-e with the given COD straight from the database, so it
    // sees only what was actually saved; nome is pasted into the SQL text and must be a column
    // name.
    QVariant coluna(const char* nome, int cod = 1)
    {
        return home.valor(QStringLiteral("SELECT %1 FROM CTE WHERE COD = :c AND COD_EMP = 1").arg(QLatin1String(nome)),
                          {{QStringLiteral("c"), cod}});
    }
};

TEST_F(CadastroCteTest, PrimeiroCteEPrimeiraLinhaComRegrasDeGravacao)
{
    // The company's observation parameter is appended to the CT-e's own observation on save.
    home.executa(QStringLiteral("UPDATE PARAMETROS_CTE SET OBSERVACAO = 'OBS DA EMPRESA' WHERE COD_EMP = 1"));
    cadastro->abreCte({});
    cadastro->cte().insere();
    cadastro->cte().defineValor(QStringLiteral("OBS"), QString(1995, QLatin1Char('x')));
    cadastro->cte().grava();
    // Saving numbers the first CT-e 1, fills the issuer and RNTRC, and caps the observation at
    // 2000 characters: 1995 x's plus the first 5 characters of "OBS DA EMPRESA" give "OBS D".
    EXPECT_EQ(coluna("COD").toInt(), 1);
    EXPECT_EQ(coluna("INF_EMITENTE").toString(), QStringLiteral("ADMIN"));
    EXPECT_EQ(coluna("OBS").toString(), QString(1995, QLatin1Char('x')) + QStringLiteral("OBS D"));
    EXPECT_EQ(coluna("RNTRC").toDouble(), 12345678);

    cadastro->abreLista(cadastro->listas().carga);
    db::DataSet& carga = cadastro->listas().carga.dados();
    carga.insere();
    carga.defineValor(QStringLiteral("QUANTIDADE"), 5.0);
    carga.grava();
    // The first cargo line of CT-e 1 gets ORDEM 1.
    EXPECT_EQ(home.valor(QStringLiteral("SELECT ORDEM FROM CTE_CARGA WHERE COD_CTE = 1 AND COD_EMP = 1")).toInt(), 1);

    // A second company numbers its own CT-es from 1.
    contexto().vCodEmpresa = 2;
    // Reopening after the company switch shows none of company 1's rows.
    cadastro->abre();
    EXPECT_TRUE(cadastro->lista().vazio());
    cadastro->abreCte({});
    cadastro->cte().insere();
    cadastro->cte().grava();
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COD FROM CTE WHERE COD_EMP = 2")).toInt(), 1);
}

TEST_F(CadastroCteTest, PadroesPorRegimeTributario)
{
    struct Caso {
        int tipoEmpresa;
        const char* cstrf;
        const char* classTrib;
        double cbs;
        double ibsEstadual;
    };
    // Regime 3 gets CSTRF 000, class 000001, CBS 0.9 and state IBS 0.1; regime 0 gets 410/410999
    // with zero rates; the other defaults are the same for both.
    for (const Caso& caso : {Caso{3, "000", "000001", 0.9, 0.1}, Caso{0, "410", "410999", 0, 0}}) {
        contexto().vTipoEmpresa = caso.tipoEmpresa;
        const int cod = novoCte();
        EXPECT_EQ(coluna("CST", cod).toString(), QStringLiteral("99"));
        EXPECT_EQ(coluna("P_ICMS", cod).toDouble(), 12);
        EXPECT_EQ(coluna("CSTRF", cod).toString(), QLatin1String(caso.cstrf));
        EXPECT_EQ(coluna("CLASSTRIB", cod).toString(), QLatin1String(caso.classTrib));
        EXPECT_EQ(coluna("CBSALIQUOTA", cod).toDouble(), caso.cbs);
        EXPECT_EQ(coluna("IBSALIQUOTAEST", cod).toDouble(), caso.ibsEstadual);
        EXPECT_EQ(coluna("IBSALIQUOTAMUN", cod).toDouble(), 0);
        EXPECT_EQ(coluna("COM_DESTINATARIO", cod).toString(), QStringLiteral("S"));
        EXPECT_EQ(coluna("INDALTERATOMA", cod).toString(), QStringLiteral("N"));
        EXPECT_EQ(coluna("MODELO", cod).toInt(), 0);
    }
}

TEST_F(CadastroCteTest, PrecoDosComponentesSemOutrosERecalculaIcms)
{
    novoCte();
    cadastro->cte().edita();
    cadastro->cte().defineValor(QStringLiteral("CST"), QStringLiteral("00"));
    cadastro->abreLista(cadastro->listas().servicos);
    db::DataSet& servicos = cadastro->listas().servicos.dados();
    // Inserts one service component and swallows a silent abort, so the test can check afterwards
    // what was kept.
    const auto componente = [&](const QVariant& descricao, const QVariant& valor) {
        servicos.insere();
        servicos.defineValor(QStringLiteral("DESCRICAO"), descricao);
        servicos.defineValor(QStringLiteral("VALOR"), valor);
        try {
            servicos.grava();
        } catch (const AbortoSilencioso&) {
        }
    };
    componente(QStringLiteral("TRANSPORTE"), 100.0);
    componente(QStringLiteral("OUTROS"), 50.0);
    componente(QStringLiteral("PEDAGIO"), QVariant());  // discarded
    EXPECT_EQ(servicos.quantidade(), 2);
    // OUTROS does not count towards VALOR_PRESTACAO, so the total is 100 rather than 150; with CST
    // 00 at 12% the ICMS is 12.
    EXPECT_DOUBLE_EQ(cadastro->cte().valor(QStringLiteral("VALOR_PRESTACAO")).toDouble(), 100);
    EXPECT_DOUBLE_EQ(cadastro->cte().valor(QStringLiteral("V_ICMS")).toDouble(), 12);

    servicos.primeiro();
    // After the first row is deleted the total is 0, and the recalculation shows no message.
    cadastro->listas().servicos.exclui(false);
    EXPECT_DOUBLE_EQ(cadastro->cte().valor(QStringLiteral("VALOR_PRESTACAO")).toDouble(), 0);
    EXPECT_TRUE(operador.mensagens.isEmpty());
}

TEST_F(CadastroCteTest, CalculaIcmsSoEmEdicao)
{
    novoCte();
    db::DataSet& cte = cadastro->cte();
    // Called outside edit mode, CalculaIcms must not put the record into editing.
    cadastro->CalculaIcms();
    EXPECT_FALSE(cte.editando());
    cte.edita();
    cte.defineValor(QStringLiteral("CST"), QStringLiteral("60"));
    cte.defineValor(QStringLiteral("VALOR_PRESTACAO"), 1000.0);
    // With CST 60, a value of 1000 and the 12% default, the results are: ICMS 120, credit 96 (80%
    // of 120), amount to receive 904 (1000 − 96) and base 1000.
    cadastro->CalculaIcms();
    cte.grava();
    EXPECT_DOUBLE_EQ(coluna("V_ICMS").toDouble(), 120);
    EXPECT_DOUBLE_EQ(coluna("V_CRED").toDouble(), 96);
    EXPECT_DOUBLE_EQ(coluna("VALOR_RECEBER").toDouble(), 904);
    EXPECT_DOUBLE_EQ(coluna("BC").toDouble(), 1000);
}

TEST_F(CadastroCteTest, IbsCbsComCst000ESimplesNacional)
{
    novoCte();
    db::DataSet& cte = cadastro->cte();
    cadastro->CalcularIbsCbs();
    // With no value set yet, the calculation stops at a message.
    ASSERT_EQ(mensagens(), QStringList{QStringLiteral("O Valor do CT-e ainda não foi Definido!")});

    cte.edita();
    cte.defineValor(QStringLiteral("VALOR_PRESTACAO"), 1234.56);
    cte.defineValor(QStringLiteral("IBSALIQUOTAMUN"), 0.05);
    cte.defineValor(QStringLiteral("CBSALIQUOTADIF"), 1.0);
    // On a base of 1234.56: CBS 0.9% gives 11.11104, kept unrounded; state IBS 0.1% rounds to 1.23
    // and municipal IBS 0.05% to 0.62. The IBS total is 1.23 + 0.62 = 1.85, and deferred CBS 1%
    // gives 12.3456.
    cadastro->CalcularIbsCbs();
    EXPECT_DOUBLE_EQ(cte.valor(QStringLiteral("VBASECBSIBS")).toDouble(), 1234.56);
    EXPECT_NEAR(cte.valor(QStringLiteral("CBSVALOR")).toDouble(), 11.11104, 1e-9);
    EXPECT_DOUBLE_EQ(cte.valor(QStringLiteral("IBSVALOREST")).toDouble(), 1.23);  // 1.234560
    EXPECT_DOUBLE_EQ(cte.valor(QStringLiteral("IBSVALORMUN")).toDouble(), 0.62);  // 0.617280
    EXPECT_DOUBLE_EQ(cte.valor(QStringLiteral("IBSVLRTOTAL")).toDouble(), 1.85);
    EXPECT_NEAR(cte.valor(QStringLiteral("CBSVALORDIF")).toDouble(), 12.3456, 1e-9);

    // Another CST computes nothing.
    cte.defineValor(QStringLiteral("CSTRF"), QStringLiteral("200"));
    cte.defineValor(QStringLiteral("VALOR_PRESTACAO"), 10.0);
    cadastro->CalcularIbsCbs();
    // CBSVALOR stays at the earlier 11.11104 even though the value is now 10.
    EXPECT_NEAR(cte.valor(QStringLiteral("CBSVALOR")).toDouble(), 11.11104, 1e-9);

    // Regime 0 resets the CST to 410, the class to 410999 and every rate and value to zero,
    // whatever was set before.
    contexto().vTipoEmpresa = 0;
    cadastro->CalcularIbsCbs();
    EXPECT_EQ(cte.valor(QStringLiteral("CSTRF")).toString(), QStringLiteral("410"));
    EXPECT_EQ(cte.valor(QStringLiteral("CLASSTRIB")).toString(), QStringLiteral("410999"));
    for (const char* c : {"CBSALIQUOTA", "IBSALIQUOTAEST", "CBSALIQUOTADIF", "CBSVALORDIF", "IBSVLRTOTAL", "CBSVALOR"})
        EXPECT_EQ(cte.valor(QLatin1String(c)).toDouble(), 0) << c;
    cte.grava();

    // The row is marked transmitted directly in the table and then reloaded, so the calculation is
    // refused with the transmitted message.
    home.executa(QStringLiteral("UPDATE CTE SET ENVIO_STATUS_TRANSMITIDA = 'S', ENVIO_CHAVE = 'X' WHERE COD = 1"));
    cadastro->cte().atualiza();
    operador.mensagens.clear();
    cadastro->CalcularIbsCbs();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("CT-e Já foi transmitido! ")});
}

TEST_F(CadastroCteTest, ChaveDaNFeValidadaUnicaEDerivada)
{
    novoCte();
    ListaCte& nfes = cadastro->listas().nfes;
    cadastro->abreLista(nfes);
    // Inserts one NF-e key and swallows a silent abort, so a refused key's state stays visible in
    // the dataset.
    const auto insereChave = [&](const QString& chave) {
        nfes.dados().insere();
        nfes.dados().defineValor(QStringLiteral("NFE_CHAVE"), chave);
        try {
            nfes.dados().grava();
        } catch (const AbortoSilencioso&) {
        }
    };
    const QString exemplo = QStringLiteral("35210612345678000195550010000012341000012342");
    insereChave(exemplo);
    ASSERT_EQ(nfes.dados().quantidade(), 1);
    // Series 001 and number 000001234 are taken from their positions in the key, and the date
    // 2021-06-01 from its year-month digits 2106.
    EXPECT_EQ(home.valor(QStringLiteral("SELECT ORDEM || '|' || NF_TIPO || '|' || NF_SERIE || '|' || NF_NUM_DOC || '|' "
                                        "|| NF_DATA_EMISSAO FROM CTE_NOTAS")),
              QStringLiteral("1|1|001|000001234|2021-06-01"));

    // The same key again is refused as a duplicate.
    insereChave(exemplo);
    EXPECT_TRUE(nfes.dados().editando());  // left for the operator to correct
    nfes.dados().cancela();
    // This key differs only in its last digit, the check digit, so it fails validation; afterwards
    // only the first key is stored and nothing is left in edit.
    insereChave(QStringLiteral("35210612345678000195550010000012341000012343"));
    EXPECT_EQ(mensagens(), (QStringList{QStringLiteral("Chave da NF-e já existente!"),
                                        QStringLiteral("A chave da NF-e Informada não é válida!")}));
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM CTE_NOTAS")).toInt(), 1);
    EXPECT_FALSE(nfes.dados().editando());
}

TEST_F(CadastroCteTest, AlterarEExcluirRecusadosPeloEstado)
{
    criaCliente(5, QStringLiteral("CLIENTE"));
    novoCte();
    cadastro->abreLista(cadastro->listas().obsFisco);
    cadastro->listas().obsFisco.dados().insere();
    cadastro->listas().obsFisco.dados().defineValor(QStringLiteral("TEXTO"), QStringLiteral("T"));
    cadastro->listas().obsFisco.dados().grava();
    novoCte();
    // Giving CT-e 2 a number keeps it editable but makes it no longer deletable.
    home.executa(QStringLiteral("UPDATE CTE SET NUMERO = 10 WHERE COD = 2"));
    cadastro->atualiza();

    ASSERT_TRUE(cadastro->lista().localiza(QStringLiteral("COD"), 2));
    ASSERT_EQ(cadastro->cte().valor(QStringLiteral("COD")).toInt(), 2);
    EXPECT_TRUE(cadastro->podeAlterar());
    EXPECT_FALSE(cadastro->podeExcluir());
    EXPECT_THROW(cadastro->cte().exclui(), AbortoSilencioso);
    // The refusal text appears twice: once from podeExcluir and once from the delete attempt.
    EXPECT_EQ(mensagens(),
              (QStringList(2, QStringLiteral("Já gerado numeraçao para este CTe o mesmo pode ser Inutilizado!"))));

    // Once transmitted without a protocol, the CT-e can no longer be edited but can still be
    // opened; adding a protocol then blocks opening too, and each refusal adds its own message.
    home.executa(QStringLiteral("UPDATE CTE SET ENVIO_STATUS_TRANSMITIDA = 'S', ENVIO_CHAVE = 'K' WHERE COD = 2"));
    cadastro->atualiza();
    operador.mensagens.clear();
    EXPECT_FALSE(cadastro->podeAlterar());
    EXPECT_TRUE(cadastro->podeAbrir());
    home.executa(QStringLiteral("UPDATE CTE SET PROTOCOLO = '135' WHERE COD = 2"));
    cadastro->atualiza();
    EXPECT_FALSE(cadastro->podeAbrir());
    EXPECT_EQ(mensagens(), (QStringList{QStringLiteral("CT-e Já Transmitido"),
                                        QStringLiteral("CTE já Autorizada! Não é possível alterar.")}));

    // The unnumbered one goes with its lists.
    cadastro->abreCte(1);
    cadastro->cte().exclui();
    // Only CT-e 2 remains, and CT-e 1's observation row is deleted with it.
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM CTE")).toInt(), 1);
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM CTE_OBS_FISCO")).toInt(), 0);
}

TEST_F(CadastroCteTest, CodigosDasPartes)
{
    criaCliente(5, QStringLiteral("REMETENTE ATIVO"));
    criaCliente(6, QStringLiteral("INATIVO"), {}, QStringLiteral("N"));
    novoCte();
    cadastro->cte().edita();
    // A valid, active client code is stored in the field, and the client's record is kept as
    // ultimoCliente.
    EXPECT_TRUE(cadastro->validaParte(ParteCte::Remetente, QStringLiteral("5")));
    EXPECT_EQ(cadastro->cte().valor(QStringLiteral("COD_REMETENTE")).toInt(), 5);
    EXPECT_EQ(cadastro->ultimoCliente().value(QStringLiteral("NOME_CLI")).toString(),
              QStringLiteral("REMETENTE ATIVO"));
    // An inactive client is refused as payer; a code containing quotes is refused with the generic
    // message and matches no row.
    EXPECT_FALSE(cadastro->validaParte(ParteCte::Tomador, QStringLiteral("6")));
    EXPECT_FALSE(cadastro->validaParte(ParteCte::LocalEntrega, QStringLiteral("1' OR '1'='1")));
    // Code 0 is accepted and clears the field to null.
    EXPECT_TRUE(cadastro->validaParte(ParteCte::Remetente, QStringLiteral("0")));
    EXPECT_TRUE(cadastro->cte().valor(QStringLiteral("COD_REMETENTE")).isNull());
    EXPECT_EQ(mensagens(),
              (QStringList{QStringLiteral("Tomador não cadastrado"), QStringLiteral("Cliente não cadastrado")}));
}

TEST_F(CadastroCteTest, FiltroPorColunaEPeloNomeDoTomador)
{
    criaCliente(5, QStringLiteral("ALFA TRANSPORTES"));
    criaCliente(6, QStringLiteral("BETA COMERCIO"));
    home.executa(
        QStringLiteral("INSERT INTO CTE (COD, COD_EMP, MODELO, COM_TOMADOR, COD_TOMADOR, COD_REMETENTE) "
                       "VALUES (1, 1, 0, 4, 5, 6)"));
    home.executa(
        QStringLiteral("INSERT INTO CTE (COD, COD_EMP, MODELO, COM_TOMADOR, COD_TOMADOR, COD_REMETENTE) "
                       "VALUES (2, 1, 0, 4, 6, 5)"));
    // Company 2's CT-e 3 must never appear in company 1's list.
    home.executa(
        QStringLiteral("INSERT INTO CTE (COD, COD_EMP, MODELO, COM_TOMADOR, COD_TOMADOR) VALUES (3, 2, 0, 4, 5)"));
    cadastro->abre();
    ASSERT_EQ(cadastro->lista().quantidade(), 2);
    EXPECT_EQ(cadastro->lista().valor(QStringLiteral("COD")).toInt(), 2);  // newest first

    // CT-e 1 has ALFA as payer and CT-e 2 has ALFA as sender, so each name filter picks a
    // different row.
    cadastro->filtra(QStringLiteral("NOME_TOMADOR"), QStringLiteral("ALFA"));
    ASSERT_EQ(cadastro->lista().quantidade(), 1);
    EXPECT_EQ(cadastro->lista().valor(QStringLiteral("COD")).toInt(), 1);
    cadastro->filtra(QStringLiteral("NOME_REMETENTE"), QStringLiteral("ALFA"));
    ASSERT_EQ(cadastro->lista().quantidade(), 1);
    EXPECT_EQ(cadastro->lista().valor(QStringLiteral("COD")).toInt(), 2);

    // More matching clients than are given by code: the name alone decides.
    home.executa(
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 201) DO BEGIN "
                       "INSERT INTO CLIENTE (COD_CLI, NOME_CLI) VALUES (:I + 100, 'ZETA ' || :I); "
                       "I = I + 1; END END"));
    // The loop creates codes 101 to 301, so code 301 is the client named ZETA 201.
    home.executa(QStringLiteral("UPDATE CTE SET COD_DESTINATARIO = 301 WHERE COD = 2"));
    cadastro->filtra(QStringLiteral("NOME_DESTINATARIO"), QStringLiteral("ZETA"));
    ASSERT_EQ(cadastro->lista().quantidade(), 1);
    EXPECT_EQ(cadastro->lista().valor(QStringLiteral("NOME_DESTINATARIO")).toString(), QStringLiteral("ZETA 201"));

    // Text containing quotes is matched as a literal name and finds nothing.
    cadastro->filtra(QStringLiteral("NOME_TOMADOR"), QStringLiteral("A' OR '1'='1"));
    EXPECT_EQ(cadastro->lista().quantidade(), 0);
    cadastro->filtra(QStringLiteral("STATUS_GERAL"), QStringLiteral("X"));  // ignored
    EXPECT_EQ(cadastro->lista().quantidade(), 0);
    // An empty value clears the filter, bringing back company 1's two rows.
    cadastro->filtra(QStringLiteral("COD"), {});
    EXPECT_EQ(cadastro->lista().quantidade(), 2);
    // A field name that is not a column throws, and the count that follows shows no row was
    // changed.
    EXPECT_ANY_THROW(cadastro->filtra(QStringLiteral("COD) OR (1=1"), QStringLiteral("1")));
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM CTE")).toInt(), 3);
}

// The list's payer is the client that the taker indicator names (an empty indicator is the
// sender), in its name column and in a filter on it.
TEST_F(CadastroCteTest, TomadorPeloIndicador)
{
    const QStringList nomes{QStringLiteral("REMETENTE SA"), QStringLiteral("EXPEDIDOR SA"),
                            QStringLiteral("RECEBEDOR SA"), QStringLiteral("DESTINATARIO SA"),
                            QStringLiteral("OUTRO SA")};
    // Clients 11 to 15 receive the five names in order, matching the party codes every CT-e row
    // below uses.
    for (int i = 0; i < nomes.size(); ++i)
        criaCliente(11 + i, nomes[i]);
    // CT-e k has the indicator k - 1; CT-e 6 has none.
    for (int k = 1; k <= 6; ++k)
        home.executa(QStringLiteral("INSERT INTO CTE (COD, COD_EMP, MODELO, COM_TOMADOR, COD_REMETENTE, COD_EXPEDIDOR, "
                                    "COD_RECEBEDOR, COD_DESTINATARIO, COD_TOMADOR) VALUES (%1, 1, 0, %2, 11, 12, 13, "
                                    "14, 15)")
                         .arg(k)
                         .arg(k <= 5 ? QString::number(k - 1) : QStringLiteral("NULL")));
    cadastro->abre();
    QStringList tomadores;
    for (int linha = 0; linha < cadastro->lista().quantidade(); ++linha)
        tomadores << cadastro->lista().valorNaLinha(linha, QStringLiteral("NOME_TOMADOR")).toString();
    // Rows come newest first, CT-e 6 down to 1. Indicator 0 names the sender, 1 the expedidor, 2
    // the recebedor, 3 the recipient and 4 the COD_TOMADOR client.
    EXPECT_EQ(tomadores, (QStringList{nomes[0], nomes[4], nomes[3], nomes[2], nomes[1], nomes[0]}));

    const auto filtrados = [&](const QString& nome) {
        cadastro->filtra(QStringLiteral("NOME_TOMADOR"), nome);
        QList<int> cods;
        for (int linha = 0; linha < cadastro->lista().quantidade(); ++linha)
            cods << cadastro->lista().valorNaLinha(linha, QStringLiteral("COD")).toInt();
        return cods;
    };
    // Filtering by the sender's name finds both CT-e 1 and 6, newest first.
    EXPECT_EQ(filtrados(nomes[0]), (QList<int>{6, 1}));
    for (int k = 2; k <= 5; ++k)
        EXPECT_EQ(filtrados(nomes[k - 1]), QList<int>{k}) << nomes[k - 1].toStdString();
    EXPECT_EQ(filtrados(QStringLiteral("SA")), (QList<int>{6, 5, 4, 3, 2, 1}));
    // After the last filter the current row is the first one, CT-e 6.
    EXPECT_EQ(cadastro->lista().valor(QStringLiteral("NOME_TOMADOR")).toString(), nomes[0]);
}

TEST_F(CadastroCteTest, MotoristasVeiculosERota)
{
    home.executa(QStringLiteral("INSERT INTO FUNCIONARIO (COD_FUN, NOME_FUN, CPF_FUN) VALUES (7, 'JOAO', '111')"));
    home.executa(QStringLiteral("INSERT INTO VEICULOS (COD, COD_EMP, PLACA, RENAVAM) VALUES (3, 1, 'ABC1234', '999')"));
    home.executa(
        QStringLiteral("INSERT INTO CTE_ROTAS (COD, COD_EMP, SIGLA_ORIGEM, SIGLA_DESTINO) VALUES (4, 1, 'SP', 'RJ')"));
    cadastro->abre();
    cadastro->InsereMotorista(7);  // no CT-e yet: nothing
    novoCte();
    cadastro->InsereMotorista(7);
    cadastro->InsereVeiculo(3);
    EXPECT_EQ(cadastro->listas().motoristas.dados().valor(QStringLiteral("NOME_FUN")).toString(),
              QStringLiteral("JOAO"));
    EXPECT_EQ(cadastro->listas().veiculos.dados().valor(QStringLiteral("PLACA")).toString(), QStringLiteral("ABC1234"));
    // The driver is saved with ORDEM 1.
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM CTE_MOTORISTAS WHERE ORDEM = 1")).toInt(), 1);
    EXPECT_EQ(cadastro->rotuloRota(4), QStringLiteral("SP / RJ"));
    // A null route gives an empty label.
    EXPECT_EQ(cadastro->rotuloRota(QVariant()), QString());
}

// The list reads only what its grid, its status icons and its actions need, unfiltered or
// filtered; the form reads one CT-e of the company whole, by its key, and nothing is written
// through the list.
TEST_F(CadastroCteTest, ListaEstreitaECtePelaChave)
{
    criaCliente(5, QStringLiteral("ALFA"));
    home.executa(
        QStringLiteral("INSERT INTO CTE (COD, COD_EMP, MODELO, COM_TOMADOR, COD_TOMADOR, SERIE, OBS) "
                       "VALUES (1, 1, 0, 4, 5, 1, 'OBS 1')"));
    home.executa(QStringLiteral("INSERT INTO CTE (COD, COD_EMP, MODELO, OBS) VALUES (2, 1, 0, 'OBS 2')"));
    home.executa(QStringLiteral("INSERT INTO CTE (COD, COD_EMP, MODELO, OBS) VALUES (1, 2, 0, 'OUTRA EMPRESA')"));
    struct Caso {
        const char* campo;
        const char* texto;
        int linhas;
    };
    // Runs unfiltered and with two different filters; every variant must keep the same narrow
    // column set.
    for (const Caso& caso : {Caso{"", "", 2}, Caso{"NOME_TOMADOR", "ALF", 1}, Caso{"SERIE", "1", 1}}) {
        cadastro->filtra(QLatin1String(caso.campo), QLatin1String(caso.texto));
        const db::DataSet& lista = cadastro->lista();
        EXPECT_EQ(lista.quantidade(), caso.linhas) << caso.campo;
        for (const char* campo :
             {"COD", "COD_EMP", "SERIE", "NUMERO", "DH_EMI", "VALOR_PRESTACAO", "NOME_REMETENTE", "NOME_TOMADOR",
              "NOME_EXPEDIRO", "NOME_RECEBEDOR", "NOME_DESTINATARIO", "ENVIO_CHAVE", "ENVIO_STATUS_TRANSMITIDA",
              "ENVIO_STATUS_CANCELADO", "ENVIO_STATUS_EMAIL", "PROTOCOLO", "JUSTIFICA_CANCEL"})
            EXPECT_TRUE(lista.temCampo(QLatin1String(campo))) << caso.campo << ": " << campo;
        for (const char* campo : {"OBS", "CFOP", "COD_TOMADOR", "CARTA_TEXT"})
            EXPECT_FALSE(lista.temCampo(QLatin1String(campo))) << caso.campo << ": " << campo;
    }
    // The list is read-only, so editing it throws.
    EXPECT_ANY_THROW(cadastro->lista().edita());

    // abreCte reads company 1's CT-e 1 in full, OBS included, and saving it leaves company 2's
    // CT-e 1 unchanged.
    cadastro->abreCte(1);
    ASSERT_EQ(cadastro->cte().quantidade(), 1);
    EXPECT_EQ(cadastro->cte().valor(QStringLiteral("OBS")).toString(), QStringLiteral("OBS 1"));
    cadastro->cte().defineValor(QStringLiteral("OBS"), QStringLiteral("NOVA"));
    cadastro->cte().grava();
    EXPECT_EQ(coluna("OBS").toString(), QStringLiteral("NOVA"));
    EXPECT_EQ(home.valor(QStringLiteral("SELECT OBS FROM CTE WHERE COD_EMP = 2")).toString(),
              QStringLiteral("OUTRA EMPRESA"));
    // A COD with no CT-e opens an empty record.
    cadastro->abreCte(3);
    EXPECT_TRUE(cadastro->cte().vazio());
}

}  // namespace
