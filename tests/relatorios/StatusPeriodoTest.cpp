/*
 * Tests the status-by-period report of company 1 for CT-e, MDF-e and CT-e OS documents written
 * into a fresh database. Each test inserts documents through the fixture's helpers or direct SQL,
 * then asks RelatorioStatusPeriodo for one document type over a period. It checks the rows, their
 * per-status totals and the header variables. The CT-e tests cover how the status columns map to a
 * status text, one row per price component, sender and recipient lookup with few and many clients,
 * and the client, company and period filters.
 */
#include "RelatoriosComBanco.h"

#include "relatorios/StatusPeriodo.h"

using namespace tarvo;
using namespace tarvo::relatorios;
using namespace tarvo::teste;

namespace {

// Every document is emitted on this day unless a test moves it, and the default filter runs five
// days either side of it.
const QDate kDia(2026, 5, 10);
const QString S = QStringLiteral("S");
const QString N = QStringLiteral("N");
// Used only as a non-empty access key in the status cases.
const QString kChave = QStringLiteral("35260511222333000181570010000010011000000011");

class StatusPeriodoTest : public RelatoriosComBanco {
protected:
    // Runs the report for company 1; the default period spans kDia - 5 to kDia + 5.
    DadosRelatorio dados(TipoStatus tipo, FiltroStatus filtro = {kDia.addDays(-5), kDia.addDays(5)})
    {
        return RelatorioStatusPeriodo(*dm, operador, 1).Dados(tipo, filtro);
    }
};

TEST_F(StatusPeriodoTest, StatusDoCteSegueAPrimeiraRegraQueCasaENuloValeVazio)
{
    // Case i becomes CT-e i + 1 with number 1001 + i, and the test expects the report's rows in
    // case order so they line up with `esperados`.
    struct Caso {
        QVariantMap colunas;
        QString status;
    };
    const QVariant nulo;
    // As the cases show, an empty string counts like N. A cancelled flag without transmission
    // gives CANCELADO, and with transmission gives ENV. E CANCELADO even when there is a protocol.
    // A protocol gives ENV. E EMAIL or ENVIADO, and an unknown flag gives an empty status.
    const QList<Caso> casos{
        // never sent: every status column NULL
        {{}, QStringLiteral("NAO ENVIADO")},
        {{{QStringLiteral("ENVIO_STATUS_TRANSMITIDA"), N}}, QStringLiteral("NAO ENVIADO")},
        {{{QStringLiteral("ENVIO_STATUS_TRANSMITIDA"), QString()}}, QStringLiteral("NAO ENVIADO")},
        {{{QStringLiteral("JUSTIFICA_CANCEL"), QStringLiteral("INUTILIZADA")},
          {QStringLiteral("ENVIO_STATUS_CANCELADO"), S}},
         QStringLiteral("CANCELADO")},
        {{{QStringLiteral("ENVIO_STATUS_TRANSMITIDA"), S},
          {QStringLiteral("ENVIO_STATUS_CANCELADO"), S},
          {QStringLiteral("ENVIO_CHAVE"), kChave},
          {QStringLiteral("PROTOCOLO"), QStringLiteral("135")}},
         QStringLiteral("ENV. E CANCELADO")},
        // key without protocol, NULL or empty, even when mailed
        {{{QStringLiteral("ENVIO_STATUS_TRANSMITIDA"), S},
          {QStringLiteral("ENVIO_STATUS_EMAIL"), S},
          {QStringLiteral("ENVIO_CHAVE"), kChave}},
         QStringLiteral("DIVERGENCIA")},
        {{{QStringLiteral("ENVIO_STATUS_TRANSMITIDA"), S},
          {QStringLiteral("ENVIO_CHAVE"), kChave},
          {QStringLiteral("PROTOCOLO"), QString()}},
         QStringLiteral("DIVERGENCIA")},
        {{{QStringLiteral("ENVIO_STATUS_TRANSMITIDA"), S},
          {QStringLiteral("ENVIO_STATUS_EMAIL"), S},
          {QStringLiteral("ENVIO_CHAVE"), kChave},
          {QStringLiteral("PROTOCOLO"), QStringLiteral("135")}},
         QStringLiteral("ENV. E EMAIL")},
        {{{QStringLiteral("ENVIO_STATUS_TRANSMITIDA"), S},
          {QStringLiteral("ENVIO_CHAVE"), kChave},
          {QStringLiteral("PROTOCOLO"), QStringLiteral("135")}},
         QStringLiteral("ENVIADO")},
        {{{QStringLiteral("ENVIO_STATUS_TRANSMITIDA"), QStringLiteral("X")}}, QString()},
    };
    QStringList esperados;
    for (int i = 0; i < casos.size(); ++i) {
        // cte() fills in the rest of the row, and any status column a case does not name stays
        // NULL.
        cte(i + 1, kDia, casos.at(i).colunas);
        esperados << casos.at(i).status;
    }
    EXPECT_EQ(coluna(dados(TipoStatus::Cte).tabelas.value(QStringLiteral("RelStatusCTE")), QStringLiteral("STATUS")),
              esperados);
}

TEST_F(StatusPeriodoTest, CteComTresComponentesApareceTresVezesEContaTresVezesNoTotal)
{
    // Client 44 lives in CAMPINAS SP by default and client 42 in SANTOS SP.
    cliente(44, QStringLiteral("REMETENTE UM"));
    cliente(42, QStringLiteral("DESTINATARIO UM"), QStringLiteral("SANTOS"));
    const QVariantMap enviado{{QStringLiteral("ENVIO_STATUS_TRANSMITIDA"), S},
                              {QStringLiteral("ENVIO_CHAVE"), kChave},
                              {QStringLiteral("PROTOCOLO"), QStringLiteral("135")},
                              {QStringLiteral("COD_REMETENTE"), 44},
                              {QStringLiteral("COD_DESTINATARIO"), 42}};
    cte(1, kDia, enviado);
    // Three components add up to 100 + 20.5 + 3 = 123.5.
    servico(1, 1, 100);
    servico(1, 2, 20.5);
    servico(1, 3, 3);
    cte(2, kDia.addDays(1));            // no price component: one line, empty value
    cte(3, kDia.addDays(30), enviado);  // out of the period
    servico(3, 1, 999);

    const DadosRelatorio d = dados(TipoStatus::Cte);
    // CT-e 1 gives one row per component, each repeating its number 1001. CT-e 2 gives a single
    // row with an empty value, and CT-e 3 falls outside the period.
    const TabelaRelatorio linhas = d.tabelas.value(QStringLiteral("RelStatusCTE"));
    EXPECT_EQ(coluna(linhas, QStringLiteral("NUMERO")), (QStringList{QStringLiteral("1001"), QStringLiteral("1001"),
                                                                     QStringLiteral("1001"), QStringLiteral("1002")}));
    EXPECT_EQ(coluna(linhas, QStringLiteral("VALOR")),
              (QStringList{QStringLiteral("100"), QStringLiteral("20.5"), QStringLiteral("3"), QString()}));
    EXPECT_EQ(linhas.valor(0, QStringLiteral("REMETENTE")).toString(), QStringLiteral("REMETENTE UM"));
    EXPECT_EQ(linhas.valor(0, QStringLiteral("MUNICIP_REMETENTE")).toString(), QStringLiteral("CAMPINAS SP"));
    EXPECT_EQ(linhas.valor(0, QStringLiteral("MUNICIP_DESTINARIO")).toString(), QStringLiteral("SANTOS SP"));
    // One row per status. ENVIADO sums all three component rows to 123.5, and NAO ENVIADO totals 0
    // for the CT-e without components.
    const TabelaRelatorio totais = d.tabelas.value(QStringLiteral("TOTAL"));
    EXPECT_EQ(coluna(totais, QStringLiteral("STATUS")),
              (QStringList{QStringLiteral("ENVIADO"), QStringLiteral("NAO ENVIADO")}));
    EXPECT_DOUBLE_EQ(totais.valor(0, QStringLiteral("VALOR")).toDouble(), 123.5);
    EXPECT_DOUBLE_EQ(totais.valor(1, QStringLiteral("VALOR")).toDouble(), 0);
    // Built from the CNPJ and name that the fixture's SetUp writes into company 1.
    EXPECT_EQ(d.variaveis.value(QStringLiteral("EMPRESA")),
              QStringLiteral("CNPJ: 11222333000181 - TRANSPORTES EXEMPLO LTDA"));
    EXPECT_EQ(d.variaveis.value(QStringLiteral("REMETENTE")), QStringLiteral("0 - Todos"));
    EXPECT_EQ(d.variaveis.value(QStringLiteral("DESTINATARIO")), QStringLiteral("0 - Todos"));
}

// Many clients are read with the whole register, a few one by one: both give each line its
// sender and recipient, and an unregistered code an empty name and city.
TEST_F(StatusPeriodoTest, RemetenteEDestinatarioDeCadaLinhaComPoucosEMuitosClientes)
{
    // Runs once with 3 clients and once with 300 on the same database. The deletes clear the
    // previous round's CT-es and the clients it added.
    for (const int quantos : {3, 300}) {
        SCOPED_TRACE(quantos);
        home.executa(QStringLiteral("DELETE FROM CTE"));
        home.executa(QStringLiteral("DELETE FROM CLIENTE WHERE COD_CLI > 1000"));
        home.executa(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                    "INSERT INTO CLIENTE (COD_CLI, NOME_CLI, CIDRES_CLI, ESTRES_CLI) "
                                    "VALUES (1000 + :I, 'CLIENTE ' || :I, 'CIDADE ' || :I, 'MG'); "
                                    "INSERT INTO CTE (COD, COD_EMP, MODELO, SERIE, NUMERO, DH_EMI, COD_REMETENTE, "
                                    "COD_DESTINATARIO) VALUES (:I, 1, 57, 1, :I, TIMESTAMP '2026-05-10 10:00:00', "
                                    "1000 + :I, 1000 + %1 + 1 - :I); I = I + 1; END END")
                         .arg(quantos));
        // This CT-e has a sender with no registered client and no recipient. Its number, 1001 +
        // quantos, is above the block's numbers 1 to quantos, and it is expected as the last row.
        cte(quantos + 1, kDia, {{QStringLiteral("COD_REMETENTE"), 999999}});

        const TabelaRelatorio linhas = dados(TipoStatus::Cte).tabelas.value(QStringLiteral("RelStatusCTE"));
        ASSERT_EQ(linhas.linhas.size(), quantos + 1);
        // Row i is CT-e i + 1: sender CLIENTE i + 1 and recipient CLIENTE quantos - i.
        for (int i = 0; i < quantos; ++i) {
            EXPECT_EQ(linhas.valor(i, QStringLiteral("REMETENTE")).toString(), QStringLiteral("CLIENTE %1").arg(i + 1));
            EXPECT_EQ(linhas.valor(i, QStringLiteral("MUNICIP_REMETENTE")).toString(),
                      QStringLiteral("CIDADE %1 MG").arg(i + 1));
            EXPECT_EQ(linhas.valor(i, QStringLiteral("DESTINATARIO")).toString(),
                      QStringLiteral("CLIENTE %1").arg(quantos - i));
        }
        // An unregistered code yields an empty name and city, and the row is still listed.
        EXPECT_EQ(linhas.valor(quantos, QStringLiteral("REMETENTE")).toString(), QString());
        EXPECT_EQ(linhas.valor(quantos, QStringLiteral("MUNICIP_REMETENTE")).toString(), QString());
        EXPECT_EQ(linhas.valor(quantos, QStringLiteral("DESTINATARIO")).toString(), QString());
    }
}

