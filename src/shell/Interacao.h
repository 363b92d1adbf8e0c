#pragma once

#include <QString>
#include <QStringList>

namespace tarvo {

// Every message, question and choice a workflow puts to the operator goes through this
// interface: the windows implement it with the message dialog, tests with a script.
class Interacao {
public:
    virtual ~Interacao() = default;

    // Kinds: "ERRO", "PERGUNTA", "INFO", "INFO2". For "PERGUNTA" the answer is true for yes.
    virtual bool ExibeMensagem(const QString& mensagem, const QString& titulo, const QString& tipo,
                               const QString& detalhe = {}) = 0;

    // A file to read, or with `salvar` one to write; `filtro` as "XML (*.xml)". Empty when
    // the operator gives up.
    virtual QString EscolheArquivo(const QString& titulo, const QString& filtro, bool salvar = false,
                                   const QString& inicial = {}) = 0;

    // Several files to read; empty when the operator gives up.
    virtual QStringList EscolheArquivos(const QString& titulo, const QString& filtro)
    {
        const QString arquivo = EscolheArquivo(titulo, filtro);
        return arquivo.isEmpty() ? QStringList() : QStringList{arquivo};
    }

    // A folder; empty when the operator gives up.
    virtual QString EscolhePasta(const QString& titulo, const QString& inicial = {}) = 0;

    // A password typed in the masked prompt; empty when cancelled.
    virtual QString PedeSenha() = 0;
};

}  // namespace tarvo
