/*
 * Builds the data of a company's trip reports and answers the look-ups used by the report window's
 * filters. Dados assembles one query from shared fragments (kColunasViagem, then its own columns,
 * then kViagens and condicoes) and binds the matching values through parametros. The synthetic
 * path passes the rows to sintetico, which also adds the per-status and overall totals tables. The
 * analytic path passes them to analitico, which gathers entries per trip and then per account and
 * product. Both paths add the company and period variables before committing the auxiliary
 * transaction, and Executa hands the template and this data to Produz.
 */
#include "relatorios/RelatorioViagem.h"

#include "db/Consulta.h"
#include "relatorios/ProducaoRelatorio.h"
#include "shell/DM.h"

#include <QMap>

namespace tarvo::relatorios {

namespace {

// The trips of the period and filters whose vehicle belongs to the company.
const QString kViagens = QStringLiteral(
    "FROM VIAGEM V "
    "JOIN VEICULOS VE ON VE.COD_EMP = V.COD_EMP AND VE.COD = V.COD_VEICULO "
    "LEFT JOIN MUNICIPIOS MO ON MO.CODIGO_MUNICIPIO = V.ORIGEM "
    "LEFT JOIN MUNICIPIOS MD ON MD.CODIGO_MUNICIPIO = V.DESTINO ");

// The fragment ends in a comma, so each caller must append its own columns and then kViagens
// before preparing it. STATUS compares DATA_RETORNO with :HOJE: a trip with no return date, or one
// returning on or after that day, reads "EM VIAGEM". TOTAL_KM treats a missing reading as 0; for
// example, KM_INICIAL 1200 with a NULL KM_FINAL gives -1200.
const QString kColunasViagem = QStringLiteral(
    "SELECT V.COD_VIAGEM, V.DATA_SAIDA, V.DATA_RETORNO, VE.PLACA, V.COD_VEICULO, "
    "TRIM(COALESCE(MO.DESCRICAO, '') || ' ' || COALESCE(MO.UF, '')) AS ORIGEM, "
    "TRIM(COALESCE(MD.DESCRICAO, '') || ' ' || COALESCE(MD.UF, '')) AS DESTINO, "
    "CASE WHEN V.DATA_RETORNO IS NULL OR V.DATA_RETORNO >= :HOJE THEN 'EM VIAGEM' ELSE 'FINALIZADO' END AS STATUS, "
    "COALESCE(V.KM_FINAL, 0) - COALESCE(V.KM_INICIAL, 0) AS TOTAL_KM, ");

// Company and period always apply, and each other filter is added only when non-zero. parametros
// binds values under exactly the same tests, so the two functions must stay in step whenever a
// filter is added or renamed.
QString condicoes(const FiltroViagem& f)
{
    QString sql = QStringLiteral("WHERE V.COD_EMP = :CODEMP AND V.DATA_SAIDA BETWEEN :DATAINI AND :DATAFIM");
    if (f.origem != 0)
        sql += QStringLiteral(" AND V.ORIGEM = :ORIGEM");
    if (f.destino != 0)
        sql += QStringLiteral(" AND V.DESTINO = :DESTINO");
    if (f.codVeiculo != 0)
        sql += QStringLiteral(" AND V.COD_VEICULO = :CODVEIC");
    return sql;
}

// HOJE is always bound because the STATUS column of kColunasViagem uses it on both the synthetic
// and the analytic path.
void parametros(db::Consulta& c, int codEmpresa, const FiltroViagem& f, const QDate& hoje)
{
    c.defineParametro(QStringLiteral("CODEMP"), codEmpresa);
    c.defineParametro(QStringLiteral("DATAINI"), f.inicio);
    c.defineParametro(QStringLiteral("DATAFIM"), f.fim);
    c.defineParametro(QStringLiteral("HOJE"), hoje);
    if (f.origem != 0)
        c.defineParametro(QStringLiteral("ORIGEM"), f.origem);
    if (f.destino != 0)
        c.defineParametro(QStringLiteral("DESTINO"), f.destino);
    if (f.codVeiculo != 0)
        c.defineParametro(QStringLiteral("CODVEIC"), f.codVeiculo);
}

// A zero or negative divisor yields 0 rather than infinity or NaN. For example, 500 km over 50
// litres gives 10, while 500 km with no fuel gives 0.
double divide(double a, double b)
{
    return b > 0 ? a / b : 0;
}

// "d.dd.ddd"
QString contaComPontos(const QString& conta)
{
    // Only a six-character account is dotted, so "123456" becomes "1.23.456". Text of any other
    // length is returned unchanged.
    if (conta.size() != 6)
        return conta;
    return conta.left(1) + QLatin1Char('.') + conta.mid(1, 2) + QLatin1Char('.') + conta.mid(3);
}

// Copies each trip row into RelViagem's column order, with PLACA printed under VEICULO and
// MEDIA_CONSUMO computed as kilometres over fuel litres. While reading, it sums expenses and
// receipts per status and overall. It inserts RelTotal and RelTotalSint into dados itself and
// leaves RelViagem for the caller to insert.
TabelaRelatorio sintetico(db::Consulta& consulta, DadosRelatorio& dados)
{
    TabelaRelatorio viagens;
    viagens.campos = {QStringLiteral("COD_VIAGEM"),
                      QStringLiteral("DATA_SAIDA"),
                      QStringLiteral("DATA_RETORNO"),
                      QStringLiteral("VEICULO"),
                      QStringLiteral("ORIGEM"),
                      QStringLiteral("DESTINO"),
                      QStringLiteral("MOTORISTA"),
                      QStringLiteral("STATUS"),
                      QStringLiteral("VALOR_DESP"),
                      QStringLiteral("VALOR_REC"),
                      QStringLiteral("VALOR_COMBUSTIVEL"),
                      QStringLiteral("TOTAL_KM"),
                      QStringLiteral("MEDIA_CONSUMO")};
    // The map is keyed by the status text, so RelTotal lists its statuses in key order: "EM
    // VIAGEM" before "FINALIZADO".
    QMap<QString, QPair<double, double>> porStatus;
    double despesas = 0;
    double receitas = 0;
    while (consulta.proximo()) {
        const auto v = [&consulta](const char* campo) { return consulta.valor(QString::fromLatin1(campo)); };
        const double desp = v("VALOR_DESP").toDouble();
        const double rec = v("VALOR_REC").toDouble();
        const double km = v("TOTAL_KM").toDouble();
        // The values must stay in the order of viagens.campos; the template reads them by that
        // position.
        viagens.linhas << QVariantList{v("COD_VIAGEM"),
                                       v("DATA_SAIDA"),
                                       v("DATA_RETORNO"),
                                       v("PLACA"),
                                       v("ORIGEM"),
                                       v("DESTINO"),
                                       v("MOTORISTA"),
                                       v("STATUS"),
                                       desp,
                                       rec,
                                       v("VALOR_COMBUSTIVEL").toDouble(),
                                       v("TOTAL_KM"),
                                       divide(km, v("QTDE_COMBUSTIVEL").toDouble())};
        // operator[] starts a status not seen before at a pair of zeros, so the first trip of each
        // status needs no special case.
        auto& total = porStatus[v("STATUS").toString()];
        total.first += desp;
        total.second += rec;
        despesas += desp;
        receitas += rec;
    }
    TabelaRelatorio totais;
    totais.campos = {QStringLiteral("STATUS"), QStringLiteral("VALOR_DESP"), QStringLiteral("VALOR_REC")};
    for (auto it = porStatus.cbegin(); it != porStatus.cend(); ++it)
        totais.linhas << QVariantList{it.key(), it.value().first, it.value().second};
    dados.tabelas.insert(QStringLiteral("RelTotal"), totais);
    TabelaRelatorio sint;
    sint.campos = {QStringLiteral("VALOR_DESP"), QStringLiteral("VALOR_REC"), QStringLiteral("REC_LIQUIDA")};
    // REC_LIQUIDA is receipts minus expenses, for example 1500 - 900 = 600. With no trips at all,
    // this table still holds one row of zeros.
    sint.linhas << QVariantList{despesas, receitas, receitas - despesas};
    dados.tabelas.insert(QStringLiteral("RelTotalSint"), sint);
    return viagens;
}

// One entry of a trip, as the analytic query reads it.
struct Lancamento {
    QString conta;
    QString descricao;
    QString categoria;
    int codPro = 0;
    QString nomePro;
    QString unidade;
    // True only when DC is "C"; every other value is treated as a debit when the net is computed.
    bool credito = false;
    // Fuel entries feed the litres and fuel cost of the trip whether or not the filter accepts
    // them.
    bool combustivel = false;
    double quantidade = 0;
    double valor = 0;
};

struct Viagem {
    QVariantList cabecalho;  // COD_VIAGEM .. STATUS, TOTAL_KM, COD_VEICULO, PLACA
    double totalKm = 0;
    QList<Lancamento> lancamentos;
};

// The nine header fields fill positions 0 to 8, MEDIA_KM is 9 and CONSUMO_KM is 10, which puts
// VALOR_VIAGEM at 11. This constant must move if the header or campos change.
constexpr int kValorViagem = 11;  // position of VALOR_VIAGEM in the analytic rows

// Gathers the rows, one per trip entry, into a map keyed by trip code. For each trip it then emits
// one summary row followed by one row per account and product. Each row repeats the trip header
// and the trip figures before its own columns.
TabelaRelatorio analitico(db::Consulta& consulta, const FiltroViagem& filtro)
{
    QMap<int, Viagem> viagens;
    while (consulta.proximo()) {
        const auto v = [&consulta](const char* campo) { return consulta.valor(QString::fromLatin1(campo)); };
        Viagem& viagem = viagens[v("COD_VIAGEM").toInt()];
        // The header columns are the same on every row of a trip, so only the trip's first row
        // fills them.
        if (viagem.cabecalho.isEmpty()) {
            viagem.cabecalho = {v("COD_VIAGEM"), v("DATA_SAIDA"), v("DATA_RETORNO"), v("ORIGEM"), v("DESTINO"),
                                v("STATUS"),     v("TOTAL_KM"),   v("COD_VEICULO"),  v("PLACA")};
            viagem.totalKm = v("TOTAL_KM").toDouble();
        }
        const QString conta = v("CONTA").toString().trimmed();
        // Category is the account's first digit, a space and the category description, trimmed so
        // that a missing description leaves just the digit. For example, account "312001" with
        // "DESPESAS" gives "3 DESPESAS".
        viagem.lancamentos << Lancamento{
            conta,
            v("DESCRICAO").toString().trimmed(),
            (conta.left(1) + QLatin1Char(' ') + v("DESC_CATEGORIA").toString().trimmed()).trimmed(),
            v("COD_PRO").toInt(),
            v("NOME_PRO").toString(),
            v("UNID_MED").toString(),
            v("DC").toString() == QLatin1String("C"),
            v("COMBUSTIVEL").toString() == QLatin1String("S"),
            v("QUANTIDADE").toDouble(),
            v("VALOR").toDouble()};
    }

    TabelaRelatorio tabela;
    tabela.campos = {QStringLiteral("COD_VIAGEM"), QStringLiteral("DATA_SAIDA"),   QStringLiteral("DATA_RETORNO"),
                     QStringLiteral("ORIGEM"),     QStringLiteral("DESTINO"),      QStringLiteral("STATUS"),
                     QStringLiteral("TOTAL_KM"),   QStringLiteral("COD_VEICULO"),  QStringLiteral("PLACA"),
                     QStringLiteral("MEDIA_KM"),   QStringLiteral("CONSUMO_KM"),   QStringLiteral("VALOR_VIAGEM"),
                     QStringLiteral("CATEGORIA"),  QStringLiteral("VALOR_CAT"),    QStringLiteral("CONTA"),
                     QStringLiteral("DESCRICAO"),  QStringLiteral("VALOR_CCUSTO"), QStringLiteral("COD_PRO"),
                     QStringLiteral("NOME_PRO"),   QStringLiteral("UNID_MED"),     QStringLiteral("QTDE"),
                     QStringLiteral("VALOR")};
    // An empty account filter or a codPro of 0 accepts every entry; otherwise the entry must match
    // exactly.
    const auto aceito = [&filtro](const Lancamento& l) {
        return (filtro.conta.isEmpty() || l.conta == filtro.conta) && (filtro.codPro == 0 || l.codPro == filtro.codPro);
    };
    for (const Viagem& viagem : std::as_const(viagens)) {
        double liquido = 0;
        double litros = 0;
        double combustivel = 0;
        QMap<QString, double> porCategoria;
        QMap<QString, double> porConta;
        // Rows by account and product, in the order of the accounts.
        QMap<QPair<QString, int>, Lancamento> porProduto;
        // The net, litres and fuel cost add up every entry before the filter is tested. As a
        // result, MEDIA_KM, CONSUMO_KM and VALOR_VIAGEM describe the whole trip even when only
        // some of its entries are printed.
        for (const Lancamento& l : viagem.lancamentos) {
            // Credits add and debits subtract: credits of 1000 and debits of 700 give a net of
            // 300.
            liquido += l.credito ? l.valor : -l.valor;
            if (l.combustivel) {
                litros += l.quantidade;
                combustivel += l.valor;
            }
            if (!aceito(l))
                continue;
            // Category and account sums count only the accepted entries, unlike the trip figures
            // above.
            porCategoria[l.conta.left(1)] += l.valor;
            porConta[l.conta] += l.valor;
            const auto chave = qMakePair(l.conta, l.codPro);
            // The first time an account and product pair is seen, its descriptive fields are
            // copied with quantity and value at zero. Every entry with that pair, the first
            // included, is then added in below.
            if (!porProduto.contains(chave))
                porProduto.insert(chave, Lancamento{l.conta, l.descricao, l.categoria, l.codPro, l.nomePro, l.unidade});
            Lancamento& linha = porProduto[chave];
            linha.quantidade += l.quantidade;
            linha.valor += l.valor;
        }
        // A trip with no accepted entry is left out entirely, its summary row included.
        if (porProduto.isEmpty())
            continue;
        // MEDIA_KM is km per litre, for example 600 km / 200 l = 3, and CONSUMO_KM is fuel cost
        // per km, for example 1200 / 600 = 2. The trip's net follows at VALOR_VIAGEM.
        const QVariantList inicio = viagem.cabecalho + QVariantList{divide(viagem.totalKm, litros),
                                                                    divide(combustivel, viagem.totalKm), liquido};
        // The summary row carries the net as its category value, with the account, product and
        // quantity columns left empty or zero.
        QVariantList resumo = inicio + QVariantList{QStringLiteral("1 RECEITA LIQUIDA (2 - 3)"),
                                                    liquido,
                                                    QString(),
                                                    QString(),
                                                    0.0,
                                                    0,
                                                    QString(),
                                                    QString(),
                                                    0.0,
                                                    0.0};
        resumo[kValorViagem] = 0.0;  // the summary row shows the trip's result as its category's value
        tabela.linhas << resumo;
        // The QMap key orders these rows by account and then by product code.
        for (const Lancamento& l : std::as_const(porProduto))
            tabela.linhas << inicio + QVariantList{l.categoria,
                                                   porCategoria.value(l.conta.left(1)),
                                                   contaComPontos(l.conta),
                                                   l.descricao,
                                                   porConta.value(l.conta),
                                                   l.codPro,
                                                   l.nomePro,
                                                   l.unidade,
                                                   l.quantidade,
                                                   l.valor};
    }
    return tabela;
}

}  // namespace

// Only accounts whose trimmed length exceeds five characters can match, which limits the look-up
// to level-3 accounts. An invalid value from valorUnico gives nullopt.
std::optional<QString> DescricaoContaViagem(TDM& dm, const QString& conta)
{
    const QVariant descricao = db::valorUnico(
        dm.Conec(),
        QStringLiteral("SELECT DESCRICAO FROM CENTRO_CUSTO WHERE CHAR_LENGTH(TRIM(CONTA)) > 5 AND CONTA = :CONTA"),
        {{QStringLiteral("CONTA"), conta}});
    return descricao.isValid() ? std::optional<QString>(descricao.toString()) : std::nullopt;
}

std::optional<QString> NomeProdutoViagem(TDM& dm, int codPro)
{
    const QVariant nome =
        db::valorUnico(dm.Conec(), QStringLiteral("SELECT NOME_PRO FROM VIAGEM_PRODUTO WHERE COD_PRO = :COD"),
                       {{QStringLiteral("COD"), codPro}});
    return nome.isValid() ? std::optional<QString>(nome.toString()) : std::nullopt;
}

// The text is wrapped in "%" on both sides, so "ABC" matches any plate containing it, and a "%" or
// "_" typed by the user also acts as a wildcard. FIRST 1 with ORDER BY PLACA returns the lowest
// matching plate.
std::optional<int> VeiculoPorPlaca(TDM& dm, int codEmpresa, const QString& trecho)
{
    // The typed text is a value to look for, never part of the statement.
    const QVariant codigo = db::valorUnico(
        dm.Conec(),
        QStringLiteral(
            "SELECT FIRST 1 COD FROM VEICULOS WHERE COD_EMP = :COD_EMP AND PLACA LIKE :PLACA ORDER BY PLACA"),
        {{QStringLiteral("COD_EMP"), codEmpresa}, {QStringLiteral("PLACA"), QStringLiteral("%%1%").arg(trecho)}});
    return codigo.isValid() ? std::optional<int>(codigo.toInt()) : std::nullopt;
}

QList<QPair<int, QString>> MunicipiosViagem(TDM& dm)
{
    // This function opens its own read-only transaction rather than the auxiliary one, and commits
    // it once the list has been read.
    db::Transacao transacao(dm.Conec(), db::Transacao::Modo::SomenteLeitura);
    transacao.inicia();
    db::Consulta consulta(transacao);
    consulta.prepara(QStringLiteral("SELECT CODIGO_MUNICIPIO, DESCRICAO, UF FROM MUNICIPIOS ORDER BY DESCRICAO"));
    consulta.executa();
    QList<QPair<int, QString>> lista;
    while (consulta.proximo())
        lista << qMakePair(consulta.valor(0).toInt(),
                           consulta.valor(1).toString() + QStringLiteral(" / ") + consulta.valor(2).toString());
    transacao.commit();
    return lista;
}

QString NomeRelatorioViagem(TipoViagem tipo)
{
    return tipo == TipoViagem::Analitico ? QStringLiteral("StatusViagemAnalit_Periodo")
                                         : QStringLiteral("StatusViagemSint_Periodo");
}

RelatorioViagem::RelatorioViagem(TDM& dm, Interacao& interacao, int codEmpresa)
    : m_dm(dm), m_interacao(interacao), m_codEmpresa(codEmpresa)
{
}

DadosRelatorio RelatorioViagem::Dados(TipoViagem tipo, const FiltroViagem& filtro, const QDate& hoje)
{
    db::Transacao& transacao = m_dm.TRAux();
    transacao.reinicia();
    DadosRelatorio dados;
    db::Consulta consulta(transacao);
    if (tipo == TipoViagem::Sintetico) {
        // The template takes %1 as the column to sum, %2 as the item condition and %3 as the
        // alias. Each use becomes a correlated subquery per trip, and COALESCE turns a trip
        // without matching items into 0.
        const QString soma = QStringLiteral(
            "COALESCE((SELECT SUM(I.%1) FROM ITENS_VIAGEM I WHERE I.COD_EMP = V.COD_EMP "
            "AND I.COD_VIAGEM = V.COD_VIAGEM AND %2), 0) AS %3");
        // MOTORISTA and the four sums follow the comma that ends kColunasViagem. The space before
        // kViagens keeps the last alias apart from FROM.
        consulta.prepara(kColunasViagem + QStringLiteral("F.NOME_FUN AS MOTORISTA, ") +
                         soma.arg(QStringLiteral("VALOR"), QStringLiteral("I.DC = 'D'"), QStringLiteral("VALOR_DESP")) +
                         QStringLiteral(", ") +
                         soma.arg(QStringLiteral("VALOR"), QStringLiteral("I.DC = 'C'"), QStringLiteral("VALOR_REC")) +
                         QStringLiteral(", ") +
                         soma.arg(QStringLiteral("VALOR"), QStringLiteral("I.COMBUSTIVEL = 'S'"),
                                  QStringLiteral("VALOR_COMBUSTIVEL")) +
                         QStringLiteral(", ") +
                         soma.arg(QStringLiteral("QUANTIDADE"), QStringLiteral("I.COMBUSTIVEL = 'S'"),
                                  QStringLiteral("QTDE_COMBUSTIVEL")) +
                         QLatin1Char(' ') + kViagens +
                         QStringLiteral("LEFT JOIN FUNCIONARIO F ON F.COD_FUN = V.COD_FUN ") + condicoes(filtro) +
                         QStringLiteral(" ORDER BY V.COD_VIAGEM"));
        parametros(consulta, m_codEmpresa, filtro, hoje);
        consulta.executa();
        dados.tabelas.insert(QStringLiteral("RelViagem"), sintetico(consulta, dados));
    } else {
        // The inner join on ITENS_VIAGEM leaves out trips that have no items. CAT is the cost
        // centre whose account is the item account's first character, which supplies the category
        // description.
        consulta.prepara(
            kColunasViagem +
            QStringLiteral("I.CONTA, CC.DESCRICAO, CAT.DESCRICAO AS DESC_CATEGORIA, COALESCE(I.COD_PRO, 0) AS COD_PRO, "
                           "P.NOME_PRO, U.DESCRICAO AS UNID_MED, I.DC, I.COMBUSTIVEL, "
                           "COALESCE(I.QUANTIDADE, 0) AS QUANTIDADE, COALESCE(I.VALOR, 0) AS VALOR ") +
            kViagens +
            QStringLiteral("JOIN ITENS_VIAGEM I ON I.COD_EMP = V.COD_EMP AND I.COD_VIAGEM = V.COD_VIAGEM "
                           "LEFT JOIN CENTRO_CUSTO CC ON CC.CONTA = I.CONTA "
                           "LEFT JOIN CENTRO_CUSTO CAT ON CAT.CONTA = SUBSTRING(I.CONTA FROM 1 FOR 1) "
                           "LEFT JOIN VIAGEM_PRODUTO P ON P.COD_PRO = I.COD_PRO "
                           "LEFT JOIN UNIDADE_MEDIDA U ON U.CODIGO = P.UNIDADE_MED ") +
            condicoes(filtro) + QStringLiteral(" ORDER BY V.COD_VIAGEM, I.CONTA, I.COD_PRO"));
        parametros(consulta, m_codEmpresa, filtro, hoje);
        consulta.executa();
        dados.tabelas.insert(QStringLiteral("RelViagemAnalit"), analitico(consulta, filtro));
    }
    // VariavelEmpresa reads through the same transaction, so the commit must come after it. The
    // period dates are written as day/month/year.
    dados.variaveis.insert(QStringLiteral("EMPRESA"), VariavelEmpresa(transacao, m_codEmpresa));
    dados.variaveis.insert(QStringLiteral("DATAINI"), filtro.inicio.toString(QStringLiteral("dd/MM/yyyy")));
    dados.variaveis.insert(QStringLiteral("DATAFIM"), filtro.fim.toString(QStringLiteral("dd/MM/yyyy")));
    transacao.commit();
    return dados;
}

bool RelatorioViagem::Executa(TipoViagem tipo, const FiltroViagem& filtro, Destino destino, const QString& arquivoPDF,
                              std::shared_ptr<impressao::Visualizador> visualizador)
{
    // A missing template stops the report before any data is read.
    const std::optional<ModeloRelatorio> modelo = CarregaModelo(m_dm, m_interacao, NomeRelatorioViagem(tipo));
    if (!modelo)
        return false;
    // Dados runs with its default hoje, today's date, which decides "EM VIAGEM".
    Produz(m_dm, *modelo, Dados(tipo, filtro), destino, arquivoPDF, std::move(visualizador));
    return true;
}

}  // namespace tarvo::relatorios