TEST_F(StatusPeriodoTest, FiltrosDeClienteEmpresaEPeriodo)
{
    cliente(44, QStringLiteral("REMETENTE UM"));
    cliente(45, QStringLiteral("REMETENTE DOIS"));
    cte(1, kDia, {{QStringLiteral("COD_REMETENTE"), 44}});
    cte(2, kDia, {{QStringLiteral("COD_REMETENTE"), 45}});
    cte(3, kDia, {{QStringLiteral("COD_REMETENTE"), 44}}, 2);  // another company
    cte(4, kDia.addDays(-6), {{QStringLiteral("COD_REMETENTE"), 44}});

    // Filters on sender 44. CT-e 3 belongs to company 2 and CT-e 4 is six days before kDia, one
    // day outside the period, so only number 1001 remains.
    DadosRelatorio d = dados(TipoStatus::Cte, {kDia.addDays(-5), kDia.addDays(5), 44, 0});
    EXPECT_EQ(coluna(d.tabelas.value(QStringLiteral("RelStatusCTE")), QStringLiteral("NUMERO")),
              QStringList{QStringLiteral("1001")});
    // With a sender filter, the variable shows the client's code and name.
    EXPECT_EQ(d.variaveis.value(QStringLiteral("REMETENTE")), QStringLiteral("44 - REMETENTE UM"));

    // A start after the end: no lines and no totals.
    d = dados(TipoStatus::Cte, {kDia.addDays(1), kDia});
    // An inverted period gives empty tables rather than an error.
    EXPECT_TRUE(d.tabelas.value(QStringLiteral("RelStatusCTE")).linhas.isEmpty());
    EXPECT_TRUE(d.tabelas.value(QStringLiteral("TOTAL")).linhas.isEmpty());
}

