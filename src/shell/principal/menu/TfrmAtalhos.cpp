/*
 * The tile window of shortcuts: two grouped grids of tool buttons, register tiles small and always
 * styled alike, module tiles large with a greyed look driven by a dynamic property. A click emits
 * escolhido with the tile's Atalho, and the main window decides what runs. m_tiles maps each
 * Atalho to its button so habilita and tile() can reach it later.
 */
#include "shell/principal/menu/TfrmAtalhos.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::ui {

TfrmAtalhos::TfrmAtalhos(QWidget* parent) : QWidget(parent)
{
    // Closing the tab deletes the window, so the main window looks it up again each time instead
    // of keeping a pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Atalhos"));
    auto* titulo = new QLabel(QStringLiteral("Veltrano - CTe/MDFe"), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont fonte = titulo->font();
    // The title is 8 points larger than the default font.
    fonte.setPointSize(fonte.pointSize() + 8);
    fonte.setBold(true);
    titulo->setFont(fonte);

    auto* cadastros = new QGroupBox(QStringLiteral("Cadastros Gerais"), this);
    auto* gradeCadastros = new QGridLayout(cadastros);
    gradeCadastros->addWidget(criaTile(Atalho::Clientes, QStringLiteral("Clientes"), "tileClientes", false), 0, 0);
    gradeCadastros->addWidget(criaTile(Atalho::Funcionarios, QStringLiteral("Funcionários"), "tileFuncionarios", false),
                              0, 1);
    gradeCadastros->addWidget(criaTile(Atalho::Veiculos, QStringLiteral("Veículos"), "tileVeiculos", false), 1, 0);
    gradeCadastros->addWidget(
        criaTile(Atalho::Configuracoes, QStringLiteral("Configurações"), "tileConfiguracoes", false), 1, 1);

    auto* emissao = new QGroupBox(QStringLiteral("Emissão"), this);
    auto* gradeEmissao = new QGridLayout(emissao);
    gradeEmissao->addWidget(criaTile(Atalho::EmissaoCT, QStringLiteral("Emissão\nCT"), "tileCT", true), 0, 0);
    gradeEmissao->addWidget(criaTile(Atalho::EmissaoMDF, QStringLiteral("Emissão\nMDF"), "tileMDF", true), 0, 1);
    gradeEmissao->addWidget(criaTile(Atalho::EmissaoCTOS, QStringLiteral("Emissão\nCT OS"), "tileCTOS", true), 1, 0);
    gradeEmissao->addWidget(criaTile(Atalho::Viagem, QStringLiteral("Controle de\nVIAGEM"), "tileViagem", true), 1, 1);

    auto* grupos = new QHBoxLayout;
    grupos->addWidget(cadastros);
    grupos->addWidget(emissao);
    grupos->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(grupos);
    layout->addStretch();
}

QToolButton* TfrmAtalhos::criaTile(Atalho atalho, const QString& texto, const char* nome, bool grande)
{
    auto* tile = new QToolButton(this);
    tile->setObjectName(QString::fromLatin1(nome));
    tile->setText(texto);
    // Large (module) tiles are 160×110 with the font 5 points larger and bold; small ones are
    // 130×70, 2 points larger.
    tile->setFixedSize(grande ? QSize(160, 110) : QSize(130, 70));
    QFont fonte = tile->font();
    fonte.setPointSize(fonte.pointSize() + (grande ? 5 : 2));
    fonte.setBold(grande);
    tile->setFont(fonte);
    // The tile starts as enabled; only the large tiles' style sheet has a rule for
    // habilitado=false, so calling habilita on a small tile changes no look.
    tile->setProperty("habilitado", true);
    tile->setStyleSheet(grande
                            ? QStringLiteral("QToolButton { background: #1f4e79; color: white; border: none; }"
                                             "QToolButton[habilitado=false] { background: #9aa7b4; color: #e8e8e8; }")
                            : QStringLiteral("QToolButton { background: #2e75b6; color: white; border: none; }"));
    // The Atalho is captured by value, so each tile emits its own value.
    connect(tile, &QToolButton::clicked, this, [this, atalho] { emit escolhido(atalho); });
    // One entry per Atalho; the constructor makes one tile for each of the 8 values.
    m_tiles.insert(atalho, tile);
    return tile;
}

void TfrmAtalhos::habilita(Atalho atalho, bool habilitado)
{
    // An Atalho with no tile yields null and is ignored.
    QToolButton* t = m_tiles.value(atalho);
    if (!t)
        return;
    // Only the dynamic property changes, never setEnabled, so the tile keeps receiving clicks.
    t->setProperty("habilitado", habilitado);
    // Style sheets do not re-evaluate property selectors when a dynamic property changes; unpolish
    // and polish force the new look.
    t->style()->unpolish(t);
    t->style()->polish(t);
}

}  // namespace tarvo::ui
