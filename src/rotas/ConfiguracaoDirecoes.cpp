/*
 * Chooses the directions service from the workstation's configuration; the online service takes
 * priority over the offline estimate.
 */
#include "rotas/ConfiguracaoDirecoes.h"

#include "rotas/DirecoesOffline.h"
#include "rotas/DirecoesOnline.h"
#include "shell/DM.h"

namespace tarvo::rotas {

std::unique_ptr<ServicoDirecoes> criaServicoDirecoes(TDM& dm)
{
    const QString arquivo = QStringLiteral("cnfquiral.ini");
    const QString secao = QStringLiteral("Rotas");
    const QString endereco = dm.LeIni(arquivo, secao, QStringLiteral("ServicoDirecoes")).trimmed();
    // Any non-blank ServicoDirecoes address selects the online service. Its key comes from the
    // environment variable when that is set and non-empty, otherwise from the ini.
    if (!endereco.isEmpty()) {
        QString chave = qEnvironmentVariable("TARVO_CHAVE_DIRECOES");
        if (chave.isEmpty())
            chave = dm.LeIni(arquivo, secao, QStringLiteral("ChaveDirecoes")).trimmed();
        return std::make_unique<DirecoesOnline>(endereco, chave);
    }
    // The offline table is loaded here, so a missing or empty data folder makes this call throw.
    const QString pasta = qEnvironmentVariableIsEmpty("TARVO_REFDATA") ? QStringLiteral(TARVO_REFDATA_PADRAO)
                                                                       : qEnvironmentVariable("TARVO_REFDATA");
    return std::make_unique<DirecoesOffline>(CoordenadasMunicipios::carrega(pasta + QStringLiteral("/data")));
}

}  // namespace tarvo::rotas
