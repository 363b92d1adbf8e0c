/*
 * Fills the shared report options from the component's settings and names a document's PDF after
 * its key.
 */
#include "engine/impressao/TFiscDFeDocumentoReport.h"

#include "engine/comum/DocumentoFiscal.h"

namespace tarvo::impressao {

void TFiscDFeDocumentoReport::PreencheOpcoes(OpcoesRelatorio& opcoes) const
{
    opcoes.Protocolo = Protocolo;
    opcoes.Logo = ImagemLogo();
    opcoes.ExpandeLogoMarca = ExpandeLogoMarca;
    opcoes.Sistema = Sistema;
    opcoes.Usuario = Usuario;
    opcoes.Site = Site;
    opcoes.Email = Email;
}

QString TFiscDFeDocumentoReport::ChaveDoEvento(const eventos::TItemEvento& evento)
{
    return documento::LimpaDocumento(evento.InfEvento.chCTe);
}

QString TFiscDFeDocumentoReport::ExportaDocumentoPDF(Relatorio& relatorio, const QString& numId, const QString& sufixo)
{
    // The key keeps only letters and digits. When nothing remains, the default name is empty, so
    // caminhoPDF fails unless NomeDocumento is set.
    const QString chave = SoLetrasEDigitos(numId);
    return ExportaPDF(relatorio, chave.isEmpty() ? QString() : chave + sufixo, SubpastaPDF(chave));
}

}  // namespace tarvo::impressao
