/*
 * Builds the CT-e engine, its web services and the DACTE printer, wired together once with the
 * settings that no company parameter changes. The printer margins come from the installation's
 * INI. The components are created on first use through the data module and are then shared by
 * every caller.
 */
#include "cte/motor/ComponentesCTe.h"

#include "comum/Caminhos.h"
#include "cte/motor/MargensImpressao.h"
#include "engine/cte/FiscCTe.h"
#include "engine/impressao/TFiscCTeDACTEClass.h"
#include "engine/webservices/ServicosCTe.h"
#include "shell/DM.h"

namespace tarvo::cte {

ComponentesCTe::ComponentesCTe(TDM& dm)
    : m_dm(dm),
      m_fisc(std::make_unique<TFiscCTe>(dm.pastaAplicacao())),
      m_servicos(std::make_unique<webservices::TFiscCTeServicos>(*m_fisc)),
      m_dacte(std::make_unique<impressao::TFiscCTeDACTEClass>(dm.pastaAplicacao()))
{
    // The settings that no company parameter changes.
    TConfiguracoesCTe& conf = m_fisc->Configuracoes;
    // The settings below are not touched by the parameter load, so they hold for the life of the
    // components.
    conf.Geral.setSSLLib(TSSLLib::libWinCrypt);
    conf.Geral.Salvar = false;
    // Only an authorized CT-e is written among the authorized ones; the sending keeps the signed
    // one among the pending ones.
    conf.Arquivos.SalvarApenasCTeProcessados = true;
    conf.Arquivos.SepararPorAno = true;
    // Linking the DACTE to the engine and the services lets either one print the documents held by
    // the engine.
    m_dacte->FiscCTe = m_fisc.get();
    m_servicos->setDACTE(m_dacte.get());
    ConfiguraMargens(dm.pastaAplicacao(), *m_dacte);
}

ComponentesCTe::~ComponentesCTe() = default;

ComponentesCTe& ComponentesCTe::de(TDM& dm)
{
    return dm.componente<ComponentesCTe>([&dm] { return std::make_unique<ComponentesCTe>(dm); });
}

QString ComponentesCTe::GetPathPDF(int Modelo, const QDate& Data) const
{
    // Only 57 and 67 have names. With 57 and month 03 of year Y the path is "CTe\Y03\CTe" below
    // the DACTE's PDF folder; any other model leaves both name segments empty.
    const QString modelo = Modelo == 57 ? QStringLiteral("CTe") : Modelo == 67 ? QStringLiteral("CTeOS") : QString();
    const QString relativo = QStringLiteral("%1\\%2\\%3").arg(modelo, Data.toString(QStringLiteral("yyyyMM")), modelo);
    return combinaCaminho(m_dacte->PathPDF(), relativo);
}

}  // namespace tarvo::cte
