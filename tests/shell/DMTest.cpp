/*
 * Runs the main data module TDM against a temporary home with a real database and cnfquiral.ini,
 * while a scripted operator records every message it is shown. Each test builds a module through
 * criaDM or a local TDM and calls Cria to run start-up. It then reads the database through
 * home.valor and home.executa and the files through ArquivoIni, so assertions see what was saved,
 * not the module's in-memory state.
 */
#include "comum/ArquivoIni.h"
#include "shell/AbortoSilencioso.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "support/HomeTemporaria.h"
#include "support/InteracaoRoteirizada.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tarvo;

namespace {

class DMTest : public ::testing::Test {
protected:
    // Replaces any earlier module with a new one over the same home and operator, then runs Cria.
    // EXPECT rather than ASSERT lets the caller go on with the returned reference. Calling it
    // again reruns start-up after a test has changed the files.
    TDM& criaDM()
    {
        dm = std::make_unique<TDM>(home.pasta(), operador);
        EXPECT_TRUE(dm->Cria());
        return *dm;
    }
    ArquivoIni ini(const char* nome) const { return ArquivoIni(home.arquivo(QString::fromLatin1(nome))); }

    teste::HomeTemporaria home;
    teste::InteracaoRoteirizada operador;
    // Stays null until criaDM runs; kept as a member so the module outlives the helper call.
    std::unique_ptr<TDM> dm;
};

// Only the database path is overwritten, so start-up fails at connection. A local TDM is used, so
// dm stays empty. The one error message carries the connection string after a CRLF in its detail.
TEST_F(DMTest, BancoInacessivelMostraErroComStringDeConexao)
{
    ini("cnfquiral.ini")
        .grava(QStringLiteral("ConfiguracaoLocal"), QStringLiteral("CaminhoBanco"),
               QStringLiteral("/nao/existe/BANCO.GDB"));
    TDM semBanco(home.pasta(), operador);
    EXPECT_FALSE(semBanco.Cria());
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].mensagem, QStringLiteral("Erro ao conectar na base de dados!"));
    EXPECT_EQ(operador.mensagens[0].titulo, QStringLiteral("Erro: Emissor CT-e Veltrano"));
    EXPECT_EQ(operador.mensagens[0].tipo, QStringLiteral("ERRO"));
    EXPECT_TRUE(operador.mensagens[0].detalhe.endsWith(QStringLiteral("\r\n/nao/existe/BANCO.GDB")));
}

// Each case starts from an ini holding only the database path, so ANOCALCULO is absent when Cria
// runs, and a null gravado leaves ATIVARCALCULO absent too. Absent becomes "0" and off, " 1 " is
// trimmed to "1" and on, "2" is rewritten as "0", and "0" stays. Every pass must find the current
// year in ANOCALCULO.
TEST_F(DMTest, ChavesDaReformaFiscal)
{
    struct Caso {
        const char* gravado;
        const char* esperado;
        bool ativa;
    };
    // Read before the loop because each pass deletes the ini that stores this path and must write
    // it back.
    const QString caminhoBanco = home.parametros().caminhoBanco;
    for (const Caso& caso :
         {Caso{nullptr, "0", false}, Caso{" 1 ", "1", true}, Caso{"2", "0", false}, Caso{"0", "0", false}}) {
        const QString secao = QStringLiteral("REFORMA_FISCAL");
        QFile::remove(home.arquivo(QStringLiteral("cnfquiral.ini")));
        ini("cnfquiral.ini").grava(QStringLiteral("ConfiguracaoLocal"), QStringLiteral("CaminhoBanco"), caminhoBanco);
        if (caso.gravado)
            ini("cnfquiral.ini").grava(secao, QStringLiteral("ATIVARCALCULO"), QString::fromLatin1(caso.gravado));
        criaDM();
        EXPECT_EQ(contexto().vReformaFiscal, caso.ativa) << caso.esperado;
        EXPECT_EQ(ini("cnfquiral.ini").le(secao, QStringLiteral("ATIVARCALCULO")), QString::fromLatin1(caso.esperado));
        EXPECT_EQ(ini("cnfquiral.ini").le(secao, QStringLiteral("ANOCALCULO")).toInt(), QDate::currentDate().year());
    }
    // The year 2027 is written explicitly. The second start-up must keep it rather than reset it
    // to the current year.
    ini("cnfquiral.ini").grava(QStringLiteral("REFORMA_FISCAL"), QStringLiteral("ANOCALCULO"), QStringLiteral("2027"));
    criaDM();
    EXPECT_EQ(ini("cnfquiral.ini").le(QStringLiteral("REFORMA_FISCAL"), QStringLiteral("ANOCALCULO")),
              QStringLiteral("2027"));
}

