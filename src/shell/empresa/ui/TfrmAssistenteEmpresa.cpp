/*
 * Builds and drives the company registration wizard as three pages in a QStackedWidget. The step 1
 * widgets are bound to the EMPRESA row through VinculoCampos, while the step 2 and 3 widgets are
 * copied from CadastroEmpresa::Parametros by mostraParametros and back by leParametros. avancar
 * lets ValidaPasso1 decide whether step 1 may be left and which field to focus. concluir copies
 * the parameters back and lets Concluir save. NovaEmpresa and EditarEmpresa open the wizard
 * modally, and a constructor failure is shown instead of the wizard.
 */
#include "shell/empresa/ui/TfrmAssistenteEmpresa.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/seguranca/RepositorioCertificados.h"
#include "shell/DM.h"
#include "shell/Interacao.h"
#include "shell/empresa/ModuloPkcs11.h"
#include "shell/ui/ComboFiltravel.h"
#include "shell/ui/EntradaMaiuscula.h"
#include "shell/ui/NavegacaoTeclado.h"
#include "shell/ui/TfrmSelecionaCertificado.h"
#include "shell/ui/VinculoCampos.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

namespace tarvo::ui {

namespace {

// Indexed by the page number given to mostraPasso, so it needs one entry per page added in the
// constructor, in the same order.
const QString kPassos[] = {QStringLiteral("Passo 1/3 - Dados Da Empresa"),
                           QStringLiteral("Passo 2/3 - Dados do Certificado"),
                           QStringLiteral("Passo 3/3 - Parâmetros")};
// Upper bound of every series and number spin box; the lower bound is 0.
constexpr int kMaiorNumero = 999999999;
// Character limit of the observation memo, enforced by truncation in criaPasso3.
constexpr int kTamanhoObservacao = 500;

// A CNPJ typed or pasted with its punctuation keeps only its letters and digits.
class EntradaCnpj : public QValidator {
public:
    using QValidator::QValidator;
    // Runs on every edit, replacing the text with its cleaned form; a pasted "12.345.678/0001-90"
    // becomes 14 digits and is Acceptable, while more than 14 characters left after cleaning is
    // rejected.
    State validate(QString& texto, int& posicao) const override
    {
        texto = documento::LimpaDocumento(texto);
        // Cleaning can only shorten the text, so the cursor is clamped to stay inside it.
        posicao = std::min(posicao, int(texto.size()));
        return texto.size() <= 14 ? Acceptable : Invalid;
    }
};

QLineEdit* caixa(QWidget* pai, const char* nome, int tamanho)
{
    auto* c = new QLineEdit(pai);
    c->setObjectName(QString::fromLatin1(nome));
    // Caps typed and pasted text; for edtCnpj the cap of 32 only bounds what may be pasted, and
    // the validator then enforces 14.
    c->setMaxLength(tamanho);
    return c;
}

QSpinBox* numero(QWidget* pai, const char* nome)
{
    auto* s = new QSpinBox(pai);
    s->setObjectName(QString::fromLatin1(nome));
    s->setRange(0, kMaiorNumero);
    return s;
}

QComboBox* opcoes(QWidget* pai, const char* nome, const QStringList& textos)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    for (int i = 0; i < textos.size(); ++i)
        c->addItem(textos[i], i);
    return c;
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // Keeps the button from becoming the dialog's default while focused, so Return in a field does
    // not press it.
    b->setAutoDefault(false);
    return b;
}

// A box with a button at its right.
QWidget* comBotao(QWidget* pai, QLineEdit* caixa, QToolButton* botao)
{
    auto* linha = new QWidget(pai);
    auto* layout = new QHBoxLayout(linha);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caixa);
    layout->addWidget(botao);
    return linha;
}

QToolButton* botaoReticencias(QWidget* pai, const char* nome)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(QStringLiteral("..."));
    return b;
}

}  // namespace

