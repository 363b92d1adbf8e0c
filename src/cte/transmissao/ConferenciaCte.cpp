/*
 * Collects, for one CT-e row of the company, the address and code problems the tax authority would
 * reject, then compares the ICMS situation with the company's tax regime. problemas loads the CTE
 * and EMPRESA rows into members. It then checks the issuer, each party the row includes, the start
 * and end municipalities and the CFOP, adding one line per problem to m_problemas.
 * divergenciaSimples reads the rows problemas loaded, so confere calls problemas first and raises
 * the regime question only when the list is empty.
 */
#include "cte/transmissao/ConferenciaCte.h"

#include "db/Consulta.h"
#include "shell/Interacao.h"

#include <QRegularExpression>

namespace tarvo::cte {

namespace {

const QString kEmissor = QStringLiteral("Emissor de CTe");
// The ICMS situation of a company of the Simples Nacional.
const QString kCstSimples = QStringLiteral("99");
// The TIPO_EMP value of a company of the Simples Nacional.
const QString kEmpresaSimples = QStringLiteral("0");
// The COD_PAIS of Brazil; a client with any other non-null country has its address checks skipped.
constexpr int kBrasil = 1058;

// A column as trimmed text; an absent or null column gives an empty string.
QString texto(const QVariantMap& linha, const char* coluna)
{
    return linha.value(QString::fromLatin1(coluna)).toString().trimmed();
}

// A party of the CT-e: its label in messages, the CTE column holding its client code, and a test
// of whether the row includes it.
struct Parte {
    const char* nome;
    const char* colunaCodigo;
    bool (*presente)(const QVariantMap& cte);
};

// The parties as the assembly of the document takes them.
const Parte kPartes[] = {
    {"Remetente", "COD_REMETENTE", [](const QVariantMap& c) { return texto(c, "REMETENTE").toInt() == 0; }},
    {"Expedidor", "COD_EXPEDIDOR", [](const QVariantMap& c) { return texto(c, "COM_EXPEDIDOR") == u"1"; }},
    {"Recebedor", "COD_RECEBEDOR", [](const QVariantMap& c) { return texto(c, "COM_RECEBEDOR") == u"1"; }},
    {"Destinatário", "COD_DESTINATARIO", [](const QVariantMap& c) { return texto(c, "COM_DESTINATARIO") == u"S"; }},
    {"Tomador", "COD_TOMADOR", [](const QVariantMap& c) { return texto(c, "COM_TOMADOR").toInt() == 4; }},
};

}  // namespace

// An empty or null code is reported as not informed. Otherwise the code, read as a 64-bit integer
// (0 for non-digits), must exist in MUNICIPIOS. When uf is not empty, the municipality's UF must
// also match it, ignoring case; an empty uf skips the state check.
void ConferenciaCte::confereMunicipio(const QString& parte, const QString& campo, const QVariant& codigo,
                                      const QString& uf)
{
    if (codigo.isNull() || codigo.toString().trimmed().isEmpty()) {
        m_problemas << QStringLiteral("%1: %2 não informado").arg(parte, campo);
        return;
    }
    const QVariantMap municipio =
        db::linhaUnica(m_conexao, QStringLiteral("SELECT UF FROM MUNICIPIOS WHERE CODIGO_MUNICIPIO = :cod"),
                       {{QStringLiteral("cod"), codigo.toString().trimmed().toLongLong()}});
    if (municipio.isEmpty())
        m_problemas << QStringLiteral("%1: %2 %3 não existe na tabela de municípios")
                           .arg(parte, campo, codigo.toString().trimmed());
    else if (!uf.isEmpty() && texto(municipio, "UF").compare(uf, Qt::CaseInsensitive) != 0)
        m_problemas << QStringLiteral("%1: %2 %3 é de %4, não da UF %5")
                           .arg(parte, campo, codigo.toString().trimmed(), texto(municipio, "UF"), uf);
}

void ConferenciaCte::confereEndereco(const QString& parte, const QString& municipio, const QString& uf,
                                     const QString& cep)
{
    confereMunicipio(parte, QStringLiteral("Município (código IBGE)"), municipio, uf);
    // Accepts a CEP of eight digits, with or without a hyphen after the fifth (12345678,
    // 12345-678), or dotted as 12.345-678; anything else, inner spaces included, is reported
    // invalid.
    static const QRegularExpression formato(QStringLiteral("^\\d{5}-?\\d{3}$|^\\d{2}\\.\\d{3}-\\d{3}$"));
    if (cep.isEmpty())
        m_problemas << QStringLiteral("%1: CEP não informado").arg(parte);
    else if (!formato.match(cep).hasMatch())
        m_problemas << QStringLiteral("%1: CEP \"%2\" inválido").arg(parte, cep);
}

// Clears the list on each call; a CT-e not found for this company yields an empty list, which
// confere treats as passing.
QStringList ConferenciaCte::problemas(int cod)
{
    m_problemas.clear();
    m_cte = db::linhaUnica(m_conexao, QStringLiteral("SELECT * FROM CTE WHERE COD_EMP = :emp AND COD = :cod"),
                           {{QStringLiteral("emp"), m_codEmp}, {QStringLiteral("cod"), cod}});
    // An empty EMPRESA row is kept as is; its texts then read empty, so the issuer is reported
    // with municipality and CEP not informed.
    m_empresa = db::linhaUnica(
        m_conexao,
        QStringLiteral("SELECT CODIGO_MUNICIPIO, EST_EMP, CEP_EMP, TIPO_EMP FROM EMPRESA WHERE COD_EMP = :emp"),
        {{QStringLiteral("emp"), m_codEmp}});
    if (m_cte.isEmpty())
        return m_problemas;

    confereEndereco(QStringLiteral("Emitente"), texto(m_empresa, "CODIGO_MUNICIPIO"), texto(m_empresa, "EST_EMP"),
                    texto(m_empresa, "CEP_EMP"));
    // Parties the row leaves out are skipped; each one present is looked up in CLIENTE by the code
    // in its column.
    for (const Parte& parte : kPartes) {
        if (!parte.presente(m_cte))
            continue;
        const QVariantMap cliente = db::linhaUnica(
            m_conexao,
            QStringLiteral("SELECT CODIGO_IBGE, ESTRES_CLI, CEPRES_CLI, COD_PAIS FROM CLIENTE WHERE COD_CLI = :cod"),
            {{QStringLiteral("cod"), m_cte.value(QString::fromLatin1(parte.colunaCodigo))}});
        // A missing client is reported by the assembly; a foreign one has no Brazilian address.
        if (cliente.isEmpty() || (!cliente.value(QStringLiteral("COD_PAIS")).isNull() &&
                                  cliente.value(QStringLiteral("COD_PAIS")).toInt() != kBrasil))
            continue;
        confereEndereco(QString::fromUtf8(parte.nome), texto(cliente, "CODIGO_IBGE"), texto(cliente, "ESTRES_CLI"),
                        texto(cliente, "CEPRES_CLI"));
    }
    // The start and end municipalities come from the CTE row itself, and each is checked against
    // the state stored beside it.
    confereMunicipio(QStringLiteral("Início da prestação"), QStringLiteral("Município (código IBGE)"),
                     m_cte.value(QStringLiteral("INI_IBGE")), texto(m_cte, "INI_UF"));
    confereMunicipio(QStringLiteral("Fim da prestação"), QStringLiteral("Município (código IBGE)"),
                     m_cte.value(QStringLiteral("FIM_IBGE")), texto(m_cte, "FIM_UF"));

    // A blank CFOP is not reported; a non-numeric one is looked up as code 0.
    const QString cfop = texto(m_cte, "CFOP");
    if (!cfop.isEmpty() && db::linhaUnica(m_conexao, QStringLiteral("SELECT COD_CFO FROM CFOP WHERE COD_CFO = :cod"),
                                          {{QStringLiteral("cod"), cfop.toInt()}})
                               .isEmpty())
        m_problemas << QStringLiteral("CT-e: CFOP %1 não existe na tabela de CFOP").arg(cfop);
    return m_problemas;
}

// Compares CST "99" with TIPO_EMP "0" in both directions: a Simples CST on a company outside the
// Simples, or a Simples company with another CST. When both agree the result is empty.
QString ConferenciaCte::divergenciaSimples() const
{
    const bool cstSimples = texto(m_cte, "CST") == kCstSimples;
    const bool empresaSimples = texto(m_empresa, "TIPO_EMP") == kEmpresaSimples;
    if (cstSimples && !empresaSimples)
        return QStringLiteral(
            "O CT-e está com a situação tributária do ICMS do Simples Nacional (99), mas a "
            "empresa não é optante do Simples Nacional.");
    if (!cstSimples && empresaSimples)
        return QStringLiteral(
                   "A empresa é optante do Simples Nacional, mas o CT-e está com a situação tributária "
                   "do ICMS %1 em vez da do Simples Nacional (99).")
            .arg(texto(m_cte, "CST"));
    return {};
}

// Any problem blocks numbering with an error that lists them all. Otherwise, a regime divergence
// is put to the operator as a question whose answer is returned; with no divergence the result is
// true.
bool ConferenciaCte::confere(int cod, Interacao& interacao)
{
    const QStringList lista = problemas(cod);
    if (!lista.isEmpty()) {
        interacao.ExibeMensagem(
            QStringLiteral("O CT-e não foi numerado: a SEFAZ o rejeitaria.\r") + lista.join(QLatin1Char('\r')),
            kEmissor, QStringLiteral("ERRO"));
        return false;
    }
    const QString divergencia = divergenciaSimples();
    return divergencia.isEmpty() ||
           interacao.ExibeMensagem(divergencia + QStringLiteral("\rDeseja numerar e enviar o CT-e assim mesmo?"),
                                   kEmissor, QStringLiteral("PERGUNTA"));
}

}  // namespace tarvo::cte
