#include "engine/impressao/TFiscCTeDACTEClass.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/comum/ErroFiscal.h"
#include "engine/impressao/ArquivosPDF.h"
#include "engine/impressao/RelatorioEventoCTe.h"

#include <QDateTime>

namespace tarvo::impressao {

using namespace tarvo::cte;
using eventos::TEventoCTe;
using eventos::TItemEvento;

QList<Conhecimento*> TFiscCTeDACTEClass::documentos(Conhecimento* documento) const
{
    if (documento)
        return {documento};
    QList<Conhecimento*> todos;
    if (FiscCTe)
        for (int i = 0; i < FiscCTe->Conhecimentos.Count(); ++i)
            todos << &FiscCTe->Conhecimentos[i];
    if (todos.isEmpty())
        SemRelatorio();
    return todos;
}

OpcoesDACTe TFiscCTeDACTEClass::opcoes() const
{
    OpcoesDACTe o;
    o.Situacao.Cancelada = Cancelada;
    o.Situacao.EPECEnviado = EPECEnviado;
    if (FiscCTe)
        o.Situacao.QuebradeLinha = FiscCTe->Configuracoes.WebServices.QuebradeLinha;
    o.Protocolo = Protocolo;
    o.Logo = ImagemLogo();
    o.ExpandeLogoMarca = ExpandeLogoMarca;
    o.Sistema = Sistema;
    o.Usuario = Usuario;
    o.Site = Site;
    o.Email = Email;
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
        const QString chave = SoLetrasEDigitos(c->NumID());
        ArquivoPDF =
            ExportaPDF(relatorio, chave.isEmpty() ? QString() : chave + QStringLiteral("-cte.pdf"), SubpastaPDF(chave));
        c->NomeArqPDF = ArquivoPDF;
    }
}

void TFiscCTeDACTEClass::ImprimirDACTePDF(QIODevice* stream, Conhecimento* documento)
{
    if (!stream)
        throw EFiscException(QStringLiteral("AStream precisa estar definido"));
    RelatorioDACTe relatorio(documentos(documento).constFirst()->CTe, opcoes());
    ExportaPDF(relatorio, stream);
}

const TCTe* TFiscCTeDACTEClass::cteDoEvento(const TItemEvento& evento) const
{
    if (!FiscCTe)
        return nullptr;
    const QString chave = documento::LimpaDocumento(evento.InfEvento.chCTe);
    for (int i = 0; i < FiscCTe->Conhecimentos.Count(); ++i) {
        const Conhecimento& c = FiscCTe->Conhecimentos[i];
        if (!chave.isEmpty() && c.NumID() == chave)
            return &c.CTe;
    }
    return nullptr;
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
    return [this](const TItemEvento& e) -> std::unique_ptr<Relatorio> {
        return std::make_unique<RelatorioEventoCTe>(e, cteDoEvento(e), QDateTime::currentDateTime());
    };
}

}  // namespace tarvo::impressao
