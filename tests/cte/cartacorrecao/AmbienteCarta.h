#pragma once

#include "cte/cartacorrecao/ContabilidadeCartaCorrecao.h"
#include "engine/impressao/Visualizador.h"
#include "shell/DM.h"
#include "support/HomeTemporaria.h"
#include "support/InteracaoRoteirizada.h"

#include <QDateTime>
#include <QStringList>
#include <memory>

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

// Prints that go nowhere: the preview of a test, counted.
struct VisualizadorContado : impressao::Visualizador {
    void Visualizar(QPrinter&, const std::function<void(QPrinter&)>&) override { ++visualizacoes; }
    bool ConfigurarImpressora(QPrinter&) override { return true; }
    int visualizacoes = 0;
};

// An authorized CT-e as the list holds it: its row code, key and stored file.
struct CteAutorizado {
    int cod = 0;
    QString chave;
    QString arquivo;
};

// Company 1 (the test certificate's CNPJ) of a home made by the set-up, issuing in SP
// homologation, its parameters loaded into the main data module, the engine pointed at the
// simulator of the fixture "sefaz".
class AmbienteCarta {
public:
    AmbienteCarta();

    // Authorizes a new CT-e at the simulator and stores its CTE row (series 57).
    CteAutorizado autoriza();
    // A correction row written straight to CTE_CCE.
    void correcao(int cod, int seq, const QString& grupo, const QString& campo, const QString& valor,
                  const QVariant& numero = {});

    QString pastaEventos() const;

    HomeTemporaria home;
    InteracaoRoteirizada operador;
    ContabilidadeGravada contabilidade;
    std::shared_ptr<VisualizadorContado> visualizador = std::make_shared<VisualizadorContado>();
    std::unique_ptr<TDM> dm;
};

}  // namespace tarvo::teste
