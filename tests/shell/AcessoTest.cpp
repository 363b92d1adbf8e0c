/*
 * Checks Acesso, which decides per menu function whether the current user holds each of the rights
 * I, A, E and C. It reads FUNCOES and GRUPO_USUARIO. The direitos helper asks for all four and
 * packs the answers as 1s and 0s in that order, the first three matching the insert, alter and
 * delete columns granted to the group.
 */
#include "shell/Acesso.h"
#include "shell/ShellComBanco.h"

using namespace tarvo;

namespace {

using AcessoTest = teste::ShellComBanco;

QString direitos(TDM& dm, const QString& funcao = {})
{
    QString letras;
    for (const char* tipo : {"I", "A", "E", "C"})
        letras += Acesso(dm, funcao, QString::fromLatin1(tipo)) ? QLatin1Char('1') : QLatin1Char('0');
    return letras;
}

TEST_F(AcessoTest, SuperGrupoPassaEmTudoSemLinhasDeFuncoes)
{
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM FUNCOES")).toInt(), 0);
    EXPECT_EQ(direitos(*dm), QStringLiteral("1111"));
    EXPECT_EQ(direitos(*dm, QStringLiteral("Qualquer")), QStringLiteral("1111"));
    // Acesso leaves no transaction open once it has answered.
    EXPECT_FALSE(dm->TRPrinc().ativa()) << "a transação é confirmada ao fim";
}

TEST_F(AcessoTest, GrupoComumSoPodeOQueSuaLinhaConcede)
{
    contexto().vCodUsuario = criaUsuarioComum();
    EXPECT_EQ(direitos(*dm), QStringLiteral("0000")) << "sem linha em FUNCOES";

    struct Caso {
        const char *inserir, *alterar, *excluir, *esperado;
    };
    // A blank alter column counts as not granted. The fourth letter is granted whenever the group
    // has a row for the function, as the N, N, N case gives 0001.
    for (const Caso& caso : {Caso{"S", "N", "N", "1001"}, Caso{"N", "S", "S", "0111"}, Caso{"S", "", "S", "1011"},
                             Caso{"N", "N", "N", "0001"}}) {
        concedeAoGrupo(QString::fromLatin1(caso.inserir), QString::fromLatin1(caso.alterar),
                       QString::fromLatin1(caso.excluir));
        EXPECT_EQ(direitos(*dm), QString::fromLatin1(caso.esperado)) << "lido a cada verificação";
    }

    EXPECT_EQ(direitos(*dm, QStringLiteral("CLIENTES")), QStringLiteral("0000")) << "outro item de menu";
    // A function name shaped like SQL gets no rights, so the name is compared as a value.
    EXPECT_EQ(direitos(*dm, QStringLiteral("' OR 1=1 --")), QStringLiteral("0000"));
    // An unknown type letter is always denied.
    EXPECT_FALSE(Acesso(*dm, {}, QStringLiteral("X")));

    home.executa(QStringLiteral("UPDATE GRUPO_USUARIO SET SUPER_GRUPO = 'S' WHERE COD_GRUPO = 2"));
    EXPECT_EQ(direitos(*dm), QStringLiteral("1111")) << "a mudança do grupo vale na próxima verificação";
}

}  // namespace
