#pragma once

#include "shell/Interacao.h"

#include <QList>
#include <QString>

namespace tarvo::teste {

// The operator of a test: records every message and answers questions from a script
// (no when the script is empty).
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

    QList<Mensagem> mensagens;
    QList<bool> respostas;
};

}  // namespace tarvo::teste
