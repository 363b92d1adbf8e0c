/*
 * Runs one Firebird statement for a Consulta through the raw client API: prepara takes a prepared
 * statement from the attachment's cache, defineParametro fills values by upper-case name, executa
 * sends every parameter as UTF8 text (or as a blob written beforehand) and either opens a cursor
 * or receives a single output row, and proximo and valor read rows by converting each output
 * buffer into a QVariant. A statement goes back to the cache when the query is re-prepared or
 * destroyed, unless its last execution or fetch failed, in which case it is dropped. valorUnico
 * and linhaUnica wrap this cycle in a transaction of their own.
 */
#include "db/Consulta.h"

#include "db/CacheComandos.h"
#include "db/ComandoPreparado.h"
#include "db/Conexao.h"
#include "db/StatusFirebird.h"
#include "db/Transacao.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace tarvo::db {

namespace {

// Character set id put on every text parameter, so the server reads the bytes as UTF8.
constexpr short kCharsetUtf8 = 4;
constexpr short kBlobTexto = 1;

// Name fields have a fixed size and may carry trailing padding, hence the trim.
QString nomeDoVar(const char* texto, short tamanho)
{
    return QString::fromUtf8(texto, tamanho).trimmed();
}

// Writes the bytes into a new blob on the transaction and returns its id, which a parameter then
// points to.
ISC_QUAD gravaBlob(Transacao& t, const QByteArray& dados)
{
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    ISC_QUAD id{};
    isc_create_blob2(status, t.conexao().handle(), t.handle(), &blob, &id, 0, nullptr);
    verificaStatus(status, QStringLiteral("Erro ao gravar dado longo"));
    // Data goes out in pieces of at most 32000 bytes, so the size fits the unsigned short length;
    // 70000 bytes, for example, are sent as 32000, 32000 and 6000.
    constexpr qsizetype kSegmento = 32000;
    for (qsizetype pos = 0; pos < dados.size(); pos += kSegmento) {
        const auto tamanho = static_cast<unsigned short>(std::min(kSegmento, dados.size() - pos));
        isc_put_segment(status, &blob, tamanho, dados.constData() + pos);
        // On a failed segment the blob is cancelled with a separate status array, so the original
        // error is the one reported.
        if (status[0] == 1 && status[1] != 0) {
            ISC_STATUS_ARRAY ignorado;
            isc_cancel_blob(ignorado, &blob);
            verificaStatus(status, QStringLiteral("Erro ao gravar dado longo"));
        }
    }
    isc_close_blob(status, &blob);
    verificaStatus(status, QStringLiteral("Erro ao gravar dado longo"));
    return id;
}

QByteArray leBlob(Transacao& t, ISC_QUAD id)
{
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    isc_open_blob2(status, t.conexao().handle(), t.handle(), &blob, &id, 0, nullptr);
    verificaStatus(status, QStringLiteral("Erro ao ler dado longo"));
    QByteArray dados;
    char segmento[32768];
    for (;;) {
        unsigned short lidos = 0;
        // Both a full segment (0) and a partial one (isc_segment) carry data to append; only
        // isc_segstr_eof ends the loop normally.
        const ISC_STATUS r = isc_get_segment(status, &blob, &lidos, sizeof segmento, segmento);
        if (r == 0 || r == isc_segment) {
            dados.append(segmento, lidos);
            continue;
        }
        if (r == isc_segstr_eof)
            break;
        verificaStatus(status, QStringLiteral("Erro ao ler dado longo"));
        break;
    }
    isc_close_blob(status, &blob);
    return dados;
}

// Renders a parameter as the text the server converts to the column's type; dates use ISO order,
// and doubles keep 17 significant digits so they read back unchanged.
QByteArray textoDoValor(const QVariant& valor)
{
    switch (valor.typeId()) {
        case QMetaType::QDate:
            return valor.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
        case QMetaType::QDateTime:
            return valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
        case QMetaType::QTime:
            return valor.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
        case QMetaType::Double:
        case QMetaType::Float:
            return QByteArray::number(valor.toDouble(), 'g', 17);
        case QMetaType::Bool:
            return valor.toBool() ? QByteArrayLiteral("TRUE") : QByteArrayLiteral("FALSE");
        case QMetaType::QByteArray:
            return valor.toByteArray();
        default:
            return valor.toString().toUtf8();
    }
}

// An exact number of the column: whole numbers as qint64, scaled ones as double.
template <typename T>
QVariant inteiro(const char* dados, short sqlscale)
{
    // memcpy avoids reading a possibly unaligned buffer through a typed pointer.
    T n;
    std::memcpy(&n, dados, sizeof n);
    // A negative scale divides by a power of ten: a stored 12345 with scale -2 becomes 123.45.
    if (sqlscale < 0)
        return static_cast<double>(n) / std::pow(10.0, -sqlscale);
    return static_cast<qint64>(n);
}

}  // namespace

