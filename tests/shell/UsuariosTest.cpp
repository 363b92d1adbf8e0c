/*
 * Tests CadastroUsuarios on the ShellComBanco fixture, with its user data set opened in SetUp. The
 * linked-companies data set follows the current user. Tests read EMPRESA_USUARIO and USUARIO
 * directly to confirm what was saved. The last test needs no database and checks the default mail
 * settings chosen from an address.
 */
#include "shell/Criptografia.h"
#include "shell/ShellComBanco.h"
#include "shell/Usuarios.h"
#include "shell/UsuariosEmail.h"

using namespace tarvo;

namespace {

class UsuariosTest : public teste::ShellComBanco {
protected:
    void SetUp() override
    {
        ShellComBanco::SetUp();
        cadastro = std::make_unique<CadastroUsuarios>(*dm);
        cadastro->usuarios().abre();
    }
    db::DataSet& usuarios() { return cadastro->usuarios(); }
    // Counts saved links straight from the table, bypassing the data set.
    int vinculosGravados(int usuario) const
    {
        return home
            .valor(QStringLiteral("SELECT COUNT(*) FROM EMPRESA_USUARIO WHERE COD_USU = :u"),
                   {{QStringLiteral("u"), usuario}})
            .toInt();
    }
    std::unique_ptr<CadastroUsuarios> cadastro;
};

// Only group 7 exists, so code 8 is refused with one warning and COD_GRUPO stays null, while 7
// fills DESC_GRUPO. Saving gives the new user code 2, after the administrator's 1, and stores
// OPERADOR_CAIXA S. Group 0 clears the field, and saving then throws.
TEST_F(UsuariosTest, NovoUsuarioRecebeCodigoGrupoEOperadorDeCaixa)
{
    home.executa(QStringLiteral("INSERT INTO GRUPO_USUARIO VALUES (7, 'VENDAS', 'N')"));
    usuarios().insere();
    usuarios().defineValor(QStringLiteral("NOME_USU"), QStringLiteral("MARIA"));
    usuarios().defineValor(QStringLiteral("SENHA_USU"), QStringLiteral("m1"));

    EXPECT_FALSE(cadastro->defineGrupo(QStringLiteral("8")));
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].mensagem, QStringLiteral("Grupo não cadastrado!"));
    EXPECT_EQ(operador.mensagens[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(operador.mensagens[0].detalhe, QStringLiteral("Grupo"));
    EXPECT_TRUE(usuarios().valor(QStringLiteral("COD_GRUPO")).isNull());

    EXPECT_TRUE(cadastro->defineGrupo(QStringLiteral("7")));
    EXPECT_EQ(usuarios().valor(QStringLiteral("DESC_GRUPO")), QStringLiteral("VENDAS"));
    usuarios().grava();
    EXPECT_EQ(usuarios().valor(QStringLiteral("COD_USU")).toInt(), 2);
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COD_GRUPO || OPERADOR_CAIXA FROM USUARIO WHERE NOME_USU = 'MARIA'")),
              QStringLiteral("7S"));

    usuarios().edita();
    EXPECT_TRUE(cadastro->defineGrupo(QStringLiteral("0")));
    EXPECT_TRUE(usuarios().valor(QStringLiteral("COD_GRUPO")).isNull());
    EXPECT_THROW(usuarios().grava(), std::exception) << "o grupo é obrigatório";
}

// Company 2 is added, and user 1 starts with one link, to company 1. No link can be started while
// the user itself is being edited.
TEST_F(UsuariosTest, VinculosDeEmpresa)
{
    home.executa(
        QStringLiteral("INSERT INTO EMPRESA (COD_EMP, RAZAO_EMP, TIPO_EMP, TIPO_CARGA_BALANCA, "
                       "MOSTRAR_SITCLI_PREVENDA, CADASTRAR_CLIENTE_SEM_CPF) VALUES (2, 'SEGUNDA', 0, 0, 'S', 'S')"));
    db::DataSet& vinculos = cadastro->vinculos();
    ASSERT_TRUE(usuarios().localiza(QStringLiteral("COD_USU"), 1));
    ASSERT_EQ(vinculos.quantidade(), 1);
    EXPECT_EQ(vinculos.valor(QStringLiteral("RAZAO_EMP")), QStringLiteral("EMPRESA TESTE"));

    usuarios().edita();
    EXPECT_FALSE(cadastro->podeEditarVinculos()) << "não enquanto o usuário é editado";
    EXPECT_FALSE(cadastro->iniciaVinculo(2));
    usuarios().cancela();

    // Unknown companies 9 and 0 and the already linked company 1 are each refused with one
    // warning, leaving the links data set out of edit mode.
    const struct {
        int empresa;
        const char* mensagem;
    } recusas[] = {{9, "Empresa não cadastrada!"},
                   {0, "Empresa não cadastrada!"},
                   {1, "Usuário já está vinculado a esta empresa."}};
    for (const auto& recusa : recusas) {
        operador.mensagens.clear();
        EXPECT_FALSE(cadastro->iniciaVinculo(recusa.empresa));
        ASSERT_EQ(operador.mensagens.size(), 1);
        EXPECT_EQ(operador.mensagens[0].mensagem, QString::fromUtf8(recusa.mensagem));
        EXPECT_EQ(operador.mensagens[0].titulo, QStringLiteral("Atenção"));
        EXPECT_FALSE(vinculos.editando());
    }

    operador.mensagens.clear();
    ASSERT_TRUE(cadastro->iniciaVinculo(2));
    EXPECT_EQ(vinculos.valor(QStringLiteral("RAZAO_EMP")), QStringLiteral("SEGUNDA"));
    // Inserting the same pair directly makes salvaVinculo fail with its own message and leave edit
    // mode. The row is then removed so the retry can succeed.
    home.executa(QStringLiteral("INSERT INTO EMPRESA_USUARIO VALUES (1, 2)"));
    EXPECT_FALSE(cadastro->salvaVinculo()) << "outra estação vinculou antes";
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].mensagem, QStringLiteral("Erro ao Gravar Empresa"));
    EXPECT_EQ(operador.mensagens[0].titulo, QStringLiteral("Inclusão de Empresa"));
    EXPECT_FALSE(vinculos.editando());
    home.executa(QStringLiteral("DELETE FROM EMPRESA_USUARIO WHERE COD_USU = 1 AND COD_EMP = 2"));

    ASSERT_TRUE(cadastro->iniciaVinculo(2));
    EXPECT_TRUE(cadastro->salvaVinculo());
    EXPECT_EQ(vinculosGravados(1), 2);

    operador.mensagens.clear();
    // With no queued answer the confirmation counts as no. With yes the link is deleted and one
    // remains.
    EXPECT_FALSE(cadastro->excluiVinculo()) << "respondeu não";
    EXPECT_EQ(operador.mensagens.value(0).titulo, QStringLiteral("Exclusão"));
    operador.respostas = {true};
    EXPECT_TRUE(cadastro->excluiVinculo());
    EXPECT_EQ(vinculosGravados(1), 1);

    // Inserting a user empties the links, and cancelling brings back user 1's link.
    usuarios().insere();
    EXPECT_TRUE(vinculos.vazio()) << "os vínculos seguem o usuário atual";
    usuarios().cancela();
    EXPECT_EQ(vinculos.quantidade(), 1);
}

