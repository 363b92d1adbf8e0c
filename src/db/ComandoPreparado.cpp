/*
 * Wraps a Firebird DSQL statement. The constructor converts named parameters to positional ones,
 * then allocates and prepares the statement. It then describes the output and input columns,
 * checks that every name got a placeholder, and reads the statement type. Each output column gets
 * its own buffer and null indicator for fetches to write into. A failure during preparation frees
 * the handle before the exception propagates, and the destructor frees it too.
 */
#include "db/ComandoPreparado.h"

#include "db/Conexao.h"
#include "db/ParametrosNomeados.h"
#include "db/StatusFirebird.h"
#include "db/Transacao.h"

#include <cstdlib>
#include <cstring>

namespace tarvo::db {

Descritor::~Descritor()
{
    std::free(sqlda);
}

void Descritor::aloca(int n)
{
    std::free(sqlda);
    // An n below 1 becomes 1, so a statement with no columns still gets a descriptor; calloc
    // zeroes every field.
    sqlda = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n < 1 ? 1 : n)));
    sqlda->version = SQLDA_VERSION1;
    sqlda->sqln = static_cast<ISC_SHORT>(n < 1 ? 1 : n);
}

ComandoPreparado::ComandoPreparado(Transacao& transacao, const QString& sql) : m_sql(sql)
{
    const ComandoPosicional comando = converteParametrosNomeados(sql);
    m_nomes = comando.nomes;

    ISC_STATUS_ARRAY status;
    isc_dsql_allocate_statement(status, transacao.conexao().handle(), &m_stmt);
    verificaStatus(status, QStringLiteral("Erro ao preparar comando"));
    try {
        // The statement is prepared with room for 20 output columns; descreveSaida regrows the
        // descriptor when the statement has more.
        m_saida.aloca(20);
        const QByteArray texto = comando.sql.toUtf8();
        isc_dsql_prepare(status, transacao.handle(), &m_stmt, 0, texto.constData(), SQL_DIALECT_V6, m_saida.sqlda);
        verificaStatus(status, QStringLiteral("Erro no comando SQL"));
        descreveSaida();
        descreveEntrada();
        // The database's count of placeholders must equal the number of converted names; otherwise
        // the error quotes the original text.
        if (m_entrada.usados() != m_nomes.size())
            throw ErroBanco(QStringLiteral("Erro no comando SQL: parâmetros não reconhecidos\n") + sql);
        leTipo();
    } catch (...) {
        libera();
        throw;
    }
}

ComandoPreparado::~ComandoPreparado()
{
    libera();
}

void ComandoPreparado::libera()
{
    if (m_stmt) {
        ISC_STATUS_ARRAY status;
        isc_dsql_free_statement(status, &m_stmt, DSQL_drop);
        m_stmt = 0;
    }
}

void ComandoPreparado::descreveSaida()
{
    ISC_STATUS_ARRAY status;
    // sqld is the count the prepare reported: with 25 columns and 20 slots, the descriptor is
    // regrown to 25 and described again.
    if (m_saida.sqlda->sqld > m_saida.sqlda->sqln) {
        m_saida.aloca(m_saida.sqlda->sqld);
        isc_dsql_describe(status, &m_stmt, SQL_DIALECT_V6, m_saida.sqlda);
        verificaStatus(status, QStringLiteral("Erro ao preparar comando"));
    }
    preparaBuffers();
}

void ComandoPreparado::descreveEntrada()
{
    ISC_STATUS_ARRAY status;
    m_entrada.aloca(int(m_nomes.size()));
    isc_dsql_describe_bind(status, &m_stmt, SQL_DIALECT_V6, m_entrada.sqlda);
    verificaStatus(status, QStringLiteral("Erro ao preparar parâmetros"));
    // Same two-step as the output: first one slot per name, then regrow and describe again if the
    // database reports more.
    if (m_entrada.sqlda->sqld > m_entrada.sqlda->sqln) {
        m_entrada.aloca(m_entrada.sqlda->sqld);
        isc_dsql_describe_bind(status, &m_stmt, SQL_DIALECT_V6, m_entrada.sqlda);
        verificaStatus(status, QStringLiteral("Erro ao preparar parâmetros"));
    }
    // Keeps a copy of the input description, because each run overwrites the descriptor's type
    // fields with those of its values.
    m_entradaDescrita.assign(m_entrada.sqlda->sqlvar, m_entrada.sqlda->sqlvar + m_entrada.usados());
}

void ComandoPreparado::preparaBuffers()
{
    m_buffers.assign(static_cast<size_t>(m_saida.usados()), {});
    m_nulos.assign(static_cast<size_t>(m_saida.usados()), 0);
    for (int i = 0; i < m_saida.usados(); ++i) {
        XSQLVAR& v = m_saida.var(i);
        int tamanho = v.sqllen;
        // VARCHAR data is preceded by a 2-byte length, so a column with sqllen 10 gets 10 + 2 + 1
        // = 13 bytes.
        if ((v.sqltype & ~1) == SQL_VARYING)
            tamanho += 2;
        m_buffers[size_t(i)].resize(tamanho + 1);
        v.sqldata = m_buffers[size_t(i)].data();
        v.sqlind = &m_nulos[size_t(i)];
        // Setting the low bit marks every column nullable, so a fetch writes null flags into
        // m_nulos, which nulo() reads as negative.
        v.sqltype = static_cast<short>(v.sqltype | 1);
    }
}

void ComandoPreparado::leTipo()
{
    const char pedido[] = {isc_info_sql_stmt_type};
    char resposta[16];
    ISC_STATUS_ARRAY status;
    isc_dsql_sql_info(status, &m_stmt, sizeof pedido, pedido, sizeof resposta, resposta);
    verificaStatus(status, QStringLiteral("Erro ao preparar comando"));
    // The reply holds the item byte, then a 2-byte little-endian length, then a value of that
    // length.
    const short tamanho = static_cast<short>(isc_vax_integer(resposta + 1, 2));
    m_tipo = static_cast<int>(isc_vax_integer(resposta + 3, tamanho));
}

bool ComandoPreparado::ehConsulta() const
{
    return m_tipo == isc_info_sql_stmt_select || m_tipo == isc_info_sql_stmt_select_for_upd;
}

bool ComandoPreparado::ehDefinicao() const
{
    return m_tipo == isc_info_sql_stmt_ddl;
}

bool ComandoPreparado::podeSerGuardado() const
{
    // Only selects, DML and procedure calls can go back to the cache; the cache drops any other
    // statement when it is returned.
    switch (m_tipo) {
        case isc_info_sql_stmt_select:
        case isc_info_sql_stmt_select_for_upd:
        case isc_info_sql_stmt_insert:
        case isc_info_sql_stmt_update:
        case isc_info_sql_stmt_delete:
        case isc_info_sql_stmt_exec_procedure:
            return true;
        default:
            return false;
    }
}

void ComandoPreparado::fechaCursor()
{
    ISC_STATUS_ARRAY status;
    // DSQL_close only closes the open cursor and keeps the statement prepared for another run,
    // unlike the DSQL_drop in libera.
    isc_dsql_free_statement(status, &m_stmt, DSQL_close);
}

}  // namespace tarvo::db
