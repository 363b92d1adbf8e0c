/*
 * Builds a panel that pairs a query grid, bound to a CT-e list's data set, with "Novo", "Alterar"
 * and "Excluir" buttons, and runs each click through protege so that a failure is reported under a
 * fixed title. The buttons are enabled only while the list is open, and this is checked again on
 * every state or row change of the data set. "Novo" and "Alterar" put the data set into insert or
 * edit mode, then show the dialog built by m_criaDialogo in a loop until the row is no longer
 * pending. When permiteMudanca is set, it can veto every change.
 */
#include "cte/ui/PainelLista.h"

#include "cte/ListaCte.h"
#include "shell/ui/GradeConsulta.h"
#include "shell/ui/TextoErro.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace tarvo::ui {

PainelLista::PainelLista(const QString& nome, cte::ListaCte& lista, const QList<ColunaGrade>& colunas,
                         Interacao& interacao, QWidget* parent)
    : QWidget(parent), m_lista(lista), m_interacao(interacao), m_grade(new GradeConsulta(this))
{
    // Names are a prefix plus nome: for nome "X" they are "pnlX", "grdX", "btnNovoX" and so on.
    setObjectName(QStringLiteral("pnl") + nome);
    m_grade->setObjectName(QStringLiteral("grd") + nome);
    m_grade->ligaDados(lista.dados());
    m_grade->defineColunas(colunas);
    const auto botao = [this, &nome](const char* prefixo, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(prefixo) + nome);
        // With autoDefault off, Enter pressed inside an enclosing dialog does not click these
        // buttons.
        b->setAutoDefault(false);
        return b;
    };
    m_novo = botao("btnNovo", QStringLiteral("Novo"));
    m_alterar = botao("btnAlterar", QStringLiteral("Alterar"));
    m_excluir = botao("btnExcluir", QStringLiteral("Excluir"));
    auto* barra = new QHBoxLayout;
    barra->addWidget(m_novo);
    barra->addWidget(m_alterar);
    barra->addWidget(m_excluir);
    barra->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(barra);
    layout->addWidget(m_grade);
    connect(m_novo, &QPushButton::clicked, this, [this] { protege([this] { novo(); }); });
    connect(m_alterar, &QPushButton::clicked, this, [this] { protege([this] { altera(); }); });
    connect(m_excluir, &QPushButton::clicked, this, [this] { protege([this] { exclui(); }); });
    // Both signals trigger a recheck, so the buttons follow the list whether it changes state or
    // moves to another row.
    connect(&lista.dados(), &db::DataSet::estadoMudou, this, &PainelLista::atualizaBotoes);
    connect(&lista.dados(), &db::DataSet::registroMudou, this, &PainelLista::atualizaBotoes);
    atualizaBotoes();
}

void PainelLista::protege(const std::function<void()>& acao)
{
    executaProtegido(m_interacao, QStringLiteral("Emissor de CT-e"), acao);
}

void PainelLista::atualizaBotoes()
{
    const bool aberta = m_lista.aberta();
    m_novo->setEnabled(aberta);
    m_alterar->setEnabled(aberta);
    m_excluir->setEnabled(aberta);
}

void PainelLista::novo()
{
    // Without a dialog factory no row is inserted here, and the optional aoNovo callback does the
    // work instead.
    if (permiteMudanca && !permiteMudanca())
        return;
    if (!m_criaDialogo) {
        if (aoNovo)
            aoNovo();
        return;
    }
    m_lista.dados().insere();
    editaNoDialogo();
}

void PainelLista::altera()
{
    // The empty check comes first, so permiteMudanca (and any message it shows) is not reached
    // when there is no row.
    if (m_lista.dados().vazio() || (permiteMudanca && !permiteMudanca()))
        return;
    if (!m_criaDialogo)
        return;
    m_lista.dados().edita();
    editaNoDialogo();
}

void PainelLista::exclui()
{
    if (m_lista.dados().vazio() || (permiteMudanca && !permiteMudanca()))
        return;
    m_lista.exclui(perguntaAoExcluir);
}

void PainelLista::editaNoDialogo()
{
    db::DataSet& dados = m_lista.dados();
    // A single dialog serves the whole edit, even when it is shown several times, and unique_ptr
    // deletes it on every return path.
    const std::unique_ptr<QDialog> dialogo(m_criaDialogo(this));
    // Accept tries to post. A successful post leaves editing mode and ends the loop, and a refused
    // row that was restored keeps the loop going, so the dialog shows again.
    while (dados.editando()) {
        if (dialogo->exec() != QDialog::Accepted) {
            dados.cancela();
            return;
        }
        gravaOuRetoma(dados);
    }
}

// A row that the list's check refused and dropped comes back as it was typed, so that the
// dialog shows it again for the operator to correct.
void PainelLista::gravaOuRetoma(db::DataSet& dados)
{
    // The mode and typed values are captured before grava, because a refused post may drop the row
    // and its values.
    const bool inserindo = dados.estado() == db::DataSet::Estado::Inserindo;
    QVariantMap digitado;
    for (const QString& campo : dados.campos())
        digitado.insert(campo, dados.valor(campo));
    bool gravou = false;
    // If grava throws, protege reports the error and gravou stays false.
    protege([&] {
        dados.grava();
        gravou = true;
    });
    if (gravou || dados.editando())
        return;
    // Re-enters the same mode and writes back only the values that differ. For example, a field
    // typed as "10" that comes back empty after insere is set to "10" again, while fields already
    // equal are left alone.
    protege([&] {
        if (inserindo)
            dados.insere();
        else
            dados.edita();
        for (auto campo = digitado.cbegin(); campo != digitado.cend(); ++campo)
            if (dados.valor(campo.key()) != campo.value())
                dados.defineValor(campo.key(), campo.value());
    });
}

}  // namespace tarvo::ui
