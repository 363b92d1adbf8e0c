#include "engine/impressao/TFiscMDFeDAMDFeClass.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/comum/ErroFiscal.h"
#include "engine/impressao/ArquivosPDF.h"
#include "engine/impressao/RelatorioEventoMDFe.h"

#include <QDateTime>

namespace tarvo::impressao {

using namespace tarvo::mdfe;
using eventos::TItemEvento;

QList<TManifesto*> TFiscMDFeDAMDFeClass::manifestos(TManifesto* manifesto) const
{
    if (manifesto)
        return {manifesto};
    QList<TManifesto*> todos;
    if (FiscMDFe)
        for (int i = 0; i < FiscMDFe->Manifestos.Count(); ++i)
            todos << &FiscMDFe->Manifestos[i];
    if (todos.isEmpty())
        SemRelatorio();
    return todos;
}

OpcoesDAMDFe TFiscMDFeDAMDFeClass::opcoes() const
{
    OpcoesDAMDFe o;
    o.Cancelada = Cancelada;
    o.Encerrado = Encerrado;
    o.Protocolo = Protocolo;
    o.Logo = ImagemLogo();
    o.ExpandeLogoMarca = ExpandeLogoMarca;
    o.Sistema = Sistema;
    o.Usuario = Usuario;
    o.Site = Site;
    o.Email = Email;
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
        const QString chave = SoLetrasEDigitos(m->NumID());
        ArquivoPDF = ExportaPDF(relatorio, chave.isEmpty() ? QString() : chave + QStringLiteral("-mdfe.pdf"),
                                SubpastaPDF(chave));
    }
}

void TFiscMDFeDAMDFeClass::ImprimirDAMDFePDF(QIODevice* stream, TManifesto* manifesto)
{
    if (!stream)
        throw EFiscException(QStringLiteral("AStream precisa estar definido"));
    RelatorioDAMDFe relatorio(manifestos(manifesto).constFirst()->MDFe, opcoes());
    ExportaPDF(relatorio, stream);
}

const TMDFe* TFiscMDFeDAMDFeClass::manifestoDoEvento(const TItemEvento& evento) const
{
    if (!FiscMDFe)
        return nullptr;
    const QString chave = documento::LimpaDocumento(evento.InfEvento.chCTe);
    for (int i = 0; i < FiscMDFe->Manifestos.Count(); ++i) {
        const TManifesto& m = FiscMDFe->Manifestos[i];
        if (!chave.isEmpty() && m.NumID() == chave)
            return &m.MDFe;
    }
    return nullptr;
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
    return [this](const TItemEvento& e) -> std::unique_ptr<Relatorio> {
        return std::make_unique<RelatorioEventoMDFe>(e, manifestoDoEvento(e), QDateTime::currentDateTime());
    };
}

}  // namespace tarvo::impressao