TEST_F(StatusPeriodoTest, ManifestosSoDoModuloUmComCondutorEPlaca)
{
    // Every manifest points to driver 7 and vehicle 3; the driver's city and state make
    // MUNICIP_FUNC.
    home.insere(QStringLiteral("FUNCIONARIO"), {{QStringLiteral("COD_FUN"), 7},
                                                {QStringLiteral("NOME_FUN"), QStringLiteral("JOAO MOTORISTA")},
                                                {QStringLiteral("CID_FUN"), QStringLiteral("JUNDIAI")},
                                                {QStringLiteral("EST_FUN"), QStringLiteral("SP")}});
    home.insere(QStringLiteral("VEICULOS"), {{QStringLiteral("COD"), 3},
                                             {QStringLiteral("COD_EMP"), 1},
                                             {QStringLiteral("PLACA"), QStringLiteral("ABC1D23")}});
    // The manifests differ only in key, number, module and STATUS_GERAL, and each carries 5000 of
    // cargo value.
    const auto mdfe = [&](int codigo, int numero, int modulo, const QVariant& status) {
        home.insere(QStringLiteral("MDFE_NEW"), {{QStringLiteral("CODIGO"), codigo},
                                                 {QStringLiteral("COD_EMP"), 1},
                                                 {QStringLiteral("MODULO"), modulo},
                                                 {QStringLiteral("SERIE"), 1},
                                                 {QStringLiteral("NUMERO"), numero},
                                                 {QStringLiteral("DH_EMI"), QDateTime(kDia, QTime(8, 0))},
                                                 {QStringLiteral("UF_INI"), QStringLiteral("SP")},
                                                 {QStringLiteral("UF_FIM"), QStringLiteral("RJ")},
                                                 {QStringLiteral("CARGA_VALOR"), 5000.0},
                                                 {QStringLiteral("COD_VEIC"), 3},
                                                 {QStringLiteral("COD_COND"), 7},
                                                 {QStringLiteral("STATUS_GERAL"), status}});
    };
    // The test expects these status codes to read 0 NAO ENVIADO, 1 EM TRANSITO, 3 ENCERRADA and 4
    // CANCELADA.
    mdfe(1, 30, 1, 4);
    mdfe(2, 10, 1, 0);
    mdfe(3, 20, 2, 1);  // another module: never listed
    mdfe(4, 40, 1, 3);
    mdfe(5, 50, 1, 1);

    const DadosRelatorio d = dados(TipoStatus::Mdfe);
    const TabelaRelatorio linhas = d.tabelas.value(QStringLiteral("RelStatusMDFE"));
    // Rows are ordered by number 10, 30, 40, 50, and the module 2 manifest numbered 20 is missing.
    EXPECT_EQ(coluna(linhas, QStringLiteral("NUMERO")),
              (QStringList{QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("50")}));
    EXPECT_EQ(coluna(linhas, QStringLiteral("STATUS")),
              (QStringList{QStringLiteral("NAO ENVIADO"), QStringLiteral("CANCELADA"), QStringLiteral("ENCERRADA"),
                           QStringLiteral("EM TRANSITO")}));
    EXPECT_EQ(linhas.valor(0, QStringLiteral("VEI_PLACA")).toString(), QStringLiteral("ABC1D23"));
    EXPECT_EQ(linhas.valor(0, QStringLiteral("MUNICIP_FUNC")).toString(), QStringLiteral("JUNDIAI SP"));
    // There are four statuses with one manifest each, so each total is a single 5000 cargo value.
    EXPECT_EQ(
        coluna(d.tabelas.value(QStringLiteral("TOTAL")), QStringLiteral("VALOR")),
        (QStringList{QStringLiteral("5000"), QStringLiteral("5000"), QStringLiteral("5000"), QStringLiteral("5000")}));
}

