/*
 * Implements the dependent list of a CT-e. The constructor builds the list's SQL from its
 * definition and hooks the data set's events, so `abre` only has to bind the CT-e code and the
 * company before reading. A new row takes its keys from the hook, and its ORDEM from `antesGravar`
 * at its first store. Stores and deletions both end in `aposMudanca`, so the owner can recompute
 * whatever depends on the list.
 */
#include "cte/ListaCte.h"

#include "shell/AbortoSilencioso.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "shell/Interacao.h"

namespace tarvo::cte {

ListaCte::ListaCte(TDM& dm, Definicao definicao, QObject* parent)
    : QObject(parent), m_dm(dm), m_definicao(std::move(definicao)), m_dados(dm.Conec())
{
    // Without a custom select the whole table is read under alias L, e.g. "SELECT L.* FROM
    // CTE_CARGA L".
    if (m_definicao.select.isEmpty())
        m_definicao.select = QStringLiteral("SELECT L.* FROM %1 L").arg(m_definicao.tabela);
    // The CT-e and company conditions are appended to any select, so a custom select must not
    // carry its own WHERE.
    QString sql = m_definicao.select + QStringLiteral(" WHERE L.COD_CTE = :COD_CTE AND L.COD_EMP = :COD_EMP");
    if (!m_definicao.filtroCampo.isEmpty())
        sql += QStringLiteral(" AND L.%1 = :FILTRO_LISTA").arg(m_definicao.filtroCampo);
    // For CTE_CARGA without a filter this gives "SELECT L.* FROM CTE_CARGA L WHERE L.COD_CTE =
    // :COD_CTE AND L.COD_EMP = :COD_EMP ORDER BY L.ORDEM".
    m_dados.defineSql(sql + QStringLiteral(" ORDER BY L.ORDEM"));
    // Stores go to the base table only, keyed by the three columns, so columns added by a joined
    // select are never written back.
    m_dados.defineTabelaAtualizacao(m_definicao.tabela,
                                    {QStringLiteral("COD_CTE"), QStringLiteral("COD_EMP"), QStringLiteral("ORDEM")});
    // A new row gets the open CT-e and the current company, so it matches the WHERE above and
    // stays in the list after reopening.
    m_dados.aoNovoRegistro = [this](db::DataSet& dados) {
        dados.defineValor(QStringLiteral("COD_CTE"), m_codCte);
        dados.defineValor(QStringLiteral("COD_EMP"), contexto().vCodEmpresa);
        // A filtered list stamps its own value on a new row, e.g. NF_TIPO 1 in the NF-e list, so
        // the row is not lost to another list sharing the table.
        if (!m_definicao.filtroCampo.isEmpty())
            dados.defineValor(m_definicao.filtroCampo, m_definicao.filtroValor);
    };
    m_dados.antesGravar = [this](db::DataSet& dados) { antesGravar(dados); };
    // Runs after every successful store, for inserts and edits alike.
    m_dados.aposGravar = [this](db::DataSet&) {
        if (aposMudanca)
            aposMudanca();
    };
}

void ListaCte::abre(const QVariant& codCte)
{
    // The code is kept even when it closes the list, so `codCte()` and new rows reflect the last
    // call.
    m_codCte = codCte;
    if (codCte.isNull() || !codCte.isValid()) {
        m_dados.fecha();
        return;
    }
    m_dados.defineParametro(QStringLiteral("COD_CTE"), codCte);
    m_dados.defineParametro(QStringLiteral("COD_EMP"), contexto().vCodEmpresa);
    // Bound on every open, whether or not the SQL holds a FILTRO_LISTA condition.
    m_dados.defineParametro(QStringLiteral("FILTRO_LISTA"), m_definicao.filtroValor);
    m_dados.abre();
}

void ListaCte::antesGravar(db::DataSet& dados)
{
    // Validation runs first, so a refused row throws before a sequence number is read.
    if (validacao)
        validacao(dados);
    // Only a row being inserted gets an ORDEM; edited rows keep theirs.
    if (dados.estado() != db::DataSet::Estado::Inserindo)
        return;
    const int ordem = m_dm.BuscaUltimoCodigo(m_definicao.tabela, QStringLiteral("ORDEM"), QStringLiteral("COD_CTE"),
                                             m_codCte, QStringLiteral("COD_EMP"), contexto().vCodEmpresa);
    // A zero from BuscaUltimoCodigo is taken as failure: the pending row is discarded and the
    // operator sees the definition's message. The store is then left by throwing AbortoSilencioso.
    if (ordem == 0) {
        dados.cancela();
        m_dm.interacao().ExibeMensagem(m_definicao.mensagemSequencia, QStringLiteral("Emissor de CT-e"),
                                       QStringLiteral("ERRO"));
        throw AbortoSilencioso();
    }
    dados.defineValor(QStringLiteral("ORDEM"), ordem);
}

void ListaCte::exclui(bool perguntar)
{
    // Returns when there is nothing to delete: the list is closed, or it has no current row and no
    // pending edit.
    if (!m_dados.aberto() || (m_dados.linhaAtual() < 0 && !m_dados.editando()))
        return;
    if (perguntar && !m_dm.interacao().ExibeMensagem(QStringLiteral("Tem Certeza Que Deseja Excluir este Registro?"),
                                                     QStringLiteral("Emissor de CT-e"), QStringLiteral("PERGUNTA")))
        return;
    // The owner is told only after the deletion, and only when the operator did not decline.
    m_dados.exclui();
    if (aposMudanca)
        aposMudanca();
}

}  // namespace tarvo::cte
