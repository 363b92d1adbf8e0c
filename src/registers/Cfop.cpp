/*
 * Builds the CFOP register's data set. The list query reads every CFOP row, changes are written
 * back to table CFOP keyed on COD_CFO, and each new row gets fixed S/N flags before the operator
 * types code and description.
 */
#include "registers/Cfop.h"

#include "shell/DM.h"

namespace tarvo {

QString CadastroCfop::selectCfop()
{
    return QStringLiteral("SELECT * FROM CFOP");
}

CadastroCfop::CadastroCfop(TDM& dm) : m_cfops(dm.Conec())
{
    m_cfops.defineTabelaAtualizacao(QStringLiteral("CFOP"), {QStringLiteral("COD_CFO")});
    // Runs only for a new row, so rows already stored keep the flags they have.
    m_cfops.aoNovoRegistro = [](db::DataSet& dados) {
        const QString sim = QStringLiteral("S");
        const QString nao = QStringLiteral("N");
        dados.defineValor(QStringLiteral("INF_COMPL_NF"), sim);
        dados.defineValor(QStringLiteral("DESTACA_ICMS"), nao);
        dados.defineValor(QStringLiteral("SAIR_REL_RESUMO_ALIQ"), sim);
        dados.defineValor(QStringLiteral("TIPO"), sim);
        dados.defineValor(QStringLiteral("REGISTRADO_ECF"), nao);
        dados.defineValor(QStringLiteral("CALCULA_PIS_COFINS"), nao);
        dados.defineValor(QStringLiteral("USA_CSOSN"), sim);
    };
}

}  // namespace tarvo
