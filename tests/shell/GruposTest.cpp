/*
 * Drives CadastroGrupos on the ShellComBanco fixture, where the administrator is logged in, and
 * checks each change directly in GRUPO_USUARIO. The operator script answers the delete
 * confirmation; with no answer queued, exclui returns false after asking.
 */
#include "shell/Grupos.h"
#include "shell/ShellComBanco.h"

using namespace tarvo;

namespace {

using GruposTest = teste::ShellComBanco;

// The list opens empty, so altera and exclui fail. A name of blanks is refused. FATURAMENTO then
// gets code 2 with SUPER_GRUPO N, and saving with true renames it and sets S. Deleting removes
// group 2 and keeps group 1.
TEST_F(GruposTest, IncluiAlteraEExcluiSoOGrupoCriado)
{
    CadastroGrupos grupos(*dm);
    EXPECT_TRUE(grupos.grupos().vazio()) << "abre vazio";
    EXPECT_FALSE(grupos.altera());
    EXPECT_FALSE(grupos.exclui());

    ASSERT_TRUE(grupos.novo());
    EXPECT_FALSE(grupos.salva(QStringLiteral("   "), false));
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].mensagem, QStringLiteral("Digite o Grupo"));
    ASSERT_TRUE(grupos.salva(QStringLiteral("FATURAMENTO"), false));
    EXPECT_EQ(home.valor(QStringLiteral(
                  "SELECT COD_GRUPO || SUPER_GRUPO FROM GRUPO_USUARIO WHERE NOME_GRUPO = 'FATURAMENTO'")),
              QStringLiteral("2N"));

    ASSERT_TRUE(grupos.altera());
    ASSERT_TRUE(grupos.salva(QStringLiteral("FATURAMENTO SUL"), true));
    EXPECT_EQ(home.valor(QStringLiteral("SELECT NOME_GRUPO || SUPER_GRUPO FROM GRUPO_USUARIO WHERE COD_GRUPO = 2")),
              QStringLiteral("FATURAMENTO SULS"));

    operador.mensagens.clear();
    EXPECT_FALSE(grupos.exclui());
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].mensagem, QStringLiteral("Tem certeza que deseja excluir este registro?"));
    EXPECT_EQ(operador.mensagens[0].titulo, QStringLiteral("Veltrano"));
    operador.respostas = {true};
    EXPECT_TRUE(grupos.exclui());
    EXPECT_FALSE(home.valor(QStringLiteral("SELECT 1 FROM GRUPO_USUARIO WHERE COD_GRUPO = 2")).isValid());
    EXPECT_TRUE(home.valor(QStringLiteral("SELECT 1 FROM GRUPO_USUARIO WHERE COD_GRUPO = 1")).isValid());
}

// User 2 is in a group that is not super. Without rights, novo is refused and the data set stays
// in browsing state. Granting only insert allows novo and salva but not altera, and exclui is
// refused before it uses the queued answer.
TEST_F(GruposTest, GrupoComumPrecisaDeDireitos)
{
    contexto().vCodUsuario = criaUsuarioComum();
    CadastroGrupos grupos(*dm);
    EXPECT_FALSE(grupos.novo());
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].mensagem, QStringLiteral("Você não tem permissão para esta função"));
    EXPECT_EQ(grupos.grupos().estado(), db::DataSet::Estado::Navegando);

    concedeAoGrupo(QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("N"));
    ASSERT_TRUE(grupos.novo());
    ASSERT_TRUE(grupos.salva(QStringLiteral("NOVO"), false));
    EXPECT_FALSE(grupos.altera());
    operador.respostas = {true};
    EXPECT_FALSE(grupos.exclui());
    EXPECT_TRUE(operador.respostas.size() == 1) << "recusado antes da pergunta";
}

}  // namespace