struct Consulta::Privado {
    explicit Privado(Transacao& t) : transacao(t) {}

    Transacao& transacao;
    QString sql;
    std::unique_ptr<ComandoPreparado> comando;
    bool falhou = false;  // a statement that failed to run is not kept for later queries
    bool cursorAberto = false;
    bool linhaUnicaPendente = false;
    bool temLinha = false;
    // One slot per entry of nomesParametros, so a name used twice has two slots, both filled by
    // defineParametro.
    std::vector<QVariant> valoresParametros;
    // The next three vectors own the storage that the input XSQLVARs point to; they must stay
    // untouched between montaEntrada and the execution.
    std::vector<QByteArray> dadosParametros;
    std::vector<ISC_QUAD> blobsParametros;
    std::vector<short> nulosParametros;

    CacheComandos& cache() { return transacao.conexao().comandos(); }

    void fechaCursor()
    {
        if (cursorAberto)
            comando->fechaCursor();
        cursorAberto = false;
        linhaUnicaPendente = false;
        temLinha = false;
    }

    // Hands the statement back to the cache for reuse, or discards it when the last execution or
    // fetch failed.
    void libera()
    {
        if (!comando)
            return;
        fechaCursor();
        if (falhou)
            comando.reset();
        else
            cache().devolve(std::move(comando));
        falhou = false;
    }

    // Rebuilds every input variable from its prepared description, because an earlier call
    // overwrote its type, length and data pointer.
    void montaEntrada()
    {
        Descritor& entrada = comando->entrada();
        const int n = entrada.usados();
        dadosParametros.assign(size_t(n), {});
        blobsParametros.assign(size_t(n), ISC_QUAD{});
        nulosParametros.assign(size_t(n), 0);
        for (int i = 0; i < n; ++i) {
            XSQLVAR& v = entrada.var(i);
            v = comando->entradaDescrita(i);
            const QVariant& valor = valoresParametros[size_t(i)];
            const short tipoOriginal = static_cast<short>(v.sqltype & ~1);
            // The low bit of sqltype marks the variable as nullable, which lets sqlind carry -1
            // for NULL.
            v.sqlind = &nulosParametros[size_t(i)];
            if (valor.isNull() || !valor.isValid()) {
                nulosParametros[size_t(i)] = -1;
                v.sqltype = static_cast<short>(tipoOriginal | 1);
                continue;
            }
            // Blob parameters get a blob written now in the same transaction; every other type is
            // sent as text.
            if (tipoOriginal == SQL_BLOB) {
                QByteArray dados =
                    valor.typeId() == QMetaType::QByteArray ? valor.toByteArray() : valor.toString().toUtf8();
                blobsParametros[size_t(i)] = gravaBlob(transacao, dados);
                v.sqltype = SQL_BLOB | 1;
                v.sqldata = reinterpret_cast<char*>(&blobsParametros[size_t(i)]);
                v.sqllen = sizeof(ISC_QUAD);
                continue;
            }
            dadosParametros[size_t(i)] = textoDoValor(valor);
            v.sqltype = SQL_TEXT | 1;
            v.sqlsubtype = kCharsetUtf8;
            v.sqlscale = 0;
            v.sqllen = static_cast<ISC_SHORT>(dadosParametros[size_t(i)].size());
            v.sqldata = dadosParametros[size_t(i)].data();
        }
    }
};

Consulta::Consulta(Transacao& transacao) : d(std::make_unique<Privado>(transacao)) {}

Consulta::~Consulta()
{
    d->libera();
}

const QString& Consulta::sql() const
{
    return d->sql;
}
Transacao& Consulta::transacao()
{
    return d->transacao;
}

void Consulta::prepara(const QString& sql)
{
    // Releasing first returns or discards the previous statement before this one is taken.
    d->libera();
    d->sql = sql;
    d->comando = d->cache().obtem(d->transacao, sql);
    // A definition statement empties the attachment's cache, so later statements are prepared
    // again.
    if (d->comando->ehDefinicao())
        d->cache().esvazia();
    d->valoresParametros.assign(size_t(d->comando->nomesParametros().size()), QVariant());
}

void Consulta::defineParametro(const QString& nome, const QVariant& valor)
{
    if (!d->comando)
        throw ErroBanco(QStringLiteral("Comando não preparado."));
    // Parameter names are compared in upper case; an unknown name throws instead of being ignored.
    const QString chave = nome.toUpper();
    const QStringList& nomes = d->comando->nomesParametros();
    bool achou = false;
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        if (nomes[i] == chave) {
            d->valoresParametros[size_t(i)] = valor;
            achou = true;
        }
    }
    if (!achou)
        throw ErroBanco(QStringLiteral("Parâmetro inexistente: ") + nome);
}

