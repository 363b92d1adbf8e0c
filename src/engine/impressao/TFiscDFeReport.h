#pragma once

#include "engine/eventos/EventoCTe.h"
#include "engine/impressao/Relatorio.h"
#include "engine/impressao/Visualizador.h"

#include <QIODevice>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace tarvo::impressao {

struct TCasasDecimais {
    int qCom = 2;  // decimals of quantities
};

// Settings and output shared by the report components of the documents: where
// PDFs go, preview or direct printing, printer and copies, logo, footer texts
// and margins (mm).
class TFiscDFeReport {
public:
    // pastaBase: the application's folder (PDF default folder and the folder of bare names).
    explicit TFiscDFeReport(const QString& pastaBase);
    virtual ~TFiscDFeReport() = default;

    const QString& PathPDF() const { return pathPDF_; }
    // A value naming a ".pdf" file is split into the folder and NomeDocumento.
    void setPathPDF(const QString& caminho);
    QString NomeDocumento;
    // Each document's PDF in its own sub-folder of PathPDF (see ExportaPDF).
    bool UsaSeparadorPathPDF = false;
    bool MostraPreview = true;
    bool MostraSetup = false;
    bool MostraStatus = true;       // progress window while a report is drawn
    void setNumCopias(int copias);  // negative values are ignored
    QString Impressora;
    QString Logo;  // a file path or the image data itself
    QString Sistema = QStringLiteral("Tarvo");
    QString Usuario, Site, Email;
    double MargemSuperior = 8, MargemInferior = 8, MargemEsquerda = 6, MargemDireita = 5.1;
    bool ExpandeLogoMarca = false;
    TCasasDecimais CasasDecimais;
    // Name of the last PDF written (several names separated by CRLF for events).
    QString ArquivoPDF;

    // The preview and printer dialog; the Qt windows unless replaced.
    void setVisualizador(std::shared_ptr<Visualizador> visualizador) { visualizador_ = std::move(visualizador); }

    // The logo as an image; null when there is none or it cannot be read.
    QImage ImagemLogo() const;

protected:
    // Preview (MostraPreview) or direct printing with the printer settings; dialogoNaPrevia: the
    // preview's print button asks for the printer first.
    void Executa(Relatorio& relatorio, bool dialogoNaPrevia = true);
    // Writes the PDF named NomeDocumento, else nomePadrao, and returns its full path. A bare
    // name goes to PathPDF, below it into `subpasta` when UsaSeparadorPathPDF is set.
    QString ExportaPDF(Relatorio& relatorio, const QString& nomePadrao, const QString& subpasta = {});
    // Writes the PDF into a stream ("AStream precisa estar definido" without one).
    void ExportaPDF(Relatorio& relatorio, QIODevice* stream);
    // "AStream precisa estar definido" without a stream.
    static void ExigeStream(const QIODevice* stream);

    // The events of an event holder (Count, Items) in order.
    template <class Eventos>
    static QList<const eventos::TItemEvento*> ItensDe(const Eventos& eventos)
    {
        QList<const eventos::TItemEvento*> lista;
        for (int i = 0; i < eventos.Count(); ++i)
            lista << &eventos.Items(i);
        return lista;
    }
    // The report of one event.
    using RelatorioDoEvento = std::function<std::unique_ptr<Relatorio>(const eventos::TItemEvento&)>;
    // One report per event on the preview or the printer ("Nenhum relatorio foi inicializado."
    // without events).
    void ImprimeEventos(const QList<const eventos::TItemEvento*>& eventos, const RelatorioDoEvento& relatorio,
                        bool dialogoNaPrevia);
    // One PDF per event, named the event Id digits + sufixo, in the sub-folder of the event's
    // document key; ArquivoPDF lists the names separated by CRLF.
    void ExportaEventosPDF(const QList<const eventos::TItemEvento*>& eventos, const QString& sufixo,
                           const RelatorioDoEvento& relatorio);
    // Full path of the PDF named NomeDocumento, else nomePadrao (see ExportaPDF); its folder is
    // created.
    QString caminhoPDF(const QString& nomePadrao, const QString& subpasta) const;
    QPageLayout layout(const Relatorio& relatorio) const;

private:
    void pinta(Relatorio& relatorio, QPagedPaintDevice& destino);

    QString pastaBase_;
    QString pathPDF_;
    int numCopias_ = 1;
    std::shared_ptr<Visualizador> visualizador_;
};

}  // namespace tarvo::impressao
