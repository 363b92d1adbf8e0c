/*
 * Connects the CT-e component's loaded documents and events to the shared print and PDF routines
 * of TFiscDFeDocumentoReport. Every print builds fresh OpcoesDACTe from the current settings and
 * one RelatorioDACTe per document. Events get a RelatorioEventoCTe made by the callback from
 * relatorioDoEvento.
 */
#include "engine/impressao/TFiscCTeDACTEClass.h"

#include "engine/impressao/RelatorioEventoCTe.h"

#include <QDateTime>

namespace tarvo::impressao {

using namespace tarvo::cte;
using eventos::TEventoCTe;
using eventos::TItemEvento;

TConhecimentos* TFiscCTeDACTEClass::carregados() const
{
    // Null when no component is set, which DocumentosOuTodos treats as an empty list.
    return FiscCTe ? &FiscCTe->Conhecimentos : nullptr;
}

QList<Conhecimento*> TFiscCTeDACTEClass::documentos(Conhecimento* documento) const
{
    return DocumentosOuTodos(documento, carregados());
}

OpcoesDACTe TFiscCTeDACTEClass::opcoes() const
{
    OpcoesDACTe o;
    PreencheOpcoes(o);
    o.Situacao.Cancelada = Cancelada;
    o.Situacao.EPECEnviado = EPECEnviado;
    // The line-break marker comes from the component only when one is set; otherwise it keeps its
    // default.
    if (FiscCTe)
        o.Situacao.QuebradeLinha = FiscCTe->Configuracoes.WebServices.QuebradeLinha;
    o.ImprimirHoraSaida = ImprimirHoraSaida;
    o.HoraSaida = ImprimirHoraSaida_Hora;
    o.CasasQuantidade = CasasDecimais.qCom;
    o.TamanhoPapel = TamanhoPapel;
    o.ExibeResumoCanhoto = ExibeResumoCanhoto;
    return o;
}

void TFiscCTeDACTEClass::ImprimirDACTe(Conhecimento* documento)
{
    for (const Conhecimento* c : documentos(documento)) {
        RelatorioDACTe relatorio(c->CTe, opcoes());
        Executa(relatorio, PrintDialog);
    }
}

void TFiscCTeDACTEClass::ImprimirDACTePDF(Conhecimento* documento)
{
    for (Conhecimento* c : documentos(documento)) {
        RelatorioDACTe relatorio(c->CTe, opcoes());
        // ArquivoPDF is overwritten on every pass, so after the loop it names the last PDF, while
        // each document keeps its own in NomeArqPDF.
        ArquivoPDF = ExportaDocumentoPDF(relatorio, c->NumID(), QStringLiteral("-cte.pdf"));
        c->NomeArqPDF = ArquivoPDF;
    }
}

void TFiscCTeDACTEClass::ImprimirDACTePDF(QIODevice* stream, Conhecimento* documento)
{
    // The stream is checked before any document is looked up.
    ExigeStream(stream);
    RelatorioDACTe relatorio(documentos(documento).constFirst()->CTe, opcoes());
    ExportaPDF(relatorio, stream);
}

void TFiscCTeDACTEClass::ImprimirEVENTO(const TEventoCTe& eventos)
{
    ImprimeEventos(ItensDe(eventos), relatorioDoEvento(), PrintDialog);
}

void TFiscCTeDACTEClass::ImprimirEVENTOPDF(const TEventoCTe& eventos)
{
    ExportaEventosPDF(ItensDe(eventos), QStringLiteral("-procEventoCTe.pdf"), relatorioDoEvento());
}

TFiscDFeReport::RelatorioDoEvento TFiscCTeDACTEClass::relatorioDoEvento() const
{
    // The lambda holds this, so the callback is usable only while this object lives. At each call
    // it looks up the loaded CT-e by the event key and takes the current time as the print time.
    return [this](const TItemEvento& e) -> std::unique_ptr<Relatorio> {
        const Conhecimento* c = DocumentoDoEvento(carregados(), e);
        return std::make_unique<RelatorioEventoCTe>(e, c ? &c->CTe : nullptr, QDateTime::currentDateTime());
    };
}

}  // namespace tarvo::impressao