void Consulta::defineParametros(const QVariantMap& valores)
{
    for (auto it = valores.begin(); it != valores.end(); ++it)
        defineParametro(it.key(), it.value());
}

void Consulta::executa()
{
    if (!d->comando)
        throw ErroBanco(QStringLiteral("Comando não preparado."));
    // Any cursor of a previous execution is closed before running again.
    fecha();
    // falhou stays true if anything below throws, including a blob write in montaEntrada, so
    // libera then drops the statement instead of caching it.
    d->falhou = true;
    d->montaEntrada();
    ISC_STATUS_ARRAY status;
    Descritor& entradaDescrita = d->comando->entrada();
    XSQLDA* entrada = entradaDescrita.usados() > 0 ? entradaDescrita.sqlda : nullptr;
    // A query opens a cursor read by proximo; any other statement runs with execute2, which fills
    // the output descriptor with at most one row, reported once by the next proximo.
    if (d->comando->ehConsulta()) {
        isc_dsql_execute(status, d->transacao.handle(), d->comando->handle(), SQL_DIALECT_V6, entrada);
        verificaStatus(status, QStringLiteral("Erro ao executar consulta"));
        d->cursorAberto = true;
    } else {
        XSQLDA* saida = d->comando->saida().usados() > 0 ? d->comando->saida().sqlda : nullptr;
        isc_dsql_execute2(status, d->transacao.handle(), d->comando->handle(), SQL_DIALECT_V6, entrada, saida);
        verificaStatus(status, QStringLiteral("Erro ao executar comando"));
        d->linhaUnicaPendente = saida != nullptr;
    }
    d->falhou = false;
}

bool Consulta::proximo()
{
    // The single row that execute2 returned is handed out once without a fetch.
    if (d->linhaUnicaPendente) {
        d->linhaUnicaPendente = false;
        d->temLinha = true;
        return true;
    }
    if (!d->cursorAberto) {
        d->temLinha = false;
        return false;
    }
    ISC_STATUS_ARRAY status;
    const ISC_STATUS r = isc_dsql_fetch(status, d->comando->handle(), SQL_DIALECT_V6, d->comando->saida().sqlda);
    // A fetch result of 100 is treated as the end of rows: the cursor closes and false is
    // returned.
    if (r == 100) {
        fecha();
        return false;
    }
    // Marks the statement as failed before the error is reported, so it is not reused.
    if (status[0] == 1 && status[1] != 0)
        d->falhou = true;
    verificaStatus(status, QStringLiteral("Erro ao ler registros"));
    d->temLinha = true;
    return true;
}

void Consulta::fecha()
{
    if (d->comando)
        d->fechaCursor();
}

int Consulta::colunas() const
{
    return d->comando ? d->comando->saida().usados() : 0;
}

QString Consulta::nomeColuna(int i) const
{
    const XSQLVAR& v = d->comando->saida().var(i);
    return nomeDoVar(v.aliasname, v.aliasname_length).toUpper();
}

QString Consulta::tabelaColuna(int i) const
{
    const XSQLVAR& v = d->comando->saida().var(i);
    return nomeDoVar(v.relname, v.relname_length);
}

QString Consulta::campoColuna(int i) const
{
    const XSQLVAR& v = d->comando->saida().var(i);
    return nomeDoVar(v.sqlname, v.sqlname_length);
}

int Consulta::indiceColuna(const QString& nome) const
{
    const QString chave = nome.toUpper();
    for (int i = 0; i < colunas(); ++i)
        if (nomeColuna(i) == chave)
            return i;
    return -1;
}

QVariant Consulta::valor(const QString& nome) const
{
    const int i = indiceColuna(nome);
    if (i < 0)
        throw ErroBanco(QStringLiteral("Campo inexistente na consulta: ") + nome);
    return valor(i);
}

