#include "relatorios/ImpressaoRelatorio.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tarvo::relatorios {

namespace {

// Qt's PDF engine takes and frees two buffers of 10 MB for every sheet it closes. glibc gives
// such memory back to the system on each free and faults it in again for the next sheet, which
// took about a third of the time of a report of thousands of sheets; the process keeps it.
void mantemMemoriaEntreFolhas()
{
#ifdef __GLIBC__
    [[maybe_unused]] static const bool ajustado = [] {
        return mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024) == 1 && mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024) == 1;
    }();
#endif
}

}  // namespace

ImpressaoRelatorio::ImpressaoRelatorio(const QString& pastaAplicacao) : TFiscDFeReport(pastaAplicacao)
{
    MargemSuperior = MargemInferior = MargemEsquerda = MargemDireita = 10;
    mantemMemoriaEntreFolhas();
}

QString ImpressaoRelatorio::Executa(impressao::Relatorio& relatorio, Destino destino, const QString& arquivoPDF)
{
    switch (destino) {
        case Destino::PDF:
            return ExportaPDF(relatorio, arquivoPDF);
        case Destino::Imprimir:
            MostraPreview = false;
            MostraSetup = true;
            break;
        case Destino::Visualizar:
            MostraPreview = true;
            break;
    }
    TFiscDFeReport::Executa(relatorio, false);
    return {};
}

}  // namespace tarvo::relatorios