// m_cadastro must be built before m_vinculo, which takes its Empresa(); initialization follows the
// member order in the header, so that order must be kept. A throw from either escapes to
// abreAssistente.
TfrmAssistenteEmpresa::TfrmAssistenteEmpresa(TDM& dm, int CodigoEmpresa, QWidget* parent)
    : QDialog(parent),
      m_dm(dm),
      m_cadastro(dm, CodigoEmpresa),
      m_vinculo(std::make_unique<VinculoCampos>(m_cadastro.Empresa())),
      lblPasso(new QLabel(this)),
      paginas(new QStackedWidget(this)),
      btnVoltar(botao(this, "btnVoltar", QStringLiteral("&Voltar"))),
      btnAvancar(botao(this, "btnAvancar", QStringLiteral("&Avançar"))),
      btnConcluir(botao(this, "btnConcluir", QStringLiteral("&Concluir")))
{
    setObjectName(QStringLiteral("frmAssistenteEmpresa"));
    setWindowTitle(QStringLiteral("Cadastro de Empresas"));
    lblPasso->setObjectName(QStringLiteral("lblPasso"));
    QFont fonte = lblPasso->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 2);
    lblPasso->setFont(fonte);

    // Pages are added in step order, and mostraParametros runs only after all three exist because
    // it fills widgets of steps 2 and 3.
    paginas->addWidget(criaPasso1());
    paginas->addWidget(criaPasso2());
    paginas->addWidget(criaPasso3());
    mostraParametros();

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnVoltar);
    botoes->addWidget(btnAvancar);
    botoes->addWidget(btnConcluir);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblPasso);
    layout->addWidget(paginas);
    layout->addLayout(botoes);

    connect(btnVoltar, &QPushButton::clicked, this, &TfrmAssistenteEmpresa::voltar);
    connect(btnAvancar, &QPushButton::clicked, this, &TfrmAssistenteEmpresa::avancar);
    connect(btnConcluir, &QPushButton::clicked, this, &TfrmAssistenteEmpresa::concluir);
    // Binding failures reported by VinculoCampos are shown under the wizard's title.
    connect(m_vinculo.get(), &VinculoCampos::falhou, this, [this](const QString& mensagem) {
        m_dm.interacao().ExibeMensagem(mensagem, windowTitle(), QStringLiteral("ERRO"));
    });
    // Both run after every page and button exists.
    ordenaTabulacao(this);
    instalaNavegacaoTeclado(this);
    mostraPasso(0);
}

TfrmAssistenteEmpresa::~TfrmAssistenteEmpresa() = default;

QWidget* TfrmAssistenteEmpresa::criaPasso1()
{
    // Each page is a child of paginas and is deleted with it.
    auto* pagina = new QWidget(paginas);
    // Allows 32 characters of input, but the validator rejects anything over 14 after cleaning.
    edtCnpj = caixa(pagina, "edtCnpj", 32);
    edtCnpj->setValidator(new EntradaCnpj(edtCnpj));
    edtRazao = caixa(pagina, "edtRazao", 50);
    edtEndereco = caixa(pagina, "edtEndereco", 50);
    edtNumero = caixa(pagina, "edtNumero", 10);
    edtBairro = caixa(pagina, "edtBairro", 30);
    auto* edtFantasia = caixa(pagina, "edtFantasia", 50);
    auto* edtCep = caixa(pagina, "edtCep", 9);
    auto* edtIE = caixa(pagina, "edtIE", 20);
    auto* edtIM = caixa(pagina, "edtIM", 20);
    auto* edtTelefone = caixa(pagina, "edtTelefone", 13);
    auto* edtFax = caixa(pagina, "edtFax", 13);
    auto* edtSped = caixa(pagina, "edtSpedCodReceitas", 50);
    for (QLineEdit* c : {edtRazao, edtFantasia, edtEndereco, edtBairro})
        emMaiusculas(c);

    cbCidade = new QComboBox(pagina);
    cbCidade->setObjectName(QStringLiteral("cbCidade"));
    for (const empresa::Municipio& m : m_cadastro.Municipios())
        cbCidade->addItem(m.descricao + QStringLiteral(" - ") + m.uf, m.codigo);
    ComboFiltravel::instala(cbCidade, [this](int linha) { return cbCidade->itemData(linha).toString(); });

    auto* cbTipo =
        opcoes(pagina, "cbTipoEmpresa",
               {QStringLiteral("Simples Nacional"), QStringLiteral("Lucro Real"), QStringLiteral("Lucro Presumido")});
    auto* tipo = new QGroupBox(QStringLiteral(" Tipo Da Empresa "), pagina);
    (new QVBoxLayout(tipo))->addWidget(cbTipo);

    // Each liga pairs a widget with an EMPRESA column; widgets kept only as locals are reached
    // solely through these bindings.
    VinculoCampos& v = *m_vinculo;
    v.liga(edtCnpj, QStringLiteral("CNPJ_EMP"));
    v.liga(edtRazao, QStringLiteral("RAZAO_EMP"));
    v.liga(edtFantasia, QStringLiteral("FANTASIA_EMP"));
    v.liga(edtEndereco, QStringLiteral("END_EMP"));
    v.liga(edtNumero, QStringLiteral("NUMERO_EMP"));
    v.liga(edtBairro, QStringLiteral("BAI_EMP"));
    v.liga(cbCidade, QStringLiteral("CODIGO_MUNICIPIO"));
    v.liga(edtCep, QStringLiteral("CEP_EMP"));
    v.liga(edtIE, QStringLiteral("INSC_EMP"));
    v.liga(edtIM, QStringLiteral("INSCRICAO_MUNICIPAL"));
    v.liga(edtTelefone, QStringLiteral("TEL_EMP"));
    v.liga(edtFax, QStringLiteral("FAX_EMP"));
    v.liga(cbTipo, QStringLiteral("TIPO_EMP"));
    v.liga(edtSped, QStringLiteral("SPED_COD_RECEITAS"));

    auto* campos = new QFormLayout(pagina);
    campos->addRow(QStringLiteral("CNPJ"), edtCnpj);
    campos->addRow(QStringLiteral("Razão"), edtRazao);
    campos->addRow(QStringLiteral("Fantasia"), edtFantasia);
    campos->addRow(QStringLiteral("Endereço"), edtEndereco);
    campos->addRow(QStringLiteral("Número"), edtNumero);
    campos->addRow(QStringLiteral("Bairro"), edtBairro);
    campos->addRow(QStringLiteral("Cidade"), cbCidade);
    campos->addRow(QStringLiteral("Cep"), edtCep);
    campos->addRow(QStringLiteral("IE"), edtIE);
    campos->addRow(QStringLiteral("IM"), edtIM);
    campos->addRow(QStringLiteral("Telefone"), edtTelefone);
    campos->addRow(QStringLiteral("Fax"), edtFax);
    campos->addRow(tipo);
    campos->addRow(QStringLiteral("Código Rec. Sped :"), edtSped);
    return pagina;
}

