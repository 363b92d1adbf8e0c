/*
 * Connects the CT-e services to a DACTE printer. setDACTE stores the pointer, points the printer
 * at Fisc and installs the ImprimirDocumento callback. Each print method goes through dacteLigado,
 * which throws when no printer is set.
 */
#include "engine/impressao/TFiscCTeDACTEClass.h"
#include "engine/webservices/ServicosCTe.h"

// The link between the CT-e component and its DACTE.
namespace tarvo::webservices {

void TFiscCTeServicos::setDACTE(impressao::TFiscCTeDACTEClass* dacte)
{
    dacte_ = dacte;
    // Passing null detaches the printer and clears the callback.
    if (!dacte) {
        ImprimirDocumento = nullptr;
        return;
    }
    dacte->FiscCTe = &Fisc;
    ImprimirDocumento = [dacte](cte::Conhecimento& documento) { dacte->ImprimirDACTe(&documento); };
}

impressao::TFiscCTeDACTEClass& TFiscCTeServicos::dacteLigado() const
{
    if (!dacte_)
        throw cte::EFiscCTeException(QStringLiteral("Componente DACTE não associado."));
    return *dacte_;
}

void TFiscCTeServicos::Imprimir()
{
    dacteLigado().ImprimirDACTe();
}

void TFiscCTeServicos::ImprimirPDF()
{
    dacteLigado().ImprimirDACTePDF();
}

void TFiscCTeServicos::ImprimirEvento()
{
    dacteLigado().ImprimirEVENTO(EventoCTe);
}

void TFiscCTeServicos::ImprimirEventoPDF()
{
    dacteLigado().ImprimirEVENTOPDF(EventoCTe);
}

}  // namespace tarvo::webservices
