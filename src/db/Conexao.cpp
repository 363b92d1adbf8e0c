/*
 * Manages one Firebird attachment. It builds the database parameter buffer from the connection
 * settings, attaches and detaches, drops or creates a database, and runs a single statement in a
 * transaction of its own. The statement cache is emptied before each detach or drop, so no cached
 * statement outlives its attachment.
 */
#include "db/Conexao.h"

#include "db/CacheComandos.h"
#include "db/Consulta.h"
#include "db/StatusFirebird.h"
#include "db/Transacao.h"

#include <QByteArray>
#include <ibase.h>

namespace tarvo::db {

namespace {

// Each item is a tag, a one-byte length and the value's bytes.
void adicionaTexto(QByteArray& dpb, char etiqueta, const QByteArray& valor)
{
    dpb.append(etiqueta);
    dpb.append(static_cast<char>(valor.size()));
    dpb.append(valor);
}

// The value is written as four bytes, least significant first: 30 becomes 1E 00 00 00 after the
// tag and the length 4.
void adicionaInteiro(QByteArray& dpb, char etiqueta, quint32 valor)
{
    dpb.append(etiqueta);
    dpb.append(char(4));
    for (int i = 0; i < 4; ++i)
        dpb.append(static_cast<char>((valor >> (8 * i)) & 0xff));
}

QByteArray montaDpb(const ParametrosConexao& p)
{
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    // The filename item is sent with length 0 and no value.
    dpb.append(char(isc_dpb_utf8_filename));
    dpb.append(char(0));
    adicionaTexto(dpb, isc_dpb_user_name, p.usuario.toUtf8());
    if (!p.senha.isEmpty())
        adicionaTexto(dpb, isc_dpb_password, p.senha.toUtf8());
    adicionaTexto(dpb, isc_dpb_lc_ctype, QByteArrayLiteral("UTF8"));
    // The connect timeout is added only when a server name is set.
    if (!p.servidor.trimmed().isEmpty())
        adicionaInteiro(dpb, isc_dpb_connect_timeout, static_cast<quint32>(p.tempoConexaoSegundos));
    return dpb;
}

// Doubles embedded single quotes and wraps the result in quotes: d'agua becomes 'd''agua'.
QString literal(const QString& texto)
{
    QString copia = texto;
    return QLatin1Char('\'') + copia.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

}  // namespace

Conexao::Conexao(ParametrosConexao parametros)
    : m_parametros(std::move(parametros)), m_comandos(std::make_unique<CacheComandos>())
{
}

Conexao::~Conexao()
{
    m_comandos->esvazia();
    if (conectada()) {
        ISC_STATUS_ARRAY status;
        isc_detach_database(status, &m_handle);
    }
}

void Conexao::defineParametros(const ParametrosConexao& parametros)
{
    desconecta();
    m_parametros = parametros;
}

void Conexao::conecta()
{
    if (conectada())
        return;
    const QByteArray nome = m_parametros.nomeBanco().toUtf8();
    const QByteArray dpb = montaDpb(m_parametros);
    ISC_STATUS_ARRAY status;
    isc_attach_database(status, static_cast<short>(nome.size()), nome.constData(), &m_handle,
                        static_cast<short>(dpb.size()), dpb.constData());
    // The handle is cleared before the error is reported, so a failed attach leaves no handle set.
    if (status[0] == 1 && status[1] != 0) {
        m_handle = 0;
        verificaStatus(status, QStringLiteral("Erro ao conectar na base de dados ") + m_parametros.nomeBanco());
    }
}

void Conexao::desconecta()
{
    if (!conectada())
        return;
    // Cached statements belong to this attachment, so they are freed before it is detached.
    m_comandos->esvazia();
    ISC_STATUS_ARRAY status;
    isc_detach_database(status, &m_handle);
    // The handle is cleared before the status is checked, so a failed detach still leaves it
    // zeroed.
    m_handle = 0;
    verificaStatus(status, QStringLiteral("Erro ao desconectar da base de dados"));
}

void Conexao::apagaBanco()
{
    m_comandos->esvazia();
    ISC_STATUS_ARRAY status;
    isc_drop_database(status, &m_handle);
    verificaStatus(status, QStringLiteral("Erro ao apagar a base de dados ") + m_parametros.nomeBanco());
    m_handle = 0;
}

void Conexao::criaBanco(const ParametrosConexao& p)
{
    // Runs CREATE DATABASE through execute_immediate with empty database and transaction handles;
    // the call attaches the new database, which is then detached at once.
    QString sql = QStringLiteral("CREATE DATABASE %1 USER %2").arg(literal(p.nomeBanco()), literal(p.usuario));
    if (!p.senha.isEmpty())
        sql += QStringLiteral(" PASSWORD ") + literal(p.senha);
    sql += QStringLiteral(" PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8");
    const QByteArray comando = sql.toUtf8();
    isc_db_handle banco = 0;
    isc_tr_handle transacao = 0;
    ISC_STATUS_ARRAY status;
    isc_dsql_execute_immediate(status, &banco, &transacao, 0, comando.constData(), SQL_DIALECT_V6, nullptr);
    verificaStatus(status, QStringLiteral("Erro ao criar a base de dados ") + p.nomeBanco());
    isc_detach_database(status, &banco);
    verificaStatus(status, QStringLiteral("Erro ao fechar a base de dados criada"));
}

void Conexao::executa(const QString& sql, const QVariantMap& parametros)
{
    // Each call prepares, runs and commits in its own transaction; an exception before the commit
    // skips it.
    Transacao transacao(*this);
    transacao.inicia();
    Consulta consulta(transacao);
    consulta.prepara(sql);
    consulta.defineParametros(parametros);
    consulta.executa();
    consulta.fecha();
    transacao.commit();
}

}  // namespace tarvo::db