QWidget* TfrmAssistenteEmpresa::criaPasso2()
{
    auto* pagina = new QWidget(paginas);
    edtCertificado = caixa(pagina, "edtCertificado", 255);
    edtSenha = caixa(pagina, "edtSenha", 255);
    edtSenha->setEchoMode(QLineEdit::Password);
    edtRNTRC = caixa(pagina, "edtRNTRC", 9);
    edtCIOT = caixa(pagina, "edtCIOT", 8);
    spnSerieCte = numero(pagina, "spnSerieCte");
    spnNumeroCte = numero(pagina, "spnNumeroCte");
    spnSerieMdfe = numero(pagina, "spnSerieMdfe");
    spnNumeroMdfe = numero(pagina, "spnNumeroMdfe");
    cbAmbiente = opcoes(pagina, "cbAmbiente", {QStringLiteral("Produção"), QStringLiteral("Homologação")});
    // Allows 1024 characters, room for a long folder path.
    edtLocalBase = caixa(pagina, "edtLocalBase", 1024);
    spnSerieCteOs = numero(pagina, "spnSerieCteOs");
    spnNumeroCteOs = numero(pagina, "spnNumeroCteOs");
    edtRegEstadual = caixa(pagina, "edtRegEstadual", 25);
    edtTAF = caixa(pagina, "edtTAF", 100);

    auto* btnCertificado = botaoReticencias(pagina, "btnCertificado");
    auto* btnLocalBase = botaoReticencias(pagina, "btnLocalBase");
    connect(btnCertificado, &QToolButton::clicked, this, &TfrmAssistenteEmpresa::escolheCertificado);
    connect(btnLocalBase, &QToolButton::clicked, this, &TfrmAssistenteEmpresa::escolhePastaBase);
    ligaConsultaF2(edtCertificado, btnCertificado);
    ligaConsultaF2(edtLocalBase, btnLocalBase);
    for (QSpinBox* numero : {spnNumeroCte, spnNumeroMdfe, spnNumeroCteOs})
        numero->setToolTip(
            QStringLiteral("Número do próximo documento. Com 0 a emissão deste documento fica desligada "
                           "(o menu o mostra em cinza) até que se informe o número."));

    // Builds one group box holding a series and number pair; the three groups sit side by side in
    // one row.
    const auto serieNumero = [pagina](const QString& titulo, QSpinBox* serie, QSpinBox* numero) {
        auto* grupo = new QGroupBox(titulo, pagina);
        auto* campos = new QFormLayout(grupo);
        campos->addRow(QStringLiteral("Série"), serie);
        campos->addRow(QStringLiteral("Numero"), numero);
        return grupo;
    };
    auto* campos = new QFormLayout(pagina);
    campos->addRow(QStringLiteral("Certificado"), comBotao(pagina, edtCertificado, btnCertificado));
    campos->addRow(QStringLiteral("Senha"), edtSenha);
    campos->addRow(QStringLiteral("RNTRC"), edtRNTRC);
    campos->addRow(QStringLiteral("CIOT"), edtCIOT);
    auto* series = new QHBoxLayout;
    series->addWidget(serieNumero(QStringLiteral("CT-e"), spnSerieCte, spnNumeroCte));
    series->addWidget(serieNumero(QStringLiteral("MDF-e"), spnSerieMdfe, spnNumeroMdfe));
    series->addWidget(serieNumero(QStringLiteral("CTe-OS"), spnSerieCteOs, spnNumeroCteOs));
    campos->addRow(series);
    campos->addRow(QStringLiteral("Ambiente"), cbAmbiente);
    campos->addRow(QStringLiteral("Local Base"), comBotao(pagina, edtLocalBase, btnLocalBase));
    campos->addRow(QStringLiteral("Reg. Estadual"), edtRegEstadual);
    campos->addRow(QStringLiteral("TAF"), edtTAF);
    return pagina;
}

