/*
 * Builds the accounting dialog: a filter row, a group choosing the server, a grid bound to
 * GerenciaContabil's list, and the action buttons. Every button runs through `executa`, which
 * shows a wait cursor, reports any std::exception as a message and clears the waiting label. The
 * radio buttons only mirror the stored settings. The Configurações button, or the Desativar
 * option, applies the choice through GerenciaContabil and then reads the settings back into the
 * radios.
 */
#include "integracao/contabil/ui/TFrmGerOnvio.h"

#include "integracao/contabil/ui/TfrmConfigContabil.h"
#include "shell/DM.h"
#include "shell/principal/menu/RegistroModulos.h"
#include "shell/ui/GradeConsulta.h"
#include "shell/ui/NavegacaoTeclado.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarvo::contabil {

namespace {

// Turning autoDefault off stops Enter from clicking whichever button has focus, which QDialog does
// for autoDefault buttons.
QPushButton* botao(const QString& nome, const QString& texto, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

// Both period editors start on today's date and offer a calendar popup.
QDateEdit* editorData(const QString& nome, QWidget* pai)
{
    auto* editor = new QDateEdit(QDate::currentDate(), pai);
    editor->setObjectName(nome);
    editor->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    editor->setCalendarPopup(true);
    return editor;
}

QRadioButton* opcao(const QString& nome, const QString& texto, QWidget* pai)
{
    auto* r = new QRadioButton(texto, pai);
    r->setObjectName(nome);
    return r;
}

// On accept the edited settings replace the caller's copy. On cancel the copy is untouched and
// false is returned.
bool pedeNoDialogo(ConfiguracaoContabil& configuracao, const QString& tipo, QWidget* pai)
{
    TfrmConfigContabil dialogo(configuracao, tipo, pai);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    configuracao = dialogo.configuracao();
    return true;
}

}  // namespace

// Members are built in declaration order. `m_interacao` may refer to `m_dialogo`, which is built
// first, and `m_integracao` takes a reference to `m_servidor`, which is default-built with a
// 30-second time-out.
TFrmGerOnvio::TFrmGerOnvio(TDM& dm, QWidget* pai, Interacao* interacao)
    : QDialog(pai),
      m_dialogo(this),
      m_interacao(interacao ? *interacao : m_dialogo),
      m_integracao(dm, m_interacao, m_servidor),
      m_gerencia(m_integracao),
      m_pedeConfiguracao([this](ConfiguracaoContabil& c, const QString& tipo) { return pedeNoDialogo(c, tipo, this); })
{
    setObjectName(QStringLiteral("FrmGerOnvio"));
    setWindowTitle(QStringLiteral("Consulta Contábil"));

    cbTipoDoc = new QComboBox(this);
    cbTipoDoc->setObjectName(QStringLiteral("cbTipoDoc"));
    // The family is stored as the item's int data and cast back in `filtrar`.
    cbTipoDoc->addItem(QStringLiteral("CT-e"), int(dfe::FamiliaDocumento::CTe));
    cbTipoDoc->addItem(QStringLiteral("CT-eOS"), int(dfe::FamiliaDocumento::CTeOS));
    cbTipoDoc->addItem(QStringLiteral("MDF-e"), int(dfe::FamiliaDocumento::MDFe));
    dtInicial = editorData(QStringLiteral("dtInicial"), this);
    dtFinal = editorData(QStringLiteral("dtFinal"), this);
    QPushButton* btnFiltrar = botao(QStringLiteral("btnFiltrar"), QStringLiteral("Filtrar"), this);
    QPushButton* btnAtualizar = botao(QStringLiteral("btnAtualizar"), QStringLiteral("Atualizar Dados"), this);

    auto* servidor = new QGroupBox(QStringLiteral("Servidor contábil"), this);
    rdApiOnvio = opcao(QStringLiteral("rdApiOnvio"), QStringLiteral("APi Onvio"), servidor);
    RdApiVeltrano = opcao(QStringLiteral("RdApiVeltrano"), QStringLiteral("APi Veltrano"), servidor);
    rdDesativar = opcao(QStringLiteral("rdDesativar"), QStringLiteral("Desativar"), servidor);
    QPushButton* btnConfiguracoes =
        botao(QStringLiteral("btnConfiguracoes"), QStringLiteral("Configurações"), servidor);
    auto* linhaServidor = new QHBoxLayout(servidor);
    // The three radio buttons share this group box as their parent, so Qt makes them mutually
    // exclusive.
    for (QWidget* w : std::initializer_list<QWidget*>{rdApiOnvio, RdApiVeltrano, rdDesativar, btnConfiguracoes})
        linhaServidor->addWidget(w);

    grade = new ui::GradeConsulta(this);
    grade->setObjectName(QStringLiteral("grdDocumentos"));
    grade->ligaDados(m_gerencia.lista());
    grade->defineColunas({{QStringLiteral("STATUS"), QStringLiteral("Status")},
                          {QStringLiteral("DATA_EMISSAO_NF"), QStringLiteral("Data Emissão")},
                          {QStringLiteral("SERIE_NOTA"), QStringLiteral("Serie")},
                          {QStringLiteral("NUMERO_NOTA_NF"), QStringLiteral("Numero")},
                          {QStringLiteral("TOTAL"), QStringLiteral("Total")},
                          {QStringLiteral("CHAVE"), QStringLiteral("Chave ID")},
                          {QStringLiteral("PROTOCOLO"), QStringLiteral("Protocolo")},
                          {QStringLiteral("ID_INTEG_ONVIO"), QStringLiteral("Integração")},
                          {QStringLiteral("COD_NF"), QStringLiteral("Cod.Doc.")}});
    // Column 5 is CHAVE, following the order passed to defineColunas (STATUS is column 0).
    grade->setColumnWidth(5, 370);

    QPushButton* btnConsulta = botao(QStringLiteral("btnConsulta"), QStringLiteral("Consulta Documento"), this);
    QPushButton* btnReenviar = botao(QStringLiteral("btnReenviar"), QStringLiteral("Reenviar Xml selecionado"), this);
    QPushButton* btnEnviarTodos = botao(QStringLiteral("btnEnviarTodos"), QStringLiteral("Enviar todos"), this);
    lblAguarde = new QLabel(this);
    lblAguarde->setObjectName(QStringLiteral("lblAguarde"));

    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Tipo Doc.:"), this));
    filtro->addWidget(cbTipoDoc);
    filtro->addWidget(new QLabel(QStringLiteral("Período:"), this));
    filtro->addWidget(dtInicial);
    filtro->addWidget(dtFinal);
    filtro->addWidget(btnFiltrar);
    filtro->addWidget(btnAtualizar);
    filtro->addStretch();
    auto* acoes = new QHBoxLayout;
    acoes->addWidget(btnConsulta);
    acoes->addWidget(btnReenviar);
    acoes->addWidget(btnEnviarTodos);
    acoes->addWidget(lblAguarde, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filtro);
    layout->addWidget(servidor);
    layout->addWidget(grade, 1);
    layout->addLayout(acoes);
    resize(1100, 560);

    connect(btnFiltrar, &QPushButton::clicked, this, [this] { executa([this] { filtrar(); }); });
    connect(btnAtualizar, &QPushButton::clicked, this, [this] { executa([this] { m_gerencia.AtualizarDados(); }); });
    connect(btnConfiguracoes, &QPushButton::clicked, this, [this] { executa([this] { configuracoes(); }); });
    // Clicking Desativar applies the change at once, because `configuracoes` sees that option
    // checked. The other two options take effect only through the Configurações button.
    connect(rdDesativar, &QRadioButton::clicked, this, [this] { executa([this] { configuracoes(); }); });
    connect(btnConsulta, &QPushButton::clicked, this, [this] {
        executa([this] {
            lblAguarde->setText(QStringLiteral("Aguardando Consulta do documento."));
            // The label is repainted now because ConsultaDocumento runs without returning to the
            // event loop. `executa` clears the label afterwards.
            lblAguarde->repaint();
            m_gerencia.ConsultaDocumento();
        });
    });
    connect(btnReenviar, &QPushButton::clicked, this,
            [this] { executa([this] { m_gerencia.ReenviarSelecionado(); }); });
    connect(btnEnviarTodos, &QPushButton::clicked, this, [this] { executa([this] { m_gerencia.EnviarTodos(); }); });

    // Sets the radio buttons from the stored settings when the dialog opens.
    leConfiguracao();
    ui::instalaNavegacaoTeclado(this);
}

void TFrmGerOnvio::leConfiguracao()
{
    // With no settings, the radio buttons are left as they are.
    const std::optional<ConfiguracaoContabil> c = m_gerencia.configuracao();
    if (!c)
        return;
    // The third option is the fallback when the settings file does not exist or its TIPO matches
    // neither of the first two types.
    if (c->existe && c->TIPO == kTipoOnvio)
        rdApiOnvio->setChecked(true);
    else if (c->existe && c->TIPO == kTipoDesativado)
        rdDesativar->setChecked(true);
    else
        RdApiVeltrano->setChecked(true);
}

void TFrmGerOnvio::filtrar()
{
    m_gerencia.Filtrar(static_cast<dfe::FamiliaDocumento>(cbTipoDoc->currentData().toInt()), dtInicial->date(),
                       dtFinal->date());
}

// If the settings are absent or the dialog is cancelled, nothing is stored. The closing
// `leConfiguracao` then moves the radio buttons back, so a different option chosen and then
// cancelled snaps back to the stored one.
void TFrmGerOnvio::configuracoes()
{
    if (rdDesativar->isChecked()) {
        m_gerencia.Desativar();
    } else {
        std::optional<ConfiguracaoContabil> c = m_gerencia.configuracao();
        const QString tipo = rdApiOnvio->isChecked() ? kTipoOnvio : kTipoApi;
        if (c && m_pedeConfiguracao(*c, tipo)) {
            // TIPO is set here as well, so a replaced `m_pedeConfiguracao` that does not set it
            // still stores the chosen type.
            c->TIPO = tipo;
            m_gerencia.Configurar(*c);
        }
    }
    leConfiguracao();
}

// The cursor is restored after the catch, so it is popped whether the action succeeds or throws a
// std::exception.
void TFrmGerOnvio::executa(const std::function<void()>& acao)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        acao();
    } catch (const std::exception& e) {
        m_interacao.ExibeMensagem(QString::fromUtf8(e.what()), kTituloContabil, QStringLiteral("ERRO"));
    }
    QApplication::restoreOverrideCursor();
    lblAguarde->clear();
}

}  // namespace tarvo::contabil

namespace tarvo::ui {

void registraModuloContabil(RegistroModulos& r)
{
    TDM& dm = r.dm();
    // The action captures `r` and `dm` by reference, so both must outlive the registered item.
    // Each click opens a new modal dialog on the stack.
    r.liga(QStringLiteral("itemIntegracao"), [&r, &dm] {
        contabil::TFrmGerOnvio janela(dm, r.janela());
        janela.exec();
    });
}

}  // namespace tarvo::ui
