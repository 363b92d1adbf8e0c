#pragma once

#include "AmbienteCte.h"
#include "cte/cartacorrecao/ContabilidadeCartaCorrecao.h"

#include <QStringList>

namespace tarvo::teste {

// The hand-offs to the accounting integration: recorded as "serie|chave|numero|seq|valor|arquivo".
struct ContabilidadeGravada : cte::ContabilidadeCartaCorrecao {
    void EnviaCartaCorrecao(bool, int serie, const QString& chave, const QString&, int numero, const QString&,
                            const QString& sequencia, const QString& correcao, const QString& arquivoEvento) override
    {
        entregas << QStringList{QString::number(serie), chave, QString::number(numero), sequencia, correcao,
                                arquivoEvento}
                        .join(u'|');
    }
    QStringList entregas;
};

// An authorized CT-e as the list holds it: its row code, key and stored file.
struct CteAutorizado {
    int cod = 0;
    QString chave;
    QString arquivo;
};

// The company and main data module of the transmission tests, with the company's parameters
// loaded into the engine as at company selection.
class AmbienteCarta : public AmbienteCte {
public:
    AmbienteCarta();

    // Authorizes a new CT-e at the simulator and stores its CTE row.
    CteAutorizado autoriza();
    // A correction row written straight to CTE_CCE.
    void correcao(int cod, int seq, const QString& grupo, const QString& campo, const QString& valor,
                  const QVariant& numero = {});

    QString pastaEventos() const;

    ContabilidadeGravada contabilidade;
};

}  // namespace tarvo::teste