QWidget* TfrmAssistenteEmpresa::criaPasso3()
{
    auto* pagina = new QWidget(paginas);
    memoObservacao = new QPlainTextEdit(pagina);
    memoObservacao->setObjectName(QStringLiteral("memoObservacao"));
    // QPlainTextEdit has no maximum length, so excess text is cut after each change; setPlainText
    // fires textChanged again, and that second call finds at most 500 characters and stops.
    connect(memoObservacao, &QPlainTextEdit::textChanged, this, [this] {
        const QString texto = memoObservacao->toPlainText();
        if (texto.size() > kTamanhoObservacao)
            memoObservacao->setPlainText(texto.left(kTamanhoObservacao));
    });
    // Index 0 is SIM, which mostraParametros and leParametros map to UtilizaSeguro true.
    cbUtilizaSeguro = opcoes(pagina, "cbUtilizaSeguro", {QStringLiteral("SIM"), QStringLiteral("NÃO")});
    auto* campos = new QFormLayout(pagina);
    campos->addRow(QStringLiteral("Observação"), memoObservacao);
    campos->addRow(QStringLiteral("Utiliza Seguro"), cbUtilizaSeguro);
    return pagina;
}

void TfrmAssistenteEmpresa::mostraParametros()
{
    const empresa::ParametrosCadastro& p = m_cadastro.Parametros;
    edtCertificado->setText(p.Certificado);
    edtSenha->setText(p.Senha);
    edtRNTRC->setText(p.RNTRC);
    edtCIOT->setText(p.CIOT);
    spnSerieCte->setValue(p.SerieCte);
    spnNumeroCte->setValue(p.NumeroCte);
    spnSerieMdfe->setValue(p.SerieMdfe);
    spnNumeroMdfe->setValue(p.NumeroMdfe);
    // Ambiente is used directly as the combo index: 0 is Produção, 1 is Homologação.
    cbAmbiente->setCurrentIndex(p.Ambiente);
    edtLocalBase->setText(p.LocalBase);
    spnSerieCteOs->setValue(p.SerieCteOs);
    spnNumeroCteOs->setValue(p.NumeroCteOs);
    edtRegEstadual->setText(p.RegEstadual);
    edtTAF->setText(p.TAF);
    memoObservacao->setPlainText(p.Observacao);
    cbUtilizaSeguro->setCurrentIndex(p.UtilizaSeguro ? 0 : 1);
}

// Reverses mostraParametros; concluir calls it just before saving, so edits on steps 2 and 3 reach
// Parametros only then.
void TfrmAssistenteEmpresa::leParametros()
{
    empresa::ParametrosCadastro& p = m_cadastro.Parametros;
    p.Certificado = edtCertificado->text();
    p.Senha = edtSenha->text();
    p.RNTRC = edtRNTRC->text();
    p.CIOT = edtCIOT->text();
    p.SerieCte = spnSerieCte->value();
    p.NumeroCte = spnNumeroCte->value();
    p.SerieMdfe = spnSerieMdfe->value();
    p.NumeroMdfe = spnNumeroMdfe->value();
    p.Ambiente = cbAmbiente->currentIndex();
    p.LocalBase = edtLocalBase->text();
    p.SerieCteOs = spnSerieCteOs->value();
    p.NumeroCteOs = spnNumeroCteOs->value();
    p.RegEstadual = edtRegEstadual->text();
    p.TAF = edtTAF->text();
    p.Observacao = memoObservacao->toPlainText();
    p.UtilizaSeguro = cbUtilizaSeguro->currentIndex() == 0;
}

