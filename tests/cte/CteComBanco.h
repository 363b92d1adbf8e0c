#pragma once

#include "cte/CadastroCte.h"
#include "shell/Contexto.h"
#include "shell/ShellComBanco.h"

#include <QTemporaryDir>
#include <memory>

namespace tarvo::teste {

// The CT-e register of company 1 on a home made by the set-up, with a few clients and small
// NF-e files written by the test.
class CteComBanco : public ShellComBanco {
protected:
    void SetUp() override
    {
        ShellComBanco::SetUp();
        contexto().vCodEmpresa = 1;
        contexto().vTipoEmpresa = 3;
        contexto().vRNTRC = QStringLiteral("12345678");
        cadastro = std::make_unique<cte::CadastroCte>(*dm);
    }

    void criaCliente(int codigo, const QString& nome, const QString& cnpj = {},
                     const QString& ativo = QStringLiteral("S"))
    {
        home.executa(
            QStringLiteral("INSERT INTO CLIENTE (COD_CLI, NOME_CLI, CNPJ_CLI, ATIVO_CLI) VALUES (:c, :n, :d, :a)"),
            {{QStringLiteral("c"), codigo},
             {QStringLiteral("n"), nome},
             {QStringLiteral("d"), cnpj.isEmpty() ? QVariant() : QVariant(cnpj)},
             {QStringLiteral("a"), ativo}});
    }

    // A new CT-e saved with its defaults; its code.
    int novoCte()
    {
        if (!cadastro->lista().aberto())
            cadastro->abre();
        if (!cadastro->cte().aberto())
            cadastro->abreCte({});
        cadastro->cte().insere();
        cadastro->cte().grava();
        return cadastro->cte().valor(QStringLiteral("COD")).toInt();
    }

    struct Item {
        QString produto;
        double quantidade;
    };

    // An NF-e 4.00 of the issuer with one volume; its path.
    QString nfe(const QString& cnpjEmitente, int numero, double valor, double pesoBruto, QList<Item> itens = {},
                int volumes = 1);

    QString chaveNFe(const QString& cnpjEmitente, int numero) const;

    QTemporaryDir pastaXml;
    std::unique_ptr<cte::CadastroCte> cadastro;
};

}  // namespace tarvo::teste
