#pragma once

#include "engine/cte/FiscCTe.h"
#include "engine/eventos/EventoCTe.h"
#include "engine/impressao/RelatorioDACTe.h"
#include "engine/impressao/TFiscDFeDocumentoReport.h"

#include <QIODevice>
#include <QString>

namespace tarvo::impressao {

// The DACTE and DACTE OS of the documents of a CT-e component and the printed
// CT-e events, on the preview, the printer or in PDF files.
class TFiscCTeDACTEClass : public TFiscDFeDocumentoReport {
public:
    explicit TFiscCTeDACTEClass(const QString& pastaBase) : TFiscDFeDocumentoReport(pastaBase) {}

    // The component whose documents are printed.
    cte::TFiscCTe* FiscCTe = nullptr;

    TFiscTamanhoPapel TamanhoPapel = TFiscTamanhoPapel::tpA4;
    // The company's print format (ide.tpImp); the sheet itself is always printed portrait.
    cte::TpcteTipoImpressao TipoDACTE = cte::TpcteTipoImpressao::tiRetrato;
    bool ImprimirHoraSaida = false;
    QString ImprimirHoraSaida_Hora;
    bool EPECEnviado = false;
    // A summary of the document (emission, taker, total) on the receipt stub.
    bool ExibeResumoCanhoto = false;

    // One report per document: the given one, or every document loaded.
    void ImprimirDACTe(cte::Conhecimento* documento = nullptr);
    // One PDF per document, named key + "-cte.pdf" (or NomeDocumento); ArquivoPDF keeps the last
    // name, each document's NomeArqPDF its own. With UsaSeparadorPathPDF the file goes to the
    // sub-folder model / year and month of the key / model ("CTe/202607/CTe").
    void ImprimirDACTePDF(cte::Conhecimento* documento = nullptr);
    // The DACTE of the document (the first loaded when none) into the stream.
    void ImprimirDACTePDF(QIODevice* stream, cte::Conhecimento* documento = nullptr);

    // One report per event; the event's CT-e, when loaded, fills its document block.
    void ImprimirEVENTO(const eventos::TEventoCTe& eventos);
    // One PDF per event, named the event Id digits + "-procEventoCTe.pdf"; ArquivoPDF lists them.
    void ImprimirEVENTOPDF(const eventos::TEventoCTe& eventos);

private:
    RelatorioDoEvento relatorioDoEvento() const;
    QList<cte::Conhecimento*> documentos(cte::Conhecimento* documento) const;
    cte::TConhecimentos* carregados() const;
    OpcoesDACTe opcoes() const;
};

}  // namespace tarvo::impressao
