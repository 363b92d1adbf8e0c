/*
 * Builds a row of seven record buttons: Novo, Salvar, Cancelar, Alterar, Excluir, a query button
 * and Sair. Two variants differ in their object names and in the query caption. estadoApos turns
 * an action letter into an Estado, and habilita applies that Estado's per-button flags in the same
 * order.
 */
#include "shell/ui/BarraCadastro.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <map>

namespace tarvo::ui {

BarraCadastro::BarraCadastro(QWidget* parent)
    : BarraCadastro({QStringLiteral("btnNovo"), QStringLiteral("btnSalvar"), QStringLiteral("btnCancelar"),
                     QStringLiteral("btnAlterar"), QStringLiteral("btnExcluir"), QStringLiteral("btnConsultar"),
                     QStringLiteral("btnSair")},
                    QStringLiteral("Consultar"), parent)
{
}

// This variant names its buttons in the list's style and labels the query button "Atualizar"
// instead of "Consultar".
BarraCadastro* BarraCadastro::daLista(QWidget* parent)
{
    return new BarraCadastro(
        {QStringLiteral("novo"), QStringLiteral("gravar"), QStringLiteral("cancelar"), QStringLiteral("alterar"),
         QStringLiteral("excluir"), QStringLiteral("Atualizar"), QStringLiteral("sair")},
        QStringLiteral("Atualizar"), parent);
}

BarraCadastro::BarraCadastro(const std::array<QString, 7>& nomes, const QString& consulta, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("barraFerramentas"));
    const std::array<QString, 7> textos{QStringLiteral("Novo"),     QStringLiteral("Salvar"),
                                        QStringLiteral("Cancelar"), QStringLiteral("Alterar"),
                                        QStringLiteral("Excluir"),  consulta,
                                        QStringLiteral("Sair")};
    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(0, 0, 0, 0);
    for (std::size_t i = 0; i < m_botoes.size(); ++i) {
        m_botoes[i] = new QPushButton(textos[i], this);
        m_botoes[i]->setObjectName(nomes[i]);
        // Without this, a focused bar button could become the default and fire when Enter is
        // pressed in a dialog.
        m_botoes[i]->setAutoDefault(false);
        linha->addWidget(m_botoes[i]);
    }
    linha->addStretch();
}

// The flags are in button order, starting with Novo. For example, 'G' enables Novo, Alterar,
// Excluir and the query button, and disables Salvar and Cancelar. An unlisted letter yields no
// state.
std::optional<BarraCadastro::Estado> BarraCadastro::estadoApos(QChar acao)
{
    static const std::map<QChar, Estado> estados{
        {u'N', {true, true, {false, true, true, false, false, false}}},
        {u'A', {false, true, {false, true, true, false, true, false}}},
        {u'G', {false, false, {true, false, false, true, true, true}}},
        {u'C', {true, false, {true, false, false, false, false, true}}},
        {u'E', {true, false, {true, false, false, false, false, true}}},
        {u'P', {true, false, {true, false, false, true, true, true}}},
    };
    const auto it = estados.find(acao);
    if (it == estados.end())
        return std::nullopt;
    return it->second;
}

// Only the botoes flags are applied. The two leading Estado flags are not read here, and buttons
// beyond the flag count keep their current state.
void BarraCadastro::habilita(const Estado& estado)
{
    for (std::size_t i = 0; i < estado.botoes.size(); ++i)
        m_botoes[i]->setEnabled(estado.botoes[i]);
}

}  // namespace tarvo::ui