QVariant Consulta::valor(int i) const
{
    if (!d->temLinha)
        throw ErroBanco(QStringLiteral("Não há registro atual na consulta."));
    const XSQLVAR& v = d->comando->saida().var(i);
    // NULL columns come back as an invalid QVariant before any type is looked at.
    if (d->comando->nulo(i))
        return {};
    const char* dados = v.sqldata;
    switch (v.sqltype & ~1) {
        case SQL_TEXT: {
            QString texto = QString::fromUtf8(dados, v.sqllen);
            // CHAR columns are padded with blanks to their length; those are removed.
            while (texto.endsWith(QLatin1Char(' ')))
                texto.chop(1);
            return texto;
        }
        case SQL_VARYING: {
            short tamanho;
            // VARCHAR data starts with a 2-byte length followed by the bytes.
            std::memcpy(&tamanho, dados, sizeof tamanho);
            return QString::fromUtf8(dados + 2, tamanho);
        }
        case SQL_SHORT:
            return inteiro<short>(dados, v.sqlscale);
        case SQL_LONG:
            return inteiro<ISC_LONG>(dados, v.sqlscale);
        case SQL_INT64:
            return inteiro<ISC_INT64>(dados, v.sqlscale);
        case SQL_FLOAT: {
            float f;
            std::memcpy(&f, dados, sizeof f);
            return double(f);
        }
        case SQL_DOUBLE: {
            double f;
            std::memcpy(&f, dados, sizeof f);
            return f;
        }
        case SQL_BOOLEAN:
            return *reinterpret_cast<const unsigned char*>(dados) != 0;
        case SQL_TYPE_DATE: {
            struct tm t {};
            isc_decode_sql_date(reinterpret_cast<const ISC_DATE*>(dados), &t);
            // struct tm counts years from 1900 and months from 0, hence the offsets.
            return QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
        }
        case SQL_TYPE_TIME: {
            const ISC_TIME tempo = *reinterpret_cast<const ISC_TIME*>(dados);
            // ISC_TIME counts ten-thousandths of a second; 123456789 becomes 12345678 ms, that is
            // 03:25:45.678.
            return QTime::fromMSecsSinceStartOfDay(int(tempo / 10));
        }
        case SQL_TIMESTAMP: {
            const auto* ts = reinterpret_cast<const ISC_TIMESTAMP*>(dados);
            struct tm t {};
            isc_decode_sql_date(&ts->timestamp_date, &t);
            return QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday),
                             QTime::fromMSecsSinceStartOfDay(int(ts->timestamp_time / 10)));
        }
        // The blob is read from the server on every call, so repeated calls on one column read it
        // again.
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, dados, sizeof id);
            const QByteArray conteudo = leBlob(d->transacao, id);
            if (v.sqlsubtype == kBlobTexto)
                return QString::fromUtf8(conteudo);
            return conteudo;
        }
        default:
            throw ErroBanco(QStringLiteral("Tipo de campo não suportado: ") + nomeColuna(i));
    }
}

int Consulta::linhasAfetadas() const
{
    // The answer to isc_info_sql_records has the tag, a 2-byte length, then items each made of a
    // code, a 2-byte length and a value, ending with isc_info_end.
    const char pedido[] = {isc_info_sql_records};
    char resposta[64];
    ISC_STATUS_ARRAY status;
    isc_dsql_sql_info(status, d->comando->handle(), sizeof pedido, pedido, sizeof resposta, resposta);
    verificaStatus(status, QStringLiteral("Erro ao contar registros alterados"));
    if (resposta[0] != isc_info_sql_records)
        return 0;
    int total = 0;
    // Starting three bytes in skips the tag and its length; only insert, update and delete counts
    // are added, so select counts are left out.
    for (const char* p = resposta + 3; *p != isc_info_end;) {
        const char item = *p++;
        const short tamanho = static_cast<short>(isc_vax_integer(p, 2));
        p += 2;
        const int quantidade = static_cast<int>(isc_vax_integer(p, tamanho));
        p += tamanho;
        if (item == isc_info_req_insert_count || item == isc_info_req_update_count || item == isc_info_req_delete_count)
            total += quantidade;
    }
    return total;
}

}  // namespace tarvo::db

namespace tarvo::db {

namespace {

// Runs a query in a short transaction of its own and hands its first row, when there is one,
// to `le`.
void lePrimeiraLinha(Conexao& conexao, const QString& sql, const QVariantMap& parametros,
                     const std::function<void(const Consulta&)>& le)
{
    // Only the first row is read; fecha runs before commit so the cursor is closed when the
    // transaction ends.
    Transacao transacao(conexao);
    transacao.inicia();
    Consulta consulta(transacao);
    consulta.prepara(sql);
    consulta.defineParametros(parametros);
    consulta.executa();
    if (consulta.proximo())
        le(consulta);
    consulta.fecha();
    transacao.commit();
}

}  // namespace

QVariant valorUnico(Conexao& conexao, const QString& sql, const QVariantMap& parametros, const QString& coluna)
{
    QVariant valor;
    lePrimeiraLinha(conexao, sql, parametros, [&](const Consulta& consulta) {
        valor = coluna.isEmpty() ? consulta.valor(0) : consulta.valor(coluna);
    });
    return valor;
}

QVariantMap linhaUnica(Conexao& conexao, const QString& sql, const QVariantMap& parametros)
{
    QVariantMap linha;
    lePrimeiraLinha(conexao, sql, parametros, [&](const Consulta& consulta) {
        for (int i = 0; i < consulta.colunas(); ++i)
            linha.insert(consulta.nomeColuna(i), consulta.valor(i));
    });
    return linha;
}

}  // namespace tarvo::db
