/*
 * Sends reports to a printer, a preview or a PDF. Executa and ExportaPDF set the destination's
 * page layout from the report and the margins. pinta then lets the report draw and stamps the
 * sheet notice on each sheet. caminhoPDF resolves a PDF's path from NomeDocumento, pathPDF_ or the
 * base folder, and QSaveFile writes the file. Event batches build one report per event through a
 * caller's callback.
 */
#include "engine/impressao/TFiscDFeReport.h"

#include "engine/comum/ErroFiscal.h"
#include "engine/comum/Texto.h"
#include "engine/impressao/ArquivosPDF.h"
#include "engine/impressao/AvisoFolhas.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace tarvo::impressao {

namespace {

const QString kExtensao = QStringLiteral(".pdf");

QString comSeparador(const QString& pasta)
{
    // An empty folder stays empty; otherwise a '/' is added unless the folder already ends in a
    // slash or backslash.
    return pasta.isEmpty() || pasta.endsWith(u'/') || pasta.endsWith(u'\\') ? pasta : pasta + u'/';
}

// Until the program gives it its windows, a report has no preview nor printer dialog.
class SemJanelas : public Visualizador {
public:
    void Visualizar(QPrinter&, const std::function<void(QPrinter&)>&) override
    {
        throw EFiscException(QStringLiteral("Não há janela de visualização da impressão neste programa."));
    }
    // Returning false makes Executa return without printing when MostraSetup is on.
    bool ConfigurarImpressora(QPrinter&) override { return false; }
};

}  // namespace

TFiscDFeReport::TFiscDFeReport(const QString& pastaBase)
    : pastaBase_(pastaBase),
      pathPDF_(comSeparador(QDir(pastaBase).filePath(QStringLiteral("pdf")))),
      visualizador_(std::make_shared<SemJanelas>())
{
}

void TFiscDFeReport::setPathPDF(const QString& caminho)
{
    // A path ending in .pdf, in any case, is split: 'saida/nota.PDF' sets the folder to 'saida/'
    // and NomeDocumento to 'nota.PDF'. Any other path is taken as the folder.
    if (caminho.endsWith(kExtensao, Qt::CaseInsensitive)) {
        const QFileInfo info(caminho);
        pathPDF_ = comSeparador(info.path());
        NomeDocumento = info.fileName();
        return;
    }
    pathPDF_ = comSeparador(caminho);
}

void TFiscDFeReport::setNumCopias(int copias)
{
    // Negative counts are ignored; zero is kept.
    if (copias >= 0)
        numCopias_ = copias;
}

QImage TFiscDFeReport::ImagemLogo() const
{
    const QString texto = Logo.trimmed();
    if (texto.isEmpty())
        return {};
    // Logo is tried first as a file path, and text holding a NUL character is never treated as a
    // path. Otherwise the untrimmed text is loaded as Latin-1 image bytes, and a failed load gives
    // a null image.
    if (!texto.contains(QChar(u'\0')) && QFileInfo::exists(texto))
        return QImage(texto);
    QImage imagem;
    if (imagem.loadFromData(Logo.toLatin1()))
        return imagem;
    return {};
}

QPageLayout TFiscDFeReport::layout(const Relatorio& relatorio) const
{
    return QPageLayout(relatorio.Papel(), relatorio.Orientacao(),
                       QMarginsF(MargemEsquerda, MargemSuperior, MargemDireita, MargemInferior),
                       QPageLayout::Millimeter);
}

void TFiscDFeReport::pinta(Relatorio& relatorio, QPagedPaintDevice& destino)
{
    QPainter painter;
    if (!painter.begin(&destino))
        throw EFiscException(QStringLiteral("Erro ao iniciar a impressão"));
    // The report gets the printable area in millimetres, so it draws in the same units whatever
    // the resolution of the device.
    const QSizeF area = destino.pageLayout().paintRect(QPageLayout::Millimeter).size();
    Visualizador* status = MostraStatus ? visualizador_.get() : nullptr;
    const auto folha = [status](int n) {
        if (status)
            status->Status(QStringLiteral("Gerando relatório, folha %1").arg(n));
    };
    // The progress window closes however the drawing ends.
    const std::unique_ptr<Visualizador, void (*)(Visualizador*)> fecha(status, [](Visualizador* v) {
        if (v)
            v->Status({});
    });
    int n = 1;
    folha(n);
    // Each new-sheet request stamps the notice on the sheet being left, then starts the next sheet
    // and shows its number. The stamp after Pinta covers the last sheet, so each sheet gets the
    // notice once.
    relatorio.Pinta(painter, area, [&] {
        PintaAvisoFolha(painter, area);
        destino.newPage();
        folha(++n);
    });
    PintaAvisoFolha(painter, area);
    painter.end();
}

