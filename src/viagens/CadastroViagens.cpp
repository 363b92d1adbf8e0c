/*
 * Keeps the current company's trips in one DataSet over VIAGEM, and handles their entries in
 * ITENS_VIAGEM through direct queries, each in its own transaction. On the DataSet, a new row gets
 * the company and today's dates, and every post first runs antesGravarViagem. That hook can refuse
 * a changed vehicle that is still on the road, numbers a new trip, and refuses by throwing
 * AbortoSilencioso after its own message. The confere* checks and salvaLancamento report refusals
 * through aviso and then answer nullopt or false. The lookups answer an empty string when no row
 * matches.
 */
#include "viagens/CadastroViagens.h"

#include "db/Consulta.h"
#include "db/Transacao.h"
#include "registers/CentroCusto.h"
#include "shell/AbortoSilencioso.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "shell/Interacao.h"

namespace tarvo::viagens {

namespace {

// Caption of every aviso message and of the delete question in excluiLancamento.
const QString kTitulo = QStringLiteral("Controle de Viagem");

// A code typed in a box: empty or "0" is none.
std::optional<int> codigoDigitado(const QString& texto)
{
    // toInt fails on an empty or non-numeric text, so "" and "abc" both give nullopt, as does "0";
    // " 12 " gives 12 after trimming.
    bool ok = false;
    const int codigo = texto.trimmed().toInt(&ok);
    if (!ok || codigo == 0)
        return std::nullopt;
    return codigo;
}

}  // namespace

// All joins are LEFT, so a trip with no driver, vehicle or municipality still lists, with null
// names; the vehicle join matches on the company as well as the code.
QString CadastroViagens::selectViagens()
{
    return QStringLiteral(
        "SELECT V.*, F.NOME_FUN, VE.PLACA, MO.DESCRICAO MUN_ORIGEM, MD.DESCRICAO MUN_DESTINO FROM VIAGEM V "
        "LEFT JOIN FUNCIONARIO F ON F.COD_FUN = V.COD_FUN "
        "LEFT JOIN VEICULOS VE ON VE.COD_EMP = V.COD_EMP AND VE.COD = V.COD_VEICULO "
        "LEFT JOIN MUNICIPIOS MO ON MO.CODIGO_MUNICIPIO = V.ORIGEM "
        "LEFT JOIN MUNICIPIOS MD ON MD.CODIGO_MUNICIPIO = V.DESTINO");
}

// :COD_EMP is the parameter that the constructor binds to the company.
QString CadastroViagens::condicaoEmpresa()
{
    return QStringLiteral("V.COD_EMP = :COD_EMP");
}

// Posts go to VIAGEM keyed by COD_VIAGEM and COD_EMP, and the company parameter takes the company
// current when this object is built.
CadastroViagens::CadastroViagens(TDM& dm) : m_dm(dm), m_viagens(dm.Conec())
{
    m_viagens.defineTabelaAtualizacao(QStringLiteral("VIAGEM"),
                                      {QStringLiteral("COD_VIAGEM"), QStringLiteral("COD_EMP")});
    m_viagens.defineParametro(QStringLiteral("COD_EMP"), contexto().vCodEmpresa);
    // Today's date here is the client machine's date, used for both opening and departure.
    m_viagens.aoNovoRegistro = [](db::DataSet& dados) {
        dados.defineValor(QStringLiteral("COD_EMP"), contexto().vCodEmpresa);
        dados.defineValor(QStringLiteral("DATA_ABERTURA"), QDate::currentDate());
        dados.defineValor(QStringLiteral("DATA_SAIDA"), QDate::currentDate());
    };
    // antesGravarViagem refuses a post by throwing AbortoSilencioso once it has shown its own
    // message.
    m_viagens.antesGravar = [this](db::DataSet& dados) { antesGravarViagem(dados); };
}

void CadastroViagens::aviso(const QString& mensagem)
{
    m_dm.interacao().ExibeMensagem(mensagem, kTitulo, QStringLiteral("INFO"));
}

void CadastroViagens::antesGravarViagem(db::DataSet& dados)
{
    const bool nova = dados.estado() == db::DataSet::Estado::Inserindo;
    const QVariant veiculo = dados.valor(QStringLiteral("COD_VEICULO"));
    // On an edit, the value held at the current row is compared with the one being posted. Without
    // this, editing only OBS of a trip still in transit would find that same trip in
    // veiculoEmViagem and be refused.
    const bool trocouVeiculo =
        nova || dados.valorNaLinha(dados.linhaAtual(), QStringLiteral("COD_VEICULO")).toInt() != veiculo.toInt();
    // A trip with no vehicle skips the check; veiculoEmViagem receives this trip's departure date.
    if (trocouVeiculo && !veiculo.isNull() &&
        veiculoEmViagem(veiculo.toInt(), dados.valor(QStringLiteral("DATA_SAIDA")).toDate())) {
        m_dm.interacao().ExibeMensagem(QStringLiteral("Existe uma viagem em transito para este veículo nesta data. "
                                                      "\rVerifique se a viagem está encerrada."),
                                       QStringLiteral("Atenção"), QStringLiteral("INFO"),
                                       QStringLiteral("Veículo em viagem"));
        throw AbortoSilencioso();
    }
    if (nova) {
        // The returned value is used directly as the new COD_VIAGEM, counted per company; 0 is
        // taken as a failed lookup and aborts the post.
        const int codigo = m_dm.BuscaUltimoCodigo(QStringLiteral("VIAGEM"), QStringLiteral("COD_VIAGEM"),
                                                  QStringLiteral("COD_EMP"), contexto().vCodEmpresa);
        if (codigo == 0) {
            m_dm.interacao().ExibeMensagem(QStringLiteral("Erro ao Buscar ultimo código"), QStringLiteral("Erros"),
                                           QStringLiteral("ERRO"),
                                           QStringLiteral("Erro interno ao buscar ultimo código para a viagem"));
            throw AbortoSilencioso();
        }
        dados.defineValor(QStringLiteral("COD_VIAGEM"), codigo);
    }
    // COD_EMP is rewritten on every post, edits included, so the row always carries the current
    // company.
    dados.defineValor(QStringLiteral("COD_EMP"), contexto().vCodEmpresa);
}

bool CadastroViagens::veiculoEmViagem(int codVeiculo, const QDate& saida)
{
    // Matches any trip of the vehicle with no return date, or one returning strictly after the
    // departure. With a departure of 10/05, a trip returning 12/05 blocks it and one returning
    // 10/05 does not. The other trip's departure is not compared. isValid is true only when a row
    // came back.
    return db::valorUnico(m_dm.Conec(),
                          QStringLiteral("SELECT FIRST 1 COD_VIAGEM FROM VIAGEM WHERE COD_EMP = :COD_EMP "
                                         "AND COD_VEICULO = :COD_VEICULO "
                                         "AND ((DATA_RETORNO IS NULL) OR (DATA_RETORNO > :DATARETORNO))"),
                          {{QStringLiteral("COD_EMP"), contexto().vCodEmpresa},
                           {QStringLiteral("COD_VEICULO"), codVeiculo},
                           {QStringLiteral("DATARETORNO"), saida}})
        .isValid();
}

int CadastroViagens::kmFinalUltimaViagem(int codVeiculo)
{
    // "Latest" means the highest COD_VIAGEM, not the latest date. A null KM_FINAL reads as 0
    // through COALESCE, and no trip at all gives an invalid value whose toInt is also 0.
    return db::valorUnico(
               m_dm.Conec(),
               QStringLiteral("SELECT FIRST 1 COALESCE(KM_FINAL, 0) KM_FINAL FROM VIAGEM "
                              "WHERE COD_EMP = :COD_EMP AND COD_VEICULO = :COD_VEICULO "
                              "ORDER BY COD_VIAGEM DESC"),
               {{QStringLiteral("COD_EMP"), contexto().vCodEmpresa}, {QStringLiteral("COD_VEICULO"), codVeiculo}})
        .toInt();
}

std::optional<int> CadastroViagens::confereMotorista(const QString& texto)
{
    // The driver is optional: empty or "0" answers nullopt without a message, and only an unknown
    // code is reported.
    const auto codigo = codigoDigitado(texto);
    if (!codigo)
        return std::nullopt;
    if (nomeMotorista(*codigo).isEmpty()) {
        aviso(QStringLiteral("Funcionário não cadastrado"));
        return std::nullopt;
    }
    return codigo;
}

std::optional<int> CadastroViagens::confereVeiculo(const QString& texto)
{
    const auto codigo = codigoDigitado(texto);
    // Unlike the driver, the vehicle is required, so an empty box or "0" is reported.
    if (!codigo) {
        aviso(QStringLiteral("Favor preencher campo Veículo!"));
        return std::nullopt;
    }
    if (!db::valorUnico(m_dm.Conec(),
                        QStringLiteral("SELECT COD FROM VEICULOS WHERE COD_EMP = :COD_EMP AND COD = :COD"),
                        {{QStringLiteral("COD_EMP"), contexto().vCodEmpresa}, {QStringLiteral("COD"), *codigo}})
             .isValid()) {
        aviso(QStringLiteral("Veículo não cadastrado"));
        return std::nullopt;
    }
    return codigo;
}

void CadastroViagens::defineVeiculo(int codVeiculo, bool sempre)
{
    // KM_INICIAL is filled from the vehicle's latest KM_FINAL when it is still 0, or always with
    // `sempre`. With `sempre` false, a kilometre count the operator already typed stays.
    m_viagens.defineValor(QStringLiteral("COD_VEICULO"), codVeiculo);
    if (sempre || m_viagens.valor(QStringLiteral("KM_INICIAL")).toInt() == 0)
        m_viagens.defineValor(QStringLiteral("KM_INICIAL"), kmFinalUltimaViagem(codVeiculo));
}

Lancamento CadastroViagens::novoLancamento(int codViagem)
{
    // TRAux is the data module's shared auxiliary transaction, restarted here, and is not the one
    // the DataSet uses.
    db::Transacao& transacao = m_dm.TRAux();
    Lancamento lancamento;
    try {
        transacao.reinicia();
        db::Consulta consulta(transacao);
        // The next order is MAX+1, or 1 for a trip with no entries; entries 1, 2 and 5 give 6.
        // Nothing is reserved, so two new entries opened before either is saved get the same
        // ORDEM.
        consulta.prepara(
            QStringLiteral("SELECT COALESCE(MAX(ORDEM), 0) + 1 FROM ITENS_VIAGEM "
                           "WHERE COD_EMP = :COD_EMP AND COD_VIAGEM = :COD_VIAGEM"));
        consulta.defineParametro(QStringLiteral("COD_EMP"), contexto().vCodEmpresa);
        consulta.defineParametro(QStringLiteral("COD_VIAGEM"), codViagem);
        consulta.executa();
        consulta.proximo();
        lancamento.ordem = consulta.valor(0).toInt();
        consulta.fecha();
        transacao.commit();
    } catch (const std::exception&) {
        if (transacao.ativa())
            transacao.rollback();
        m_dm.interacao().ExibeMensagem(QStringLiteral("Erro ao Buscar ultimo código do lançamento"),
                                       QStringLiteral("Erros"), QStringLiteral("ERRO"), QStringLiteral("Erro interno"));
        throw AbortoSilencioso();
    }
    return lancamento;
}

std::optional<QString> CadastroViagens::confereConta(const QString& texto)
{
    // After contaDigitos, empty or "0" is none without a message. A result of fewer than four
    // characters is refused as not level 3, so "101" is refused while "1010" passes the length
    // rule and is then looked up.
    const QString conta = CadastroCentroCusto::contaDigitos(texto).trimmed();
    if (conta.isEmpty() || conta == QLatin1String("0"))
        return std::nullopt;
    if (conta.size() < 4) {
        aviso(QStringLiteral("Permitido somente lançamento de 3º nível!"));
        return std::nullopt;
    }
    if (descricaoConta(conta).isEmpty()) {
        aviso(QStringLiteral("Centro de custo não cadastrado"));
        return std::nullopt;
    }
    return conta;
}

std::optional<int> CadastroViagens::confereProduto(const QString& texto)
{
    // The product is optional, like the driver: only an unknown code is reported.
    const auto codigo = codigoDigitado(texto);
    if (!codigo)
        return std::nullopt;
    if (nomeProduto(*codigo).isEmpty()) {
        aviso(QStringLiteral("Produto não cadastrado"));
        return std::nullopt;
    }
    return codigo;
}

bool CadastroViagens::salvaLancamento(int codViagem, Lancamento& lancamento)
{
    if (lancamento.conta.trimmed().isEmpty()) {
        aviso(QStringLiteral("Favor informar um Centro de Custo!"));
        return false;
    }
    // The account's COMBUSTIVEL flag is read again at every save, and the entry stores it as "S"
    // or "N". An account missing from CENTRO_CUSTO counts as not fuel.
    const bool combustivel =
        db::valorUnico(m_dm.Conec(), QStringLiteral("SELECT COMBUSTIVEL FROM CENTRO_CUSTO WHERE CONTA = :CONTA"),
                       {{QStringLiteral("CONTA"), lancamento.conta}})
            .toString()
            .trimmed() == QLatin1String("S");
    // A fuel account with a quantity of exactly 0 is refused before anything is written.
    if (combustivel && lancamento.quantidade == 0) {
        aviso(QStringLiteral("Centro de Custo Combustível!\rÉ necessário informar a quantidade de abastecimento."));
        return false;
    }
    if (lancamento.especie.trimmed().isEmpty())
        lancamento.especie = QStringLiteral("DINHEIRO");
    const QVariantMap parametros{
        {QStringLiteral("CODIGO"), lancamento.codigo},
        {QStringLiteral("COD_VIAGEM"), codViagem},
        {QStringLiteral("COD_EMP"), contexto().vCodEmpresa},
        {QStringLiteral("COD_PRO"), lancamento.codPro == 0 ? QVariant() : QVariant(lancamento.codPro)},
        {QStringLiteral("CONTA"), lancamento.conta},
        {QStringLiteral("ORDEM"), lancamento.ordem},
        {QStringLiteral("DC"), lancamento.dc},
        {QStringLiteral("ESPECIE"), lancamento.especie},
        {QStringLiteral("QUANTIDADE"), lancamento.quantidade},
        {QStringLiteral("VALOR"), lancamento.valor},
        {QStringLiteral("COMBUSTIVEL"), combustivel ? QStringLiteral("S") : QStringLiteral("N")}};
    db::Transacao transacao(m_dm.Conec());
    transacao.inicia();
    db::Consulta consulta(transacao);
    // Code 0 means the entry has not been stored yet, so it is inserted; any other code updates
    // the row with that code.
    if (lancamento.codigo == 0) {
        consulta.prepara(QStringLiteral(
            "INSERT INTO ITENS_VIAGEM (COD_VIAGEM, COD_EMP, COD_PRO, CONTA, ORDEM, DATA_MOVIMENTO, HORA_MOVIMENTO, DC, "
            "ESPECIE, QUANTIDADE, VALOR, COMBUSTIVEL) VALUES (:COD_VIAGEM, :COD_EMP, :COD_PRO, :CONTA, :ORDEM, "
            "CURRENT_DATE, CURRENT_TIME, :DC, :ESPECIE, :QUANTIDADE, :VALOR, :COMBUSTIVEL) RETURNING CODIGO"));
        // CODIGO is removed because the INSERT does not name it, and the database assigns it.
        QVariantMap semCodigo = parametros;
        semCodigo.remove(QStringLiteral("CODIGO"));
        consulta.defineParametros(semCodigo);
        consulta.executa();
        // The generated code is written back into the caller's entry, so saving it again updates
        // it instead of inserting a duplicate.
        if (consulta.proximo())
            lancamento.codigo = consulta.valor(0).toInt();
    } else {
        // The date and time are reset to the server's at every update. The WHERE clause also
        // requires the company and trip, so an entry code from another trip matches nothing.
        consulta.prepara(QStringLiteral(
            "UPDATE ITENS_VIAGEM SET COD_PRO = :COD_PRO, CONTA = :CONTA, ORDEM = :ORDEM, DATA_MOVIMENTO = "
            "CURRENT_DATE, "
            "HORA_MOVIMENTO = CURRENT_TIME, DC = :DC, ESPECIE = :ESPECIE, QUANTIDADE = :QUANTIDADE, VALOR = :VALOR, "
            "COMBUSTIVEL = :COMBUSTIVEL WHERE CODIGO = :CODIGO AND COD_EMP = :COD_EMP AND COD_VIAGEM = :COD_VIAGEM"));
        consulta.defineParametros(parametros);
        consulta.executa();
    }
    consulta.fecha();
    transacao.commit();
    return true;
}

QList<Lancamento> CadastroViagens::lancamentos(int codViagem)
{
    QList<Lancamento> lista;
    // A read-only transaction is enough for listing.
    db::Transacao transacao(m_dm.Conec(), db::Transacao::Modo::SomenteLeitura);
    transacao.inicia();
    db::Consulta consulta(transacao);
    consulta.prepara(
        QStringLiteral("SELECT CODIGO, ORDEM, CONTA, COD_PRO, VALOR, QUANTIDADE, DC, ESPECIE, DATA_MOVIMENTO, "
                       "HORA_MOVIMENTO FROM ITENS_VIAGEM WHERE COD_EMP = :COD_EMP AND COD_VIAGEM = :COD_VIAGEM "
                       "ORDER BY ORDEM"));
    consulta.defineParametro(QStringLiteral("COD_EMP"), contexto().vCodEmpresa);
    consulta.defineParametro(QStringLiteral("COD_VIAGEM"), codViagem);
    consulta.executa();
    while (consulta.proximo())
        lista.append({consulta.valor(0).toInt(), consulta.valor(1).toInt(), consulta.valor(2).toString().trimmed(),
                      consulta.valor(3).toInt(), consulta.valor(4).toDouble(), consulta.valor(5).toDouble(),
                      consulta.valor(6).toString().trimmed(), consulta.valor(7).toString().trimmed(),
                      consulta.valor(8).toDate(), consulta.valor(9).toTime()});
    consulta.fecha();
    transacao.commit();
    return lista;
}

QString CadastroViagens::nomeMotorista(const QVariant& codigo)
{
    // The driver, account and product lookups are not filtered by company; the plate lookup is. An
    // unmatched code gives an invalid value whose toString is empty.
    return db::valorUnico(m_dm.Conec(), QStringLiteral("SELECT NOME_FUN FROM FUNCIONARIO WHERE COD_FUN = :COD"),
                          {{QStringLiteral("COD"), codigo}})
        .toString();
}

QString CadastroViagens::placaVeiculo(const QVariant& codigo)
{
    return db::valorUnico(m_dm.Conec(),
                          QStringLiteral("SELECT PLACA FROM VEICULOS WHERE COD_EMP = :COD_EMP AND COD = :COD"),
                          {{QStringLiteral("COD_EMP"), contexto().vCodEmpresa}, {QStringLiteral("COD"), codigo}})
        .toString();
}

QString CadastroViagens::descricaoConta(const QString& conta)
{
    return db::valorUnico(m_dm.Conec(), QStringLiteral("SELECT DESCRICAO FROM CENTRO_CUSTO WHERE CONTA = :CONTA"),
                          {{QStringLiteral("CONTA"), conta}})
        .toString();
}

QString CadastroViagens::nomeProduto(const QVariant& codigo)
{
    return db::valorUnico(m_dm.Conec(), QStringLiteral("SELECT NOME_PRO FROM VIAGEM_PRODUTO WHERE COD_PRO = :COD"),
                          {{QStringLiteral("COD"), codigo}})
        .toString();
}

bool CadastroViagens::excluiLancamento(int codigo)
{
    // Code 0, an entry never saved, returns false without asking, and so does a "no" to the
    // question.
    if (codigo == 0 || !m_dm.interacao().ExibeMensagem(QStringLiteral("Tem Certeza Que Deseja Excluir este Registro?"),
                                                       kTitulo, QStringLiteral("PERGUNTA")))
        return false;
    db::Transacao transacao(m_dm.Conec());
    transacao.inicia();
    db::Consulta consulta(transacao);
    // The delete matches code and company only, not the trip.
    consulta.prepara(QStringLiteral("DELETE FROM ITENS_VIAGEM WHERE CODIGO = :CODIGO AND COD_EMP = :COD_EMP"));
    consulta.defineParametro(QStringLiteral("CODIGO"), codigo);
    consulta.defineParametro(QStringLiteral("COD_EMP"), contexto().vCodEmpresa);
    consulta.executa();
    transacao.commit();
    return true;
}

int CadastroViagens::veiculoPorPlaca(const QString& fragmentoPlaca)
{
    // The fragment is wrapped in % so it matches anywhere in the plate, and the alphabetically
    // first plate wins. An empty fragment matches every plate; no match gives 0.
    return db::valorUnico(m_dm.Conec(),
                          QStringLiteral("SELECT FIRST 1 COD FROM VEICULOS WHERE COD_EMP = :COD_EMP "
                                         "AND PLACA LIKE CAST(:PLACA AS VARCHAR(100)) ORDER BY PLACA"),
                          {{QStringLiteral("COD_EMP"), contexto().vCodEmpresa},
                           {QStringLiteral("PLACA"), QLatin1Char('%') + fragmentoPlaca.trimmed() + QLatin1Char('%')}})
        .toInt();
}

MediasViagem calculaMedias(double totalKm, double litrosCombustivel, double valorCombustivel)
{
    // Each ratio stays 0 when its divisor is not positive. For 600 km, 50 litres and 300.00 of
    // fuel, mediaKm is 12 and consumoKm is 0.5.
    MediasViagem medias;
    if (litrosCombustivel > 0)
        medias.mediaKm = totalKm / litrosCombustivel;
    if (totalKm > 0)
        medias.consumoKm = valorCombustivel / totalKm;
    return medias;
}

QString statusViagem(const QDate& dataRetorno, const QDate& hoje)
{
    // With hoje 10/05, a return on 10/05 is "EM VIAGEM" and one on 09/05 is "FINALIZADO"; an
    // invalid (null) date is "EM VIAGEM".
    return !dataRetorno.isValid() || dataRetorno >= hoje ? QStringLiteral("EM VIAGEM") : QStringLiteral("FINALIZADO");
}

}  // namespace tarvo::viagens
