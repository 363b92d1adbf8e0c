/*
 * Builds the accounting list's SQL for each document family from a map of that family's columns.
 * It also gives each family's table and code column for writing the integration id back. It finds
 * a row's XML in the yearly folders from the row's status text and access key. Column aliases are
 * the same for every family, so GerenciaContabil reads rows without knowing the family.
 */
#include "integracao/contabil/ListaContabil.h"

#include "dfe/ArquivoAutorizado.h"
#include "shell/Contexto.h"

#include <QDate>
#include <QFile>

namespace tarvo::contabil {

namespace {

// Where each family keeps what the accounting list shows.
struct ColunasFamilia {
    // status is an SQL expression whose texts are exactly those arquivoDaLinha compares. filtro is
    // either empty or a condition ending in "AND ", placed right before the date condition.
    QString status, emissao, total, chave, protocolo, codigo, tabela, filtro;
};

ColunasFamilia colunasDa(dfe::FamiliaDocumento familia)
{
    switch (familia) {
        case dfe::FamiliaDocumento::CTe:
            return {QStringLiteral("CASE WHEN ENVIO_STATUS_CANCELADO = 'S' THEN 'Cancelada' "
                                   "WHEN ENVIO_STATUS_TRANSMITIDA = 'S' THEN 'ENVIADO' ELSE 'Indefinido' END"),
                    QStringLiteral("DH_EMI"),
                    QStringLiteral("CARGA_VALOR"),
                    QStringLiteral("ENVIO_CHAVE"),
                    QStringLiteral("PROTOCOLO"),
                    QStringLiteral("COD"),
                    QStringLiteral("CTE"),
                    QString()};
        case dfe::FamiliaDocumento::CTeOS:
            return {QStringLiteral("CASE WHEN STATUS = 101 THEN 'Cancelada' "
                                   "WHEN STATUS_TRANSMITIDA = 'S' THEN 'ENVIADO' ELSE 'Indefinido' END"),
                    QStringLiteral("DH_EMISS"),
                    QStringLiteral("VALOR_PREST"),
                    QStringLiteral("CHAVE"),
                    QStringLiteral("PROTOCOLO"),
                    QStringLiteral("COD"),
                    QStringLiteral("CTE_OS"),
                    QStringLiteral("CHAVE > '' AND PROTOCOLO > '' AND ")};
        case dfe::FamiliaDocumento::MDFe:
            // MDFe falls through to the return after the switch, which also answers any value
            // outside the enumeration.
            break;
    }
    return {QStringLiteral("CASE STATUS_GERAL WHEN 1 THEN 'TRANSITO' WHEN 3 THEN 'ENCERRADA' "
                           "WHEN 4 THEN 'CANCELADA' ELSE 'Indefinido' END"),
            QStringLiteral("DH_EMI"),
            QStringLiteral("CARGA_VALOR"),
            QStringLiteral("RET_CHAVE"),
            QStringLiteral("RET_PROTOCOLO"),
            QStringLiteral("CODIGO"),
            QStringLiteral("MDFE_NEW"),
            QStringLiteral("RET_CHAVE > '' AND RET_PROTOCOLO > '' AND ")};
}

int anoAtual()
{
    // The context's year when it is positive, otherwise the system year.
    return contexto().vAnoAtual > 0 ? contexto().vAnoAtual : QDate::currentDate().year();
}

QString localiza(const QString& pasta, const QString& nome)
{
    return dfe::ArquivoAutorizado::localiza(pasta, nome, anoAtual()).caminho;
}

}  // namespace

QString sqlListaContabil(dfe::FamiliaDocumento familia)
{
    const ColunasFamilia c = colunasDa(familia);
    // For CTe, filtro is empty and the WHERE goes straight to the date range. For CTeOS and MDFe
    // it first requires a non-empty key and protocol. Codes are ordered descending, so the newest
    // document comes first.
    return QStringLiteral(
               "SELECT %1 STATUS, 'NDA' STATUS_INUTILIZADO, %2 DH_EMISSAO, CAST(%2 AS TIME) HORA_SAIDA_NF, "
               "CAST(%2 AS DATE) DATA_EMISSAO_NF, SERIE SERIE_NOTA, NUMERO NUMERO_NOTA_NF, %3 TOTAL, "
               "%4 CHAVE, %5 PROTOCOLO, ID_INTEG_ONVIO, %6 COD_NF FROM %7 WHERE %8"
               "CAST(%2 AS DATE) BETWEEN :dtini AND :dtfim AND COD_EMP = :empresa ORDER BY %6 DESC")
        .arg(c.status, c.emissao, c.total, c.chave, c.protocolo, c.codigo, c.tabela, c.filtro);
}

DadosFamilia dadosDa(dfe::FamiliaDocumento familia)
{
    switch (familia) {
        case dfe::FamiliaDocumento::CTe:
            return {57, QStringLiteral("cte"), QStringLiteral("CTE"), QStringLiteral("COD")};
        case dfe::FamiliaDocumento::CTeOS:
            return {67, QStringLiteral("cteos"), QStringLiteral("CTE_OS"), QStringLiteral("COD")};
        case dfe::FamiliaDocumento::MDFe:
            break;
    }
    // The same fallback as colunasDa: MDFe and any unknown value share the MDFE_NEW table and its
    // CODIGO column.
    return {58, QStringLiteral("mdfe"), QStringLiteral("MDFE_NEW"), QStringLiteral("CODIGO")};
}

ArquivoDaLinha arquivoDaLinha(dfe::FamiliaDocumento familia, const QString& statusLinha, const QString& chave)
{
    const Contexto& c = contexto();
    // An empty key or an unmatched status gives an empty path, which enviaLinha reports as a
    // missing file.
    if (chave.isEmpty())
        return {};
    if (familia != dfe::FamiliaDocumento::MDFe) {
        // CTe and CTeOS share the same folders and the same "-cte.xml" suffix. The status texts
        // are case-sensitive and match the CASE expressions of colunasDa.
        if (statusLinha == QLatin1String("ENVIADO"))
            return {localiza(c.vPastaCTeAutorizadas, chave + QStringLiteral("-cte.xml")), 0};
        if (statusLinha == QLatin1String("Cancelada"))
            return {localiza(c.vPastaCTeEventos,
                             QStringLiteral("110111") + chave + QStringLiteral("001-procEventoCTe.xml")),
                    1};
        return {};
    }
    // MDFe uses its own uppercase status texts. The second value is 0 for the authorised file, 1
    // for the cancelled row's event and 3 for the closed row's event.
    if (statusLinha == QLatin1String("TRANSITO"))
        return {localiza(c.vPastaMDFeAutorizadas, chave + QStringLiteral("-mdfe.xml")), 0};
    if (statusLinha == QLatin1String("CANCELADA"))
        return {
            localiza(c.vPastaMDFeEventos, QStringLiteral("110111") + chave + QStringLiteral("01-procEventoMDFe.xml")),
            1};
    if (statusLinha == QLatin1String("ENCERRADA"))
        return {
            localiza(c.vPastaMDFeEventos, QStringLiteral("110112") + chave + QStringLiteral("01-procEventoMDFe.xml")),
            3};
    return {};
}

QString arquivoCartaCorrecao(const QString& chave, int seq)
{
    // The sequence is zero-padded to three digits; sequence 2 gives "002".
    const QString caminho = dfe::ArquivoAutorizado::noAno(
        contexto().vPastaCTeEventos,
        QStringLiteral("110110%1%2-procEventoCTe.xml").arg(chave).arg(seq, 3, 10, QLatin1Char('0')), anoAtual());
    // An empty result tells enviaCartas to skip that letter.
    return QFile::exists(caminho) ? caminho : QString();
}

}  // namespace tarvo::contabil
