/*
 * Keeps one model per look-up view for a window, built on first request. Fixed lists become
 * in-memory item models, and database views become a DataSet wrapped in a ModeloDataSet, with SQL
 * and parameters taken from the FonteVisoes source. abre sets the parameters and opens the
 * DataSet, while fecha and the destructor close it. ligaCombo points a combo at a view's model
 * with a table popup sized to its columns. The frame is the parent of every DataSet and model it
 * creates.
 */
#include "shell/ui/TFrameViews.h"

#include "db/DataSet.h"
#include "shell/ui/GradeConsulta.h"
#include "shell/ui/ModeloDataSet.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

namespace tarvo::ui {

namespace {
// A view's columns and, for the fixed lists only, its rows.
struct DefinicaoVisao {
    QList<ColunaGrade> colunas;
    QList<QStringList> linhas;  // empty for the views read from the database
};

// Returns the view's columns (ColunaGrade upper-cases each field) and any fixed rows; a view not
// in the switch gets no columns and no rows, which prepara treats as a database view.
DefinicaoVisao definicao(TFrameViews::Visao visao)
{
    using V = TFrameViews::Visao;
    switch (visao) {
        case V::Clientes:
            return {{{QStringLiteral("COD_CLI"), QStringLiteral("Código")},
                     {QStringLiteral("NOME_CLI"), QStringLiteral("Nome")},
                     {QStringLiteral("CNPJ_CLI"), QStringLiteral("CNPJ/CPF")},
                     {QStringLiteral("ESTRES_CLI"), QStringLiteral("UF")}},
                    {}};
        case V::Municipios:
            return {{{QStringLiteral("DESC_MOST"), QStringLiteral("Município")},
                     {QStringLiteral("CODIGO_MUNICIPIO"), QStringLiteral("IBGE")},
                     {QStringLiteral("DESCRICAO"), QStringLiteral("Nome")}},
                    {}};
        case V::Veiculos:
            return {{{QStringLiteral("COD"), QStringLiteral("Código")},
                     {QStringLiteral("PLACA"), QStringLiteral("Placa")},
                     {QStringLiteral("RENAVAM"), QStringLiteral("Renavam")}},
                    {}};
        case V::Funcionarios:
            return {{{QStringLiteral("COD_FUN"), QStringLiteral("Código")},
                     {QStringLiteral("NOME_FUN"), QStringLiteral("Nome")},
                     {QStringLiteral("CPF_FUN"), QStringLiteral("CPF")},
                     {QStringLiteral("DATA_ADM_FUN"), QStringLiteral("Admissão")}},
                    {}};
        case V::Paises:
            return {{{QStringLiteral("COD"), QStringLiteral("Código")},
                     {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}},
                    {}};
        case V::Cfop:
            return {{{QStringLiteral("DESC_MOST"), QStringLiteral("CFOP")}}, {}};
        // Only this view and the CST view carry rows, so only they are built in memory.
        case V::UnidadesMDFe:
            return {{{QStringLiteral("COD"), QStringLiteral("Cód.")},
                     {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}},
                    {{QStringLiteral("1"), QStringLiteral("KG")}, {QStringLiteral("2"), QStringLiteral("TONELADA")}}};
        case V::CST:
            return {{{QStringLiteral("CST"), QStringLiteral("CST")},
                     {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}},
                    {{QStringLiteral("SN"), QStringLiteral("Simples Nacional")},
                     {QStringLiteral("00"), QStringLiteral("Tributada integralmente")},
                     {QStringLiteral("40"), QStringLiteral("Isenta")},
                     {QStringLiteral("41"), QStringLiteral("Não tributada")},
                     {QStringLiteral("51"), QStringLiteral("Diferido")},
                     {QStringLiteral("90"), QStringLiteral("Outras")}}};
    }
    return {};
}

QStandardItemModel* modeloEmMemoria(const DefinicaoVisao& d, QObject* pai)
{
    // The rows and columns are sized up front; each row fills its cells from the left, and a row
    // shorter than the column list leaves the remaining cells empty.
    auto* modelo = new QStandardItemModel(int(d.linhas.size()), int(d.colunas.size()), pai);
    for (int c = 0; c < d.colunas.size(); ++c)
        modelo->setHeaderData(c, Qt::Horizontal, d.colunas[c].titulo);
    for (int l = 0; l < d.linhas.size(); ++l)
        for (int c = 0; c < d.linhas[l].size(); ++c)
            modelo->setItem(l, c, new QStandardItem(d.linhas[l][c]));
    return modelo;
}
}  // namespace

TFrameViews::TFrameViews(db::Conexao& conexao, const FonteVisoes& fonte, QWidget* parent)
    : QWidget(parent), m_conexao(conexao), m_fonte(fonte)
{
    setObjectName(QStringLiteral("FrameViews"));
    hide();
}

TFrameViews::~TFrameViews()
{
    // Only database views have a DataSet to close.
    for (auto& [visao, aberta] : m_visoes)
        if (aberta.dados)
            aberta.dados->fecha();
}

TFrameViews::VisaoAberta& TFrameViews::prepara(Visao visao)
{
    // operator[] creates an empty entry on first use; a non-null model marks the view as prepared,
    // so later calls return the same objects.
    VisaoAberta& aberta = m_visoes[visao];
    if (aberta.modelo)
        return aberta;
    const DefinicaoVisao d = definicao(visao);
    if (!d.linhas.isEmpty()) {
        aberta.modelo = modeloEmMemoria(d, this);
        return aberta;
    }
    // The SQL is set once here, while the parameters are set again on each abre.
    aberta.dados = new db::DataSet(m_conexao, this);
    aberta.dados->defineSql(m_fonte.consulta(visao).sql);
    auto* modelo = new ModeloDataSet(*aberta.dados, this);
    modelo->defineColunas(d.colunas);
    aberta.modelo = modelo;
    return aberta;
}

void TFrameViews::abre(Visao visao)
{
    VisaoAberta& aberta = prepara(visao);
    // An in-memory view has no DataSet, so abre does nothing for it.
    if (!aberta.dados)
        return;
    // Every parameter the source gives at this moment is applied before opening.
    const QVariantMap parametros = m_fonte.consulta(visao).parametros;
    for (auto it = parametros.begin(); it != parametros.end(); ++it)
        aberta.dados->defineParametro(it.key(), it.value());
    aberta.dados->abre();
}

void TFrameViews::fecha(Visao visao)
{
    auto it = m_visoes.find(visao);
    // Uses find rather than prepara, so closing a view that was never prepared creates nothing.
    if (it != m_visoes.end() && it->second.dados)
        it->second.dados->fecha();
}

// Asking for a model prepares the view but does not open it; a database view's model stays empty
// until abre.
QAbstractItemModel* TFrameViews::modelo(Visao visao)
{
    return prepara(visao).modelo;
}

db::DataSet* TFrameViews::dados(Visao visao)
{
    return prepara(visao).dados;
}

void TFrameViews::ligaCombo(QComboBox* combo, Visao visao, int colunaTexto)
{
    // Parented to the combo; setView then makes it the combo's popup view.
    auto* grade = new QTableView(combo);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->verticalHeader()->hide();
    grade->setWordWrap(false);
    grade->horizontalHeader()->setStretchLastSection(true);
    combo->setModel(modelo(visao));
    combo->setView(grade);
    // The combo shows the text of this column, while the popup lists every column.
    combo->setModelColumn(colunaTexto);
    combo->setMaxVisibleItems(20);
    // The list's long texts widen the popup, not the combo and the form around it.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(20);
    // The width is both frame edges, plus the vertical scroll bar's width, plus the sum of the
    // fitted columns. Example: frame 1, scroll bar 16 and columns 60 and 200 give 2 + 16 + 260 =
    // 278.
    const auto ajusta = [grade] {
        GradeConsulta::ajustaColunas(grade);
        const QHeaderView* cabecalho = grade->horizontalHeader();
        int largura = 2 * grade->frameWidth() + grade->verticalScrollBar()->sizeHint().width();
        for (int coluna = 0; coluna < cabecalho->count(); ++coluna)
            largura += cabecalho->sectionSize(coluna);
        grade->setMinimumWidth(largura);
    };
    // Each model reset resizes the popup to the new contents, and the direct call sizes it for the
    // rows present now.
    connect(combo->model(), &QAbstractItemModel::modelReset, grade, ajusta);
    ajusta();
}

}  // namespace tarvo::ui
