/*
 * Writes the EFD D100 and D190 records of a company's CT-es (model 57) and CT-es OS (model 67)
 * issued in a period. quantidade counts the rows that both filters select so that progress can be
 * shown. escreve writes the CT-es and then the CT-es OS, calling the callback with a running count
 * for each row read. Each row becomes a Documento. registra rejects a regular document without a
 * taker by throwing RecusaSped, adds the taker to the participant set and its ICMS to the total
 * kept in the object, and escreveDocumento then writes D100 and, for regular documents only, D190.
 */
#include "exportacao/sped/DocumentosSped.h"

#include "cte/EstadoCte.h"
#include "db/Consulta.h"
#include "engine/comum/DocumentoFiscal.h"
#include "exportacao/sped/ColunasConsulta.h"
#include "exportacao/sped/EscritorEfd.h"
#include "exportacao/sped/FormatoEfd.h"
#include "exportacao/sped/RecusaSped.h"

#include <QDateTime>

namespace tarvo::sped {

namespace {

// TP_CT-e values that reference the substituted document.
bool referenciaSubstituido(int tipo)
{
    return tipo == 3 || tipo == 6;
}

QString codigoParticipante(int codCliente)
{
    // Ten digits zero-filled after the prefix: client 42 gives "CTE0000000042".
    return QStringLiteral("CTE%1").arg(codCliente, 10, 10, QLatin1Char('0'));
}

// "SN" (Simples Nacional) is booked as 00; three digits with the origin 0 in front.
QString cstIcms(const QString& cst)
{
    QString codigo = cst.trimmed();
    codigo.replace(QStringLiteral("SN"), QStringLiteral("00"), Qt::CaseInsensitive);
    // With truncation on, anything longer keeps its first three characters. For example, "40"
    // gives "040", "SN" gives "00" and then "000", and "1234" gives "123".
    return codigo.rightJustified(3, QLatin1Char('0'), true);
}

QString texto(const QVariant& valor)
{
    // A null column becomes an empty field.
    return valor.isNull() ? QString() : valor.toString();
}

QString serie(const QVariant& valor)
{
    // A null series gives "000", and "1" gives "001"; a series longer than three characters is
    // left whole.
    return (valor.isNull() ? QString() : valor.toString().trimmed()).rightJustified(3, QLatin1Char('0'));
}

QString aliquota(const QVariant& valor)
{
    // A null rate leaves the field empty; otherwise the percentage goes through the same centavos
    // and valorEfd conversion as the money fields.
    return valor.isNull() ? QString() : valorEfd(centavos(valor.toDouble()));
}

}  // namespace

// The values of a booked document, whatever its table.
struct DocumentosSped::Documento {
    QString modelo;
    bool cancelado = false;
    int tipo = 0;  // TP_CT-e
    QVariant serie;
    QVariant numero;
    QString chave;
    QString chaveReferenciada;
    QVariant tomador;
    QDate emissao;
    // valor, base and icms hold what centavos returns, so totals add as integers. The QVariant
    // fields keep a null, which texto and aliquota turn into an empty field.
    qint64 valor = 0;
    qint64 base = 0;
    qint64 icms = 0;
    QVariant aliquota;
    QString cst;
    QVariant cfop;
    QVariant municipioOrigem;
    QVariant municipioDestino;
};

DocumentosSped::DocumentosSped(db::Transacao& transacao, int codEmpresa, const PeriodoSped& periodo)
    : m_transacao(transacao), m_codEmpresa(codEmpresa), m_periodo(periodo)
{
}

namespace {

using Documento = DocumentosSped::Documento;

QVariantMap parametrosPeriodo(int codEmpresa, const PeriodoSped& periodo)
{
    // The end bound is midnight of the day after `fim`, compared with <, so every time on the last
    // day is included; for example, an end on the 31st gives 00:00 on the 1st of the next month.
    return {{QStringLiteral("COD_EMP"), codEmpresa},
            {QStringLiteral("DATA_INI"), QDateTime(periodo.inicio, QTime(0, 0))},
            {QStringLiteral("DATA_FIM"), QDateTime(periodo.fim.addDays(1), QTime(0, 0))}};
}

// These filters are shared by quantidade and by the readers, so the count matches the rows read.
// CT-es still need a key, and their state is filtered again row by row.
const QString filtroCte = QStringLiteral(
    "FROM CTE WHERE COD_EMP = :COD_EMP AND DH_EMI >= :DATA_INI AND DH_EMI < :DATA_FIM AND ENVIO_CHAVE IS NOT NULL");
const QString filtroCteOs = QStringLiteral(
    "FROM CTE_OS WHERE COD_EMP = :COD_EMP AND DH_EMISS >= :DATA_INI AND DH_EMISS < :DATA_FIM "
    "AND STATUS IN (100, 101)");

void escreveDocumento(const Documento& d, EscritorEfd& escritor)
{
    // A cancellation gives 02, type 1 gives 06, and every other type gives 00.
    const QString codSit = d.cancelado   ? QStringLiteral("02")
                           : d.tipo == 1 ? QStringLiteral("06")
                                         : QStringLiteral("00");
    if (d.cancelado) {
        // Only the identification of a cancelled document is filled.
        QStringList campos{
            QStringLiteral("D100"), QStringLiteral("1"), QStringLiteral("0"), QString(), d.modelo, codSit,
            serie(d.serie),         QString(),           texto(d.numero),     d.chave};
        // The record is padded with empty fields to 25, the same field count as a regular D100.
        campos.resize(25);
        escritor.registro(campos);
        return;
    }
    const QString data = dataEfd(d.emissao);
    // Fields are positional: the participant code is built from the taker exactly as the
    // participant set records it, and the issue date fills both date fields.
    escritor.registro({QStringLiteral("D100"),
                       QStringLiteral("1"),
                       QStringLiteral("0"),
                       codigoParticipante(d.tomador.toInt()),
                       d.modelo,
                       codSit,
                       serie(d.serie),
                       QString(),
                       texto(d.numero),
                       d.chave,
                       data,
                       data,
                       QString::number(d.tipo),
                       referenciaSubstituido(d.tipo) ? d.chaveReferenciada : QString(),
                       valorEfd(d.valor),
                       QString(),
                       QStringLiteral("9"),
                       valorEfd(d.valor),
                       valorEfd(d.base),
                       valorEfd(d.icms),
                       QString(),
                       QString(),
                       QString(),
                       texto(d.municipioOrigem),
                       texto(d.municipioDestino)});
    const QString cst = cstIcms(d.cst);
    // CST 20 or 70 means a reduced base, and the reduction is the value minus the base, never
    // negative. For example, a value of 100000 with a base of 80000 gives 20000 in the same units;
    // for other CSTs it is 0.
    const bool reducao = cst.endsWith(QLatin1String("20")) || cst.endsWith(QLatin1String("70"));
    const qint64 reduzido = reducao && d.valor > d.base ? d.valor - d.base : 0;
    escritor.registro({QStringLiteral("D190"), cst, texto(d.cfop), aliquota(d.aliquota), valorEfd(d.valor),
                       valorEfd(d.base), valorEfd(d.icms), valorEfd(reduzido), QString()});
}

// The values of a booked document, named alike in both queries.
void leValores(const ColunasConsulta& c, Documento& d)
{
    // Both queries alias their columns to these names, so this one reader serves both tables.
    d.emissao = c.valor(QStringLiteral("EMISSAO")).toDateTime().date();
    d.valor = centavos(c.valor(QStringLiteral("VALOR")).toDouble());
    d.base = centavos(c.valor(QStringLiteral("BASE")).toDouble());
    d.icms = centavos(c.valor(QStringLiteral("ICMS")).toDouble());
    d.aliquota = c.valor(QStringLiteral("ALIQUOTA"));
    d.cst = c.valor(QStringLiteral("CST")).toString();
    d.cfop = c.valor(QStringLiteral("CFOP"));
    d.municipioOrigem = c.valor(QStringLiteral("ORIGEM"));
    d.municipioDestino = c.valor(QStringLiteral("DESTINO"));
}

}  // namespace

// A regular document needs its taker; its values, taker and ICMS are taken before it is written.
void DocumentosSped::registra(const ColunasConsulta& c, const QString& tipo, Documento& d, EscritorEfd& escritor)
{
    // A cancelled document skips the taker check, the values, the participant set and the ICMS
    // total. The throw stops the whole pass, and the records already written stay with the writer.
    if (!d.cancelado) {
        if (d.tomador.isNull())
            throw RecusaSped(QStringLiteral("%1 série %2 número %3 sem tomador informado.")
                                 .arg(tipo, texto(d.serie), texto(d.numero)));
        leValores(c, d);
        m_participantes.insert(d.tomador.toInt());
        m_icms += d.icms;
    }
    escreveDocumento(d, escritor);
}

int DocumentosSped::quantidade()
{
    const QVariantMap parametros = parametrosPeriodo(m_codEmpresa, m_periodo);
    int total = 0;
    for (const QString& filtro : {filtroCte, filtroCteOs}) {
        db::Consulta consulta(m_transacao);
        consulta.prepara(QStringLiteral("SELECT COUNT(*) ") + filtro);
        consulta.defineParametros(parametros);
        consulta.executa();
        // COUNT(*) always returns one row; the check only guards the read.
        if (consulta.proximo())
            total += consulta.valor(0).toInt();
    }
    return total;
}

void DocumentosSped::escreve(EscritorEfd& escritor, const std::function<void(int lido)>& lido)
{
    int lidos = 0;
    // The counter is shared by both passes, so the CT-e OS count continues from where the CT-es
    // stopped.
    const auto avanca = [&]() { lido(++lidos); };
    escreveCtes(escritor, avanca);
    escreveCtesOs(escritor, avanca);
}

void DocumentosSped::escreveCtes(EscritorEfd& escritor, const std::function<void()>& avanca)
{
    db::Consulta consulta(m_transacao);
    consulta.prepara(
        QStringLiteral("SELECT SERIE, NUMERO, DH_EMI AS EMISSAO, MODO, CFOP, CHAVE_REF, INI_IBGE AS ORIGEM, "
                       "FIM_IBGE AS DESTINO, COM_TOMADOR, COD_REMETENTE, COD_EXPEDIDOR, COD_RECEBEDOR, "
                       "COD_DESTINATARIO, COD_TOMADOR, VALOR_PRESTACAO AS VALOR, CST, BC AS BASE, "
                       "P_ICMS AS ALIQUOTA, V_ICMS AS ICMS, ENVIO_CHAVE, ENVIO_STATUS_TRANSMITIDA, "
                       "ENVIO_STATUS_RECEBIDO, ENVIO_STATUS_CANCELADO, ENVIO_STATUS_EMAIL, PROTOCOLO, "
                       "JUSTIFICA_CANCEL ") +
        filtroCte + QStringLiteral(" ORDER BY SERIE, NUMERO"));
    consulta.defineParametros(parametrosPeriodo(m_codEmpresa, m_periodo));
    consulta.executa();
    // Built after executa, because the column names come from the executed query.
    const ColunasConsulta c(consulta);
    // COM_TOMADOR indexes this array: 0 is the sender through to 4 for the separate taker. A null
    // or out-of-range value leaves the taker null, and registra then throws.
    static const QString colunasTomador[] = {QStringLiteral("COD_REMETENTE"), QStringLiteral("COD_EXPEDIDOR"),
                                             QStringLiteral("COD_RECEBEDOR"), QStringLiteral("COD_DESTINATARIO"),
                                             QStringLiteral("COD_TOMADOR")};
    while (consulta.proximo()) {
        // Progress advances before the state check, so rows skipped below still count toward the
        // total from quantidade.
        avanca();
        // The CT-e state is derived from its status columns, read by name through the cached
        // indices.
        const cte::StatusCte status = cte::StatusCte::de([&c](const QString& coluna) { return c.valor(coluna); });
        const cte::EstadoCte estado = cte::estadoCte(status);
        // Invalidated numbers and keys never authorized are not booked.
        if (estado != cte::EstadoCte::Autorizado && estado != cte::EstadoCte::Cancelado)
            continue;
        Documento d;
        d.modelo = QStringLiteral("57");
        d.cancelado = estado == cte::EstadoCte::Cancelado;
        d.serie = c.valor(QStringLiteral("SERIE"));
        d.numero = c.valor(QStringLiteral("NUMERO"));
        // The key comes from the status read above, cleaned of punctuation.
        d.chave = documento::LimpaDocumento(status.chave);
        if (!d.cancelado) {
            d.tipo = c.valor(QStringLiteral("MODO")).toInt();
            d.chaveReferenciada = documento::LimpaDocumento(c.valor(QStringLiteral("CHAVE_REF")).toString());
            const QVariant qual = c.valor(QStringLiteral("COM_TOMADOR"));
            // A null COM_TOMADOR becomes -1 so it fails the range check instead of reading as 0.
            const int indice = qual.isNull() ? -1 : qual.toInt();
            if (indice >= 0 && indice < 5)
                d.tomador = c.valor(colunasTomador[indice]);
        }
        registra(c, QStringLiteral("CT-e"), d, escritor);
    }
}

void DocumentosSped::escreveCtesOs(EscritorEfd& escritor, const std::function<void()>& avanca)
{
    db::Consulta consulta(m_transacao);
    consulta.prepara(
        QStringLiteral("SELECT SERIE, NUMERO, DH_EMISS AS EMISSAO, MUN_INI AS ORIGEM, MUN_FIM AS DESTINO, "
                       "TOMADOR, CFOP, VALOR_PREST AS VALOR, CHAVE, STATUS, IMP_CST AS CST, IMP_BC AS BASE, "
                       "IMP_PICMS AS ALIQUOTA, IMP_VICMS AS ICMS, CTE_COMPLEMENTO ") +
        filtroCteOs + QStringLiteral(" ORDER BY SERIE, NUMERO"));
    consulta.defineParametros(parametrosPeriodo(m_codEmpresa, m_periodo));
    consulta.executa();
    const ColunasConsulta c(consulta);
    while (consulta.proximo()) {
        avanca();
        Documento d;
        d.modelo = QStringLiteral("67");
        // The filter admits only 100 and 101; 101 is the cancellation.
        d.cancelado = c.valor(QStringLiteral("STATUS")).toInt() == 101;
        d.serie = c.valor(QStringLiteral("SERIE"));
        d.numero = c.valor(QStringLiteral("NUMERO"));
        d.chave = documento::LimpaDocumento(c.valor(QStringLiteral("CHAVE")).toString());
        if (!d.cancelado) {
            // Only a complement maps to type 1, which escreveDocumento writes with situation 06;
            // every other value maps to 0.
            d.tipo = c.valor(QStringLiteral("CTE_COMPLEMENTO")).toInt() == 1 ? 1 : 0;
            d.tomador = c.valor(QStringLiteral("TOMADOR"));
        }
        registra(c, QStringLiteral("CT-e OS"), d, escritor);
    }
}

}  // namespace tarvo::sped
