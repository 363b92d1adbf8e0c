/*
 * Builds or extends a CT-e from NF-e XML files chosen by the operator. NovoComXml and AdicionarNFe
 * both read the files through escolheNotas and pass the notes to adicionaNotas. adicionaNotas adds
 * each new key to the NF-e list, then updates the CT-e's cargo product, value and origin
 * municipality and the first cargo row's weight. NovoComXml first requires one sender across all
 * files and finds that sender as an active client, or has cadastraRemetente register it.
 * adicionaNotas leaves the CT-e in edit; AdicionarNFe saves it only when it was not being edited
 * before.
 */
#include "cte/ImportacaoNFe.h"

#include "cte/CadastroCte.h"
#include "cte/EstadoCte.h"
#include "db/Consulta.h"
#include "db/Transacao.h"
#include "engine/comum/DocumentoFiscal.h"
#include "shell/AbortoSilencioso.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "shell/InicioAplicacao.h"
#include "shell/Interacao.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSet>

namespace tarvo::cte {

namespace {
const QString tituloEmissor = QStringLiteral("Emissor de CT-e");

QString erroDe(const std::exception& e)
{
    return QString::fromStdString(e.what());
}

// A list's message for a next ORDEM that cannot be read, changed while one import step runs.
class MensagemSequencia {
public:
    // Swaps in the message for the object's lifetime and restores the previous one in the
    // destructor, so the list gets its old message back even when insere or grava throw.
    MensagemSequencia(ListaCte& lista, const QString& mensagem) : m_lista(lista), m_anterior(lista.mensagemSequencia())
    {
        lista.defineMensagemSequencia(mensagem);
    }
    ~MensagemSequencia() { m_lista.defineMensagemSequencia(m_anterior); }
    // Not copyable: a copy would restore the old message a second time.
    MensagemSequencia(const MensagemSequencia&) = delete;
    MensagemSequencia& operator=(const MensagemSequencia&) = delete;

private:
    ListaCte& m_lista;
    QString m_anterior;
};
}  // namespace

ImportacaoNFe::ImportacaoNFe(CadastroCte& cadastro) : m_cadastro(cadastro) {}

QList<ImportacaoNFe::NotaLida> ImportacaoNFe::escolheNotas()
{
    Interacao& interacao = m_cadastro.dm().interacao();
    QList<NotaLida> notas;
    for (const QString& arquivo :
         interacao.EscolheArquivos(QStringLiteral("Selecione a NF-e"), QStringLiteral("NF-e (*.xml);;Todos (*)"))) {
        // A file that fails to read is reported by name with the exception text and skipped; the
        // others are still returned in the order chosen.
        try {
            notas.append({arquivo, nfe::LerArquivoNFe(arquivo)});
        } catch (const std::exception& e) {
            interacao.ExibeMensagem(QStringLiteral("O arquivo %1 não é uma NF-e válida e não foi importado.")
                                        .arg(QFileInfo(arquivo).fileName()),
                                    tituloEmissor, QStringLiteral("ERRO"), erroDe(e));
        }
    }
    return notas;
}

QVariant ImportacaoNFe::procuraCliente(const QString& cnpj, QString& formaProcurada)
{
    // Tries the CNPJ as passed, then its formatted form. formaProcurada is left at the last form
    // tried, which on failure is the formatted one handed to cadastraRemetente.
    for (const QString& forma : {cnpj, documento::FormataCnpjCpf(cnpj)}) {
        formaProcurada = forma;
        const QVariant codigo =
            db::valorUnico(m_cadastro.dm().Conec(),
                           QStringLiteral("SELECT COD_CLI FROM CLIENTE WHERE ATIVO_CLI = 'S' AND CNPJ_CLI = :CNPJ"),
                           {{QStringLiteral("CNPJ"), forma}});
        // Only an active client matches; a null or invalid result moves on to the next form.
        if (!codigo.isNull() && codigo.isValid())
            return codigo;
    }
    return {};
}

void ImportacaoNFe::NovoComXml()
{
    Interacao& interacao = m_cadastro.dm().interacao();
    const QList<NotaLida> notas = escolheNotas();
    if (notas.isEmpty())
        return;
    // The first file's emitter, digits only, is the one every other file must match; a mismatch
    // stops before anything is written.
    const QString cnpj = documento::LimpaDocumento(notas.first().nota.emit.CNPJCPF);
    for (const NotaLida& lida : notas) {
        if (documento::LimpaDocumento(lida.nota.emit.CNPJCPF) != cnpj) {
            interacao.ExibeMensagem(QStringLiteral("ATENÇÃO! Novo CTe não pode ser emitido, existe mais de 1 remetente "
                                                   "nos XMLs selecionados !"),
                                    tituloEmissor, QStringLiteral("ERRO"));
            return;
        }
    }
    QString formaProcurada;
    QVariant cliente = procuraCliente(cnpj, formaProcurada);
    if (cliente.isNull()) {
        interacao.ExibeMensagem(QStringLiteral("ATENÇÃO! É necessário cadastrar o remetente para continuar o CT-e!"),
                                tituloEmissor, QStringLiteral("INFO2"));
        // The callback may be unset; either way the search runs again, and a sender still missing
        // ends the import.
        if (cadastraRemetente)
            cadastraRemetente(notas.first().nota.emit, formaProcurada);
        cliente = procuraCliente(cnpj, formaProcurada);
        if (cliente.isNull()) {
            interacao.ExibeMensagem(QStringLiteral("Remetente não encontrado no cadastro com o CPNJ/CPF: ") + cnpj +
                                        QStringLiteral(", o lançamento não será efetuado!"),
                                    tituloAplicacao(), QStringLiteral("INFO"));
            return;
        }
    }
    db::DataSet& cte = m_cadastro.cte();
    // A closed data set is opened empty so that insere has a row set to insert into.
    if (!cte.aberto())
        m_cadastro.abreCte(QVariant());
    cte.insere();
    m_cadastro.validaParte(ParteCte::Remetente, cliente.toString());
    // Saved before adicionaNotas opens the NF-e list for the current CT-e, then put back into edit
    // so the notes and the operator keep changing the same row.
    cte.grava();
    cte.edita();
    // With completas true, each new NF-e row also takes value, weight, series, number and date
    // from its XML.
    adicionaNotas(notas, true);
}

void ImportacaoNFe::AdicionarNFe()
{
    if (StatusCte::doDataSet(m_cadastro.cte()).transmitido()) {
        m_cadastro.dm().interacao().ExibeMensagem(QStringLiteral("CT-e Já Transmitido"),
                                                  QStringLiteral("Emissor de CTe"), QStringLiteral("INFO"));
        return;
    }
    const QList<NotaLida> notas = escolheNotas();
    if (notas.isEmpty())
        return;
    // Read before adicionaNotas, which always leaves the CT-e in edit. A CT-e that was not being
    // edited is saved here; one already in edit stays for the operator to save.
    const bool editando = m_cadastro.cte().editando();
    adicionaNotas(notas, false);
    if (!editando)
        m_cadastro.cte().grava();
}

void ImportacaoNFe::adicionaNotas(const QList<NotaLida>& notas, bool completas)
{
    db::DataSet& cte = m_cadastro.cte();
    ListaCte& nfes = m_cadastro.listas().nfes;
    m_cadastro.abreLista(nfes);
    // A list that could not be opened ends the import without touching the CT-e.
    if (!nfes.aberta())
        return;
    // Keys already listed, trimmed. Each key inserted is added too, so a note repeated within one
    // selection is saved once.
    QSet<QString> presentes;
    for (int i = 0; i < nfes.dados().quantidade(); ++i)
        presentes.insert(nfes.dados().valorNaLinha(i, QStringLiteral("NFE_CHAVE")).toString().trimmed());

    double maiorQuantidade = -1;
    QString produto;
    double valorAdicionado = 0;
    double pesoAdicionado = 0;
    double volumesAdicionados = 0;
    for (const NotaLida& lida : notas) {
        const nfe::TNotaFiscal& nota = lida.nota;
        for (const nfe::TItemNFe& item : nota.itens) {
            // Runs before the duplicate check, so the product is the item with the largest qTrib
            // across every chosen note, including notes already listed; a tie keeps the first.
            if (item.qTrib > maiorQuantidade) {
                maiorQuantidade = item.qTrib;
                produto = item.xProd;
            }
        }
        // The NF-e Id without its first three characters is what NFE_CHAVE stores and what is
        // compared with the list.
        const QString chave = nota.Id.mid(3);
        if (presentes.contains(chave))
            continue;
        // Lasts for this note's insert and save only, and names its file in the list's sequence
        // error.
        const MensagemSequencia mensagem(nfes, QStringLiteral("Erro ao buscar sequencia para incluir a NF-e do XML: ") +
                                                   QFileInfo(lida.arquivo).fileName());
        db::DataSet& linha = nfes.dados();
        linha.insere();
        linha.defineValor(QStringLiteral("NFE_CHAVE"), chave);
        // When adding to an existing CT-e, only the key is written.
        if (completas) {
            linha.defineValor(QStringLiteral("NF_VALOR"), nota.vNF);
            linha.defineValor(QStringLiteral("NF_PESO"), nota.pesoBruto);
            linha.defineValor(QStringLiteral("NF_SERIE"), QString::number(nota.serie));
            linha.defineValor(QStringLiteral("NF_NUM_DOC"), QString::number(nota.nNF));
            linha.defineValor(QStringLiteral("NF_DATA_EMISSAO"), nota.dhEmi.date());
        }
        linha.grava();
        presentes.insert(chave);
        // Only positive invoice values count toward CARGA_VALOR, while weight and volumes are
        // summed for every new note.
        if (nota.vNF > 0)
            valorAdicionado += nota.vNF;
        pesoAdicionado += nota.pesoBruto;
        volumesAdicionados += nota.qVol;
    }

    if (!cte.editando())
        cte.edita();
    if (completas && !produto.isEmpty())
        cte.defineValor(QStringLiteral("CARGA_PRODUTO_PRED"), produto);
    // Added to the value already on the CT-e: 500 there plus new notes of 300 and 200 gives 1000.
    if (valorAdicionado > 0)
        cte.defineValor(QStringLiteral("CARGA_VALOR"),
                        cte.valor(QStringLiteral("CARGA_VALOR")).toDouble() + valorAdicionado);
    // The origin municipality comes from the last chosen file's emitter, even when that note was
    // already listed.
    if (notas.last().nota.emit.cMun > 0)
        cte.defineValor(QStringLiteral("INI_IBGE"), notas.last().nota.emit.cMun);
    // With no volumes among the new notes, the cargo row is left as it is, even though their
    // weight was summed.
    if (volumesAdicionados <= 0)
        return;

    ListaCte& carga = m_cadastro.listas().carga;
    m_cadastro.abreLista(carga);
    db::DataSet& cargas = carga.dados();
    const MensagemSequencia mensagem(carga, QStringLiteral("Erro ao buscar sequencia da carga"));
    // Only the first cargo row is used: an empty list gets one inserted, otherwise the first row
    // is edited. For example, 100 there plus new notes of 250 and 50 kg gives QUANTIDADE 400.
    if (cargas.vazio()) {
        cargas.insere();
    } else {
        cargas.primeiro();
        cargas.edita();
    }
    cargas.defineValor(QStringLiteral("QUANTIDADE"),
                       cargas.valor(QStringLiteral("QUANTIDADE")).toDouble() + pesoAdicionado);
    cargas.defineValor(QStringLiteral("UNIDADE"), QStringLiteral("KG"));
    cargas.defineValor(QStringLiteral("DESCRICAO"), QStringLiteral("KG"));
    cargas.grava();
}

void ImportacaoNFe::preencheCliente(db::DataSet& clientes, const nfe::TEmitenteNFe& e, const QString& cnpj)
{
    // Empty texts become null, and a municipality code of zero or less is written as null, while
    // FJ_CLI is always "J".
    const auto texto = [](const QString& valor) { return valor.isEmpty() ? QVariant() : QVariant(valor); };
    clientes.defineValor(QStringLiteral("FJ_CLI"), QStringLiteral("J"));
    clientes.defineValor(QStringLiteral("NOME_CLI"), texto(e.xNome));
    clientes.defineValor(QStringLiteral("NOME_FANTASIA"), texto(e.xFant));
    clientes.defineValor(QStringLiteral("CNPJ_CLI"), cnpj);
    clientes.defineValor(QStringLiteral("DOC_CLI"), texto(e.IE));
    clientes.defineValor(QStringLiteral("ENDRES_CLI"), texto(e.xLgr));
    clientes.defineValor(QStringLiteral("NUMRES_CLI"), texto(e.nro));
    clientes.defineValor(QStringLiteral("BAIRES_CLI"), texto(e.xBairro));
    clientes.defineValor(QStringLiteral("CODIGO_IBGE"), e.cMun > 0 ? QVariant(e.cMun) : QVariant());
    clientes.defineValor(QStringLiteral("CEPRES_CLI"), texto(e.CEP));
    clientes.defineValor(QStringLiteral("COD_PAIS"), e.cPais);
}

}  // namespace tarvo::cte
