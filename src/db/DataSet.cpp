/*
 * Keeps the rows of a SELECT in memory, reading them from a cursor that stays open in its own
 * transaction, m_bloco rows at a time (all at once when m_bloco is not positive). Navigation moves
 * m_atual and fetches more rows on demand, and editing happens in m_buffer, which valor reads
 * while editing. grava and exclui turn the buffer into INSERT, UPDATE or DELETE statements on the
 * update table, restricted to columns that come straight from that table and matched by the key
 * columns, each run in a short transaction of its own. The signals tell observers about state
 * changes, the current record, new rows and field values.
 */
#include "db/DataSet.h"

#include "db/Conexao.h"
#include "db/Consulta.h"
#include "db/ErroBanco.h"
#include "db/Transacao.h"

#include <QSignalBlocker>

namespace tarvo::db {

namespace {
// Double quotes keep the upper-cased names exactly as given, matching the upper-case names the
// server stores for unquoted identifiers.
QString identificador(const QString& nome)
{
    return QLatin1Char('"') + nome + QLatin1Char('"');
}
}  // namespace

DataSet::DataSet(Conexao& conexao, QObject* parent) : QObject(parent), m_conexao(conexao) {}

DataSet::~DataSet()
{
    // A destructor must not throw, so a failing commit of the read transaction is swallowed here.
    try {
        fechaCursor();
    } catch (const ErroBanco&) {
    }
}

void DataSet::defineSql(const QString& select)
{
    fecha();
    m_sql = select;
}

void DataSet::defineTabelaAtualizacao(const QString& tabela, const QStringList& chaves)
{
    m_tabela = tabela.toUpper();
    defineChaves(chaves);
}

void DataSet::defineChaves(const QStringList& chaves)
{
    m_chaves.clear();
    for (const QString& chave : chaves)
        m_chaves << chave.toUpper();
}

void DataSet::defineParametro(const QString& nome, const QVariant& valor)
{
    m_parametros[nome.toUpper()] = valor;
}

void DataSet::abre()
{
    if (aberto())
        fecha();
    // Reading in blocks keeps the transaction open between fetches, so it is made read-only.
    auto transacao = std::make_unique<Transacao>(
        m_conexao, m_bloco > 0 ? Transacao::Modo::SomenteLeitura : Transacao::Modo::LeituraEscrita);
    transacao->inicia();
    auto consulta = std::make_unique<Consulta>(*transacao);
    consulta->prepara(m_sql);
    // Only parameters whose ":NAME" appears in the text are passed, because
    // Consulta::defineParametro throws on a name the statement lacks.
    for (auto it = m_parametros.begin(); it != m_parametros.end(); ++it)
        if (m_sql.contains(QLatin1Char(':') + it.key(), Qt::CaseInsensitive))
            consulta->defineParametro(it.key(), it.value());
    consulta->executa();
    m_campos.clear();
    m_atualizavel.clear();
    for (int i = 0; i < consulta->colunas(); ++i) {
        m_campos << consulta->nomeColuna(i);
        // A column is updatable only when it comes from the update table under its own name; an
        // aliased or computed column is read only.
        m_atualizavel.push_back(!m_tabela.isEmpty() && consulta->tabelaColuna(i) == m_tabela &&
                                consulta->campoColuna(i) == consulta->nomeColuna(i));
    }
    m_linhas.clear();
    m_leitura = std::move(transacao);
    m_cursor = std::move(consulta);
    leLinhas(m_bloco);
    m_atual = m_linhas.empty() ? -1 : 0;
    mudaEstado(Estado::Navegando);
    emit registroMudou();
}

// Reads up to `maximo` rows (every row for 0); the query is closed once it has no more.
void DataSet::leLinhas(int maximo)
{
    // The loop also stops when fechaCursor has cleared m_cursor after the last row.
    for (int lidas = 0; m_cursor && (maximo <= 0 || lidas < maximo); ++lidas) {
        if (!m_cursor->proximo()) {
            fechaCursor();
            break;
        }
        Linha linha;
        linha.reserve(size_t(m_campos.size()));
        for (int i = 0; i < m_cursor->colunas(); ++i)
            linha.push_back(m_cursor->valor(i));
        m_linhas.push_back(std::move(linha));
    }
}

void DataSet::buscaMais()
{
    if (!m_cursor)
        return;
    const int antes = quantidade();
    leLinhas(m_bloco);
    if (quantidade() > antes)
        emit linhasAcrescentadas(antes, quantidade() - 1);
}

void DataSet::fechaCursor()
{
    m_cursor.reset();
    // The cursor goes first, before its transaction ends; moving m_leitura out leaves it empty
    // even if the commit throws.
    if (m_leitura) {
        auto leitura = std::move(m_leitura);
        leitura->commit();
    }
}

void DataSet::fecha()
{
    if (!aberto())
        return;
    fechaCursor();
    m_linhas.clear();
    m_buffer.clear();
    m_atual = -1;
    mudaEstado(Estado::Fechado);
}

void DataSet::atualiza()
{
    exigeAberto();
    if (editando())
        cancela();
    QVariantMap chaveAtual;
    // The key values of the current row are kept so the reopened data returns to the same record,
    // reading every row if needed.
    if (m_atual >= 0)
        for (const QString& chave : m_chaves)
            chaveAtual[chave] = valor(chave);
    reabre(chaveAtual, -1);
}

void DataSet::atualiza(const QVariantMap& chave)
{
    exigeAberto();
    if (editando())
        cancela();
    // With block reading, the search covers the rows loaded so far plus one more block; otherwise
    // every row.
    reabre(chave, m_bloco > 0 ? quantidade() + m_bloco : -1);
}

// Reopens on the row with the key, read up to `limite` rows (every row for a negative one).
void DataSet::reabre(const QVariantMap& chave, int limite)
{
    {
        // Whoever follows the cursor hears of the row it is put back on, not of the first row
        // passed on the way (a window would show another record for a moment and reset what
        // it keeps for the current one).
        const QSignalBlocker silencio(this);
        abre();
        for (int i = 0; !chave.isEmpty() && i < quantidade() && (limite < 0 || i < limite); ++i) {
            bool igual = true;
            for (auto it = chave.begin(); it != chave.end() && igual; ++it)
                igual = valorNaLinha(i, it.key()) == it.value();
            if (igual) {
                irPara(i);
                break;
            }
            // At the last loaded row another block is fetched, so the loop can go on while the
            // cursor has rows.
            if (i + 1 == quantidade())
                buscaMais();
        }
    }
    emit estadoMudou(estado());
    emit registroMudou();
}

void DataSet::primeiro()
{
    irPara(0);
}
void DataSet::ultimo()
{
    // Fetches every remaining block; with no rows irPara(-1) leaves the position unchanged.
    while (m_cursor)
        buscaMais();
    irPara(quantidade() - 1);
}

bool DataSet::proximo()
{
    if (m_atual + 1 >= quantidade())
        buscaMais();
    if (m_atual + 1 >= quantidade())
        return false;
    irPara(m_atual + 1);
    return true;
}

bool DataSet::anterior()
{
    if (m_atual <= 0)
        return false;
    irPara(m_atual - 1);
    return true;
}

void DataSet::irPara(int linha)
{
    exigeAberto();
    // A pending edit is posted before moving, even when the target row is out of range and nothing
    // moves.
    if (editando())
        grava();
    if (linha < 0 || linha >= quantidade())
        return;
    m_atual = linha;
    emit registroMudou();
}

bool DataSet::localiza(const QString& campo, const QVariant& procurado)
{
    for (int i = 0; i < quantidade(); ++i) {
        if (valorNaLinha(i, campo) == procurado) {
            irPara(i);
            return true;
        }
        if (i + 1 == quantidade())
            buscaMais();
    }
    return false;
}

bool DataSet::temCampo(const QString& campo) const
{
    return m_campos.contains(campo.toUpper());
}

int DataSet::indiceCampo(const QString& campo) const
{
    const qsizetype i = m_campos.indexOf(campo.toUpper());
    if (i < 0)
        throw ErroBanco(QStringLiteral("Campo inexistente: ") + campo);
    return int(i);
}

QVariant DataSet::valor(const QString& campo) const
{
    exigeAberto();
    const int i = indiceCampo(campo);
    if (editando())
        return m_buffer[size_t(i)];
    return m_atual < 0 ? QVariant() : m_linhas[size_t(m_atual)][size_t(i)];
}

QVariant DataSet::valorNaLinha(int linha, const QString& campo) const
{
    return m_linhas.at(size_t(linha))[size_t(indiceCampo(campo))];
}

void DataSet::defineValor(const QString& campo, const QVariant& novo)
{
    if (!editando())
        edita();
    const int i = indiceCampo(campo);
    // Both equality and nullness are compared, so a switch between NULL and a non-null value that
    // compares equal still counts as a change.
    if (m_buffer[size_t(i)] == novo && m_buffer[size_t(i)].isNull() == novo.isNull())
        return;
    m_buffer[size_t(i)] = novo;
    emit valorMudou(m_campos[i]);
}

void DataSet::insere()
{
    exigeAberto();
    exigeTabela();
    if (editando())
        grava();
    m_buffer.assign(size_t(m_campos.size()), QVariant());
    mudaEstado(Estado::Inserindo);
    // The hook may set defaults through defineValor; the state is already Inserindo, so edita is
    // not called.
    if (aoNovoRegistro)
        aoNovoRegistro(*this);
    emit registroMudou();
}

void DataSet::edita()
{
    exigeAberto();
    exigeTabela();
    if (editando())
        return;
    if (m_atual < 0)
        throw ErroBanco(QStringLiteral("Não há registro para alterar."));
    m_buffer = m_linhas[size_t(m_atual)];
    mudaEstado(Estado::Editando);
}

void DataSet::grava()
{
    if (!editando())
        return;
    if (antesGravar)
        antesGravar(*this);
    if (m_estado == Estado::Inserindo)
        gravaInclusao();
    else
        gravaAlteracao();
    m_buffer.clear();
    mudaEstado(Estado::Navegando);
    if (aposGravar)
        aposGravar(*this);
    emit registroMudou();
}

void DataSet::cancela()
{
    if (!editando())
        return;
    m_buffer.clear();
    mudaEstado(Estado::Navegando);
    emit registroMudou();
}

void DataSet::exclui()
{
    exigeAberto();
    exigeTabela();
    // Deleting a row not yet posted only drops it.
    const bool inserindo = m_estado == Estado::Inserindo;
    // Cancelling first discards any pending edit; the key comes from the stored row, not from the
    // buffer.
    cancela();
    if (inserindo || m_atual < 0)
        return;
    if (antesExcluir)
        antesExcluir(*this);
    QVariantMap parametros;
    const QString sql = QStringLiteral("DELETE FROM ") + identificador(m_tabela) + QStringLiteral(" WHERE ") +
                        condicaoChave(parametros, m_linhas[size_t(m_atual)]);
    executaAtualizacao(sql, parametros, true);
    m_linhas.erase(m_linhas.begin() + m_atual);
    // After removing the last row the position moves back; with no rows left it becomes -1.
    if (m_atual >= quantidade())
        m_atual = quantidade() - 1;
    emit registroMudou();
}

void DataSet::gravaInclusao()
{
    QStringList colunas;
    QStringList valores;
    QVariantMap parametros;
    for (int i = 0; i < m_campos.size(); ++i) {
        // NULL and non-updatable columns are left out, so the server's defaults apply to them.
        if (!m_atualizavel[size_t(i)] || m_buffer[size_t(i)].isNull())
            continue;
        const QString nome = QStringLiteral("V%1").arg(i);
        colunas << identificador(m_campos[i]);
        valores << QLatin1Char(':') + nome;
        parametros[nome] = m_buffer[size_t(i)];
    }
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(identificador(m_tabela), colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
    executaAtualizacao(sql, parametros, false);
    // The new row is placed after the current one, or first when there is none.
    const int posicao = m_atual < 0 ? 0 : m_atual + 1;
    m_linhas.insert(m_linhas.begin() + posicao, m_buffer);
    m_atual = posicao;
}

void DataSet::gravaAlteracao()
{
    const Linha& original = m_linhas[size_t(m_atual)];
    QStringList atribuicoes;
    QVariantMap parametros;
    for (int i = 0; i < m_campos.size(); ++i) {
        const QVariant& novo = m_buffer[size_t(i)];
        const QVariant& antigo = original[size_t(i)];
        // Only updatable columns whose value changed are set; the WHERE uses the original key
        // values.
        if (!m_atualizavel[size_t(i)] || (novo == antigo && novo.isNull() == antigo.isNull()))
            continue;
        const QString nome = QStringLiteral("V%1").arg(i);
        atribuicoes << identificador(m_campos[i]) + QStringLiteral(" = :") + nome;
        parametros[nome] = novo;
    }
    if (!atribuicoes.isEmpty()) {
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                .arg(identificador(m_tabela), atribuicoes.join(QStringLiteral(", ")),
                                     condicaoChave(parametros, original));
        executaAtualizacao(sql, parametros, true);
    }
    // The stored row takes the whole buffer, including edits to columns that were not written.
    m_linhas[size_t(m_atual)] = m_buffer;
}

QString DataSet::condicaoChave(QVariantMap& parametros, const Linha& linha) const
{
    QStringList condicoes;
    for (const QString& chave : m_chaves) {
        // The K_ prefix keeps key parameters apart from the V<index> value parameters of the same
        // statement.
        const QString nome = QStringLiteral("K_") + chave;
        condicoes << identificador(chave) + QStringLiteral(" = :") + nome;
        parametros[nome] = linha[size_t(indiceCampo(chave))];
    }
    return condicoes.join(QStringLiteral(" AND "));
}

void DataSet::executaAtualizacao(const QString& sql, const QVariantMap& parametros, bool exigeLinha)
{
    Transacao transacao(m_conexao);
    transacao.inicia();
    Consulta consulta(transacao);
    consulta.prepara(sql);
    consulta.defineParametros(parametros);
    consulta.executa();
    // When the key matched no row, the error is raised before commit, so the commit is skipped.
    if (exigeLinha && consulta.linhasAfetadas() == 0)
        throw ErroBanco(QStringLiteral("O registro foi alterado ou excluído por outro usuário. Atualize a tela."));
    transacao.commit();
}

void DataSet::mudaEstado(Estado estado)
{
    if (m_estado == estado)
        return;
    m_estado = estado;
    emit estadoMudou(estado);
}

void DataSet::exigeAberto() const
{
    if (!aberto())
        throw ErroBanco(QStringLiteral("A consulta não está aberta."));
}

void DataSet::exigeTabela() const
{
    if (m_tabela.isEmpty() || m_chaves.isEmpty())
        throw ErroBanco(QStringLiteral("A consulta não tem tabela de atualização."));
}

}  // namespace tarvo::db
