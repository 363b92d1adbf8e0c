/*
 * Reads companies from the database for the selection screen and applies the chosen one to the
 * shared context. Lista and PorCodigo produce EmpresaListada values. AtendeFiltro and
 * SoEmpresaProvisoria are pure checks over those values. Entrar writes the context first, then
 * records the CNPJ in Update.INI, then loads the company's base folder.
 */
#include "shell/empresa/SelecaoEmpresa.h"

#include "db/Consulta.h"
#include "db/Transacao.h"
#include "engine/comum/DocumentoFiscal.h"
#include "shell/ConfiguracaoLocal.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "shell/Interacao.h"

namespace tarvo::empresa {

QList<EmpresaListada> SelecaoEmpresa::Lista()
{
    QList<EmpresaListada> empresas;
    try {
        db::Transacao transacao(m_dm.Conec());
        transacao.inicia();
        db::Consulta consulta(transacao);
        consulta.prepara(
            QStringLiteral("SELECT U.COD_EMP, E.RAZAO_EMP, E.TIPO_EMP, E.CNPJ_EMP, E.est_emp, E.CAMINHO_FOTO_EMP "
                           "FROM EMPRESA_USUARIO U INNER JOIN EMPRESA E ON (U.COD_EMP = E.COD_EMP) "
                           "WHERE U.COD_USU = :CODUSU ORDER BY U.COD_EMP"));
        consulta.defineParametro(QStringLiteral("CODUSU"), contexto().vCodUsuario);
        consulta.executa();
        // Columns are read by position, so the SELECT list must stay in EmpresaListada's field
        // order: code, name, type, CNPJ, state, photo path.
        while (consulta.proximo())
            empresas.append({consulta.valor(0).toInt(), consulta.valor(1).toString(), consulta.valor(2).toInt(),
                             consulta.valor(3).toString(), consulta.valor(4).toString(), consulta.valor(5).toString()});
        consulta.fecha();
        transacao.commit();
    } catch (const std::exception& e) {
        m_dm.interacao().ExibeMensagem(QStringLiteral("Erro ao buscar empresa!"), QStringLiteral("Erro: "),
                                       QStringLiteral("ERRO"), QString::fromUtf8(e.what()));
    }
    return empresas;
}

std::optional<EmpresaListada> SelecaoEmpresa::PorCodigo(int codigo)
{
    const QVariantMap linha = db::linhaUnica(
        m_dm.Conec(),
        QStringLiteral(
            "SELECT RAZAO_EMP, TIPO_EMP, CNPJ_EMP, EST_EMP, CAMINHO_FOTO_EMP FROM EMPRESA WHERE COD_EMP = :emp"),
        {{QStringLiteral("emp"), codigo}});
    // An empty row map is taken as "no such company".
    if (linha.isEmpty())
        return std::nullopt;
    return EmpresaListada{codigo,
                          linha.value(QStringLiteral("RAZAO_EMP")).toString(),
                          linha.value(QStringLiteral("TIPO_EMP")).toInt(),
                          linha.value(QStringLiteral("CNPJ_EMP")).toString(),
                          linha.value(QStringLiteral("EST_EMP")).toString(),
                          linha.value(QStringLiteral("CAMINHO_FOTO_EMP")).toString()};
}

bool SelecaoEmpresa::SoEmpresaProvisoria(const QList<EmpresaListada>& empresas)
{
    // Needs exactly one company and this exact uppercase name; two companies, or a name differing
    // in case or spacing, give false.
    return empresas.size() == 1 && empresas.first().RAZAO_EMP == QLatin1String("EMPRESA TESTE");
}

bool SelecaoEmpresa::AtendeFiltro(const EmpresaListada& empresa, const QString& texto)
{
    // The code is compared as decimal text, so "12" matches codes 12, 112 and 120; the CNPJ is
    // compared as stored, so a digits-only search may miss a CNPJ stored with punctuation.
    return texto.isEmpty() || QString::number(empresa.COD_EMP).contains(texto, Qt::CaseInsensitive) ||
           empresa.RAZAO_EMP.contains(texto, Qt::CaseInsensitive) ||
           empresa.CNPJ_EMP.contains(texto, Qt::CaseInsensitive);
}

void SelecaoEmpresa::Entrar(const EmpresaListada& empresa)
{
    Contexto& ctx = contexto();
    ctx.vCodEmpresa = empresa.COD_EMP;
    ctx.vTipoEmpresa = empresa.TIPO_EMP;
    ctx.vCnpjEmpresa = empresa.CNPJ_EMP;
    // vCnpjEmp keeps only the letters and digits that name the company folders, while vCnpjEmpresa
    // keeps the stored form written to Update.INI.
    ctx.vCnpjEmp = documento::LimpaDocumento(empresa.CNPJ_EMP);
    ctx.vRazaoEmpresa = empresa.RAZAO_EMP;
    ctx.vUFEmpresa = empresa.EST_EMP;

    try {
        const QString arquivo = QStringLiteral("Update.INI");
        const QString secao = QStringLiteral("Update");
        m_dm.GravaIni(arquivo, secao, ctx.vCnpjEmpresa, QStringLiteral("CNPJEmp"));
        m_dm.GravaIni(arquivo, secao, QStringLiteral("9"), QStringLiteral("PLANOSIS"));
        m_dm.GravaIni(arquivo, secao, QStringLiteral("S"), QStringLiteral("UpdateAuto"));
    } catch (const std::exception& e) {
        m_dm.interacao().ExibeMensagem(QStringLiteral("Erro ao Buscar Parametros"),
                                       QStringLiteral("Erro: Emissor CT-e Veltrano"), QStringLiteral("ERRO"),
                                       QString::fromUtf8(e.what()));
    }

    // This query is outside any try, so a database error propagates to the caller after the
    // context already holds the new company; without a PARAMETROS_CTE row, vPastaBase is left as
    // it was.
    const QVariantMap parametros =
        db::linhaUnica(m_dm.Conec(), QStringLiteral("SELECT PASTA_BASE FROM PARAMETROS_CTE WHERE COD_EMP=:COD_EMP"),
                       {{QStringLiteral("COD_EMP"), ctx.vCodEmpresa}});
    if (!parametros.isEmpty())
        ctx.vPastaBase = parametros.value(QStringLiteral("PASTA_BASE")).toString();
}

bool SelecaoEmpresa::SenhaAdministradorConfere(const QString& senha) const
{
    // The local settings are read again on every call, and the comparison is exact and
    // case-sensitive.
    return senha == ConfiguracaoLocal::le(m_dm.pastaAplicacao()).senhaAdministrador;
}

}  // namespace tarvo::empresa
