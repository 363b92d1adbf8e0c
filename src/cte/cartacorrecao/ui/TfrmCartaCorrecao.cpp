/*
 * Classic single-row editor of a CT-e's correction letter. CartaCorrecaoCte owns the rows.
 * VinculoCampos ties the three line edits to GRUPO, CAMPO and VALOR of the current row. The data
 * set's state and record signals decide which controls are enabled and which descriptions are
 * shown. Leaving Grupo or Campo checks the typed code against CatalogoCorrecao, and Salvar
 * requires both before posting. Rows are opened only on the first show, after an empty catalogue
 * has been loaded.
 */
#include "cte/cartacorrecao/ui/TfrmCartaCorrecao.h"

#include "cte/cartacorrecao/EditorCartaCorrecao.h"
#include "cte/cartacorrecao/ui/ConsultasCatalogoCorrecao.h"
#include "cte/cartacorrecao/ui/TfrmAtivaCamposCorrecao.h"
#include "shell/DM.h"
#include "shell/Interacao.h"
#include "shell/ui/GradeConsulta.h"
#include "shell/ui/TextoErro.h"
#include "shell/ui/TfrmConsNovos.h"
#include "shell/ui/VinculoCampos.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo::cte {

namespace {

const QString kTitulo = QStringLiteral("Carta de Correção");

// Buttons are made non-auto-default, so Enter in a line edit does not press one of them.
QPushButton* botao(const QString& texto, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

QLineEdit* caixa(const char* nome, QWidget* pai)
{
    auto* c = new QLineEdit(pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

// "" and "0" stand for no value.
bool semValor(const QString& texto)
{
    return texto.isEmpty() || texto == QLatin1String("0");
}

}  // namespace

TfrmCartaCorrecao::TfrmCartaCorrecao(TDM& dm, Interacao& interacao, ContabilidadeCartaCorrecao& contabilidade,
                                     int codCte, int codEmp, QWidget* parent)
    : QDialog(parent),
      m_dm(dm),
      m_interacao(interacao),
      m_catalogo(dm.Conec()),
      m_carta(dm, interacao, contabilidade, codCte, codEmp, DigitosSeqEvento(EditorCarta::Classico)),
      m_vinculo(new ui::VinculoCampos(m_carta.linhas(), this))
{
    setObjectName(QStringLiteral("frmCartaCorrecao"));
    setWindowTitle(kTitulo);
    resize(860, 520);
    // This label is visible only while the catalogue script runs.
    m_aguarde = new QLabel(QStringLiteral("Aguarde! Inserindo Campos..."), this);
    m_aguarde->setObjectName(QStringLiteral("pnlAguarde"));
    m_aguarde->setAlignment(Qt::AlignCenter);
    m_aguarde->hide();
    m_grade = new ui::GradeConsulta(this);
    m_grade->setObjectName(QStringLiteral("gradeCorrecoes"));
    m_grade->ligaDados(m_carta.linhas());
    m_grade->defineColunas({{QStringLiteral("SEQ"), QStringLiteral("Seq.")},
                            {QStringLiteral("GRUPO"), QStringLiteral("Grupo")},
                            {QStringLiteral("CAMPO"), QStringLiteral("Campo")},
                            {QStringLiteral("VALOR"), QStringLiteral("Valor")},
                            {QStringLiteral("DESC_STATUS"), QStringLiteral("Status")},
                            {QStringLiteral("DH_ENV"), QStringLiteral("DH.Evento")}});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(criaBarra());
    layout->addWidget(criaEdicao());
    layout->addWidget(m_aguarde);
    layout->addWidget(m_grade, 1);

    // Binding has to follow criaEdicao, which creates the three line edits.
    m_vinculo->liga(m_grupo, QStringLiteral("GRUPO"));
    m_vinculo->liga(m_campo, QStringLiteral("CAMPO"));
    m_vinculo->liga(m_valor, QStringLiteral("VALOR"));
    // Errors raised by the binding are shown as messages with this window's title.
    connect(m_vinculo, &ui::VinculoCampos::falhou, this,
            [this](const QString& texto) { m_interacao.ExibeMensagem(texto, kTitulo, QStringLiteral("ERRO")); });
    connect(&m_carta.linhas(), &db::DataSet::estadoMudou, this, &TfrmCartaCorrecao::atualizaEstado);
    connect(&m_carta.linhas(), &db::DataSet::registroMudou, this, &TfrmCartaCorrecao::mostraDescricoes);
    // Sets the initial enabled state before any state signal has arrived.
    atualizaEstado();
}

QWidget* TfrmCartaCorrecao::criaBarra()
{
    auto* barra = new QWidget(this);
    m_novo = botao(QStringLiteral("Novo"), "btnNovo", barra);
    m_salvar = botao(QStringLiteral("Salvar"), "btnSalvar", barra);
    m_cancelar = botao(QStringLiteral("Cancelar"), "btnCancelar", barra);
    m_ativarCampos = botao(QStringLiteral("Ativar Campos"), "btnAtivarCampos", barra);
    m_sair = botao(QStringLiteral("Sair"), "btnSair", barra);
    auto* linha = new QHBoxLayout(barra);
    for (QPushButton* b : {m_novo, m_salvar, m_cancelar, m_ativarCampos, m_sair})
        linha->addWidget(b);
    linha->addStretch(1);

    // Focus goes to Grupo after the insert, so typing starts in the first field.
    connect(m_novo, &QPushButton::clicked, this, [this] {
        protege([this] { m_carta.linhas().insere(); });
        m_grupo->setFocus();
    });
    connect(m_salvar, &QPushButton::clicked, this, &TfrmCartaCorrecao::Salvar);
    connect(m_cancelar, &QPushButton::clicked, this, [this] { m_carta.linhas().cancela(); });
    connect(m_ativarCampos, &QPushButton::clicked, this, &TfrmCartaCorrecao::ativaCampos);
    connect(m_sair, &QPushButton::clicked, this, &QDialog::reject);
    return barra;
}

QWidget* TfrmCartaCorrecao::criaEdicao()
{
    auto* painel = new QWidget(this);
    m_grupo = caixa("edtGrupo", painel);
    m_descGrupo = new QLabel(painel);
    m_descGrupo->setObjectName(QStringLiteral("lblDescGrupo"));
    m_buscaGrupo = botao(QStringLiteral("..."), "btnBuscaGrupo", painel);
    m_campo = caixa("edtCampo", painel);
    m_descCampo = new QLabel(painel);
    m_descCampo->setObjectName(QStringLiteral("lblDescCampo"));
    m_buscaCampo = botao(QStringLiteral("..."), "btnBuscaCampo", painel);
    m_valor = caixa("edtValor", painel);
    // The typed value is capped at 200 characters.
    m_valor->setMaxLength(200);
    m_enviar = botao(QStringLiteral("Enviar"), "btnEnviar", painel);
    m_imprimir = botao(QStringLiteral("Imprimir"), "btnImprimir", painel);

    auto* grade = new QGridLayout(painel);
    grade->addWidget(new QLabel(QStringLiteral("Grupo"), painel), 0, 0);
    grade->addWidget(m_grupo, 0, 1);
    grade->addWidget(m_buscaGrupo, 0, 2);
    grade->addWidget(m_descGrupo, 0, 3);
    grade->addWidget(new QLabel(QStringLiteral("Campo"), painel), 1, 0);
    grade->addWidget(m_campo, 1, 1);
    grade->addWidget(m_buscaCampo, 1, 2);
    grade->addWidget(m_descCampo, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Valor"), painel), 2, 0);
    grade->addWidget(m_valor, 2, 1, 1, 3);
    auto* acoes = new QHBoxLayout;
    acoes->addStretch(1);
    acoes->addWidget(m_enviar);
    acoes->addWidget(m_imprimir);
    grade->addLayout(acoes, 3, 0, 1, 4);
    grade->setColumnStretch(3, 1);

    // editingFinished fires on Enter or when focus leaves the box, and that is when the typed
    // codes are checked.
    connect(m_grupo, &QLineEdit::editingFinished, this, &TfrmCartaCorrecao::saiGrupo);
    connect(m_campo, &QLineEdit::editingFinished, this, &TfrmCartaCorrecao::saiCampo);
    connect(m_buscaGrupo, &QPushButton::clicked, this, &TfrmCartaCorrecao::escolheGrupo);
    connect(m_buscaCampo, &QPushButton::clicked, this, &TfrmCartaCorrecao::escolheCampo);
    connect(m_enviar, &QPushButton::clicked, this, &TfrmCartaCorrecao::Enviar);
    connect(m_imprimir, &QPushButton::clicked, this, [this] { protege([this] { m_carta.Imprimir(); }); });
    return painel;
}

void TfrmCartaCorrecao::protege(const std::function<void()>& acao)
{
    ui::executaProtegido(m_interacao, kTitulo, acao);
}

void TfrmCartaCorrecao::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // This guard makes the catalogue check and abre run only on the first show.
    if (m_aberta)
        return;
    m_aberta = true;
    protege([this] {
        // Both steps share one protected call, so a failed catalogue load also skips opening the
        // rows.
        carregaCatalogoVazio();
        m_carta.linhas().abre();
    });
}

// The catalogue comes with the program as a script; without it the editor could accept nothing.
void TfrmCartaCorrecao::carregaCatalogoVazio()
{
    if (!m_catalogo.vazio())
        return;
    // An empty catalogue also switches the configured editor to the grid editor, before the script
    // is loaded.
    UsaEditorGrade(m_dm);
    m_aguarde->show();
    // Lets the waiting label paint before the script runs in the GUI thread.
    QApplication::processEvents();
    try {
        m_catalogo.carregaScript(m_dm.arquivoAplicacao(QStringLiteral("SCRIPTS/CartaCorrecao.sql")));
    } catch (...) {
        m_aguarde->hide();
        throw;
    }
    m_aguarde->hide();
}

void TfrmCartaCorrecao::atualizaEstado()
{
    // While a row is typed, only Salvar, Cancelar and the editing fields are enabled. Otherwise
    // only Novo, the grid, Enviar and Imprimir are.
    const bool editando = m_carta.linhas().editando();
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_salvar, m_cancelar, m_grupo, m_buscaGrupo, m_campo, m_buscaCampo, m_valor})
        w->setEnabled(editando);
    for (QWidget* w : std::initializer_list<QWidget*>{m_novo, m_grade, m_enviar, m_imprimir})
        w->setEnabled(!editando);
}

void TfrmCartaCorrecao::mostraDescricoes()
{
    LinhasCartaCorrecao& linhas = m_carta.linhas();
    // Nothing is read from a closed data set.
    if (!linhas.aberto())
        return;
    protege([this, &linhas] {
        const QString grupo = linhas.valor(QStringLiteral("GRUPO")).toString();
        const QString campo = linhas.valor(QStringLiteral("CAMPO")).toString();
        m_descGrupo->setText(grupo.isEmpty() ? QString()
                                             : m_catalogo.grupo(grupo).value(QStringLiteral("DESCRICAO")).toString());
        m_descCampo->setText(campo.isEmpty()
                                 ? QString()
                                 : m_catalogo.campo(grupo, campo, false).value(QStringLiteral("DESCRICAO")).toString());
    });
}

bool TfrmCartaCorrecao::informa(const QString& mensagem, QLineEdit* foco)
{
    m_interacao.ExibeMensagem(mensagem, kTitulo, QStringLiteral("INFO"));
    foco->setFocus();
    // Returns false in every case.
    return false;
}

void TfrmCartaCorrecao::limpa(const QString& campo, QLabel* descricao)
{
    // Clears the row's stored value as well as the description label.
    m_carta.linhas().defineValor(campo, QVariant());
    descricao->clear();
}

void TfrmCartaCorrecao::saiGrupo()
{
    // Checks run only while a row is inserted or edited.
    if (!m_carta.linhas().editando())
        return;
    protege([this] {
        const QString grupo = m_grupo->text().trimmed();
        // For example, a blank or "0" clears GRUPO and its description silently. An unknown code
        // clears them and shows "Grupo não cadastrado!" with focus back on Grupo.
        if (semValor(grupo))
            return limpa(QStringLiteral("GRUPO"), m_descGrupo);
        const QVariantMap linha = m_catalogo.grupo(grupo);
        if (linha.isEmpty()) {
            limpa(QStringLiteral("GRUPO"), m_descGrupo);
            informa(QStringLiteral("Grupo não cadastrado!"), m_grupo);
            return;
        }
        m_descGrupo->setText(linha.value(QStringLiteral("DESCRICAO")).toString());
    });
}

void TfrmCartaCorrecao::saiCampo()
{
    if (!m_carta.linhas().editando())
        return;
    protege([this] {
        // The field is checked against the group on screen, and an empty group is refused before
        // the field is looked at.
        const QString grupo = m_grupo->text().trimmed();
        const QString campo = m_campo->text().trimmed();
        if (grupo.isEmpty()) {
            limpa(QStringLiteral("CAMPO"), m_descCampo);
            informa(QStringLiteral("Selecione um Grupo!"), m_grupo);
            return;
        }
        if (semValor(campo))
            return limpa(QStringLiteral("CAMPO"), m_descCampo);
        // Uses the catalogue's default look-up, whereas mostraDescricoes passes false as the third
        // argument.
        const QVariantMap linha = m_catalogo.campo(grupo, campo);
        if (linha.isEmpty()) {
            limpa(QStringLiteral("CAMPO"), m_descCampo);
            informa(QStringLiteral("Campo não encontrado!"), m_campo);
            return;
        }
        m_descCampo->setText(linha.value(QStringLiteral("DESCRICAO")).toString());
    });
}

void TfrmCartaCorrecao::Salvar()
{
    // These checks read the text boxes, not the row. Each refusal focuses the empty box and posts
    // nothing.
    if (m_grupo->text().trimmed().isEmpty()) {
        informa(QStringLiteral("Selecione um Grupo!"), m_grupo);
        return;
    }
    if (m_campo->text().trimmed().isEmpty()) {
        informa(QStringLiteral("Selecione um Campo!"), m_campo);
        return;
    }
    // grava refuses changes to a sent row; such a failure is handled inside protege.
    protege([this] { m_carta.linhas().grava(); });
}

void TfrmCartaCorrecao::Enviar()
{
    // Sending requires a confirmed question. Any other answer returns without touching the rows.
    if (!m_interacao.ExibeMensagem(QStringLiteral("Enviar a carta de correção?"),
                                   QStringLiteral("Envido - Carta de Correção"), QStringLiteral("PERGUNTA")))
        return;
    protege([this] { m_carta.Enviar(); });
}

void TfrmCartaCorrecao::escolheGrupo()
{
    auto* consulta = new ui::TfrmConsNovos(m_dm.Conec(), m_interacao, ui::consultas::gruposCorrecao(), this);
    // Picking a group writes GRUPO into the row and shows the chosen description without a
    // catalogue query.
    connect(consulta, &ui::TfrmConsNovos::escolhido, this, [this](const QVariantMap& linha) {
        m_carta.linhas().defineValor(QStringLiteral("GRUPO"), linha.value(QStringLiteral("GRUPO")));
        m_descGrupo->setText(linha.value(QStringLiteral("DESCRICAO")).toString());
    });
    consulta->exec();
}

void TfrmCartaCorrecao::escolheCampo()
{
    auto* consulta = new ui::TfrmConsNovos(m_dm.Conec(), m_interacao,
                                           ui::consultas::camposCorrecao(m_grupo->text().trimmed()), this);
    connect(consulta, &ui::TfrmConsNovos::escolhido, this, [this](const QVariantMap& linha) {
        // A chosen field also sets its group, so picking a field of another group changes GRUPO
        // too.
        m_carta.linhas().defineValor(QStringLiteral("GRUPO"), linha.value(QStringLiteral("GRUPO")));
        m_carta.linhas().defineValor(QStringLiteral("CAMPO"), linha.value(QStringLiteral("CAMPO")));
        mostraDescricoes();
    });
    consulta->exec();
}

void TfrmCartaCorrecao::ativaCampos()
{
    // Any row being typed is cancelled, not posted, before the activation dialog opens.
    m_carta.linhas().cancela();
    TfrmAtivaCamposCorrecao janela(m_dm.Conec(), m_interacao, this);
    janela.exec();
}

}  // namespace tarvo::cte