TEST_F(StatusPeriodoTest, CteOsComStatusTomadorEMunicipios)
{
    cliente(50, QStringLiteral("TOMADOR OS"));
    // Every CT-e OS has the same tomador, municipalities and value; only its key, number and
    // STATUS change.
    const auto os = [&](int cod, const QVariant& status) {
        home.insere(QStringLiteral("CTE_OS"), {{QStringLiteral("COD"), cod},
                                               {QStringLiteral("COD_EMP"), 1},
                                               {QStringLiteral("SERIE"), 1},
                                               {QStringLiteral("NUMERO"), cod},
                                               {QStringLiteral("DH_EMISS"), QDateTime(kDia, QTime(9, 0))},
                                               {QStringLiteral("TOMADOR"), 50},
                                               {QStringLiteral("MUN_INI"), 3550308},
                                               {QStringLiteral("MUN_FIM"), 3304557},
                                               {QStringLiteral("DESC_SERVICO"), QStringLiteral("FRETAMENTO")},
                                               {QStringLiteral("VALOR_PREST"), 700.0},
                                               {QStringLiteral("STATUS"), status}});
    };
    // Codes 0, 100, 101 and 102 map to NAO ENVIADO, AUTORIZADO, CANCELADO and INUTILIZADO, and a
    // NULL status gives an empty text.
    os(1, 0);
    os(2, 100);
    os(3, 101);
    os(4, 102);
    os(5, QVariant());
    const TabelaRelatorio linhas = dados(TipoStatus::CteOs).tabelas.value(QStringLiteral("RelStatusCTEOS"));
    EXPECT_EQ(coluna(linhas, QStringLiteral("STATUS")),
              (QStringList{QStringLiteral("NAO ENVIADO"), QStringLiteral("AUTORIZADO"), QStringLiteral("CANCELADO"),
                           QStringLiteral("INUTILIZADO"), QString()}));
    EXPECT_EQ(linhas.valor(0, QStringLiteral("TOMADOR")).toString(), QStringLiteral("TOMADOR OS"));
    // The start and end municipality codes are resolved to a name and state.
    EXPECT_EQ(linhas.valor(0, QStringLiteral("MUN_INICIAL")).toString(), QStringLiteral("São Paulo SP"));
    EXPECT_EQ(linhas.valor(0, QStringLiteral("MUN_FIM")).toString(), QStringLiteral("Rio de Janeiro RJ"));
}

}  // namespace
