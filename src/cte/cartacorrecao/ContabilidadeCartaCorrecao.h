#pragma once

#include <QString>

namespace tarvo::cte {

// The hand-off of a registered correction letter to the accounting integration, in the order
// of the integration's own call.
class ContabilidadeCartaCorrecao {
public:
    virtual ~ContabilidadeCartaCorrecao() = default;
    virtual void EnviaCartaCorrecao(bool mostraMensagem, int serie, const QString& chave, const QString& cnpj,
                                    int numero, const QString& dataHoraEvento, const QString& sequencia,
                                    const QString& correcao, const QString& arquivoEvento) = 0;
};

// The accounting integration is not in this program yet: the hand-off does nothing.
class ContabilidadeCartaCorrecaoAusente : public ContabilidadeCartaCorrecao {
public:
    void EnviaCartaCorrecao(bool, int, const QString&, const QString&, int, const QString&, const QString&,
                            const QString&, const QString&) override
    {
    }
};

}  // namespace tarvo::cte