// Every showing starts again at step 1, even if the dialog was hidden on a later step.
void TfrmAssistenteEmpresa::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    mostraPasso(0);
}

// passo must be 0 to 2, because it indexes kPassos unchecked. Concluir is enabled only on the last
// page, so saving is possible only from step 3.
void TfrmAssistenteEmpresa::mostraPasso(int passo)
{
    paginas->setCurrentIndex(passo);
    lblPasso->setText(kPassos[passo]);
    btnVoltar->setEnabled(passo > 0);
    btnAvancar->setEnabled(passo < 2);
    btnConcluir->setEnabled(passo == 2);
    if (QWidget* primeiro = primeiroCampo(paginas->currentWidget()))
        primeiro->setFocus(Qt::TabFocusReason);
}

void TfrmAssistenteEmpresa::avancar()
{
    const int passo = paginas->currentIndex();
    if (passo == 0) {
        // ValidaPasso1's result, cast to int, indexes this array: 0 lets the wizard advance, and 1
        // to 6 pick the widget to focus, so the result's values must stay aligned with this order.
        QWidget* caixas[] = {nullptr, edtCnpj, edtRazao, edtEndereco, edtNumero, edtBairro, cbCidade};
        if (QWidget* falta = caixas[int(m_cadastro.ValidaPasso1())]) {
            falta->setFocus();
            return;
        }
    }
    // Only leaving step 1 is validated; step 2 advances unchecked.
    if (passo < 2)
        mostraPasso(passo + 1);
}

void TfrmAssistenteEmpresa::voltar()
{
    if (paginas->currentIndex() > 0)
        mostraPasso(paginas->currentIndex() - 1);
}

// If Concluir fails, the wizard stays open with the typed values, which Parametros already holds.
void TfrmAssistenteEmpresa::concluir()
{
    leParametros();
    if (m_cadastro.Concluir())
        accept();
}

void TfrmAssistenteEmpresa::escolheCertificado()
{
    // Lists the "My" store under pastaCertificados, which can be changed before the button is
    // pressed.
    seguranca::RepositorioCertificados repositorio(QDir(pastaCertificados).filePath(QStringLiteral("My")));
    TfrmSelecionaCertificado selecao(repositorio, m_dm.interacao(), this, empresa::ModuloPkcs11(m_dm));
    selecao.exec();
    // Both results are read after exec returns; CertificadoNoDispositivo goes straight into
    // Parametros, since no field shows it.
    edtCertificado->setText(selecao.NroCertificado());
    m_cadastro.Parametros.CertificadoNoDispositivo = selecao.NoDispositivo();
}

void TfrmAssistenteEmpresa::escolhePastaBase()
{
    // The browser starts at the typed folder, or at the application home when the field is empty;
    // an empty result leaves the field unchanged.
    const QString inicial = edtLocalBase->text().isEmpty() ? m_dm.pastaAplicacao() : edtLocalBase->text();
    const QString pasta = m_dm.interacao().EscolhePasta(QStringLiteral("Local Base"), inicial);
    if (!pasta.isEmpty())
        edtLocalBase->setText(pasta);
}

namespace {
// A company that cannot be opened for registration is reported instead of the wizard.
void abreAssistente(TDM& dm, int codigo, QWidget* parent)
{
    // Only the construction is inside the try: a std::exception from it is shown and no wizard
    // opens, while exec runs outside the try.
    std::unique_ptr<TfrmAssistenteEmpresa> assistente;
    try {
        assistente = std::make_unique<TfrmAssistenteEmpresa>(dm, codigo, parent);
    } catch (const std::exception& e) {
        dm.interacao().ExibeMensagem(QString::fromUtf8(e.what()), QStringLiteral("Cadastro de Empresa"),
                                     QStringLiteral("ERRO"));
        return;
    }
    // Runs modally; the wizard is destroyed when the function returns.
    assistente->exec();
}
}  // namespace

void NovaEmpresa(TDM& dm, QWidget* parent)
{
    abreAssistente(dm, 0, parent);
}

void EditarEmpresa(TDM& dm, int Cod, QWidget* parent)
{
    abreAssistente(dm, Cod, parent);
}

}  // namespace tarvo::ui
