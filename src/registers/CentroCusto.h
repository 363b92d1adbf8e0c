#pragma once

#include "registers/CadastroSimples.h"
#include "registers/PesquisaSql.h"

namespace tarvo {

class TDM;

// The choices of an account as the register shows them ("ANALÍTICA", "RECEITA", "DÉBITO",
// "OPERACIONAL", "NAO"...).
struct EscolhasConta {
    QString tipo;
    QString receitaDespesa;
    QString debitoCredito;
    QString identificacao;
    QString combustivel;
};

// The cost centres (accounts of the trip module's chart of accounts).
class CadastroCentroCusto : public CadastroSimples {
public:
    enum class ModoPesquisa { Codigo = 0, Conta = 1, Nome = 2 };

    explicit CadastroCentroCusto(TDM& dm);

    static EscolhasConta escolhasNovas();
    static EscolhasConta escolhasDe(const db::DataSet& dados);
    // The columns of the account number typed in its mask and of the choices.
    static void escreve(db::DataSet& dados, const QString& contaDigitada, const EscolhasConta& escolhas);

    // "3.01.005" for "301005"; "301005" for "3.01.005".
    static QString contaFormatada(const QString& conta);
    static QString contaDigitos(const QString& contaDigitada);

    // The look-up: only six-digit accounts.
    static PesquisaSql pesquisa(ModoPesquisa modo, const QString& texto);

    // Adds the accounts of the default chart whose number is missing, with codes after the
    // highest, in one transaction; an error is shown as "Erro = " + its text and nothing is
    // added. The number of accounts added.
    static int SemeiaContasPadrao(TDM& dm);
};

}  // namespace tarvo
