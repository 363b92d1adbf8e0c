#include "engine/impressao/TFiscCTeDACTEClass.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/comum/ErroFiscal.h"
#include "engine/impressao/RelatorioEventoCTe.h"

#include <QDateTime>

namespace tarvo::impressao {

using namespace tarvo::cte;
using eventos::TEventoCTe;
using eventos::TItemEvento;

namespace {

[[noreturn]] void semRelatorio()
{
    throw EFiscException(QStringLiteral("Nenhum relatorio foi inicializado."));
}

// File names come from the documents read: only their letters and digits make the name, so that
// nothing read can lead the file elsewhere.
QString soLetrasEDigitos(const QString& texto)
{
    QString saida;
    for (QChar c : texto)
        if (c.isLetterOrNumber() && c.unicode() < 128)
            saida += c;
    return saida;
}

// Sub-folder of the PDFs of a document under PathPDF: model, year and month of the key, model.
QString subpastaPDF(const QString& chave)
{
    if (chave.size() != 44)
        return {};
    const QString codigo = chave.mid(20, 2);
    const QString modelo = codigo == QLatin1String("57")   ? QStringLiteral("CTe")
                           : codigo == QLatin1String("67") ? QStringLiteral("CTeOS")
                                                           : QString();
    const QString anoMes = QStringLiteral("20") + chave.mid(2, 4);
    return modelo.isEmpty() ? anoMes : modelo + u'/' + anoMes + u'/' + modelo;
}

}  // namespace

QList<Conhecimento*> TFiscCTeDACTEClass::documentos(Conhecimento* documento) const
{
    if (documento)
        return {documento};
    QList<Conhecimento*> todos;
    if (FiscCTe)
        for (int i = 0; i < FiscCTe->Conhecimentos.Count(); ++i)
            todos << &FiscCTe->Conhecimentos[i];
    if (todos.isEmpty())
        semRelatorio();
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
        const QString chave = soLetrasEDigitos(c->NumID());
        ArquivoPDF =
            ExportaPDF(relatorio, chave.isEmpty() ? QString() : chave + QStringLiteral("-cte.pdf"), subpastaPDF(chave));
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
    if (eventos.Count() == 0)
        semRelatorio();
    for (int i = 0; i < eventos.Count(); ++i) {
        const TItemEvento& e = eventos.Items(i);
        RelatorioEventoCTe relatorio(e, cteDoEvento(e), QDateTime::currentDateTime());
        Executa(relatorio, PrintDialog);
    }
}

void TFiscCTeDACTEClass::ImprimirEVENTOPDF(const TEventoCTe& eventos)
{
    if (eventos.Count() == 0)
        semRelatorio();
    QStringList nomes;
    for (int i = 0; i < eventos.Count(); ++i) {
        const TItemEvento& e = eventos.Items(i);
        RelatorioEventoCTe relatorio(e, cteDoEvento(e), QDateTime::currentDateTime());
        QString id;
        for (QChar c : e.InfEvento.Id)
            if (c.isDigit())
                id += c;
        nomes << ExportaPDF(relatorio, id.isEmpty() ? QString() : id + QStringLiteral("-procEventoCTe.pdf"),
                            subpastaPDF(soLetrasEDigitos(e.InfEvento.chCTe)));
    }
    ArquivoPDF = nomes.join(QStringLiteral("\r\n"));
}

}  // namespace tarvo::impressao
