/*
 * Wires the client register's rules into a CLIENTE data set. The constructor hooks three handlers:
 * one fills the defaults of a new row, one runs before a save to confirm doubtful data, punctuate
 * the CPF/CNPJ and give a new code, and one fills the city, state and country names from their
 * codes when those columns change. aplicaDadosReceita copies the company data found by the Receita
 * look-up into the current row. All handlers use the shared m_dm for messages, table look-ups and
 * codes.
 */
#include "registers/Clientes.h"

#include "engine/comum/DocumentoFiscal.h"
#include "registers/CodigoRegistro.h"
#include "shell/AbortoSilencioso.h"
#include "shell/DM.h"
#include "shell/Interacao.h"

#include <QDateTime>

namespace tarvo {

namespace {
// The IBGE country code set on every new client; its name is looked up in PAISES.COD.
constexpr int paisBrasil = 1058;
constexpr int tamanhoCidade = 30;  // CLIENTE.CIDRES_CLI
constexpr int tamanhoPais = 60;    // CLIENTE.PAIS
}  // namespace

QString CadastroClientes::selectClientes()
{
    return QStringLiteral("SELECT * FROM CLIENTE");
}

CadastroClientes::CadastroClientes(TDM& dm) : m_dm(dm), m_clientes(dm.Conec())
{
    m_clientes.defineTabelaAtualizacao(QStringLiteral("CLIENTE"), {QStringLiteral("COD_CLI")});
    // The handlers capture this. The data set is a member of the same object, so it cannot call
    // them after the object is gone.
    m_clientes.aoNovoRegistro = [this](db::DataSet& dados) { aoNovoRegistro(dados); };
    m_clientes.antesGravar = [this](db::DataSet& dados) { antesGravar(dados); };
    // The context object is the data set itself, so the connection ends with it. A change to any
    // column reaches aoMudarValor, which filters by column name.
    QObject::connect(&m_clientes, &db::DataSet::valorMudou, &m_clientes,
                     [this](const QString& campo) { aoMudarValor(campo); });
}

void CadastroClientes::aoNovoRegistro(db::DataSet& dados)
{
    dados.defineValor(QStringLiteral("BLOQUEADO_CLI"), QStringLiteral("N"));
    dados.defineValor(QStringLiteral("CONTROLAR_LIMITE"), QStringLiteral("N"));
    dados.defineValor(QStringLiteral("COD_CLA"), 1);
    dados.defineValor(QStringLiteral("COD_CON"), 1);
    dados.defineValor(QStringLiteral("ATIVO_CLI"), QStringLiteral("S"));
    // The registration date is the day the row is created, not the day it is saved.
    dados.defineValor(QStringLiteral("DATACADASTRO_CLI"), QDate::currentDate());
    dados.defineValor(QStringLiteral("IMP_SALDO_PENDENTE_CLI"), QStringLiteral("N"));
    dados.defineValor(QStringLiteral("TIPO_CREDITO_CLI"), QStringLiteral("PC"));
    dados.defineValor(QStringLiteral("FJ_CLI"), QStringLiteral("F"));
    dados.defineValor(QStringLiteral("COD_PAIS"), paisBrasil);
}

void CadastroClientes::antesGravar(db::DataSet& dados)
{
    // Runs first, so that a refused confirmation (AbortoSilencioso) ends the save before the
    // document is reformatted or a code is taken.
    confirmaDados(dados);
    // An 11- or 14-digit document is rewritten by FormataCnpjCpf; text of any other length is
    // stored as typed (see DocumentoPontuado).
    dados.defineValor(QStringLiteral("CNPJ_CLI"), DocumentoPontuado(dados.valor(QStringLiteral("CNPJ_CLI"))));
    // Only inserts get a code, taken just before storing; an edited row keeps its COD_CLI.
    if (dados.estado() == db::DataSet::Estado::Inserindo)
        DefineCodigoNovo(m_dm, dados, QStringLiteral("CLIENTE"), QStringLiteral("COD_CLI"),
                         QStringLiteral("Erro interno ao buscar ultimo código"));
}

// A CPF/CNPJ whose check digits fail, or a client without a city, is stored only when the
// operator confirms it; "Não" leaves the row being edited.
void CadastroClientes::confirmaDados(db::DataSet& dados)
{
    const QString cnpjCpf = dados.valor(QStringLiteral("CNPJ_CLI")).toString();
    // Each doubtful condition asks on its own. Answering no throws AbortoSilencioso, which ends
    // the save with no further message, so the second question is asked only after the first was
    // accepted.
    const auto confirma = [this](const QString& mensagem) {
        if (!m_dm.interacao().ExibeMensagem(mensagem + QStringLiteral("\nGravar assim mesmo?"),
                                            QStringLiteral("Cadastro de Clientes"), QStringLiteral("PERGUNTA")))
            throw AbortoSilencioso();
    };
    // A document that LimpaDocumento reduces to nothing is not checked; only a non-empty one with
    // wrong check digits asks.
    if (!documento::LimpaDocumento(cnpjCpf).isEmpty() && !documento::CnpjCpfValido(cnpjCpf))
        confirma(QStringLiteral("O CPF/CNPJ %1 não é válido: os dígitos verificadores não conferem.")
                     .arg(cnpjCpf.trimmed()));
    // Either a null IBGE code or a blank city name counts as having no city.
    if (dados.valor(QStringLiteral("CODIGO_IBGE")).isNull() ||
        dados.valor(QStringLiteral("CIDRES_CLI")).toString().trimmed().isEmpty())
        confirma(QStringLiteral("O cliente está sem cidade: os documentos fiscais não podem ser emitidos para ele."));
}

// A few municipality and country names are longer than the client's columns: they are cut to
// fit rather than making the row impossible to store.
void CadastroClientes::aoMudarValor(const QString& campo)
{
    if (campo == QLatin1String("CODIGO_IBGE")) {
        // The code is matched as text against MUNICIPIOS.CODIGO_MUNICIPIO, and the city and the
        // state both come from that row.
        const QString codigo = m_clientes.valor(campo).toString();
        m_clientes.defineValor(QStringLiteral("CIDRES_CLI"),
                               m_dm.RetornaStringTabela(QStringLiteral("DESCRICAO"), QStringLiteral("MUNICIPIOS"),
                                                        QStringLiteral("CODIGO_MUNICIPIO"), codigo)
                                   .left(tamanhoCidade));
        // Only the city name is cut to fit; the state is stored as returned.
        m_clientes.defineValor(QStringLiteral("ESTRES_CLI"),
                               m_dm.RetornaStringTabela(QStringLiteral("UF"), QStringLiteral("MUNICIPIOS"),
                                                        QStringLiteral("CODIGO_MUNICIPIO"), codigo));
    } else if (campo == QLatin1String("COD_PAIS")) {
        // The country name is read from PAISES by COD and cut to tamanhoPais characters.
        m_clientes.defineValor(QStringLiteral("PAIS"),
                               m_dm.RetornaStringTabela(QStringLiteral("DESCRICAO"), QStringLiteral("PAISES"),
                                                        QStringLiteral("COD"), m_clientes.valor(campo).toString())
                                   .left(tamanhoPais));
    }
}

void CadastroClientes::aplicaDadosReceita(const TDadosEmpresa& dados)
{
    // Starts an edit only when none is in progress, so a row being inserted stays an insert.
    if (!m_clientes.editando())
        m_clientes.edita();
    // Empty texts become null rather than empty strings, so fields the Receita did not return
    // leave their columns null.
    const auto texto = [](const QString& valor) { return valor.isEmpty() ? QVariant() : QVariant(valor); };
    m_clientes.defineValor(QStringLiteral("NOME_CLI"), texto(dados.RAZAO_EMP));
    m_clientes.defineValor(QStringLiteral("NOME_FANTASIA"), texto(dados.FANTASIA_EMP));
    m_clientes.defineValor(QStringLiteral("ENDRES_CLI"), texto(dados.END_EMP));
    m_clientes.defineValor(QStringLiteral("NUMRES_CLI"), texto(dados.NUMERO_EMP));
    m_clientes.defineValor(QStringLiteral("BAIRES_CLI"), texto(dados.BAI_EMP));
    m_clientes.defineValor(QStringLiteral("CEPRES_CLI"), texto(dados.CEP_EMP));
    m_clientes.defineValor(QStringLiteral("TELRES_CLI"), texto(dados.TEL_EMP));
    // A municipality code that is not a number (for example empty, when neither the page nor
    // MUNICIPIOS gave one) is stored as null instead of 0.
    bool numero = false;
    const int ibge = dados.CODIGO_MUNICIPIO.toInt(&numero);
    m_clientes.defineValor(QStringLiteral("CODIGO_IBGE"), numero ? QVariant(ibge) : QVariant());
    // The CNPJ from the Receita is digits only; it is stored formatted, the same way antesGravar
    // stores a typed one.
    m_clientes.defineValor(QStringLiteral("CNPJ_CLI"), texto(documento::FormataCnpjCpf(dados.CNPJ_CLI)));
}

}  // namespace tarvo
