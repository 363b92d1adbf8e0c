/*
 * Builds the data of the period status reports for CT-e, CT-e OS and MDF-e documents. Dados picks
 * one of three fixed queries, adds the sender and recipient filters for CT-e only, binds the
 * company and a half-open period, and reads the lines into a table. CT-e lines are then sorted in
 * memory and given the client names and cities. Each kind gets a TOTAL table of value per status
 * and the company and period variables, all read in the auxiliary transaction and committed at the
 * end. Executa adds the status chart when the template asks for it and passes the template and
 * data to Produz.
 */
#include "relatorios/StatusPeriodo.h"

#include "db/Consulta.h"
#include "relatorios/GraficoStatus.h"
#include "relatorios/ProducaoRelatorio.h"
#include "shell/DM.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <tuple>
#include <vector>

namespace tarvo::relatorios {

namespace {

// Up to this many clients in a report are read one by one rather than with the whole register.
constexpr qsizetype kClientesUmAUm = 200;

// A status column is "S" or empty, and empty may be stored as NULL: both read as the empty text.
const QString kLinhasCte = QStringLiteral(
    "SELECT C.COD, C.NUMERO, C.SERIE, CAST(C.DH_EMI AS DATE) AS DATA, "
    "CASE "
    "WHEN C.JUSTIFICA_CANCEL = 'INUTILIZADA' AND C.ENVIO_STATUS_CANCELADO = 'S' THEN 'CANCELADO' "
    "WHEN COALESCE(C.ENVIO_STATUS_TRANSMITIDA, '') IN ('N', '') THEN 'NAO ENVIADO' "
    "WHEN C.ENVIO_STATUS_TRANSMITIDA = 'S' AND C.ENVIO_STATUS_CANCELADO = 'S' THEN 'ENV. E CANCELADO' "
    "WHEN COALESCE(C.PROTOCOLO, '') = '' AND COALESCE(C.ENVIO_CHAVE, '') <> '' THEN 'DIVERGENCIA' "
    "WHEN C.ENVIO_STATUS_TRANSMITIDA = 'S' AND C.ENVIO_STATUS_EMAIL = 'S' THEN 'ENV. E EMAIL' "
    "WHEN C.ENVIO_STATUS_TRANSMITIDA = 'S' THEN 'ENVIADO' "
    "ELSE '' END AS STATUS, "
    "C.COD_REMETENTE, C.COD_DESTINATARIO, C.CARGA_PRODUTO_PRED AS PRODUTO_PRED, S.VALOR, S.ORDEM "
    "FROM CTE C "
    "LEFT JOIN CTE_SERVICOS S ON S.COD_EMP = C.COD_EMP AND S.COD_CTE = C.COD "
    "WHERE C.DH_EMI >= :DATAINI AND C.DH_EMI < :DATAFIM AND C.COD_EMP = :CODEMP");

// Status codes map to text, and any code outside 0, 100, 101 and 102 reads as empty. The payer's
// name is joined here, and emission times from midnight of the first day up to, but not including,
// midnight after the last day are taken.
const QString kLinhasCteOs = QStringLiteral(
    "SELECT C.COD, C.NUMERO, C.SERIE, CAST(C.DH_EMISS AS DATE) AS DATA, "
    "CASE C.STATUS WHEN 0 THEN 'NAO ENVIADO' WHEN 100 THEN 'AUTORIZADO' WHEN 101 THEN 'CANCELADO' "
    "WHEN 102 THEN 'INUTILIZADO' ELSE '' END AS STATUS, "
    "T.NOME_CLI AS TOMADOR, "
    "TRIM(COALESCE(MI.DESCRICAO, '') || ' ' || COALESCE(MI.UF, '')) AS MUN_INICIAL, "
    "TRIM(COALESCE(MF.DESCRICAO, '') || ' ' || COALESCE(MF.UF, '')) AS MUN_FIM, "
    "C.DESC_SERVICO AS SERVICO, C.VALOR_PREST AS VALOR "
    "FROM CTE_OS C "
    "LEFT JOIN CLIENTE T ON T.COD_CLI = C.TOMADOR "
    "LEFT JOIN MUNICIPIOS MI ON MI.CODIGO_MUNICIPIO = C.MUN_INI "
    "LEFT JOIN MUNICIPIOS MF ON MF.CODIGO_MUNICIPIO = C.MUN_FIM "
    "WHERE C.DH_EMISS >= :DATAINI AND C.DH_EMISS < :DATAFIM AND C.COD_EMP = :CODEMP "
    "ORDER BY C.COD");

// Only MDF-e rows with MODULO = 1 are listed, ordered by number. Any STATUS_GERAL outside 0, 1, 3
// and 4 gives the empty status.
const QString kLinhasMdfe = QStringLiteral(
    "SELECT MDFE.CODIGO AS COD, MDFE.NUMERO, MDFE.SERIE, CAST(MDFE.DH_EMI AS DATE) AS DATA, "
    "CASE MDFE.STATUS_GERAL WHEN 0 THEN 'NAO ENVIADO' WHEN 1 THEN 'EM TRANSITO' WHEN 3 THEN 'ENCERRADA' "
    "WHEN 4 THEN 'CANCELADA' ELSE '' END AS STATUS, "
    "MDFE.UF_INI, MDFE.UF_FIM, MDFE.CARGA_VALOR AS VALOR, V.PLACA AS VEI_PLACA, F.NOME_FUN, "
    "TRIM(COALESCE(F.CID_FUN, '') || ' ' || COALESCE(F.EST_FUN, '')) AS MUNICIP_FUNC "
    "FROM MDFE_NEW MDFE "
    "LEFT JOIN VEICULOS V ON V.COD_EMP = MDFE.COD_EMP AND V.COD = MDFE.COD_VEIC "
    "LEFT JOIN FUNCIONARIO F ON F.COD_FUN = MDFE.COD_COND "
    "WHERE MDFE.DH_EMI >= :DATAINI AND MDFE.DH_EMI < :DATAFIM AND MDFE.COD_EMP = :CODEMP AND MDFE.MODULO = 1 "
    "ORDER BY MDFE.NUMERO");

// Mdfe breaks out to the final return, so any value outside the listed cases also gets
// "RelStatusMDFE".
QString nomeDados(TipoStatus tipo)
{
    switch (tipo) {
        case TipoStatus::Cte:
            return QStringLiteral("RelStatusCTE");
        case TipoStatus::CteOs:
            return QStringLiteral("RelStatusCTEOS");
        case TipoStatus::Mdfe:
            break;
    }
    return QStringLiteral("RelStatusMDFE");
}

// The filter's text: code + " - " + the client's name, "0 - Todos" for every client.
QString nomeCliente(db::Transacao& transacao, int codigo)
{
    // Code 0 returns without a query. An unknown code gets an empty name, as in "7 - ".
    if (codigo == 0)
        return QStringLiteral("0 - Todos");
    db::Consulta cliente(transacao);
    cliente.prepara(QStringLiteral("SELECT NOME_CLI FROM CLIENTE WHERE COD_CLI = :COD"));
    cliente.defineParametro(QStringLiteral("COD"), codigo);
    cliente.executa();
    return QStringLiteral("%1 - %2").arg(codigo).arg(cliente.proximo() ? cliente.valor(0).toString() : QString());
}

// A month of CT-e lines is put in order here rather than by the database, whose sort of so many
// wide rows spills to temporary files: by CT-e, then by price component (none first).
void ordenaPorCteEComponente(TabelaRelatorio& tabela)
{
    // Each key is the CT-e code, then ORDEM, with -1 for a line whose service join found nothing,
    // then the original index. A line without a component therefore sorts before any ORDEM of 0 or
    // more, and equal keys keep their read order. For example, CT-e 10 sorts (10,-1) before
    // (10,1).
    const int cod = tabela.indice(QStringLiteral("COD"));
    const int ordem = tabela.indice(QStringLiteral("ORDEM"));
    std::vector<std::tuple<qint64, qint64, qsizetype>> chaves;
    chaves.reserve(tabela.linhas.size());
    for (qsizetype i = 0; i < tabela.linhas.size(); ++i) {
        const QVariantList& linha = tabela.linhas.at(i);
        const QVariant o = linha.at(ordem);
        chaves.emplace_back(linha.at(cod).toLongLong(), o.isNull() ? -1 : o.toLongLong(), i);
    }
    std::sort(chaves.begin(), chaves.end());
    QList<QVariantList> ordenadas;
    ordenadas.reserve(tabela.linhas.size());
    // Moving empties the old rows, but the whole list is replaced just below.
    for (const auto& chave : chaves)
        ordenadas << std::move(tabela.linhas[std::get<2>(chave)]);
    tabela.linhas = std::move(ordenadas);
}

// The sender's and recipient's names and cities ("city state"), read once per client: joined to
// every line of a month they cost the database more than the lines themselves. Many clients are
// read in one pass over the register, a few one by one.
void completaClientes(db::Transacao& transacao, TabelaRelatorio& tabela)
{
    struct Cliente {
        QVariant nome;
        QString municipio;
    };
    // Codes come from both columns into one set, so a client who appears on many lines, as sender
    // or recipient, is read only once. Null codes are skipped.
    const int remetente = tabela.indice(QStringLiteral("COD_REMETENTE"));
    const int destinatario = tabela.indice(QStringLiteral("COD_DESTINATARIO"));
    QSet<qint64> codigos;
    for (const QVariantList& linha : tabela.linhas)
        for (const int campo : {remetente, destinatario})
            if (!linha.at(campo).isNull())
                codigos.insert(linha.at(campo).toLongLong());

    const QString sql = QStringLiteral(
        "SELECT COD_CLI, NOME_CLI, TRIM(COALESCE(CIDRES_CLI, '') || ' ' || COALESCE(ESTRES_CLI, '')) "
        "FROM CLIENTE");
    QHash<qint64, Cliente> clientes;
    db::Consulta consulta(transacao);
    // Reads every row of the current result but keeps only the codes in the set, which the full
    // scan needs. The per-code query returns at most the matching row anyway.
    const auto le = [&] {
        while (consulta.proximo()) {
            const qint64 cod = consulta.valor(0).toLongLong();
            if (codigos.contains(cod))
                clientes.insert(cod, {consulta.valor(1), consulta.valor(2).toString()});
        }
    };
    // With more than kClientesUmAUm distinct codes, for example 201, the register is scanned once.
    // Otherwise, for example with 150 codes, one prepared statement runs once per code with COD
    // bound again each time.
    if (codigos.size() > kClientesUmAUm) {
        consulta.prepara(sql);
        consulta.executa();
        le();
    } else {
        consulta.prepara(sql + QStringLiteral(" WHERE COD_CLI = :COD"));
        for (const qint64 cod : std::as_const(codigos)) {
            consulta.defineParametro(QStringLiteral("COD"), cod);
            consulta.executa();
            le();
        }
    }
    consulta.fecha();

    // The four columns go at the end of campos, and each row gets four values in the same order
    // below.
    tabela.campos << QStringLiteral("REMETENTE") << QStringLiteral("MUNICIP_REMETENTE")
                  << QStringLiteral("DESTINATARIO") << QStringLiteral("MUNICIP_DESTINARIO");
    for (QVariantList& linha : tabela.linhas) {
        // A null code, or a client that was not read, gives a default Cliente: an invalid name and
        // an empty city.
        const Cliente r = linha.at(remetente).isNull() ? Cliente{} : clientes.value(linha.at(remetente).toLongLong());
        const Cliente d =
            linha.at(destinatario).isNull() ? Cliente{} : clientes.value(linha.at(destinatario).toLongLong());
        linha << r.nome << r.municipio << d.nome << d.municipio;
    }
}

// The total value per status of the lines, by status.
TabelaRelatorio totaisPorStatus(const TabelaRelatorio& linhas)
{
    // One entry per distinct status, in map key order. CT-e lines are one per service component,
    // so a CT-e's components add up under its status; for example, components of 100 and 50 under
    // "ENVIADO" give 150.
    const int status = linhas.indice(QStringLiteral("STATUS"));
    const int valor = linhas.indice(QStringLiteral("VALOR"));
    QMap<QString, double> somas;
    for (const QVariantList& linha : linhas.linhas)
        somas[linha.value(status).toString()] += linha.value(valor).toDouble();
    TabelaRelatorio totais;
    totais.campos = {QStringLiteral("STATUS"), QStringLiteral("VALOR")};
    for (auto it = somas.cbegin(); it != somas.cend(); ++it)
        totais.linhas << QVariantList{it.key(), it.value()};
    return totais;
}

}  // namespace

// As in nomeDados, any value outside the listed cases falls back to the MDF-e template.
QString NomeRelatorioStatus(TipoStatus tipo)
{
    switch (tipo) {
        case TipoStatus::Cte:
            return QStringLiteral("StatusCTE_Periodo");
        case TipoStatus::CteOs:
            return QStringLiteral("StatusCTEOS_Periodo");
        case TipoStatus::Mdfe:
            break;
    }
    return QStringLiteral("StatusMDFE_Periodo");
}

std::optional<QString> NomeClienteFiltro(TDM& dm, int codigo)
{
    const QVariant nome =
        db::valorUnico(dm.Conec(), QStringLiteral("SELECT NOME_CLI FROM CLIENTE WHERE COD_CLI = :COD"),
                       {{QStringLiteral("COD"), codigo}});
    if (!nome.isValid())
        return std::nullopt;
    return nome.toString();
}

RelatorioStatusPeriodo::RelatorioStatusPeriodo(TDM& dm, Interacao& interacao, int codEmpresa)
    : m_dm(dm), m_interacao(interacao), m_codEmpresa(codEmpresa)
{
}

DadosRelatorio RelatorioStatusPeriodo::Dados(TipoStatus tipo, const FiltroStatus& filtro)
{
    db::Transacao& transacao = m_dm.TRAux();
    // The lists read what is committed now.
    transacao.reinicia();
    DadosRelatorio dados;
    db::Consulta linhas(transacao);
    QString sql = tipo == TipoStatus::Cte ? kLinhasCte : tipo == TipoStatus::CteOs ? kLinhasCteOs : kLinhasMdfe;
    if (tipo == TipoStatus::Cte) {
        // Only the CT-e query ends without ORDER BY, so only it can take conditions appended to
        // its WHERE. Each EXISTS also requires the client to be on the register, so a code with no
        // client yields no lines.
        if (filtro.codRemetente != 0)
            sql += QStringLiteral(
                " AND C.COD_REMETENTE = :CODREMETENTE "
                "AND EXISTS (SELECT 1 FROM CLIENTE REMETENTE WHERE REMETENTE.COD_CLI = :CODREMETENTE)");
        if (filtro.codDestinatario != 0)
            sql += QStringLiteral(
                " AND C.COD_DESTINATARIO = :CODDESTINATARIO "
                "AND EXISTS (SELECT 1 FROM CLIENTE DESTINATARIO WHERE DESTINATARIO.COD_CLI = :CODDESTINATARIO)");
    }
    linhas.prepara(sql);
    linhas.defineParametro(QStringLiteral("CODEMP"), m_codEmpresa);
    // The end bound is midnight after fim, and the query tests it with "<", so anything emitted
    // during the last day, up to 23:59, is included.
    linhas.defineParametro(QStringLiteral("DATAINI"), QDateTime(filtro.inicio, QTime(0, 0)));
    linhas.defineParametro(QStringLiteral("DATAFIM"), QDateTime(filtro.fim.addDays(1), QTime(0, 0)));
    // These values are bound under the same tests that appended their conditions to the text.
    if (tipo == TipoStatus::Cte && filtro.codRemetente != 0)
        linhas.defineParametro(QStringLiteral("CODREMETENTE"), filtro.codRemetente);
    if (tipo == TipoStatus::Cte && filtro.codDestinatario != 0)
        linhas.defineParametro(QStringLiteral("CODDESTINATARIO"), filtro.codDestinatario);
    linhas.executa();
    TabelaRelatorio tabela = LeTabela(linhas);
    // The sort and the client columns apply to CT-e lines only; the other two queries already
    // order their rows and carry their own names.
    if (tipo == TipoStatus::Cte) {
        ordenaPorCteEComponente(tabela);
        completaClientes(transacao, tabela);
    }
    dados.tabelas.insert(nomeDados(tipo), tabela);
    // TOTAL is computed from the final table, after the CT-e sort and the client columns.
    dados.tabelas.insert(QStringLiteral("TOTAL"), totaisPorStatus(tabela));

    dados.variaveis.insert(QStringLiteral("EMPRESA"), VariavelEmpresa(transacao, m_codEmpresa));
    dados.variaveis.insert(QStringLiteral("DATAINI"), filtro.inicio.toString(QStringLiteral("dd/MM/yyyy")));
    dados.variaveis.insert(QStringLiteral("DATAFIM"), filtro.fim.toString(QStringLiteral("dd/MM/yyyy")));
    // Sender and recipient variables exist only for the CT-e report, where those filters apply.
    if (tipo == TipoStatus::Cte) {
        dados.variaveis.insert(QStringLiteral("REMETENTE"), nomeCliente(transacao, filtro.codRemetente));
        dados.variaveis.insert(QStringLiteral("DESTINATARIO"), nomeCliente(transacao, filtro.codDestinatario));
    }
    transacao.commit();
    return dados;
}

bool RelatorioStatusPeriodo::Executa(TipoStatus tipo, const FiltroStatus& filtro, Destino destino,
                                     const QString& arquivoPDF, std::shared_ptr<impressao::Visualizador> visualizador)
{
    const std::optional<ModeloRelatorio> modelo = CarregaModelo(m_dm, m_interacao, NomeRelatorioStatus(tipo));
    if (!modelo)
        return false;
    DadosRelatorio dados = Dados(tipo, filtro);
    // The chart is built only when the template asks for it. It uses the table named by the
    // template's dados, grouped by COD, in the template's colours.
    if (modelo->grafico)
        dados.grafico = GraficoStatus(dados.tabelas.value(modelo->dados), QStringLiteral("COD"), modelo->cores);
    Produz(m_dm, *modelo, std::move(dados), destino, arquivoPDF, std::move(visualizador));
    return true;
}

}  // namespace tarvo::relatorios
