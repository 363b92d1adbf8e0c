/*
 * A dialog listing every catalogue field with its group, re-queried as the filter text changes. A
 * click toggles whether the clicked field is offered for correction. The toggle goes through
 * CatalogoCorrecao, and then the data set is re-read so the grid reflects it. A delegate reads
 * ATIVO straight from the data set to grey rows that are not offered.
 */
#include "cte/cartacorrecao/ui/TfrmAtivaCamposCorrecao.h"

#include "db/DataSet.h"
#include "shell/ui/EntradaMaiuscula.h"
#include "shell/ui/FiltroConsulta.h"
#include "shell/ui/GradeConsulta.h"
#include "shell/ui/TextoErro.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace tarvo::cte {

namespace {

const QString kTitulo = QStringLiteral("Habilitar Campos da Carta de Correção");

// Fields not offered for correction in grey.
class DelegadoAtivo : public QStyledItemDelegate {
public:
    DelegadoAtivo(db::DataSet& dados, QObject* parent) : QStyledItemDelegate(parent), m_dados(dados) {}

protected:
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        // A closed data set, or a row beyond its count, keeps the default colour. Only the value S
        // counts as offered; anything else, null included, is grey.
        if (m_dados.aberto() && indice.row() < m_dados.quantidade() &&
            m_dados.valorNaLinha(indice.row(), QStringLiteral("ATIVO")).toString() != QLatin1String("S"))
            opcao->palette.setColor(QPalette::Text, Qt::gray);
    }

private:
    db::DataSet& m_dados;
};

}  // namespace

TfrmAtivaCamposCorrecao::TfrmAtivaCamposCorrecao(db::Conexao& conexao, Interacao& interacao, QWidget* parent)
    : QDialog(parent),
      m_interacao(interacao),
      m_catalogo(conexao),
      m_dados(new db::DataSet(conexao, this)),
      m_filtro(new QLineEdit(this)),
      m_grade(new ui::GradeConsulta(this))
{
    setObjectName(QStringLiteral("frmAtivaCamposCorrecao"));
    setWindowTitle(kTitulo);
    resize(760, 480);
    m_filtro->setObjectName(QStringLiteral("edtFiltro"));
    // Filter text is forced to upper case to match the UPPER(...) expression that filtra compares
    // against.
    ui::emMaiusculas(m_filtro);
    m_grade->setObjectName(QStringLiteral("grade"));
    // the key lets a re-read return to the row just changed
    m_dados->defineTabelaAtualizacao(QStringLiteral("CORRECAO_CAMPO"), {QStringLiteral("IDCAMPO")});
    m_grade->ligaDados(*m_dados);
    m_grade->defineColunas({{QStringLiteral("GRUPO"), QStringLiteral("Grupo")},
                            {QStringLiteral("CAMPO"), QStringLiteral("Campo")},
                            {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                            {QStringLiteral("ATIVO"), QStringLiteral("Ativo")}});
    m_grade->setItemDelegate(new DelegadoAtivo(*m_dados, m_grade));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Filtrar :"), this));
    layout->addWidget(m_filtro);
    layout->addWidget(m_grade, 1);

    // Each keystroke re-runs the query. Errors go through executaProtegido with this window's
    // title instead of leaving the slot.
    connect(m_filtro, &QLineEdit::textChanged, this,
            [this] { ui::executaProtegido(m_interacao, kTitulo, [this] { filtra(); }); });
    connect(m_grade, &QAbstractItemView::clicked, this, &TfrmAtivaCamposCorrecao::alternaAtual);
    // The first load runs in the constructor, so the grid is filled before the dialog is shown.
    ui::executaProtegido(m_interacao, kTitulo, [this] { filtra(); });
}

void TfrmAtivaCamposCorrecao::filtra()
{
    // There is no fixed condition, so inactive fields are listed too. The filter is matched
    // against group, field and description joined by spaces, with a null description treated as
    // empty.
    ui::aplicaFiltro(*m_dados, {CatalogoCorrecao::selectCampos(), {}, QStringLiteral("G.GRUPO, C.CAMPO")},
                     QStringLiteral("UPPER(G.GRUPO || ' ' || C.CAMPO || ' ' || COALESCE(C.DESCRICAO, ''))"),
                     m_filtro->text());
}

void TfrmAtivaCamposCorrecao::alternaAtual()
{
    ui::executaProtegido(m_interacao, kTitulo, [this] {
        // A click while the data set is closed or has no current row changes nothing.
        if (!m_dados->aberto() || m_dados->linhaAtual() < 0)
            return;
        m_catalogo.alternaAtivo(m_dados->valor(QStringLiteral("IDCAMPO")).toInt());
        // The re-read shows the new ATIVO value and its colour.
        m_dados->atualiza();
    });
}

}  // namespace tarvo::cte
