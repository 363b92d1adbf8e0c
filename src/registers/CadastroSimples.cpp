/*
 * Implements CadastroSimples over one DataSet whose SQL reads a row by the search column through
 * the parameter VALOR, with updates going to the table by its key column. The dataset must be
 * opened by `carrega` or `abreVazio` before anything else. `novo` or `altera` enters insert or
 * edit mode, and `salva` or `cancela` ends it. Deleting checks the right and asks the user before
 * removing the row.
 */
#include "registers/CadastroSimples.h"

#include "registers/CodigoRegistro.h"
#include "shell/AbortoSilencioso.h"
#include "shell/Acesso.h"
#include "shell/DM.h"
#include "shell/InicioAplicacao.h"
#include "shell/Interacao.h"

namespace tarvo {

CadastroSimples::CadastroSimples(TDM& dm, Definicao definicao)
    : m_dm(dm), m_definicao(std::move(definicao)), m_dados(dm.Conec())
{
    // Table and column names are spliced into the SQL text; only the searched value is a bound
    // parameter.
    m_dados.defineSql(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = :VALOR").arg(m_definicao.tabela, m_definicao.colunaBusca));
    m_dados.defineTabelaAtualizacao(m_definicao.tabela, {m_definicao.chave});
}

void CadastroSimples::abreVazio()
{
    // A null parameter never matches in `column = NULL`, so the dataset opens with no rows.
    carrega(QVariant());
}

void CadastroSimples::carrega(const QVariant& valor)
{
    m_dados.defineParametro(QStringLiteral("VALOR"), valor);
    m_dados.abre();
}

void CadastroSimples::novo()
{
    m_dados.insere();
}

bool CadastroSimples::altera()
{
    if (!temLinha())
        return false;
    m_dados.edita();
    return true;
}

void CadastroSimples::cancela()
{
    // Cancelling a dataset that was never opened is skipped.
    if (m_dados.aberto())
        m_dados.cancela();
}

bool CadastroSimples::exclui()
{
    if (!temLinha())
        return false;
    if (!Acesso(m_dm, QString(), QStringLiteral("E"))) {
        m_dm.interacao().ExibeMensagem(MensagemSemPermissao, QStringLiteral("Veltrano - Permissões"),
                                       QStringLiteral("INFO"));
        return false;
    }
    // The question dialog returns true only on a yes.
    if (!m_dm.interacao().ExibeMensagem(QStringLiteral("Tem certeza que deseja excluir este registro?"),
                                        QStringLiteral("Veltrano"), QStringLiteral("PERGUNTA")))
        return false;
    m_dados.exclui();
    return true;
}

bool CadastroSimples::salva(const QString& nome, const std::function<void(db::DataSet&)>& escreve)
{
    if (!m_dados.editando())
        return false;
    if (nome.trimmed().isEmpty()) {
        m_dm.interacao().ExibeMensagem(m_definicao.mensagemNomeVazio, tituloAplicacao(), QStringLiteral("INFO"));
        return false;
    }
    // A code is taken only when inserting. An AbortoSilencioso means DefineCodigoNovo already
    // showed its message, and the dataset stays in insert mode.
    try {
        if (m_dados.estado() == db::DataSet::Estado::Inserindo)
            DefineCodigoNovo(m_dm, m_dados, m_definicao.tabela, m_definicao.chave,
                             QStringLiteral("Erro interno ao buscar ultimo código"));
    } catch (const AbortoSilencioso&) {
        return false;
    }
    // The window's columns are written after the code is set and before the row is written in one
    // `grava`.
    escreve(m_dados);
    m_dados.grava();
    return true;
}

}  // namespace tarvo
