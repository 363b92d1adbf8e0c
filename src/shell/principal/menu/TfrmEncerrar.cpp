/*
 * The exit dialog: three buttons from one table, each recording its Resposta and accepting the
 * dialog. Pergunta runs it modally and returns the recorded answer, which stays Cancelar unless a
 * button set it.
 */
#include "shell/principal/menu/TfrmEncerrar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::ui {

TfrmEncerrar::TfrmEncerrar(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Encerrar o Sistema"));
    auto* pergunta = new QLabel(QStringLiteral("O que você deseja fazer?"), this);
    QFont destaque = pergunta->font();
    destaque.setPointSize(destaque.pointSize() + 4);
    destaque.setBold(true);
    pergunta->setFont(destaque);
    auto* aviso = new QLabel(QStringLiteral("O Backup é inteiramente de responsabilidade do Cliente!"), this);

    auto* botoes = new QHBoxLayout;
    // Each row gives a button's object name, its label and the answer it records.
    const struct {
        const char* nome;
        QString texto;
        Resposta resposta;
    } opcoes[] = {
        {"btnBackup", QStringLiteral("Fazer Backup\ne Fechar"), BackupEFechar},
        {"btnFechar", QStringLiteral("Fechar\nsem Backup"), FecharSemBackup},
        {"btnCancelar", QStringLiteral("Cancelar\nVoltar ao Sistema"), Cancelar},
    };
    for (const auto& opcao : opcoes) {
        auto* botao = new QPushButton(opcao.texto, this);
        botao->setObjectName(QString::fromLatin1(opcao.nome));
        botao->setMinimumSize(140, 56);
        // No button becomes the default, so Enter does not pick an answer by accident.
        botao->setAutoDefault(false);
        // Copied into a local so the lambda captures the answer by value, not the loop variable.
        const Resposta resposta = opcao.resposta;
        connect(botao, &QPushButton::clicked, this, [this, resposta] {
            m_resposta = resposta;
            accept();
        });
        botoes->addWidget(botao);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pergunta);
    layout->addWidget(aviso);
    layout->addSpacing(12);
    layout->addLayout(botoes);
}

TfrmEncerrar::Resposta TfrmEncerrar::Pergunta(QWidget* parent)
{
    // The dialog lives on the stack and is destroyed after its answer is read.
    TfrmEncerrar dialogo(parent);
    dialogo.exec();
    return dialogo.resposta();
}

}  // namespace tarvo::ui
