/*
 * Builds the definitions of the CT-e list dialogs. Each function returns by value a form name, a
 * caption and the fields in the order listed. Every field ties a label to a data set column with a
 * kind and, for text, a maximum length or, for choices, a list of pairs of shown label and stored
 * value. The helpers in the anonymous namespace fill the Campo aggregate, so each field fits on
 * one line.
 */
#include "cte/ui/DialogosCte.h"

namespace tarvo::ui::dialogos {

namespace {
using Tipo = TfrmDialogoLista::Tipo;
using Campo = TfrmDialogoLista::Campo;

// Text is the only kind given a length; the default of 0 is passed on unchanged, and the option
// list is left empty.
Campo texto(const QString& rotulo, const char* coluna, int tamanho = 0)
{
    return {rotulo, QString::fromLatin1(coluna), Tipo::Texto, {}, tamanho};
}
// Integer, decimal and date fields name only label, column and kind; aggregate initialization
// leaves the other Campo members at their defaults.
Campo inteiro(const QString& rotulo, const char* coluna)
{
    return {rotulo, QString::fromLatin1(coluna), Tipo::Inteiro};
}
Campo decimal(const QString& rotulo, const char* coluna)
{
    return {rotulo, QString::fromLatin1(coluna), Tipo::Decimal};
}
Campo data(const QString& rotulo, const char* coluna)
{
    return {rotulo, QString::fromLatin1(coluna), Tipo::Data};
}
// Each pair is the text shown and the value stored in the column, so the two can differ in both
// type and content.
Campo opcoes(const QString& rotulo, const char* coluna, const QList<QPair<QString, QVariant>>& lista)
{
    return {rotulo, QString::fromLatin1(coluna), Tipo::Opcoes, lista};
}
}  // namespace

TfrmDialogoLista::Definicao quantCarga()
{
    // Unit labels double as stored values, so choosing KG writes the text KG to UNIDADE.
    QList<QPair<QString, QVariant>> unidades;
    for (const char* u : {"M3", "KG", "TON", "UNIDADE", "LITROS", "MMBTU"})
        unidades.append({QString::fromLatin1(u), QString::fromLatin1(u)});
    return {QStringLiteral("frmQuantcarga"),
            QStringLiteral("Quantidades da Carga"),
            {opcoes(QStringLiteral("Unidade de Medida :"), "UNIDADE", unidades),
             texto(QStringLiteral("Descrição da Medida :"), "DESCRICAO", 20),
             decimal(QStringLiteral("Quantidade :"), "QUANTIDADE")}};
}

TfrmDialogoLista::Definicao notaFiscal()
{
    return {
        QStringLiteral("frmNFCte"),
        QStringLiteral("Nota Fiscal CT-e"),
        {texto(QStringLiteral("Romaneio :"), "NF_ROMANEIO", 20), texto(QStringLiteral("Pedido :"), "NF_PEDIDO", 20),
         opcoes(QStringLiteral("Modelo :"), "NF_MODELO",
                {{QStringLiteral("[01] NF Modelo 01/1A e Avulsa"), 1}, {QStringLiteral("[04] NF de produtor"), 4}}),
         texto(QStringLiteral("Série :"), "NF_SERIE", 3), texto(QStringLiteral("Número :"), "NF_NUM_DOC", 20),
         data(QStringLiteral("Data Emissão :"), "NF_DATA_EMISSAO"),
         decimal(QStringLiteral("Base ICMS :"), "NF_BC_ICMS"), decimal(QStringLiteral("Valor ICMS :"), "NF_ICMS"),
         decimal(QStringLiteral("Base ICMS ST :"), "NF_BC_ST"), decimal(QStringLiteral("Valor ICMS ST :"), "NF_ST"),
         decimal(QStringLiteral("Valor Produtos :"), "NF_V_PROD"), decimal(QStringLiteral("Valor Nota :"), "NF_VALOR"),
         inteiro(QStringLiteral("CFOP :"), "NF_CFOP"), decimal(QStringLiteral("Peso :"), "NF_PESO"),
         inteiro(QStringLiteral("PIN :"), "NF_PIN"), inteiro(QStringLiteral("Cliente Local Retirada :"), "NF_RETIRA")}};
}

// The 44-character key is the only sized field here; the host page runs m_cadastro.derivaDaChave
// whenever editing it finishes.
TfrmDialogoLista::Definicao nfe()
{
    return {QStringLiteral("frmNfeCte"),
            QStringLiteral("Nota Fiscal Eletrônica do CT-e"),
            {texto(QStringLiteral("Chave :"), "NFE_CHAVE", 44), inteiro(QStringLiteral("Pin :"), "NFE_PIN"),
             decimal(QStringLiteral("Valor NF-e"), "NF_VALOR"), decimal(QStringLiteral("Peso"), "NF_PESO")}};
}

TfrmDialogoLista::Definicao outrosDocumentos()
{
    // Type values 0, 10 and 99 are stored as integers; the host page enables OUT_DESCRICAO only
    // while OUT_TIPO is 99.
    return {QStringLiteral("frmOutCTe"),
            QStringLiteral("Outros Documentos CT-e"),
            {opcoes(QStringLiteral("Tipo :"), "OUT_TIPO",
                    {{QStringLiteral("[00] Declaração"), 0},
                     {QStringLiteral("[10] Dutoviário"), 10},
                     {QStringLiteral("[99] Outros"), 99}}),
             texto(QStringLiteral("Descrição :"), "OUT_DESCRICAO", 100),
             texto(QStringLiteral("Número :"), "OUT_NUM_DOC", 20), data(QStringLiteral("Data :"), "OUT_DATA"),
             decimal(QStringLiteral("Valor :"), "OUT_VALOR")}};
}

TfrmDialogoLista::Definicao seguro()
{
    // RESPONSAVEL stores the integers 0 to 5 in label order; the asterisks in two labels are part
    // of the label text only.
    return {QStringLiteral("frmInfSeguro"),
            QStringLiteral("Inf Seguro"),
            {opcoes(QStringLiteral("Responsável :"), "RESPONSAVEL",
                    {{QStringLiteral("0- Remetente"), 0},
                     {QStringLiteral("1- Expedidor"), 1},
                     {QStringLiteral("2 - Recebedor"), 2},
                     {QStringLiteral("3 - Destinatário"), 3},
                     {QStringLiteral("4 - Emitente do CT-e"), 4},
                     {QStringLiteral("5 - Tomador de Serviço"), 5}}),
             texto(QStringLiteral("* Nome da Seguradora : "), "NOME_SEGURADORA", 30),
             texto(QStringLiteral("* Número da apólice :"), "NUMERO_APOLICE", 20),
             texto(QStringLiteral("Número da averbação :"), "NUMERO_AVERBACAO", 20),
             decimal(QStringLiteral("Valor da Carga"), "VALOR_CARGA")}};
}

// Every hazardous-product field is plain text, the quantities included, each capped at its own
// length, from 4 for NUMERO_ONU to 150 for NOME_APROPRIADO.
TfrmDialogoLista::Definicao produtoPerigoso()
{
    return {QStringLiteral("frmProdutoPerigoso"),
            QStringLiteral("Produtos Perigosos"),
            {texto(QStringLiteral("Classe de Risco :"), "CLASSE", 40),
             texto(QStringLiteral("Número ONU :"), "NUMERO_ONU", 4),
             texto(QStringLiteral("Grupo de Embalagem :"), "GRUPO_EMBALAGEM", 6),
             texto(QStringLiteral("Ponto de Fulgor :"), "PONTO_FULGOR", 6),
             texto(QStringLiteral("Nome Apropriado :"), "NOME_APROPRIADO", 150),
             texto(QStringLiteral("Quantidade Total por Produto :"), "QUANTIDADE_POR_PROD", 20),
             texto(QStringLiteral("Quantidade e Tipo de Volumes :"), "TIPO_VOLUMES", 60)}};
}

// Unit value and unit freight are decimals; the four identifying fields are text capped at 17, 4,
// 40 and 6 characters.
TfrmDialogoLista::Definicao veiculosNovos()
{
    return {QStringLiteral("frmVeiculosNovos"),
            QStringLiteral("Veiculos Novos "),
            {texto(QStringLiteral("Chassi :"), "CHASSI", 17), texto(QStringLiteral("Código da Cor :"), "COD_COR", 4),
             texto(QStringLiteral("Descrição da Cor :"), "COR", 40),
             texto(QStringLiteral("Código Marca/Modelo :"), "COD_MARCA", 6),
             decimal(QStringLiteral("Valor Unitário :"), "VALOR_UNITARIO"),
             decimal(QStringLiteral("Frete Unitário :"), "FERTE_UNITARIO")}};
}

TfrmDialogoLista::Definicao servicos()
{
    // Only two fields; the host page presets DESCRICAO to TRANSPORTE each time this dialog is
    // built.
    return {QStringLiteral("frmServicosCTe"),
            QStringLiteral("Serviços CTe"),
            {texto(QStringLiteral("Descrição :"), "DESCRICAO", 15), decimal(QStringLiteral("Valor :"), "VALOR")}};
}

// The identification column is COMPOS here but CAMPOS in obsContribuinte. The grids built in
// criaObs use the same name for each list, so a rename must be made in both places.
TfrmDialogoLista::Definicao obsFisco()
{
    return {QStringLiteral("frmObsFisco"),
            QStringLiteral("Observação do Fisco"),
            {texto(QStringLiteral("Identificação :"), "COMPOS", 20), texto(QStringLiteral("Texto :"), "TEXTO", 160)}};
}

TfrmDialogoLista::Definicao obsContribuinte()
{
    return {QStringLiteral("frmObsContribuinte"),
            QStringLiteral("Observações do Contribuinte"),
            {texto(QStringLiteral("Identificação :"), "CAMPOS", 20), texto(QStringLiteral("Texto :"), "TEXTO", 160)}};
}

TfrmDialogoLista::Definicao valePedagio()
{
    return {QStringLiteral("frmValePedagio"),
            QStringLiteral("Vale Pedágio"),
            {texto(QStringLiteral("CNPJ Fornecedor do Vale :"), "CNPJ_FORN", 14),
             texto(QStringLiteral("Número do Comprovante :"), "NUMERO_COMPROVANTE", 20),
             texto(QStringLiteral("CNPJ Res pelo Pagamento :"), "CNPJ_PAG", 14),
             decimal(QStringLiteral("Valor :"), "VALOR")}};
}

TfrmDialogoLista::Definicao balsas()
{
    return {QStringLiteral("frmBalsas"), QStringLiteral("Balsas"), {texto(QStringLiteral("Balsa :"), "BALSA", 60)}};
}

// The emitting party is an integer client code and the previous document a 44-character key.
TfrmDialogoLista::Definicao docAnteriorEletronico()
{
    return {QStringLiteral("frmDocAnteriorEletronico"),
            QStringLiteral("Eletrônicos"),
            {inteiro(QStringLiteral("Emitente :"), "COD_CLI"), texto(QStringLiteral("Chave :"), "CHAVE", 44)}};
}

TfrmDialogoLista::Definicao docAnteriorPapel()
{
    // Types are stored as consecutive integers starting at 7: ATRE is 7, DTA is 8, and so on up to
    // BL at 13.
    QList<QPair<QString, QVariant>> tipos;
    const char* const nomes[] = {"ATRE", "DTA", "CAI", "CCPI", "CA", "TIF", "BL"};
    // The bound 7 must equal the number of entries in nomes; a larger bound would read past the
    // array.
    for (int i = 0; i < 7; ++i)
        tipos.append({QString::fromLatin1(nomes[i]), 7 + i});
    return {QStringLiteral("frmDocAnteriorPapel"),
            QStringLiteral("Papel"),
            {inteiro(QStringLiteral("Emitente :"), "COD_CLI"), opcoes(QStringLiteral("Tipo :"), "TP_DOC", tipos),
             inteiro(QStringLiteral("Série :"), "SERIE"), inteiro(QStringLiteral("Número :"), "NUMERO"),
             data(QStringLiteral("Data :"), "DH_EMI")}};
}

}  // namespace tarvo::ui::dialogos