// A fresh home passes the check, and afterwards versaoCTE.txt has Produto "CTE" under Controle.
TEST_F(DMTest, VerificacaoDeVersao)
{
    TDM& m = criaDM();
    EXPECT_TRUE(m.VerificaVersao());
    EXPECT_EQ(ini("versaoCTE.txt").le(QStringLiteral("Controle"), QStringLiteral("Produto")), QStringLiteral("CTE"));

    ini("versaoCTE.txt").grava(QStringLiteral("Controle"), QStringLiteral("versao"), QStringLiteral(" 3 "));
    ini("versaoCTE.txt").grava(QStringLiteral("Controle"), QStringLiteral("Release"), QStringLiteral("12"));
    home.executa(QStringLiteral("INSERT INTO VERSAO VALUES (10, ' 3', '12 ')"));
    EXPECT_TRUE(m.VerificaVersao()) << "brancos em volta são ignorados";

    // Row 11 holds release 120, so file 3.12 and server 3.120 differ. The message shows both as
    // version dot release, separated by CR characters.
    home.executa(QStringLiteral("INSERT INTO VERSAO VALUES (11, '3', '120')"));
    EXPECT_FALSE(m.VerificaVersao()) << "vale a linha mais nova";
    ASSERT_FALSE(operador.mensagens.isEmpty());
    EXPECT_EQ(
        operador.mensagens.last().mensagem,
        QStringLiteral("Versão do CTE difere da versão do SERVIDOR!\rVersão do CTE: 3.12\rVersão do Servidor: 3.120"));
    EXPECT_EQ(operador.mensagens.last().titulo, QStringLiteral("CTE - Versão"));

    // Without the file, the check fails with its own message and title instead of comparing.
    QFile::remove(home.arquivo(QStringLiteral("versaoCTE.txt")));
    EXPECT_FALSE(m.VerificaVersao());
    EXPECT_EQ(operador.mensagens.last().mensagem,
              QStringLiteral("Arquivo versaoCTE.txt não encontrado!\rFavor reinstalar o sistema."));
    EXPECT_EQ(operador.mensagens.last().titulo, QStringLiteral("CTE - Versão não encontrada"));
}

// The first run loads 14 groups and 384 fields, 56 of them active. The second run only inserts
// missing rows: field 200 comes back with the same CAMPO and the total returns to 384, while field
// 10 keeps its hand-edited DESCRICAO.
TEST_F(DMTest, CatalogoDaCartaDeCorrecao)
{
    TDM& m = criaDM();
    const auto conta = [&] {
        return std::make_tuple(
            home.valor(QStringLiteral("SELECT COUNT(*) FROM CORRECAO_GRUPO")).toInt(),
            home.valor(QStringLiteral("SELECT COUNT(*) FROM CORRECAO_CAMPO")).toInt(),
            home.valor(QStringLiteral("SELECT COUNT(*) FROM CORRECAO_CAMPO WHERE ATIVO = 'S'")).toInt());
    };
    m.AtualizaCatalogoCorrecao();
    EXPECT_EQ(conta(), std::make_tuple(14, 384, 56));
    EXPECT_EQ(home.valor(QStringLiteral(
                             "SELECT GRUPO || '|' || DESCRICAO || '|' || MODULO FROM CORRECAO_GRUPO WHERE IDGRUPO = 1"))
                  .toString(),
              QStringLiteral("infCte|Informacoes do CT-e|CTE"));

    home.executa(QStringLiteral("UPDATE CORRECAO_CAMPO SET DESCRICAO = 'MINHA', ATIVO = 'N' WHERE IDCAMPO = 10"));
    const QString apagado =
        home.valor(QStringLiteral("SELECT CAMPO FROM CORRECAO_CAMPO WHERE IDCAMPO = 200")).toString();
    home.executa(QStringLiteral("DELETE FROM CORRECAO_CAMPO WHERE IDCAMPO = 200"));
    m.AtualizaCatalogoCorrecao();
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM CORRECAO_CAMPO")).toInt(), 384);
    EXPECT_EQ(home.valor(QStringLiteral("SELECT CAMPO FROM CORRECAO_CAMPO WHERE IDCAMPO = 200")).toString(), apagado);
    EXPECT_EQ(home.valor(QStringLiteral("SELECT DESCRICAO FROM CORRECAO_CAMPO WHERE IDCAMPO = 10")).toString(),
              QStringLiteral("MINHA"))
        << "linhas existentes nunca são atualizadas";
    EXPECT_TRUE(operador.mensagens.isEmpty());
}

