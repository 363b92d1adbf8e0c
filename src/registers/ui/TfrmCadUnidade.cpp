/*
 * Unit-of-measure register on TfrmCadastroSimples, with a code box and a description box limited
 * to the column's ten characters. salva writes only DESCRICAO, then copies the CODIGO held by the
 * saved row into the code box. InsereUnidade loads a row by code when the lookup window reports a
 * choice.
 */
#include "registers/ui/TfrmCadUnidade.h"

#include "registers/ui/CamposCadastro.h"
#include "registers/ui/ConsultasCadastros.h"
#include "registers/ui/TfrmConsSimples.h"

#include <QFormLayout>
#include <QLineEdit>

namespace tarvo::ui {

namespace {
constexpr int tamanhoDescricao = 10;  // UNIDADE_MEDIDA.DESCRICAO
}

// Both boxes are created in the initializer list through entradas(). That container belongs to the
// base, which is fully constructed before these members.
TfrmCadUnidade::TfrmCadUnidade(TDM& dm, QWidget* parent)
    : TfrmCadastroSimples(dm, m_cadastro, parent),
      m_cadastro(dm),
      m_codigo(caixaCodigo(QStringLiteral("edtCodigo"), entradas())),
      m_descricao(caixaMaiuscula(QStringLiteral("edtUnidade"), tamanhoDescricao, entradas()))
{
    setObjectName(QStringLiteral("frmCadUnidade"));
    setWindowTitle(QStringLiteral("Cadastro da Unidade de Medida"));
    auto* campos = new QFormLayout(entradas());
    campos->addRow(QStringLiteral("Código"), m_codigo);
    campos->addRow(QStringLiteral("Unidade de Medida"), m_descricao);
}

void TfrmCadUnidade::aoNovo()
{
    m_descricao->setFocus();
}

// The description is the first input. The code box is filled from the row by salva and
// InsereUnidade.
QWidget* TfrmCadUnidade::primeiraEntrada() const
{
    return m_descricao;
}

bool TfrmCadUnidade::salva()
{
    const QString descricao = m_descricao->text();
    const bool salvo = m_cadastro.salva(
        descricao, [&](db::DataSet& dados) { dados.defineValor(QStringLiteral("DESCRICAO"), descricao); });
    // On success the code box shows the CODIGO the dataset holds after saving, so a new unit shows
    // its code. On failure, focus returns to the description.
    if (salvo)
        m_codigo->setText(m_cadastro.dados().valor(QStringLiteral("CODIGO")).toString());
    else
        m_descricao->setFocus();
    return salvo;
}

void TfrmCadUnidade::InsereUnidade(int CodUnidade)
{
    Botoes(QStringLiteral("P"));
    // If loading throws or finds no row, both boxes keep their previous text.
    if (!protege([&] { m_cadastro.carrega(CodUnidade); }) || !m_cadastro.temLinha())
        return;
    m_codigo->setText(m_cadastro.dados().valor(QStringLiteral("CODIGO")).toString());
    m_descricao->setText(m_cadastro.dados().valor(QStringLiteral("DESCRICAO")).toString());
}

void TfrmCadUnidade::abreConsulta()
{
    auto* consulta = new TfrmConsSimples(dm(), consultas::unidades(), this);
    connect(consulta, &TfrmConsSimples::escolhido, this,
            [this](int, const QVariantMap& linha) { InsereUnidade(linha.value(QStringLiteral("CODIGO")).toInt()); });
    consulta->open();
}

}  // namespace tarvo::ui