void TFiscDFeReport::Executa(Relatorio& relatorio, bool dialogoNaPrevia)
{
    QPrinter impressora(QPrinter::HighResolution);
    // The named printer replaces the default only when it is set and differs from the default, and
    // only if the system lists it.
    if (!Impressora.isEmpty() && impressora.printerName() != Impressora) {
        if (!QPrinterInfo::availablePrinterNames().contains(Impressora))
            throw EFiscException(QStringLiteral("Impressora não encontrada: ") + Impressora);
        impressora.setPrinterName(Impressora);
    }
    if (QPrinterInfo(impressora).supportedDuplexModes().contains(QPrinter::DuplexNone))
        impressora.setDuplex(QPrinter::DuplexNone);
    impressora.setCopyCount(numCopias_);
    impressora.setPageLayout(layout(relatorio));
    if (MostraPreview) {
        visualizador_->setDialogoAoImprimir(dialogoNaPrevia);
        // The preview draws through the lambda, which holds the report by reference.
        visualizador_->Visualizar(impressora, [this, &relatorio](QPrinter& destino) { pinta(relatorio, destino); });
        return;
    }
    if (MostraSetup && !visualizador_->ConfigurarImpressora(impressora))
        return;
    if (!impressora.isValid())
        throw EFiscException(QStringLiteral("Nenhuma impressora disponível para imprimir"));
    pinta(relatorio, impressora);
}

QString TFiscDFeReport::caminhoPDF(const QString& nomePadrao, const QString& subpasta) const
{
    // NomeDocumento takes precedence over the default name, and '.pdf' is appended when missing. A
    // name containing a slash or backslash keeps its own folder; otherwise the file goes to
    // pathPDF_, or to the base folder when that is empty. With UsaSeparadorPathPDF the sub-folder
    // goes below: 'x/a.pdf' with 'CTe' gives 'x/CTe/a.pdf'.
    QString nome = NomeDocumento.trimmed().isEmpty() ? nomePadrao.trimmed() : NomeDocumento.trimmed();
    if (nome.isEmpty())
        throw EFiscException(QStringLiteral("Erro ao gerar PDF. Arquivo não informado"));
    if (!nome.endsWith(kExtensao, Qt::CaseInsensitive))
        nome += kExtensao;
    const QFileInfo info(nome);
    QString pasta;
    if (nome.contains(u'/') || nome.contains(u'\\'))
        pasta = info.path();
    else
        pasta = pathPDF_.isEmpty() ? pastaBase_ : pathPDF_;
    if (UsaSeparadorPathPDF && !subpasta.isEmpty())
        pasta = QDir(pasta).filePath(subpasta);
    if (!QDir().mkpath(pasta))
        throw EFiscException(QStringLiteral("Erro ao gerar PDF. Diretório: ") + pasta +
                             QStringLiteral(" não pode ser criado"));
    return QDir(pasta).filePath(info.fileName());
}

QString TFiscDFeReport::ExportaPDF(Relatorio& relatorio, const QString& nomePadrao, const QString& subpasta)
{
    const QString caminho = caminhoPDF(nomePadrao, subpasta);
    // The file is replaced only once the new one is complete.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw EFiscException(QStringLiteral("Erro ao gerar PDF. Arquivo: ") + caminho +
                             QStringLiteral(" não pode ser gravado: ") + arquivo.errorString());
    // If drawing throws, the QSaveFile is destroyed uncommitted and any existing file at the path
    // is left as it was.
    ExportaPDF(relatorio, &arquivo);
    if (!arquivo.commit())
        throw EFiscException(QStringLiteral("Erro ao gerar PDF. Arquivo: ") + caminho +
                             QStringLiteral(" não pode ser gravado: ") + arquivo.errorString());
    return caminho;
}

void TFiscDFeReport::ExigeStream(const QIODevice* stream)
{
    if (!stream)
        throw EFiscException(QStringLiteral("AStream precisa estar definido"));
}

void TFiscDFeReport::ExportaPDF(Relatorio& relatorio, QIODevice* stream)
{
    ExigeStream(stream);
    QPdfWriter pdf(stream);
    pdf.setResolution(600);
    pdf.setCreator(Sistema);
    pdf.setPageLayout(layout(relatorio));
    pinta(relatorio, pdf);
}

void TFiscDFeReport::ImprimeEventos(const QList<const eventos::TItemEvento*>& eventos,
                                    const RelatorioDoEvento& relatorio, bool dialogoNaPrevia)
{
    if (eventos.isEmpty())
        SemRelatorio();
    // Each report the callback returns lives only until its Executa call ends.
    for (const eventos::TItemEvento* e : eventos)
        Executa(*relatorio(*e), dialogoNaPrevia);
}

void TFiscDFeReport::ExportaEventosPDF(const QList<const eventos::TItemEvento*>& eventos, const QString& sufixo,
                                       const RelatorioDoEvento& relatorio)
{
    if (eventos.isEmpty())
        SemRelatorio();
    QStringList nomes;
    for (const eventos::TItemEvento* e : eventos) {
        // The PDF is named after the digits of the event Id plus the suffix. An Id with no digits
        // leaves the default name empty, so caminhoPDF fails unless NomeDocumento is set. The
        // sub-folder comes from the event's key.
        const QString id = texto::soDigitos(e->InfEvento.Id);
        nomes << ExportaPDF(*relatorio(*e), id.isEmpty() ? QString() : id + sufixo,
                            SubpastaPDF(SoLetrasEDigitos(e->InfEvento.chCTe)));
    }
    // ArquivoPDF lists every file written, separated by CR LF.
    ArquivoPDF = nomes.join(QStringLiteral("\r\n"));
}

}  // namespace tarvo::impressao
