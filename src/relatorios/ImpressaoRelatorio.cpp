#include "relatorios/ImpressaoRelatorio.h"

namespace tarvo::relatorios {

ImpressaoRelatorio::ImpressaoRelatorio(const QString& pastaAplicacao) : TFiscDFeReport(pastaAplicacao)
{
    MargemSuperior = MargemInferior = MargemEsquerda = MargemDireita = 10;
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
