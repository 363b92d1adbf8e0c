/*
 * Sends a RelatorioTabular to its destination. Preview and printer go through TFiscDFeReport's own
 * run, while PDF has the report draw onto PdfRelatorio, writing through a QSaveFile. A write
 * failure at open, during drawing (FalhaGravacaoPdf) or at commit becomes an EFiscException that
 * names the path and gives a reason the operator can read. The notice from AvisoFolhas, when there
 * is one, is painted on each sheet just before that sheet closes.
 */
#include "relatorios/ImpressaoRelatorio.h"

#include "engine/comum/ErroFiscal.h"
#include "engine/impressao/AvisoFolhas.h"
#include "relatorios/PdfRelatorio.h"
#include "relatorios/RelatorioTabular.h"

#include <QSaveFile>

#include <algorithm>

namespace tarvo::relatorios {

namespace {

// Why a file could not be written, as the operator reads it.
QString motivo(const QFileDevice& arquivo)
{
    // Maps the kind of QFileDevice error to a short message. Any other kind falls back to the
    // device's own errorString.
    switch (arquivo.error()) {
        case QFileDevice::ResourceError:
            return QStringLiteral("espaço insuficiente no disco");
        case QFileDevice::WriteError:
            return QStringLiteral("falha na gravação do disco");
        case QFileDevice::OpenError:
        case QFileDevice::PermissionsError:
            return QStringLiteral("sem permissão para gravar na pasta");
        case QFileDevice::RenameError:
            return QStringLiteral("o arquivo existente não pôde ser substituído");
        default:
            return QStringLiteral("erro de gravação (%1)").arg(arquivo.errorString());
    }
}

[[noreturn]] void falha(const QString& caminho, const QFileDevice& arquivo)
{
    throw EFiscException(
        QStringLiteral("Erro ao gerar PDF. Arquivo: %1 não pode ser gravado: %2").arg(caminho, motivo(arquivo)));
}

// The process's notice (the training mode's) across the middle of the sheet, translucent.
void pintaAviso(SuperficieRelatorio& superficie, FontesRelatorio& fontes, QSizeF area)
{
    const QString aviso = impressao::AvisoFolhas();
    if (aviso.isEmpty())
        return;
    constexpr double kMaximo = 22;
    // A band across the full width, from 45% to 55% of the height.
    const QRectF faixa(0, area.height() * 0.45, area.width(), area.height() * 0.1);
    const double largura = fontes.mede(aviso, true).largura * kMaximo * kMmPorPonto;
    // Takes the smallest of three sizes: 22 pt, the size that fills 95% of the band's width, and
    // the size whose line height (1.3 × pt in mm) fits the band's height. The 1e-9 floor avoids a
    // division by zero when the measured width is zero.
    const double pt = std::min(
        {kMaximo, kMaximo * faixa.width() * 0.95 / std::max(largura, 1e-9), faixa.height() / (kMmPorPonto * 1.3)});
    Escreve(superficie, fontes, faixa, aviso, pt, true, Qt::AlignCenter, QColor(160, 160, 160, 153));
}

}  // namespace

ImpressaoRelatorio::ImpressaoRelatorio(const QString& pastaAplicacao) : TFiscDFeReport(pastaAplicacao)
{
    MargemSuperior = MargemInferior = MargemEsquerda = MargemDireita = 10;
}

QString ImpressaoRelatorio::Executa(RelatorioTabular& relatorio, Destino destino, const QString& arquivoPDF)
{
    switch (destino) {
        case Destino::PDF:
            return escrevePDF(relatorio, arquivoPDF);
        case Destino::Imprimir:
            // Printer: no preview, and the page setup dialog is shown before printing.
            MostraPreview = false;
            MostraSetup = true;
            break;
        case Destino::Visualizar:
            MostraPreview = true;
            break;
    }
    // The non-PDF destinations return an empty path.
    TFiscDFeReport::Executa(relatorio, false);
    return {};
}

QString ImpressaoRelatorio::escrevePDF(const RelatorioTabular& relatorio, const QString& arquivoPDF)
{
    const QString caminho = caminhoPDF(arquivoPDF, {});
    // Written under a temporary name and renamed once complete.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        falha(caminho, arquivo);
    const QPageLayout pagina = layout(relatorio);
    const QSizeF area = pagina.paintRect(QPageLayout::Millimeter).size();
    FontesRelatorio fontes;
    // On FalhaGravacaoPdf, falha throws before commit. The QSaveFile is then discarded, so a file
    // already at `caminho` is left as it was.
    try {
        PdfRelatorio pdf(arquivo, pagina, fontes, Sistema);
        // Desenha calls this before each new sheet: the notice goes on the full sheet, and only
        // then does the next sheet start.
        relatorio.Desenha(pdf, fontes, area, [&] {
            pintaAviso(pdf, fontes, area);
            pdf.novaFolha();
        });
        // The last sheet gets its notice here, because termina closes it without calling the
        // callback.
        pintaAviso(pdf, fontes, area);
        pdf.termina();
    } catch (const FalhaGravacaoPdf&) {
        falha(caminho, arquivo);
    }
    // Commit moves the finished temporary file into place; its failure is reported like any other
    // write error.
    if (!arquivo.commit())
        falha(caminho, arquivo);
    return caminho;
}

}  // namespace tarvo::relatorios
