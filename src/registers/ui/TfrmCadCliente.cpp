/*
 * Client register on TfrmCadNovo. The fields are bound by vinculo() to columns of
 * CadastroClientes::clientes(). The city and country combos are filled from TFrameViews views and
 * tied to CODIGO_IBGE and COD_PAIS. The document label follows FJ_CLI through the dataset's row
 * and value signals. F2 on the edit page, or the button, opens TfrmBuscaCNPJ modally and hands any
 * found company to aplicaDadosReceita. The save and cancel buttons also call fechaEmLinha, which
 * closes the window in in-line mode once the row is no longer being edited.
 */
#include "registers/ui/TfrmCadCliente.h"

#include "registers/ui/CamposCadastro.h"
#include "registers/ui/TfrmBuscaCNPJ.h"
#include "registers/ui/VinculoVisao.h"
#include "shell/Acesso.h"
#include "shell/DM.h"
#include "registers/ui/FonteVisoesCadastros.h"
#include "shell/ui/TFrameViews.h"
#include "shell/ui/VinculoCampos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

namespace tarvo::ui {

// m_views is parented to the window, so Qt deletes it with the window. It must exist before
// criaEnderecoContato uses it, which holds because member initializers run before the constructor
// body.
TfrmCadCliente::TfrmCadCliente(TDM& dm, TListaMultiThread& trabalhadores, QWidget* parent)
    : TfrmCadNovo(dm.interacao(), VerificadorAcesso(dm), parent),
      m_dm(dm),
      m_trabalhadores(trabalhadores),
      m_cadastro(dm),
      m_views(new TFrameViews(dm.Conec(), fonteVisoesCadastros(), this))
{
    setObjectName(QStringLiteral("frmCadCliente"));
    setWindowTitle(QStringLiteral("Cadastro de Clientes"));
    setWindowState(Qt::WindowMaximized);
    defineDSPadrao(m_cadastro.clientes());
    defineColunas({{QStringLiteral("COD_CLI"), QStringLiteral("Código")},
                   {QStringLiteral("NOME_CLI"), QStringLiteral("Nome")},
                   {QStringLiteral("CNPJ_CLI"), QStringLiteral("CPF/CNPJ")},
                   {QStringLiteral("NOME_FANTASIA"), QStringLiteral("Fantasia")}});
    defineConsulta({CadastroClientes::selectClientes(), {}, {}});

    auto* layout = new QHBoxLayout(paginaManutencao());
    layout->addWidget(criaDadosCliente(), 0, Qt::AlignTop);
    layout->addWidget(criaEnderecoContato(), 0, Qt::AlignTop);

    db::DataSet& clientes = m_cadastro.clientes();
    // registroMudou covers moving to another row, and valorMudou covers a new F/J in the current
    // row. Changes to other fields are ignored.
    connect(&clientes, &db::DataSet::registroMudou, this, &TfrmCadCliente::rotulaDocumento);
    connect(&clientes, &db::DataSet::valorMudou, this, [this](const QString& campo) {
        if (campo == QLatin1String("FJ_CLI"))
            rotulaDocumento();
    });
    connect(m_buscaReceita, &QPushButton::clicked, this, &TfrmCadCliente::BuscarNaReceita);
    // fechaEmLinha checks editando(), so a save that leaves the row in edit keeps the window open.
    connect(gravar, &QPushButton::clicked, this, &TfrmCadCliente::fechaEmLinha);
    connect(cancelar, &QPushButton::clicked, this, &TfrmCadCliente::fechaEmLinha);
    protege([this] { Filtrar(); });
    // Sets the label once for the initial state, before any row signal has fired.
    rotulaDocumento();
}

QWidget* TfrmCadCliente::criaDadosCliente()
{
    auto* grupo = new QGroupBox(QStringLiteral("Dados do Cliente"), paginaManutencao());
    grupo->setObjectName(QStringLiteral("gbDadosCliente"));
    QLineEdit* codigo = caixaCodigo(QStringLiteral("edtCodigo"), grupo);
    QLineEdit* nome = caixaMaiuscula(QStringLiteral("edtRazaoSocial"), 60, grupo);
    // The display text differs from the stored code. rotulaDocumento compares the stored FJ_CLI
    // value with J.
    QComboBox* fisicaJuridica = comboOpcoes(
        QStringLiteral("rgFisicaJuridica"),
        {{QStringLiteral("Física"), QStringLiteral("F")}, {QStringLiteral("Juridica"), QStringLiteral("J")}}, grupo);
    m_buscaReceita = new QPushButton(QStringLiteral("(F2) Buscar Na Receita"), grupo);
    m_buscaReceita->setObjectName(QStringLiteral("btnBuscaReceita"));
    // Reached by F2: in the chain of boxes Enter would press it on the way to "Fantasia".
    m_buscaReceita->setFocusPolicy(Qt::ClickFocus);
    QLineEdit* fantasia = caixaMaiuscula(QStringLiteral("edtFantasia"), 60, grupo);
    QLineEdit* cnpj = caixaMaiuscula(QStringLiteral("edtCnpjCpf"), 18, grupo);
    QLineEdit* documento = caixaMaiuscula(QStringLiteral("edtDocumento"), 20, grupo);
    m_rotuloDocumento = new QLabel(grupo);
    m_rotuloDocumento->setObjectName(QStringLiteral("lblDocumento"));
    QLineEdit* suframa = caixaMaiuscula(QStringLiteral("edtSuframa"), 9, grupo);
    QLineEdit* impostoRenda = caixaMaiuscula(QStringLiteral("edtImpostoRenda"), 12, grupo);
    auto* conemb = new QCheckBox(QStringLiteral("Gerar Arq. CONEMB"), grupo);
    conemb->setObjectName(QStringLiteral("chkGeraConemb"));

    vinculo().liga(codigo, QStringLiteral("COD_CLI"), VinculoCampos::Formato::Inteiro);
    vinculo().liga(nome, QStringLiteral("NOME_CLI"));
    vinculo().liga(fisicaJuridica, QStringLiteral("FJ_CLI"));
    vinculo().liga(fantasia, QStringLiteral("NOME_FANTASIA"));
    vinculo().liga(cnpj, QStringLiteral("CNPJ_CLI"));
    vinculo().liga(documento, QStringLiteral("DOC_CLI"));
    vinculo().liga(suframa, QStringLiteral("INSC_SUFRAMA"));
    vinculo().liga(impostoRenda, QStringLiteral("PERC_IMPOSTO_RENDA_CTOS"), VinculoCampos::Formato::Decimal);
    vinculo().liga(conemb, QStringLiteral("GERACONEMB"));

    auto* campos = new QFormLayout(grupo);
    campos->addRow(QStringLiteral("Código"), codigo);
    campos->addRow(QStringLiteral("Razão Social"), nome);
    campos->addRow(QStringLiteral(" Física / Juridica : "), fisicaJuridica);
    campos->addRow(m_buscaReceita);
    campos->addRow(QStringLiteral("Fantasia"), fantasia);
    campos->addRow(QStringLiteral("CNPJ/CPF"), cnpj);
    // The row label is a QLabel widget rather than plain text, so rotulaDocumento can rename it
    // later.
    campos->addRow(m_rotuloDocumento, documento);
    campos->addRow(QStringLiteral("SUFRAMA"), suframa);
    campos->addRow(QStringLiteral("% Imp.Renda CTe-Os"), impostoRenda);
    campos->addRow(conemb);
    return grupo;
}

QWidget* TfrmCadCliente::criaEnderecoContato()
{
    auto* grupo = new QGroupBox(QStringLiteral("Endereço/Contato"), paginaManutencao());
    grupo->setObjectName(QStringLiteral("gbEnderecoContato"));
    QLineEdit* endereco = caixaMaiuscula(QStringLiteral("edtEndereco"), 50, grupo);
    QLineEdit* numero = caixaMaiuscula(QStringLiteral("edtNumero"), 10, grupo);
    QLineEdit* bairro = caixaMaiuscula(QStringLiteral("edtBairro"), 30, grupo);
    auto* cidade = new QComboBox(grupo);
    cidade->setObjectName(QStringLiteral("cbCidade"));
    QLineEdit* cep = caixaMaiuscula(QStringLiteral("edtCep"), 9, grupo);
    auto* pais = new QComboBox(grupo);
    pais->setObjectName(QStringLiteral("cbPais"));
    QLineEdit* email = caixaMaiuscula(QStringLiteral("edtEmail"), 100, grupo);

    vinculo().liga(endereco, QStringLiteral("ENDRES_CLI"));
    vinculo().liga(numero, QStringLiteral("NUMRES_CLI"));
    vinculo().liga(bairro, QStringLiteral("BAIRES_CLI"));
    vinculo().liga(cep, QStringLiteral("CEPRES_CLI"));
    vinculo().liga(email, QStringLiteral("EMAIL_CLI"));
    db::DataSet& clientes = m_cadastro.clientes();
    // Each combo matches a view column to a client column: CODIGO_MUNICIPIO to CODIGO_IBGE for the
    // city, and COD to COD_PAIS for the country.
    ligaComboVisao(cidade, *m_views, TFrameViews::Visao::Municipios, 0, QStringLiteral("CODIGO_MUNICIPIO"), clientes,
                   QStringLiteral("CODIGO_IBGE"), interacao());
    ligaComboVisao(pais, *m_views, TFrameViews::Visao::Paises, 1, QStringLiteral("COD"), clientes,
                   QStringLiteral("COD_PAIS"), interacao());

    auto* campos = new QFormLayout(grupo);
    campos->addRow(QStringLiteral("Endereço"), endereco);
    campos->addRow(QStringLiteral("Número"), numero);
    campos->addRow(QStringLiteral("Bairro"), bairro);
    campos->addRow(QStringLiteral("Cidade"), cidade);
    campos->addRow(QStringLiteral("CEP"), cep);
    campos->addRow(QStringLiteral("Pais"), pais);
    campos->addRow(QStringLiteral("Email"), email);
    return grupo;
}

void TfrmCadCliente::rotulaDocumento()
{
    db::DataSet& clientes = m_cadastro.clientes();
    // The dataset is checked for being open and having FJ_CLI before the value is read, because
    // this also runs from the constructor. Anything but a trimmed J, including empty or F, gives
    // Identidade. For example, "J " trims to J and gives Insc. Estadual.
    const bool juridica = clientes.aberto() && clientes.temCampo(QStringLiteral("FJ_CLI")) &&
                          clientes.valor(QStringLiteral("FJ_CLI")).toString().trimmed() == QLatin1String("J");
    m_rotuloDocumento->setText(juridica ? QStringLiteral("Insc. Estadual") : QStringLiteral("Identidade"));
}

void TfrmCadCliente::BuscarNaReceita()
{
    const TDadosEmpresa dados = TfrmBuscaCNPJ::LocalizarReceita(m_dm, m_trabalhadores, this);
    // When the lookup was cancelled or found nothing, Localizado is false and the row is left
    // untouched. Otherwise the data are applied inside protege.
    if (dados.Localizado)
        protege([&] { m_cadastro.aplicaDadosReceita(dados); });
}

void TfrmCadCliente::fechaEmLinha()
{
    // Outside in-line mode this does nothing, and the buttons only do their usual work.
    if (vCadCliCte && !m_cadastro.clientes().editando())
        close();
}

void TfrmCadCliente::showEvent(QShowEvent* evento)
{
    TfrmCadNovo::showEvent(evento);
    // Only a show requested by the program switches to the edit page, so restoring from minimized
    // leaves the current page alone.
    if (vCadCliCte && !evento->spontaneous())
        Paginas->setCurrentWidget(paginaManutencao());
}

void TfrmCadCliente::keyPressEvent(QKeyEvent* evento)
{
    // F2 acts only on the edit page and is consumed there. click() emits clicked, so
    // BuscarNaReceita runs exactly as for a mouse press.
    if (evento->key() == Qt::Key_F2 && Paginas->currentWidget() == paginaManutencao()) {
        m_buscaReceita->click();
        return;
    }
    TfrmCadNovo::keyPressEvent(evento);
}

}  // namespace tarvo::ui
