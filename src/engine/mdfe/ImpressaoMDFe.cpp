/*
 * Links the MDF-e component to its DAMDFE and forwards manifest and event printing to it. Every
 * print goes through DAMDFELigado, so printing before setDAMDFE raises instead of reaching a null
 * pointer.
 */
#include "engine/impressao/TFiscMDFeDAMDFeClass.h"
#include "engine/mdfe/FiscMDFe.h"
#include "engine/mdfe/ServicosMDFe.h"

// The link between the MDF-e component and its DAMDFE.
namespace tarvo::mdfe {

void TFiscMDFe::setDAMDFE(impressao::TFiscMDFeDAMDFeClass* damdfe)
{
    damdfe_ = damdfe;
    // A null argument only unlinks. A non-null one gets this component as its FiscMDFe, so it
    // prints these manifests.
    if (damdfe)
        damdfe->FiscMDFe = this;
}

impressao::TFiscMDFeDAMDFeClass& TFiscMDFe::DAMDFELigado() const
{
    if (!damdfe_)
        throw EFiscMDFeException(QStringLiteral("Componente DAMDFE não associado."));
    return *damdfe_;
}

void TFiscMDFe::ImprimirDAMDFe()
{
    DAMDFELigado().ImprimirDAMDFe();
}

void TFiscMDFe::ImprimirDAMDFePDF()
{
    DAMDFELigado().ImprimirDAMDFePDF();
}

void TFiscMDFeServicos::ImprimirEvento()
{
    Fisc.DAMDFELigado().ImprimirEVENTO(EventoMDFe);
}

void TFiscMDFeServicos::ImprimirEventoPDF()
{
    Fisc.DAMDFELigado().ImprimirEVENTOPDF(EventoMDFe);
}

}  // namespace tarvo::mdfe
