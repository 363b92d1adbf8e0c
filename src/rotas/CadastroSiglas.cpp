/*
 * Sets up the editable data set of the company's place abbreviations: updates go to CTE_SIGLAS
 * keyed by COD_EMP and SIGLA, and new rows get the company code.
 */
#include "rotas/CadastroSiglas.h"

#include "shell/Contexto.h"
#include "shell/DM.h"

namespace tarvo::rotas {

QString CadastroSiglas::selectSiglas()
{
    return QStringLiteral("SELECT * FROM CTE_SIGLAS");
}

QString CadastroSiglas::condicaoEmpresa()
{
    return QStringLiteral("COD_EMP = :COD_EMP");
}

CadastroSiglas::CadastroSiglas(TDM& dm) : m_siglas(dm.Conec())
{
    m_siglas.defineTabelaAtualizacao(QStringLiteral("CTE_SIGLAS"),
                                     {QStringLiteral("COD_EMP"), QStringLiteral("SIGLA")});
    // The company code is bound once, when the object is built, while aoNovoRegistro reads the
    // context again for each new row.
    m_siglas.defineParametro(QStringLiteral("COD_EMP"), contexto().vCodEmpresa);
    m_siglas.aoNovoRegistro = [](db::DataSet& dados) {
        dados.defineValor(QStringLiteral("COD_EMP"), contexto().vCodEmpresa);
    };
}

}  // namespace tarvo::rotas