// The column is recreated as INTEGER so start-up has something to repair; afterwards the system
// tables must report type code 37 for it.
TEST_F(DMTest, CorrecaoDoTipoDeSegResp)
{
    home.executa(QStringLiteral("ALTER TABLE MDFE_NEW DROP SEG_RESP"));
    home.executa(QStringLiteral("ALTER TABLE MDFE_NEW ADD SEG_RESP INTEGER"));
    criaDM();
    // Reads the column's type code from the RDB$ system tables by joining the relation field to
    // its domain.
    const QString tipo = QStringLiteral(
        "SELECT F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON RF.RDB$FIELD_SOURCE = "
        "F.RDB$FIELD_NAME "
        "WHERE RF.RDB$RELATION_NAME = 'MDFE_NEW' AND RF.RDB$FIELD_NAME = 'SEG_RESP'");
    EXPECT_EQ(home.valor(tipo).toInt(), 37) << "VARCHAR";
    // The first module is destroyed before the second start-up, which must leave the repaired
    // column as it is.
    dm.reset();
    criaDM();
    EXPECT_EQ(home.valor(tipo).toInt(), 37);
}

TEST_F(DMTest, OperacoesCompartilhadas)
{
    TDM& m = criaDM();
    // Sets the current company in the shared context; the expected codes and numbers below assume
    // company 1.
    contexto().vCodEmpresa = 1;

    // Takes field, table, key field and key value, plus an optional second key pair. It returns
    // the field text, or an empty string when no row matches, as with company 99.
    EXPECT_EQ(m.RetornaStringTabela(QStringLiteral("RAZAO_EMP"), QStringLiteral("EMPRESA"), QStringLiteral("COD_EMP"),
                                    QStringLiteral("1")),
              QStringLiteral("EMPRESA TESTE"));
    EXPECT_EQ(m.RetornaStringTabela(QStringLiteral("NOME_USU"), QStringLiteral("USUARIO"), QStringLiteral("COD_USU"),
                                    QStringLiteral("1"), QStringLiteral("COD_GRUPO"), QStringLiteral("1")),
              QStringLiteral("ADMIN"));
    EXPECT_TRUE(m.RetornaStringTabela(QStringLiteral("RAZAO_EMP"), QStringLiteral("EMPRESA"), QStringLiteral("COD_EMP"),
                                      QStringLiteral("99"))
                    .isEmpty());
    // A field argument carrying extra SQL makes the query fail. The call shows one error naming
    // table, key field and value, then throws AbortoSilencioso.
    EXPECT_THROW(m.RetornaStringTabela(QStringLiteral("RAZAO_EMP FROM EMPRESA; --"), QStringLiteral("EMPRESA"),
                                       QStringLiteral("COD_EMP"), QStringLiteral("1")),
                 AbortoSilencioso);
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(
        operador.mensagens[0].mensagem,
        QStringLiteral("Houve um erro ao buscar dados obrigatórios, Tabela! \rEMPRESA / Campo: COD_EMP / Valor: 1"));

    // A listed prefix at the start has its underscore turned into a dot, so "CLI_NOME_CLI" with
    // "CLI_" gives "CLI.NOME_CLI". A name with no listed prefix is returned unchanged.
    EXPECT_EQ(TDM::GeraNomeCampo(QStringLiteral("CLI_NOME_CLI"), {QStringLiteral("CT_"), QStringLiteral("CLI_")}),
              QStringLiteral("CLI.NOME_CLI"));
    EXPECT_EQ(TDM::GeraNomeCampo(QStringLiteral("NOME_CLI"), {QStringLiteral("CT_"), QStringLiteral("CLI_")}),
              QStringLiteral("NOME_CLI"));
    EXPECT_EQ(TDM::iif(false, 1, QStringLiteral("b")).toString(), QStringLiteral("b"));

    // With no row for company 1 the result is 1. After codes 5 (company 1) and 9 (company 2) are
    // inserted, the filtered result is 5 + 1 = 6 and the unfiltered one is 9 + 1 = 10. An unknown
    // column yields 0.
    EXPECT_EQ(m.BuscaUltimoCodigo(QStringLiteral("CTE"), QStringLiteral("COD"), QStringLiteral("COD_EMP"), 1), 1);
    home.executa(QStringLiteral("INSERT INTO CTE (COD, COD_EMP, MODELO, SERIE, NUMERO) VALUES (5, 1, 57, 1, 120)"));
    home.executa(QStringLiteral("INSERT INTO CTE (COD, COD_EMP, MODELO, SERIE, NUMERO) VALUES (9, 2, 57, 1, 300)"));
    EXPECT_EQ(m.BuscaUltimoCodigo(QStringLiteral("CTE"), QStringLiteral("COD"), QStringLiteral("COD_EMP"), 1), 6);
    EXPECT_EQ(m.BuscaUltimoCodigo(QStringLiteral("CTE"), QStringLiteral("COD")), 10);
    EXPECT_EQ(m.BuscaUltimoCodigo(QStringLiteral("CTE"), QStringLiteral("NAO_EXISTE")), 0);
    // Gives 120 from the company 1 row for argument 1, and 0 for argument 2 even though company 2
    // has a row numbered 300.
    EXPECT_EQ(m.UltimoNumero(QStringLiteral("CTE"), QStringLiteral("NUMERO"), 1), 120);
    EXPECT_EQ(m.UltimoNumero(QStringLiteral("CTE"), QStringLiteral("NUMERO"), 2), 0);
    EXPECT_TRUE(m.ExisteNumero(QStringLiteral("CTE"), QStringLiteral("NUMERO"), 120, 1));
    EXPECT_FALSE(m.ExisteNumero(QStringLiteral("CTE"), QStringLiteral("NUMERO"), 300, 1)) << "número de outra empresa";
}

