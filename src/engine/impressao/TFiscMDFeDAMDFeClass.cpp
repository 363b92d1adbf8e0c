/*
 * Prints the DAMDFE of the MDF-e component's manifests, and the MDF-e events, through the base
 * report's preview, printer and PDF paths. Each public method resolves its manifests through
 * manifestos(). For each manifest it builds a RelatorioDAMDFe with freshly filled options and
 * hands it to Executa or ExportaPDF. Events go through the base class's event loops, with a
 * factory that looks up each event's manifest among those loaded.
 */
#include "engine/impressao/TFiscMDFeDAMDFeClass.h"

#include "engine/impressao/RelatorioEventoMDFe.h"

#include <QDateTime>

namespace tarvo::impressao {

using namespace tarvo::mdfe;
using eventos::TItemEvento;

TManifestos* TFiscMDFeDAMDFeClass::carregados() const
{
    // Null when no component is set, so the lookups below receive no loaded list.
    return FiscMDFe ? &FiscMDFe->Manifestos : nullptr;
}

QList<TManifesto*> TFiscMDFeDAMDFeClass::manifestos(TManifesto* manifesto) const
{
    return DocumentosOuTodos(manifesto, carregados());
}

OpcoesDAMDFe TFiscMDFeDAMDFeClass::opcoes() const
{
    OpcoesDAMDFe o;
    PreencheOpcoes(o);
    o.Cancelada = Cancelada;
    o.Encerrado = Encerrado;
    if (FiscMDFe)
        o.QuebradeLinha = FiscMDFe->Configuracoes.WebServices.QuebradeLinha;
    return o;
}

void TFiscMDFeDAMDFeClass::ImprimirDAMDFe(TManifesto* manifesto)
{
    for (const TManifesto* m : manifestos(manifesto)) {
        RelatorioDAMDFe relatorio(m->MDFe, opcoes());
        Executa(relatorio, PrintDialog);
    }
}

void TFiscMDFeDAMDFeClass::ImprimirDAMDFePDF(TManifesto* manifesto)
{
    for (const TManifesto* m : manifestos(manifesto)) {
        RelatorioDAMDFe relatorio(m->MDFe, opcoes());
        // ArquivoPDF is overwritten on each pass, so after the loop it holds only the last
        // manifest's file.
        ArquivoPDF = ExportaDocumentoPDF(relatorio, m->NumID(), QStringLiteral("-mdfe.pdf"));
    }
}

void TFiscMDFeDAMDFeClass::ImprimirDAMDFePDF(QIODevice* stream, TManifesto* manifesto)
{
    ExigeStream(stream);
    // constFirst needs a non-empty list: with no manifest given, at least one must be loaded.
    RelatorioDAMDFe relatorio(manifestos(manifesto).constFirst()->MDFe, opcoes());
    ExportaPDF(relatorio, stream);
}

void TFiscMDFeDAMDFeClass::ImprimirEVENTO(const TEventoMDFe& eventos)
{
    ImprimeEventos(ItensDe(eventos), relatorioDoEvento(), PrintDialog);
}

void TFiscMDFeDAMDFeClass::ImprimirEVENTOPDF(const TEventoMDFe& eventos)
{
    ExportaEventosPDF(ItensDe(eventos), QStringLiteral("-procEventoMDFe.pdf"), relatorioDoEvento());
}

TFiscDFeReport::RelatorioDoEvento TFiscMDFeDAMDFeClass::relatorioDoEvento() const
{
    // The lambda captures this, so the returned function must not outlive this object. An event
    // whose manifest is not loaded gets a report with null MDF-e data. The time is taken when each
    // event's report is built.
    return [this](const TItemEvento& e) -> std::unique_ptr<Relatorio> {
        const TManifesto* m = DocumentoDoEvento(carregados(), e);
        return std::make_unique<RelatorioEventoMDFe>(e, m ? &m->MDFe : nullptr, QDateTime::currentDateTime());
    };
}

}  // namespace tarvo::impressao
