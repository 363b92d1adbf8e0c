#pragma once

#include "shell/Contexto.h"
#include "shell/DM.h"
#include "support/HomeTemporaria.h"
#include "support/InteracaoRoteirizada.h"

#include <gtest/gtest.h>
#include <memory>

namespace tarvo::teste {

// A home made by the set-up, its main data module connected and the administrator
// (user 1, super group) logged in; the operator answers from a script.
class ShellComBanco : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = std::make_unique<TDM>(home.pasta(), operador);
        ASSERT_TRUE(dm->Cria());
        contexto().vCodUsuario = 1;
    }

    // A user of a new group that is not a super group.
    int criaUsuarioComum(const QString& nome = QStringLiteral("COMUM"))
    {
        home.executa(QStringLiteral("INSERT INTO GRUPO_USUARIO VALUES (2, 'OPERADORES', 'N')"));
        home.executa(
            QStringLiteral("INSERT INTO USUARIO (COD_USU, NOME_USU, SENHA_USU, COD_GRUPO) VALUES (2, :n, '123', 2)"),
            {{QStringLiteral("n"), nome}});
        return 2;
    }

    // The rights of group 2 on the function with an empty menu item.
    void concedeAoGrupo(const QString& inserir, const QString& alterar, const QString& excluir)
    {
        home.executa(QStringLiteral("UPDATE OR INSERT INTO FUNCOES (COD_FUNCAO, ITEM_MENU) VALUES (1, '')"));
        home.executa(
            QStringLiteral(
                "UPDATE OR INSERT INTO FUNCOES_GRUPO_USUARIO (COD_GRUPO, COD_FUNCAO, INSERIR, ALTERAR, EXCLUIR) "
                "VALUES (2, 1, :i, :a, :e)"),
            {{QStringLiteral("i"), inserir}, {QStringLiteral("a"), alterar}, {QStringLiteral("e"), excluir}});
    }

    QStringList mensagens() const
    {
        QStringList textos;
        for (const auto& m : operador.mensagens)
            textos << m.mensagem;
        return textos;
    }

    HomeTemporaria home;
    InteracaoRoteirizada operador;
    std::unique_ptr<TDM> dm;
};

}  // namespace tarvo::teste
