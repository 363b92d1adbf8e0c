#pragma once

#include "shell/Interacao.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::teste {

// The operator of a test: records every message and answers questions from a script
// (no when the script is empty); files, folders and passwords come from their own scripts
// (empty, as when the operator gives up, when the script is empty).
class InteracaoRoteirizada : public Interacao {
public:
    struct Mensagem {
        QString mensagem;
        QString titulo;
        QString tipo;
        QString detalhe;
    };

    bool ExibeMensagem(const QString& mensagem, const QString& titulo, const QString& tipo,
                       const QString& detalhe = {}) override
    {
        mensagens.append({mensagem, titulo, tipo, detalhe});
        return tipo == QLatin1String("PERGUNTA") && !respostas.isEmpty() && respostas.takeFirst();
    }

    QString EscolheArquivo(const QString&, const QString&, bool = false, const QString& = {}) override
    {
        return arquivos.isEmpty() ? QString() : arquivos.takeFirst();
    }
    QStringList EscolheArquivos(const QString&, const QString&) override
    {
        return conjuntosArquivos.isEmpty() ? QStringList() : conjuntosArquivos.takeFirst();
    }
    QString EscolhePasta(const QString&, const QString& = {}) override
    {
        return pastas.isEmpty() ? QString() : pastas.takeFirst();
    }
    QString PedeSenha() override { return senhas.isEmpty() ? QString() : senhas.takeFirst(); }

    QList<Mensagem> mensagens;
    QList<bool> respostas;
    QStringList arquivos;
    QList<QStringList> conjuntosArquivos;
    QStringList pastas;
    QStringList senhas;
};

}  // namespace tarvo::teste
