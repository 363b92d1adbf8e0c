/*
 * Tests ServicoLogin.Entrar on the ShellComBanco fixture, with the current user reset to 0 so each
 * check can see whether a login set it. A successful login fills user code, name and group name in
 * the shared context and writes the name to cnfquiral.ini. A refused one shows one INFO message
 * and changes neither. Every attempt must leave the main transaction inactive.
 */
#include "comum/ArquivoIni.h"
#include "shell/InicioAplicacao.h"
#include "shell/ServicoLogin.h"
#include "shell/ShellComBanco.h"

#include <QDir>
#include <QFile>

using namespace tarvo;
using Resultado = ServicoLogin::Resultado;

namespace {

class ServicoLoginTest : public teste::ShellComBanco {
protected:
    void SetUp() override
    {
        ShellComBanco::SetUp();
        contexto().vCodUsuario = 0;
    }
    // Reads the ini on every call, so it reflects what Entrar wrote to disk.
    QString usuarioGravado() const
    {
        return ArquivoIni(home.arquivo(QStringLiteral("cnfquiral.ini")))
            .le(QStringLiteral("ConfiguracaoLocal"), QStringLiteral("Usuario"));
    }
};

TEST_F(ServicoLoginTest, AdministradorEntraEFicaLembrado)
{
    ServicoLogin login(*dm);
    EXPECT_EQ(login.usuarioSalvo(), QString());
    EXPECT_EQ(login.Entrar(QStringLiteral("ADMIN"), QStringLiteral("s3nh4")), Resultado::Entrou);
    EXPECT_TRUE(operador.mensagens.isEmpty());
    EXPECT_EQ(contexto().vCodUsuario, 1);
    EXPECT_EQ(contexto().vNomeUsuario, QStringLiteral("ADMIN"));
    EXPECT_EQ(contexto().vNomeGrupo, QStringLiteral("SUPER GRUPO"));
    EXPECT_EQ(usuarioGravado(), QStringLiteral("ADMIN"));
    EXPECT_EQ(login.usuarioSalvo(), QStringLiteral("ADMIN"));
    EXPECT_FALSE(dm->TRPrinc().ativa());
}

// Name and password are compared exactly. A lower-case name, a user whose group 99 does not exist
// and a quoted SQL fragment all count as not registered. A password in another case or with an
// extra trailing blank is invalid. JOSE's stored password has trailing blanks, yet only the
// two-letter form is accepted.
TEST_F(ServicoLoginTest, NomeESenhaConferidosExatamente)
{
    home.executa(
        QStringLiteral("INSERT INTO USUARIO (COD_USU, NOME_USU, SENHA_USU, COD_GRUPO) VALUES (5, 'JOSE', 'ab  ', 1)"));
    home.executa(QStringLiteral(
        "INSERT INTO USUARIO (COD_USU, NOME_USU, SENHA_USU, COD_GRUPO) VALUES (6, 'SEMGRUPO', 'x', 99)"));
    struct Caso {
        const char* nome;
        const char* senha;
        Resultado esperado;
        const char* mensagem;
    };
    ServicoLogin login(*dm);
    for (const Caso& caso : {
             Caso{"admin", "s3nh4", Resultado::UsuarioNaoCadastrado, "Usuário não Cadastrado"},
             Caso{"SEMGRUPO", "x", Resultado::UsuarioNaoCadastrado, "Usuário não Cadastrado"},
             Caso{"' OR 1=1 --", "", Resultado::UsuarioNaoCadastrado, "Usuário não Cadastrado"},
             Caso{"ADMIN", "S3NH4", Resultado::SenhaInvalida, "Senha Inválida"},
             Caso{"ADMIN", "s3nh4 ", Resultado::SenhaInvalida, "Senha Inválida"},
             Caso{"JOSE", "ab ", Resultado::SenhaInvalida, "Senha Inválida"},
             Caso{"JOSE", "ab", Resultado::Entrou, nullptr},
         }) {
        operador.mensagens.clear();
        EXPECT_EQ(login.Entrar(QString::fromUtf8(caso.nome), QString::fromUtf8(caso.senha)), caso.esperado)
            << caso.nome << "/" << caso.senha;
        if (caso.mensagem) {
            ASSERT_EQ(operador.mensagens.size(), 1);
            EXPECT_EQ(operador.mensagens[0].mensagem, QString::fromUtf8(caso.mensagem));
            EXPECT_EQ(operador.mensagens[0].titulo, tituloAplicacao());
            EXPECT_EQ(operador.mensagens[0].tipo, QStringLiteral("INFO"));
            EXPECT_EQ(contexto().vCodUsuario, 0);
            EXPECT_EQ(usuarioGravado(), QString());
        }
        // Checked after every attempt, whether it succeeded or failed.
        EXPECT_FALSE(dm->TRPrinc().ativa());
    }
    // The last case logged in, so JOSE's code 5 remains.
    EXPECT_EQ(contexto().vCodUsuario, 5);
}

TEST_F(ServicoLoginTest, ErrosDoBancoEDoArquivoLocalECancelamento)
{
    ServicoLogin login(*dm);
    const QString ini = home.arquivo(QStringLiteral("cnfquiral.ini"));
    // The ini is moved aside and a folder takes its name, so the login cannot save the user name
    // and Entrar reports Erro. The user code stays 0.
    ASSERT_TRUE(QFile::rename(ini, ini + QStringLiteral(".bak")));
    ASSERT_TRUE(QDir().mkdir(ini));
    EXPECT_EQ(login.Entrar(QStringLiteral("ADMIN"), QStringLiteral("s3nh4")), Resultado::Erro)
        << "o último usuário não pôde ser lembrado";
    ASSERT_TRUE(QDir().rmdir(ini));
    ASSERT_TRUE(QFile::rename(ini + QStringLiteral(".bak"), ini));
    EXPECT_FALSE(dm->TRPrinc().ativa());
    EXPECT_EQ(contexto().vCodUsuario, 0);

    // Cancelar closes the connection, so the next Entrar fails at the query.
    login.Cancelar();
    EXPECT_FALSE(dm->Conec().conectada());
    EXPECT_EQ(login.Entrar(QStringLiteral("ADMIN"), QStringLiteral("s3nh4")), Resultado::Erro);
    // Both failures show the same text, title and type, each with a non-empty detail.
    ASSERT_EQ(operador.mensagens.size(), 2);
    for (const auto& mensagem : operador.mensagens) {
        EXPECT_EQ(mensagem.mensagem, QStringLiteral("Erro ao Selecionar o Usuário"));
        EXPECT_EQ(mensagem.titulo, QStringLiteral("Erro: Emissor CT-e Veltrano"));
        EXPECT_EQ(mensagem.tipo, QStringLiteral("ERRO"));
        EXPECT_FALSE(mensagem.detalhe.isEmpty());
    }
}

}  // namespace