// Two modules over the same home write to one daily file, and the second appends. Each entry is
// three CRLF-ended lines: a "[" header ending in the date, the message, and 169 dashes. Two
// entries make 6 lines, with linhas[3] as the second header.
TEST_F(DMTest, LogDiarioAcrescentaEntradasDeTresLinhas)
{
    TDM& m = criaDM();
    EXPECT_EQ(contexto().vArquivoLog,
              QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("LOG.txt"));
    m.GravaLogTxt(QStringLiteral("Envio do CTe 1"));
    TDM outro(home.pasta(), operador);
    ASSERT_TRUE(outro.Cria());
    outro.GravaLogTxt(QStringLiteral("Envio do CTe 2"));

    QFile log(contexto().vPastaLog + contexto().vArquivoLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // SkipEmptyParts drops the empty piece after the final CRLF.
    const QStringList linhas = QString::fromLatin1(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 6);
    EXPECT_TRUE(linhas[0].startsWith(QLatin1Char('[')) &&
                linhas[0].endsWith(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy]"))));
    EXPECT_EQ(linhas[1], QStringLiteral("Envio do CTe 1"));
    EXPECT_EQ(linhas[2], QString(169, QLatin1Char('-')));
    EXPECT_EQ(linhas[4], QStringLiteral("Envio do CTe 2"));
}

}  // namespace
