/*
 * Wraps a data set over FUNCIONARIO and hangs the employee rules on its callbacks. A new row is
 * dated today, and each store punctuates the CPF.
 */
#include "registers/Funcionarios.h"

#include "registers/CodigoRegistro.h"
#include "shell/DM.h"

#include <QDate>

namespace tarvo {

QString CadastroFuncionarios::selectFuncionarios()
{
    return QStringLiteral("SELECT * FROM FUNCIONARIO");
}

CadastroFuncionarios::CadastroFuncionarios(TDM& dm) : m_dm(dm), m_funcionarios(dm.Conec())
{
    m_funcionarios.defineTabelaAtualizacao(QStringLiteral("FUNCIONARIO"), {QStringLiteral("COD_FUN")});
    m_funcionarios.aoNovoRegistro = [](db::DataSet& dados) {
        dados.defineValor(QStringLiteral("DATA_ADM_FUN"), QDate::currentDate());
    };
    m_funcionarios.antesGravar = [this](db::DataSet& dados) {
        dados.defineValor(QStringLiteral("CPF_FUN"), DocumentoPontuado(dados.valor(QStringLiteral("CPF_FUN"))));
        // Only an insert takes a new COD_FUN, just before storing, so an edited employee keeps its
        // code.
        if (dados.estado() == db::DataSet::Estado::Inserindo)
            DefineCodigoNovo(m_dm, dados, QStringLiteral("FUNCIONARIO"), QStringLiteral("COD_FUN"),
                             QStringLiteral("Erro interno ao buscar ultimo código para o CTe"));
    };
}

}  // namespace tarvo