// Without a new mail password, setting the sender asks nothing. The first password is refused with
// one message and nothing is recorded, but the next two are accepted. Once a password is set,
// setting the sender asks about the default configuration. Yes fills server, port, SSL protocol
// and authentication.
TEST_F(UsuariosTest, SenhaDoEmailGravadaEmbaralhadaUmaVez)
{
    ASSERT_TRUE(usuarios().localiza(QStringLiteral("COD_USU"), 1));
    usuarios().edita();
    EXPECT_FALSE(cadastro->senhaEmailAlterada());
    cadastro->remetenteDefinido(QStringLiteral("frete@gmail.com"));
    EXPECT_TRUE(operador.mensagens.isEmpty()) << "sem senha nova não há pergunta";

    EXPECT_FALSE(cadastro->defineSenhaEmail(QStringLiteral("senha.forte")));
    EXPECT_EQ(operador.mensagens.size(), 1);
    EXPECT_FALSE(cadastro->senhaEmailAlterada()) << "nada foi gravado";

    EXPECT_TRUE(cadastro->defineSenhaEmail(QStringLiteral("Segredo 1")));
    EXPECT_TRUE(cadastro->defineSenhaEmail(QStringLiteral("Segredo 2")));
    EXPECT_TRUE(cadastro->senhaEmailAlterada());

    operador.mensagens.clear();
    operador.respostas = {true};
    cadastro->remetenteDefinido(QStringLiteral("frete@gmail.com"));
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].mensagem, QStringLiteral("Carregar configuração padrão?"));
    EXPECT_EQ(operador.mensagens[0].titulo, QStringLiteral("Configuração de Email"));
    usuarios().grava();

    // The stored value differs from the last password, and passing it through Criptografar gives
    // that password back.
    const QString gravada = home.valor(QStringLiteral("SELECT SENHA FROM USUARIO WHERE COD_USU = 1")).toString();
    EXPECT_NE(gravada, QStringLiteral("Segredo 2"));
    EXPECT_EQ(Criptografar(gravada), QStringLiteral("Segredo 2"));
    EXPECT_EQ(home.valor(QStringLiteral("SELECT SMTP || ' ' || PORTA || ' ' || PROTOCOLOSSL || ' ' || AUTENTICACAO "
                                        "FROM USUARIO WHERE COD_USU = 1")),
              QStringLiteral("smtp.gmail.com 465 1 1"));
}

// Defaults come from the address domain, matched regardless of case. A known provider gets its
// server with either port 465 and protocol 1 or port 587 and protocol 2. An unknown domain, or
// text without an at sign, gets an empty server with 587 and 2. Authentication is always 1.
TEST(UsuariosEmailTest, ConfiguracaoPadraoPorProvedor)
{
    struct Caso {
        const char* endereco;
        const char* smtp;
        const char* porta;
        int protocolo;
    };
    for (const Caso& caso : {Caso{"frete@gmail.com", "smtp.gmail.com", "465", 1},
                             Caso{"Frete@Hotmail.com", "smtp-mail.outlook.com", "587", 2},
                             Caso{"frete@outlook.com", "smtp-mail.outlook.com", "587", 2},
                             Caso{"frete@terra.com.br", "smtp.terra.com.br", "587", 2},
                             Caso{"frete@bol.com.br", "smtps.bol.com.br", "587", 2},
                             Caso{"frete@yahoo.com.br", "smtp.mail.yahoo.com", "465", 1},
                             Caso{"suporte@veltrano.com.br", "mail.veltrano.com.br", "587", 2},
                             Caso{"frete@transportadora.com.br", "", "587", 2}, Caso{"gmail.com", "", "587", 2}}) {
        const ConfiguracaoPadraoEmail padrao = configuracaoPadraoEmail(QString::fromLatin1(caso.endereco));
        EXPECT_EQ(padrao.smtp, QString::fromLatin1(caso.smtp)) << caso.endereco;
        EXPECT_EQ(padrao.porta, QString::fromLatin1(caso.porta)) << caso.endereco;
        EXPECT_EQ(padrao.protocolo, caso.protocolo) << caso.endereco;
        EXPECT_EQ(padrao.autenticacao, 1);
    }
}

}  // namespace
