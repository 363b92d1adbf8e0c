/*
 * Period dialog of the CT-e, CT-e OS and MDF-e status lists, titled and named by the type. Only
 * the CT-e type adds sender and recipient boxes, each made of a code, a read-only name and a
 * Consultar button. A code is checked against the client names when editing ends or on Enter, and
 * F2 or Consultar opens the client look-up that fills both boxes. produz gathers the period and,
 * for CT-e, the two codes, then runs RelatorioStatusPeriodo for the current company.
 */
#include "relatorios/ui/TfrmRelStatusPeriodo.h"

#include "registers/ui/TFrmConsCli.h"
#include "shell/Contexto.h"
#include "shell/DM.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tarvo::relatorios {

namespace {

QString titulo(TipoStatus tipo)
{
    // Mdfe, and any value outside the listed cases, falls through to the MDFE title.
    switch (tipo) {
        case TipoStatus::Cte:
            return QStringLiteral("Relatório Status CTE por Período");
        case TipoStatus::CteOs:
            return QStringLiteral("Relatório Status CTE OS por Período");
        case TipoStatus::Mdfe:
            break;
    }
    return QStringLiteral("Relatório Status MDFE por Período");
}

}  // namespace

TfrmRelStatusPeriodo::TfrmRelStatusPeriodo(TDM& dm, TipoStatus tipo, QWidget* pai)
    : JanelaPeriodo(dm, pai), m_tipo(tipo)
{
    // The suffix is CTE or CTEOS for those types and MDFE for any other value.
    setObjectName(QStringLiteral("frmRelStatus") + (tipo == TipoStatus::Cte     ? QStringLiteral("CTE")
                                                    : tipo == TipoStatus::CteOs ? QStringLiteral("CTEOS")
                                                                                : QStringLiteral("MDFE")));
    setWindowTitle(titulo(tipo));

    auto* periodo = new QHBoxLayout;
    periodo->addWidget(edtDataIni);
    periodo->addWidget(edtDataFim);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Período"), periodo);
    // For the other types the two client filters keep null pointers; produz reads them only for
    // CT-e.
    if (tipo == TipoStatus::Cte) {
        campos->addRow(QStringLiteral("Remetente"),
                       criaFiltro(m_remetente, QStringLiteral("Remetente"), int(ui::AlvoConsultaCliente::RemetenteRel),
                                  QStringLiteral("Remetente não cadastrado")));
        campos->addRow(QStringLiteral("Destinatário"), criaFiltro(m_destinatario, QStringLiteral("Destinatario"),
                                                                  int(ui::AlvoConsultaCliente::DestinatarioRel),
                                                                  QStringLiteral("Destinatário não cadastrado")));
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes());
}

QWidget* TfrmRelStatusPeriodo::criaFiltro(FiltroCliente& filtro, const QString& prefixo, int alvo,
                                          const QString& naoCadastrado)
{
    auto* caixa = new QWidget(this);
    filtro.codigo = new QLineEdit(QStringLiteral("0"), caixa);
    filtro.codigo->setObjectName(QStringLiteral("edtCod") + prefixo);
    // Allows up to nine digits, so toInt always fits an int; an empty box reads as 0.
    filtro.codigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), caixa));
    filtro.codigo->setMaximumWidth(80);
    filtro.nome = new QLineEdit(QStringLiteral("Todos"), caixa);
    filtro.nome->setObjectName(QStringLiteral("edtNome") + prefixo);
    filtro.nome->setReadOnly(true);
    filtro.nome->setFocusPolicy(Qt::NoFocus);
    filtro.consultar = new QPushButton(QStringLiteral("Consultar"), caixa);
    filtro.consultar->setObjectName(QStringLiteral("btnConsulta") + prefixo);
    // Not auto-default, so Enter in the dialog does not trigger the look-up.
    filtro.consultar->setAutoDefault(false);
    filtro.naoCadastrado = naoCadastrado;
    auto* linha = new QHBoxLayout(caixa);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(filtro.codigo);
    linha->addWidget(filtro.nome, 1);
    linha->addWidget(filtro.consultar);
    filtro.codigo->installEventFilter(this);
    // Lambdas hold a reference to the member filter, which lives as long as the dialog.
    connect(filtro.codigo, &QLineEdit::editingFinished, this, [this, &filtro] { validaFiltro(filtro); });
    connect(filtro.consultar, &QPushButton::clicked, this, [this, &filtro, alvo] { consulta(filtro, alvo); });
    return caixa;
}

bool TfrmRelStatusPeriodo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
        // F2 clicks Consultar, and Enter moves on only when the code is accepted; both keys are
        // consumed. Other keys and objects go to the base filter.
        for (FiltroCliente* f : {&m_remetente, &m_destinatario}) {
            if (objeto != f->codigo)
                continue;
            if (tecla->key() == Qt::Key_F2)
                f->consultar->click();
            else if (enter && validaFiltro(*f))
                focusNextChild();
            if (tecla->key() == Qt::Key_F2 || enter)
                return true;
        }
    }
    return JanelaPeriodo::eventFilter(objeto, evento);
}

bool TfrmRelStatusPeriodo::validaFiltro(FiltroCliente& filtro)
{
    const int codigo = filtro.codigo->text().trimmed().toInt();
    if (codigo == 0) {
        filtro.codigo->setText(QStringLiteral("0"));
        filtro.nome->setText(QStringLiteral("Todos"));
        return true;
    }
    if (const std::optional<QString> nome = NomeClienteFiltro(m_dm, codigo)) {
        filtro.nome->setText(*nome);
        return true;
    }
    // An unknown code is reset to no filter, the message is shown, and focus returns to the code
    // box.
    filtro.codigo->setText(QStringLiteral("0"));
    filtro.nome->setText(QStringLiteral("Todos"));
    m_interacao.ExibeMensagem(filtro.naoCadastrado, windowTitle(), QStringLiteral("INFO"));
    filtro.codigo->setFocus();
    return false;
}

void TfrmRelStatusPeriodo::consulta(FiltroCliente& filtro, int alvo)
{
    auto* clientes = new ui::TFrmConsCli(m_dm, this);
    // The look-up is told which box it serves: the sender or the recipient target.
    clientes->Tag = alvo;
    // The chosen client fills code and name directly, without validaFiltro's look-up.
    connect(clientes, &ui::TFrmConsCli::clienteEscolhido, this, [&filtro](int, int codigo, const QString& nome) {
        filtro.codigo->setText(QString::number(codigo));
        filtro.nome->setText(nome);
    });
    clientes->exec();
}

void TfrmRelStatusPeriodo::produz(Destino destino)
{
    // Period only; the client codes are added just for CT-e, and 0 means every client.
    FiltroStatus filtro{edtDataIni->date(), edtDataFim->date()};
    if (m_tipo == TipoStatus::Cte) {
        filtro.codRemetente = m_remetente.codigo->text().toInt();
        filtro.codDestinatario = m_destinatario.codigo->text().toInt();
    }
    // A new report object is built per run with the current company, and errors surface through
    // executa.
    executa([&] {
        RelatorioStatusPeriodo(m_dm, m_interacao, contexto().vCodEmpresa)
            .Executa(m_tipo, filtro, destino, {}, m_visualizador);
    });
}

}  // namespace tarvo::relatorios
