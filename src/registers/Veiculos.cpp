/*
 * Wraps a data set over the current company's vehicles. The company code from the context fills
 * the statement's parameter, each new row and the scope of new codes, so vehicles are numbered per
 * company.
 */
#include "registers/Veiculos.h"

#include "registers/CodigoRegistro.h"
#include "shell/Contexto.h"
#include "shell/DM.h"

namespace tarvo {

QString CadastroVeiculos::selectVeiculos()
{
    return QStringLiteral("SELECT * FROM VEICULOS");
}

QString CadastroVeiculos::condicaoEmpresa()
{
    return QStringLiteral("COD_EMP = :COD_EMP");
}

CadastroVeiculos::CadastroVeiculos(TDM& dm) : m_dm(dm), m_veiculos(dm.Conec())
{
    // The key is COD together with COD_EMP, because the same COD repeats across companies.
    m_veiculos.defineTabelaAtualizacao(QStringLiteral("VEICULOS"), {QStringLiteral("COD"), QStringLiteral("COD_EMP")});
    m_veiculos.defineParametro(QStringLiteral("COD_EMP"), contexto().vCodEmpresa);
    m_veiculos.aoNovoRegistro = [](db::DataSet& dados) {
        dados.defineValor(QStringLiteral("COD_EMP"), contexto().vCodEmpresa);
        dados.defineValor(QStringLiteral("PROPRIEDADE_VEIC"), QStringLiteral("P"));
    };
    m_veiculos.antesGravar = [this](db::DataSet& dados) {
        if (dados.estado() == db::DataSet::Estado::Inserindo)
            DefineCodigoNovo(m_dm, dados, QStringLiteral("VEICULOS"), QStringLiteral("COD"),
                             QStringLiteral("Erro interno ao buscar ultimo código"), QStringLiteral("COD_EMP"),
                             contexto().vCodEmpresa);
    };
}

bool CadastroVeiculos::deTerceiro() const
{
    // Returns false while the data set is closed or lacks the column, so callers can ask before it
    // opens. The value is trimmed, so a padded "T " still counts.
    return m_veiculos.aberto() && m_veiculos.temCampo(QStringLiteral("PROPRIEDADE_VEIC")) &&
           m_veiculos.valor(QStringLiteral("PROPRIEDADE_VEIC")).toString().trimmed() == QLatin1String("T");
}

}  // namespace tarvo
