/*
 * Backs the CT-e screens with two datasets on one connection. m_lista is a scrolling, filterable
 * list of the company's CT-es with party names joined in. m_cte is the single record being edited,
 * and its hooks fill defaults on insert, assign the code before the first save and clear child
 * tables before a delete. The child lists in m_listas have their own validators: a change to
 * services recalculates the service value and then ICMS. The checks podeAlterar, podeAbrir and
 * podeExcluir read status from the list row, while the tax actions read it from m_cte.
 */
#include "cte/CadastroCte.h"

#include "cte/CalculoIbsCbs.h"
#include "cte/CalculoIcms.h"
#include "cte/ChaveNFe.h"
#include "cte/EstadoCte.h"
#include "db/Conexao.h"
#include "db/Consulta.h"
#include "db/ErroBanco.h"
#include "db/Transacao.h"
#include "engine/comum/DocumentoFiscal.h"
#include "registers/CodigoRegistro.h"
#include "shell/AbortoSilencioso.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "shell/InicioAplicacao.h"
#include "shell/Interacao.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace tarvo::cte {

namespace {
const QString tituloEmissor = QStringLiteral("Emissor de CTe");
const QString tituloEmissao = QStringLiteral("Emissao de CTe");
const QString tituloEmissorHifen = QStringLiteral("Emissor de CT-e");
// OBS is cut to this many characters after the parameter observation is appended in antesGravar.
constexpr int tamanhoObs = 2000;
// A new record's CT is a random integer from 0 to this value inclusive, because bounded excludes
// its upper argument.
constexpr int maiorCt = 99999998;
constexpr int linhasPorBusca = 100;  // rows read at a time as the list scrolls

struct DefinicaoParte {
    const char* coluna;
    const char* mensagem;
};

// The integer value of ParteCte indexes this table directly, so the table rows must follow the
// enumerator order, and only values 0 to 5 are valid.
const DefinicaoParte& definicaoParte(ParteCte parte)
{
    static const DefinicaoParte partes[] = {
        {"COD_REMETENTE", "Remetente não cadastrado"}, {"COD_DESTINATARIO", "Destinatário não cadastrado"},
        {"COD_EXPEDIDOR", "Expedidor não cadastrado"}, {"COD_RECEBEDOR", "Recebedor não cadastrado"},
        {"COD_TOMADOR", "Tomador não cadastrado"},     {"COD_LOCAL_ENTREGA", "Cliente não cadastrado"},
    };
    return partes[int(parte)];
}

// The taker's client code, by the taker indicator (an indicator left empty is the sender).
QString codigoTomador(const QString& apelido)
{
    // Indicator values 1 to 4 pick the expeditor, receiver, recipient or taker column; any other
    // value falls to ELSE. With apelido "C", the expression reads C.COM_TOMADOR.
    return QStringLiteral(
               "CASE %1.COM_TOMADOR WHEN 1 THEN %1.COD_EXPEDIDOR WHEN 2 THEN %1.COD_RECEBEDOR WHEN 3 THEN "
               "%1.COD_DESTINATARIO WHEN 4 THEN %1.COD_TOMADOR ELSE %1.COD_REMETENTE END")
        .arg(apelido);
}

// The list's party names come from the joined client rows.
struct NomeParte {
    // The alias of the name column in the list result, which is also the field name filtra and
    // expressaoFiltro match.
    const char* campo;
    const char* apelido;
    const char* codigo;  // empty for the taker, whose column the indicator chooses
};
const NomeParte nomesPartes[] = {
    {"NOME_TOMADOR", "TOMADOR", ""},
    {"NOME_EXPEDIRO", "EXPEDIDOR", "COD_EXPEDIDOR"},
    {"NOME_REMETENTE", "REMETENTE", "COD_REMETENTE"},
    {"NOME_RECEBEDOR", "RECEBEDOR", "COD_RECEBEDOR"},
    {"NOME_DESTINATARIO", "DESTINATARIO", "COD_DESTINATARIO"},
    {"NOME_ENTREGA", "ENTREGA", "COD_LOCAL_ENTREGA"},
};

const NomeParte* parteDoCampo(const QString& campo)
{
    // Matching ignores case; null means the field is one of CTe's own columns.
    for (const NomeParte& parte : nomesPartes)
        if (campo.compare(QLatin1String(parte.campo), Qt::CaseInsensitive) == 0)
            return &parte;
    return nullptr;
}

// The taker's code is in one of these columns, chosen by the indicator's value.
struct ColunaTomador {
    const char* indicador;
    const char* coluna;
};
// The five conditions exclude each other and cover every indicator value, including null, just as
// the CASE in codigoTomador does. An OR over them therefore selects the same taker.
const ColunaTomador colunasTomador[] = {
    {"C.COM_TOMADOR = 1", "C.COD_EXPEDIDOR"},
    {"C.COM_TOMADOR = 2", "C.COD_RECEBEDOR"},
    {"C.COM_TOMADOR = 3", "C.COD_DESTINATARIO"},
    {"C.COM_TOMADOR = 4", "C.COD_TOMADOR"},
    {"COALESCE(C.COM_TOMADOR, 0) NOT IN (1, 2, 3, 4)", "C.COD_REMETENTE"},
};

// Up to this many matching clients are given to the list query by their codes.
constexpr int maiorListaClientes = 200;
// A condition that matches no row, returned when no client name matches, so the list comes back
// empty.
const QString nenhumCliente = QStringLiteral(" and 1 = 0");

// New records get 0.0 in these columns before the regime-specific defaults in aoNovoRegistro,
// which overwrite some of them.
const char* const colunasZeradas[] = {
    "VBASECBSIBS",    "VBASECBSCBS",       "CBSALIQUOTA",    "CBSVALOR",       "IBSALIQUOTAEST", "IBSVALOREST",
    "IBSALIQUOTAMUN", "IBSVALORMUN",       "IBSVLRTOTAL",    "CBSALIQUOTADIF", "CBSVALORDIF",    "IBSALIQUOTAESTDIF",
    "IBSVALORESTDIF", "IBSALIQUOTAMUNDIF", "IBSVALORMUNDIF", "CBSALIQUOTAINT", "CBSVALORINT",    "IBSALIQUOTAESTINT",
    "IBSVALORESTINT", "IBSALIQUOTAMUNINT", "IBSVALORMUNINT", "CBSALIQUOTARED", "CBSVALORRED",    "IBSALIQUOTAESTRED",
    "IBSVALORESTRED", "IBSALIQUOTAMUNRED", "IBSVALORMUNRED",
};

const char* const colunasZeroInicial[] = {
    "MODELO", "PREVISAO_ENTREGA", "PREV_HORA_ENTREGA", "FORMA_PAG", "MODO", "TIPO_SERVICO", "REMETENTE", "COM_TOMADOR",
};

// Child tables keyed by COD_CTE and COD_EMP, emptied by antesExcluir.
const char* const tabelasDependentes[] = {
    "CTE_NOTAS",        "CTE_CARGA",    "CTE_SEGURO",    "CTE_PERIGOSOS", "CTE_VEICULOS_NOVOS",
    "CTE_SERVICOS",     "CTE_OBS_CONT", "CTE_OBS_FISCO", "CTE_VEICULOS",  "CTE_MOTORISTAS",
    "CTE_VALE_PEDAGIO", "CTE_BALSAS",   "CTE_DOC_ANT",
};

QString texto(const char* s)
{
    return QString::fromUtf8(s);
}

// The list reads the grid's columns, the keys, and the status columns that its icons, its
// refusals and its actions test.
const char* const colunasLista[] = {
    "COD",
    "COD_EMP",
    "SERIE",
    "NUMERO",
    "DH_EMI",
    "VALOR_PRESTACAO",
    "ENVIO_CHAVE",
    "ENVIO_STATUS_TRANSMITIDA",
    "ENVIO_STATUS_RECEBIDO",
    "ENVIO_STATUS_CANCELADO",
    "ENVIO_STATUS_EMAIL",
    "PROTOCOLO",
    "JUSTIFICA_CANCEL",
};

// The list statement without WHERE or ORDER BY.
QString selectLista()
{
    QStringList colunas;
    for (const char* coluna : colunasLista)
        colunas << QStringLiteral("C.") + texto(coluna);
    QString juncoes;
    for (const NomeParte& parte : nomesPartes) {
        const QString apelido = texto(parte.apelido);
        colunas << apelido + QStringLiteral(".nome_cli ") + texto(parte.campo);
        juncoes += QStringLiteral(" left outer join CLIENTE %1 ON ( %1.cod_cli = %2 )")
                       .arg(apelido, parte.codigo[0] ? QStringLiteral("C.") + texto(parte.codigo)
                                                     : codigoTomador(QStringLiteral("C")));
    }
    return QStringLiteral("select ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" from CTe C") + juncoes;
}
}  // namespace

QString colunaParte(ParteCte parte)
{
    return texto(definicaoParte(parte).coluna);
}

// Both datasets use the same connection. The list is keyed by COD and COD_EMP and read 100 rows at
// a time. m_cte selects one row by parameters and writes back to the CTE table by the same keys.
CadastroCte::CadastroCte(TDM& dm, QObject* parent)
    : QObject(parent), m_dm(dm), m_lista(dm.Conec()), m_cte(dm.Conec()), m_listas(dm)
{
    const QStringList chave{QStringLiteral("COD"), QStringLiteral("COD_EMP")};
    m_lista.defineChaves(chave);
    m_lista.defineBuscaPorDemanda(linhasPorBusca);
    m_cte.defineSql(QStringLiteral("select C.* from CTe C where C.COD_EMP = :COD_EMP and C.COD = :COD"));
    m_cte.defineTabelaAtualizacao(QStringLiteral("CTE"), chave);
    m_cte.aoNovoRegistro = [this](db::DataSet& dados) { aoNovoRegistro(dados); };
    m_cte.antesGravar = [this](db::DataSet& dados) { antesGravar(dados); };
    m_cte.antesExcluir = [this](db::DataSet& dados) { antesExcluir(dados); };
    // A new CT-e once stored is the row the form reads again.
    m_cte.aposGravar = [](db::DataSet& dados) {
        // COD is only set in antesGravar, so these parameters make the next refresh select the row
        // just inserted.
        for (const QString& coluna : {QStringLiteral("COD_EMP"), QStringLiteral("COD")})
            dados.defineParametro(coluna, dados.valor(coluna));
    };
    m_listas.nfes.validacao = [this](db::DataSet& nota) { validaNFe(nota); };
    m_listas.servicos.validacao = [this](db::DataSet& servico) { validaServico(servico); };
    // Any change in the services list recomputes VALOR_PRESTACAO and ICMS.
    m_listas.servicos.aposMudanca = [this] { AtualizaValorPrestacao(); };
}

void CadastroCte::abre()
{
    // The list holds all CT-es of the current company, with no text filter.
    filtra({}, {});
}

void CadastroCte::abreCte(const QVariant& codigo)
{
    // The company is always the current one, so codigo alone picks the record.
    m_cte.defineParametro(QStringLiteral("COD_EMP"), contexto().vCodEmpresa);
    m_cte.defineParametro(QStringLiteral("COD"), codigo);
    m_cte.abre();
}

void CadastroCte::atualiza()
{
    if (m_lista.aberto())
        m_lista.atualiza();
    // m_cte is not refreshed while it is being edited, because reloading would drop unsaved
    // changes.
    if (m_cte.aberto() && !m_cte.editando())
        m_cte.atualiza();
}

QString CadastroCte::expressaoFiltro(const QString& campo)
{
    // For example, "nome_remetente" gives REMETENTE.NOME_CLI and "numero" gives C.NUMERO.
    if (const NomeParte* parte = parteDoCampo(campo))
        return QString::fromLatin1(parte->apelido) + QStringLiteral(".NOME_CLI");
    return QStringLiteral("C.") + campo.toUpper();
}

void CadastroCte::filtra(const QString& campo, const QString& textoFiltro)
{
    // A request to filter on STATUS_GERAL leaves the list exactly as it was.
    if (campo.compare(QLatin1String("STATUS_GERAL"), Qt::CaseInsensitive) == 0)
        return;
    // Newest first; with the company first the descending index gives the rows in order.
    const QString ordem = QStringLiteral(" order by C.COD_EMP DESC, C.COD DESC");
    QString sql = selectLista();
    QString condicao = QStringLiteral(" where C.cod_emp=:cod_emp");
    if (!textoFiltro.isEmpty()) {
        // The column is a name of the list's own; the typed text goes only into :param.
        static const QRegularExpression nomeColuna(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        // Any field that is not a plain identifier is rejected with ErroBanco, so campo cannot
        // carry SQL text into the statement.
        if (!nomeColuna.match(campo).hasMatch())
            throw db::ErroBanco(QStringLiteral("Coluna de filtro inválida: ") + campo);
        // The filter is a contains match: "SILVA" becomes "%SILVA%".
        const QString padrao = QLatin1Char('%') + textoFiltro + QLatin1Char('%');
        m_lista.defineParametro(QStringLiteral("param"), padrao);
        condicao +=
            QStringLiteral(" and ") + expressaoFiltro(campo) + QStringLiteral(" like CAST(:param AS VARCHAR(1000))");
        if (const NomeParte* parte = parteDoCampo(campo)) {
            // A party's name that must match needs the party.
            const QString apelido = QString::fromLatin1(parte->apelido);
            // The inner join drops CT-es without that party. The replacement depends on the exact
            // text produced by selectLista.
            sql.replace(QStringLiteral("left outer join CLIENTE %1 ON").arg(apelido),
                        QStringLiteral("join CLIENTE %1 ON").arg(apelido));
            // Returns nenhumCliente, an empty string when too many clients match, or an IN
            // condition on parameters that are already set.
            const QString clientes = condicaoClientes(QString::fromLatin1(parte->codigo), padrao);
            if (!clientes.isEmpty() && clientes != nenhumCliente) {
                // The few rows that come through the party's index must be sorted: only their
                // keys are, and the rows are then read by key in that order (a sort carries
                // every selected column).
                const QString chaves =
                    QStringLiteral("select C.COD_EMP, C.COD from CTe C join CLIENTE %1 ON ( %1.cod_cli = %2 )")
                        .arg(apelido, parte->codigo[0] ? QStringLiteral("C.") + QLatin1String(parte->codigo)
                                                       : codigoTomador(QStringLiteral("C"))) +
                    condicao + clientes + ordem;
                // The statement is rebuilt from a fresh selectLista, so the inner join from above
                // is gone, and the party join and filter move into the key query.
                sql = selectLista();
                sql.replace(QStringLiteral("from CTe C"),
                            QStringLiteral("from ( %1 ) ORDEM left outer join CTe C ON ( C.COD_EMP = ORDEM.COD_EMP and "
                                           "C.COD = ORDEM.COD )")
                                .arg(chaves));
                // With no outer condition, the outer statement gets neither WHERE nor ORDER BY.
                condicao.clear();
            } else {
                // nenhumCliente makes the list empty; an empty string leaves the plain LIKE on the
                // joined name.
                condicao += clientes;
            }
        }
    }
    m_lista.defineSql(sql + condicao + (condicao.isEmpty() ? QString() : ordem));
    m_lista.defineParametro(QStringLiteral("cod_emp"), contexto().vCodEmpresa);
    m_lista.abre();
}

// A few matching clients are given by code, so the rows come through the party's index (for
// the taker, through the index of each column it may be in).
QString CadastroCte::condicaoClientes(const QString& colunaCodigo, const QString& padrao)
{
    QStringList codigos;
    {
        db::Transacao transacao(m_dm.Conec());
        transacao.inicia();
        db::Consulta consulta(transacao);
        consulta.prepara(QStringLiteral("SELECT FIRST %1 COD_CLI FROM CLIENTE WHERE NOME_CLI LIKE CAST(:param AS "
                                        "VARCHAR(1000))")
                             .arg(maiorListaClientes + 1));
        consulta.defineParametro(QStringLiteral("param"), padrao);
        consulta.executa();
        while (consulta.proximo()) {
            const QString nome = QStringLiteral("CLI%1X").arg(codigos.size());
            m_lista.defineParametro(nome, consulta.valor(0));
            codigos << QLatin1Char(':') + nome;
        }
        transacao.commit();
    }
    if (codigos.isEmpty())
        return nenhumCliente;
    if (codigos.size() > maiorListaClientes)
        return {};
    const QString lista = codigos.join(QStringLiteral(", "));
    if (!colunaCodigo.isEmpty())
        return QStringLiteral(" and C.%1 in (%2)").arg(colunaCodigo, lista);
    // The taker has no single column, so the same list is tested in each of the five indicator
    // branches.
    QStringList ramos;
    for (const ColunaTomador& c : colunasTomador)
        ramos << QStringLiteral("(%1 and %2 in (%3))").arg(QLatin1String(c.indicador), QLatin1String(c.coluna), lista);
    return QStringLiteral(" and (") + ramos.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

bool CadastroCte::simplesNacional() const
{
    return contexto().vTipoEmpresa == 0;
}

QVariant CadastroCte::parametroCte(const QString& coluna)
{
    // coluna becomes part of the SQL text, so callers pass fixed column names only.
    return db::valorUnico(m_dm.Conec(),
                          QStringLiteral("SELECT %1 FROM PARAMETROS_CTE WHERE COD_EMP = :COD_EMP").arg(coluna),
                          {{QStringLiteral("COD_EMP"), contexto().vCodEmpresa}});
}

bool CadastroCte::utilizaSeguro()
{
    // The result is true only when the trimmed value is exactly "S"; lowercase "s" gives false.
    return parametroCte(QStringLiteral("UTILIZA_SEGURO")).toString().trimmed() == QLatin1String("S");
}

void CadastroCte::aoNovoRegistro(db::DataSet& d)
{
    const QDateTime agora = QDateTime::currentDateTime();
    d.defineValor(QStringLiteral("COD_EMP"), contexto().vCodEmpresa);
    // CT is random and not unique; the record's own code is assigned separately in antesGravar.
    d.defineValor(QStringLiteral("CT"), int(QRandomGenerator::global()->bounded(maiorCt + 1)));
    d.defineValor(QStringLiteral("COD_USU"), contexto().vCodUsuario);
    d.defineValor(QStringLiteral("DH_EMI"), agora);
    for (const char* coluna : {"DATA_PREV_ENTREGA", "DATA_PREVISTA_ENTREGA", "PERIODO_INI", "PERIODO_FIM"})
        d.defineValor(texto(coluna), agora.date());
    d.defineValor(QStringLiteral("CST"), QStringLiteral("99"));
    d.defineValor(QStringLiteral("P_ICMS"), 12.0);
    bool numero = false;
    const double rntrc = contexto().vRNTRC.toDouble(&numero);
    // RNTRC is stored only when the context text parses as a number; otherwise it is null.
    d.defineValor(QStringLiteral("RNTRC"), numero ? QVariant(rntrc) : QVariant());
    for (const char* coluna : colunasZeroInicial)
        d.defineValor(texto(coluna), 0);
    for (const char* coluna : {"COM_EXPEDIDOR", "COM_RECEBEDOR", "LOCAL_ENTREGA_DIFERENTE"})
        d.defineValor(texto(coluna), QStringLiteral("0"));
    d.defineValor(QStringLiteral("COM_DESTINATARIO"), QStringLiteral("S"));
    // The zeroing must come before the regime branch, or the CBS and IBS rates set there would be
    // reset to 0.
    for (const char* coluna : colunasZeradas)
        d.defineValor(texto(coluna), 0.0);
    // Under this regime the IBS CST and class columns are left unset.
    if (simplesNacional()) {
        d.defineValor(QStringLiteral("CSTRF"), QStringLiteral("410"));
        d.defineValor(QStringLiteral("CLASSTRIB"), QStringLiteral("410999"));
    } else {
        d.defineValor(QStringLiteral("CSTRF"), QStringLiteral("000"));
        d.defineValor(QStringLiteral("CLASSTRIB"), QStringLiteral("000001"));
        d.defineValor(QStringLiteral("CSTRFIBS"), QStringLiteral("000"));
        d.defineValor(QStringLiteral("CLASSTRIBIBS"), QStringLiteral("000001"));
        d.defineValor(QStringLiteral("CBSALIQUOTA"), 0.9);
        d.defineValor(QStringLiteral("IBSALIQUOTAEST"), 0.1);
    }
    d.defineValor(QStringLiteral("INDALTERATOMA"), QStringLiteral("N"));
}

void CadastroCte::antesGravar(db::DataSet& d)
{
    // Updates keep their code, user, company and OBS; only inserts pass this point.
    if (d.estado() != db::DataSet::Estado::Inserindo)
        return;
    DefineCodigoNovo(m_dm, d, QStringLiteral("CTE"), QStringLiteral("COD"),
                     QStringLiteral("Erro interno ao buscar ultimo código para o CTe"), QStringLiteral("COD_EMP"),
                     contexto().vCodEmpresa);
    d.defineValor(QStringLiteral("INF_EMITENTE"),
                  m_dm.RetornaStringTabela(QStringLiteral("NOME_USU"), QStringLiteral("USUARIO"),
                                           QStringLiteral("COD_USU"), QString::number(contexto().vCodUsuario)));
    d.defineValor(QStringLiteral("COD_EMP"), contexto().vCodEmpresa);
    const QString observacao = parametroCte(QStringLiteral("OBSERVACAO")).toString();
    if (!observacao.isEmpty())
        d.defineValor(QStringLiteral("OBS"), (d.valor(QStringLiteral("OBS")).toString() + observacao).left(tamanhoObs));
}

// A CT-e without a number is deleted with its lists, so that a later CT-e given the same code
// does not inherit them.
void CadastroCte::antesExcluir(db::DataSet& d)
{
    // permiteExclusao has already shown the reason, so the deletion is stopped without a second
    // message.
    if (!permiteExclusao(StatusCte::doDataSet(d)))
        throw AbortoSilencioso();
    db::Transacao transacao(m_dm.Conec());
    transacao.inicia();
    db::Consulta consulta(transacao);
    // The child rows are removed in one transaction, committed before the dataset deletes the CTE
    // row itself.
    for (const char* tabela : tabelasDependentes) {
        consulta.prepara(QStringLiteral("DELETE FROM %1 WHERE COD_CTE = :COD AND COD_EMP = :EMP").arg(texto(tabela)));
        consulta.defineParametro(QStringLiteral("COD"), d.valor(QStringLiteral("COD")));
        consulta.defineParametro(QStringLiteral("EMP"), d.valor(QStringLiteral("COD_EMP")));
        consulta.executa();
    }
    transacao.commit();
}

bool CadastroCte::podeAlterar()
{
    // Without an open list and a selected row, nothing is changed and no message is shown.
    if (!m_lista.aberto() || m_lista.linhaAtual() < 0)
        return false;
    if (StatusCte::doDataSet(m_lista).transmitido()) {
        m_dm.interacao().ExibeMensagem(QStringLiteral("CT-e Já Transmitido"), tituloEmissor, QStringLiteral("INFO"));
        return false;
    }
    return true;
}

bool CadastroCte::podeAbrir()
{
    if (!m_lista.aberto() || m_lista.linhaAtual() < 0)
        return false;
    const StatusCte s = StatusCte::doDataSet(m_lista);
    // An authorized CT-e has a key, a transmission and a protocol. An unused number has no key and
    // no protocol but the disuse justification.
    if (s.temChave() && s.transmitido() && s.temProtocolo()) {
        m_dm.interacao().ExibeMensagem(QStringLiteral("CTE já Autorizada! Não é possível alterar."), tituloEmissao,
                                       QStringLiteral("INFO"));
        return false;
    }
    if (!s.temChave() && !s.temProtocolo() && s.justificativa == JustificativaInutilizada) {
        m_dm.interacao().ExibeMensagem(QStringLiteral("Já Inutilizada! Não é possível alterar."), tituloEmissao,
                                       QStringLiteral("INFO"));
        return false;
    }
    return true;
}

bool CadastroCte::podeExcluir()
{
    // A record still being inserted can always be discarded. Otherwise the status comes from the
    // list row, not from m_cte.
    return m_cte.estado() == db::DataSet::Estado::Inserindo || permiteExclusao(StatusCte::doDataSet(m_lista));
}

bool CadastroCte::permiteExclusao(const StatusCte& status)
{
    if (!cte::podeExcluir(status)) {
        m_dm.interacao().ExibeMensagem(
            QStringLiteral("Já gerado numeraçao para este CTe o mesmo pode ser Inutilizado!"),
            QStringLiteral("Emissão de CTe"), QStringLiteral("INFO"));
        return false;
    }
    return true;
}

bool CadastroCte::validaParte(ParteCte parte, const QString& codigo)
{
    const DefinicaoParte& definicao = definicaoParte(parte);
    const QString coluna = texto(definicao.coluna);
    const QString limpo = codigo.trimmed();
    bool numero = false;
    const int cliente = limpo.toInt(&numero);
    // Blank text or a numeric 0 clears the party and is accepted. Text such as "abc" is not a
    // number, so it skips the query, leaves m_ultimoCliente empty and is refused with the message.
    if (limpo.isEmpty() || (numero && cliente == 0)) {
        m_cte.defineValor(coluna, QVariant());
        return true;
    }
    m_ultimoCliente.clear();
    if (numero) {
        db::Transacao transacao(m_dm.Conec());
        transacao.inicia();
        db::Consulta consulta(transacao);
        // Only active clients count; an inactive code gets the same "not registered" message.
        consulta.prepara(QStringLiteral(
            "SELECT COD_CLI, NOME_CLI, GERACONEMB FROM CLIENTE WHERE ATIVO_CLI = 'S' AND COD_CLI = :CLIENTE"));
        consulta.defineParametro(QStringLiteral("CLIENTE"), cliente);
        consulta.executa();
        if (consulta.proximo())
            for (const char* c : {"COD_CLI", "NOME_CLI", "GERACONEMB"})
                m_ultimoCliente[texto(c)] = consulta.valor(texto(c));
        transacao.commit();
    }
    if (m_ultimoCliente.isEmpty()) {
        m_dm.interacao().ExibeMensagem(texto(definicao.mensagem), tituloAplicacao(), QStringLiteral("INFO"));
        m_cte.defineValor(coluna, QVariant());
        return false;
    }
    // m_ultimoCliente keeps the client's code, name and GERACONEMB for the caller; the CT-e column
    // gets the code alone. For example, " 0012 " stores 12.
    m_cte.defineValor(coluna, m_ultimoCliente.value(QStringLiteral("COD_CLI")));
    return true;
}

void CadastroCte::CalculaIcms()
{
    // ICMS is recalculated only while the record is being edited, so browsing never changes stored
    // values.
    if (m_cte.editando())
        aplicaIcms(m_cte);
}

void CadastroCte::CalcularIbsCbs()
{
    const StatusCte s = StatusCte::doDataSet(m_cte);
    if (s.transmitido() && s.temChave()) {
        m_dm.interacao().ExibeMensagem(QStringLiteral("CT-e Já foi transmitido! "), tituloAplicacao(),
                                       QStringLiteral("INFO"));
        return;
    }
    if (m_cte.valor(QStringLiteral("VALOR_PRESTACAO")).toDouble() <= 0) {
        m_dm.interacao().ExibeMensagem(QStringLiteral("O Valor do CT-e ainda não foi Definido!"), tituloAplicacao(),
                                       QStringLiteral("INFO"));
        return;
    }
    // The record enters edit mode before the IBS/CBS values are applied, and stays in it until it
    // is saved.
    m_cte.edita();
    aplicaIbsCbs(m_cte, simplesNacional());
}

void CadastroCte::AtualizaValorPrestacao()
{
    // Lines described as 'OUTROS' are left out of the total. The CT-e code comes from the services
    // list, not from m_cte.
    const QVariant total = db::valorUnico(
        m_dm.Conec(),
        QStringLiteral("select SUM( VALOR ) TOTAL from cte_servicos where cod_emp=:cod_emp and cod_cte=:cod_cte and "
                       "descricao <> 'OUTROS'"),
        {{QStringLiteral("cod_emp"), contexto().vCodEmpresa}, {QStringLiteral("cod_cte"), m_listas.servicos.codCte()}});
    m_cte.edita();
    // A null sum (no service rows) stores 0. CalculaIcms then sees the record in edit mode and
    // recalculates.
    m_cte.defineValor(QStringLiteral("VALOR_PRESTACAO"), total.isNull() ? 0.0 : total.toDouble());
    CalculaIcms();
}

void CadastroCte::validaServico(db::DataSet& servico)
{
    // A service without a description or value is discarded instead of stored, and no message is
    // shown.
    if (servico.valor(QStringLiteral("DESCRICAO")).toString().trimmed().isEmpty() ||
        servico.valor(QStringLiteral("VALOR")).isNull()) {
        servico.cancela();
        throw AbortoSilencioso();
    }
}

void CadastroCte::validaNFe(db::DataSet& nota)
{
    const QString chave = nota.valor(QStringLiteral("NFE_CHAVE")).toString().trimmed();
    // An empty key is accepted as it is, with no derived fields.
    if (chave.isEmpty())
        return;
    if (!documento::ChaveAcessoValida(chave)) {
        nota.cancela();
        m_dm.interacao().ExibeMensagem(QStringLiteral("A chave da NF-e Informada não é válida!"), tituloEmissorHifen,
                                       QStringLiteral("ERRO"));
        throw AbortoSilencioso();
    }
    const bool inserindo = nota.estado() == db::DataSet::Estado::Inserindo;
    // Counts other NF-e rows of this CT-e with the same key. An insert passes ORDEM -1, so every
    // stored row is compared.
    const QVariant repetida = db::valorUnico(
        m_dm.Conec(),
        QStringLiteral("SELECT COUNT(*) FROM CTE_NOTAS WHERE COD_CTE = :COD_CTE AND COD_EMP = :COD_EMP AND NF_TIPO = 1 "
                       "AND NFE_CHAVE = :CHAVE AND ORDEM <> :ORDEM"),
        {{QStringLiteral("COD_CTE"), m_listas.nfes.codCte()},
         {QStringLiteral("COD_EMP"), contexto().vCodEmpresa},
         {QStringLiteral("CHAVE"), chave},
         {QStringLiteral("ORDEM"), inserindo ? -1 : nota.valor(QStringLiteral("ORDEM")).toInt()}});
    if (repetida.toInt() > 0) {
        m_dm.interacao().ExibeMensagem(QStringLiteral("Chave da NF-e já existente!"), tituloEmissorHifen,
                                       QStringLiteral("ERRO"));
        throw AbortoSilencioso();
    }
    nota.defineValor(QStringLiteral("NFE_CHAVE"), chave);
    nota.defineValor(QStringLiteral("NF_TIPO"), 1);
    // Fills series, number and date from the key only where they are still null, keeping values
    // the user typed.
    derivaDaChave(nota, false);
}

void CadastroCte::derivaDaChave(db::DataSet& nota, bool substitui)
{
    const DadosChaveNFe dados = dadosDaChaveNFe(nota.valor(QStringLiteral("NFE_CHAVE")).toString().trimmed());
    // With substitui false, only null columns are filled.
    const auto define = [&](const QString& coluna, const QVariant& valor) {
        if (substitui || nota.valor(coluna).isNull())
            nota.defineValor(coluna, valor);
    };
    define(QStringLiteral("NF_SERIE"), dados.serie);
    define(QStringLiteral("NF_NUM_DOC"), dados.numero);
    if (dados.data.isValid())
        define(QStringLiteral("NF_DATA_EMISSAO"), dados.data);
}

void CadastroCte::abreLista(ListaCte& lista)
{
    // With no CT-e open, or no code yet, the list is opened for a null code.
    const bool temCodigo = m_cte.aberto() && !m_cte.valor(QStringLiteral("COD")).isNull();
    lista.abre(temCodigo ? m_cte.valor(QStringLiteral("COD")) : QVariant());
}

void CadastroCte::insereNaLista(ListaCte& lista, const QString& coluna, int codigo)
{
    // The CT-e must already be stored, because child rows need its COD.
    if (!m_cte.aberto() || m_cte.valor(QStringLiteral("COD")).isNull())
        return;
    // A list still open on another CT-e is reopened on this one before the insert.
    if (!lista.aberta() || lista.codCte() != m_cte.valor(QStringLiteral("COD")))
        abreLista(lista);
    lista.dados().insere();
    lista.dados().defineValor(coluna, codigo);
    // The row is saved immediately, then the list is refreshed so it shows the stored row.
    lista.dados().grava();
    lista.dados().atualiza();
}

void CadastroCte::InsereMotorista(int codigo)
{
    insereNaLista(m_listas.motoristas, QStringLiteral("COD_FUNCIONARIO"), codigo);
}

void CadastroCte::InsereVeiculo(int codigo)
{
    insereNaLista(m_listas.veiculos, QStringLiteral("COD_VEICULO"), codigo);
}

QString CadastroCte::rotuloRota(const QVariant& codigo)
{
    // A null or blank code returns an empty label without a query.
    if (codigo.isNull() || codigo.toString().trimmed().isEmpty())
        return {};
    db::Transacao transacao(m_dm.Conec());
    transacao.inicia();
    db::Consulta consulta(transacao);
    consulta.prepara(
        QStringLiteral("SELECT SIGLA_ORIGEM, SIGLA_DESTINO FROM CTE_ROTAS WHERE COD = :COD AND COD_EMP = :COD_EMP"));
    consulta.defineParametro(QStringLiteral("COD"), codigo);
    consulta.defineParametro(QStringLiteral("COD_EMP"), contexto().vCodEmpresa);
    consulta.executa();
    QString rotulo;
    if (consulta.proximo())
        rotulo = consulta.valor(0).toString() + QStringLiteral(" / ") + consulta.valor(1).toString();
    transacao.commit();
    return rotulo;
}

}  // namespace tarvo::cte
