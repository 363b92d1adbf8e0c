/*
 * Requests the invalidation of a range of CT-e numbers, which is only allowed for versions below
 * 4.00. DefinirURL picks the endpoint from the configured state. DefinirDadosMsg builds the Id and
 * the inutCTe request and signs it. TratarResposta reads infInut and, for the accepting codes,
 * builds ProcInutCTe and saves it.
 */
#include "engine/comum/UnidadesFederacao.h"
#include "engine/webservices/LeituraXml.h"
#include "engine/webservices/ServicosCTe.h"
#include "engine/xml/DocumentoXml.h"

#include <QDir>

namespace tarvo::webservices {

void TCTeInutilizacao::LimparRetorno()
{
    LimpaCabecalho();
    Protocolo.clear();
    NomeArquivo.clear();
    XML_ProcInutCTe.clear();
}

void TCTeInutilizacao::DefinirURL()
{
    const double versao = VersaoPedida();
    // The 3.99 threshold rejects 4.00 even when the version text converts to slightly less than 4.
    if (versao >= 3.99)
        Lancar(QStringLiteral("A partir da versão 4.00 o serviço de Inutilizadação foi descontinuado."));
    const cte::TConfiguracoesCTe& conf = fisc_.Fisc.Configuracoes;
    familia_ = TFiscCTeServicos::FamiliaDoModelo(Modelo);
    // The state comes from the configuration, since no document key is involved.
    uf_ = conf.WebServices.UF();
    if (conf.Geral.FormaEmissao == TFiscTipoEmissao::teSVCRS)
        uf_ = QStringLiteral("SVC-RS");
    if (conf.Geral.FormaEmissao == TFiscTipoEmissao::teSVCSP)
        uf_ = QStringLiteral("SVC-SP");
    producao_ = conf.WebServices.Ambiente == TFiscTipoAmbiente::taProducao;
    LerServico(familia_, uf_, producao_, QStringLiteral("CTeInutilizacao"), versao);
}

void TCTeInutilizacao::DefinirServicoEAction()
{
    // The header element is always sent, because this service only exists up to version 3.
    HeaderElement = QStringLiteral("cteCabecMsg");
    cUFCabecalho = CodigoUF();
    DefinirServicoPadrao(QStringLiteral("CteInutilizacao"), QStringLiteral("cteInutilizacaoCT"));
}

void TCTeInutilizacao::DefinirDadosMsg()
{
    const int cUF = fisc_.Fisc.Configuracoes.WebServices.UFCodigo();
    const TFiscTipoAmbiente ambiente = producao_ ? TFiscTipoAmbiente::taProducao : TFiscTipoAmbiente::taHomologacao;
    // The CNPJ is left-padded with zeros to 14 digits, both in the Id and in the CNPJ element.
    const QString cnpj = CNPJ.rightJustified(14, u'0');
    // The Id is "ID" followed by cUF (2 digits), CNPJ (14), model (2), series (3), first number
    // (9) and last number (9). For example, cUF 35, model 57, series 1 and numbers 10 to 20 give
    // "ID35" + CNPJ + "57001000000010000000020".
    id_ = QStringLiteral("ID") + QString::number(cUF).rightJustified(2, u'0') + cnpj +
          QString::number(Modelo).rightJustified(2, u'0') + QString::number(Serie).rightJustified(3, u'0') +
          QString::number(NumeroInicial).rightJustified(9, u'0') + QString::number(NumeroFinal).rightJustified(9, u'0');
    // The year is sent as two digits from Ano % 100, so 5 becomes "05". The justification is
    // trimmed and HTML-escaped so that characters like & and < keep the XML well formed.
    const QString pedido =
        QStringLiteral("<inutCTe xmlns=\"") + componente_.NamespaceURI() + QStringLiteral("\" versao=\"") +
        VersaoServico + QStringLiteral("\"><infInut Id=\"") + id_ + QStringLiteral("\"><tpAmb>") +
        TipoAmbienteToStr(ambiente) + QStringLiteral("</tpAmb><xServ>INUTILIZAR</xServ><cUF>") + QString::number(cUF) +
        QStringLiteral("</cUF><ano>") + QString::number(Ano % 100).rightJustified(2, u'0') +
        QStringLiteral("</ano><CNPJ>") + cnpj + QStringLiteral("</CNPJ><mod>") + QString::number(Modelo) +
        QStringLiteral("</mod><serie>") + QString::number(Serie) + QStringLiteral("</serie><nCTIni>") +
        QString::number(NumeroInicial) + QStringLiteral("</nCTIni><nCTFin>") + QString::number(NumeroFinal) +
        QStringLiteral("</nCTFin><xJust>") + Justificativa.trimmed().toHtmlEscaped() +
        QStringLiteral("</xJust></infInut></inutCTe>");
    try {
        DadosMsg = componente_.SSL.Assinar(pedido, QStringLiteral("inutCTe"), QStringLiteral("infInut"));
    } catch (const EFiscException&) {
        // The signing error's own message is dropped; only this fixed text is passed on.
        Lancar(QStringLiteral("Falha ao assinar Inutilização de numeração."));
    }
    ArqEnv = QStringLiteral("ped-inu");
    ArqResp = QStringLiteral("inu");
}

bool TCTeInutilizacao::TratarResposta()
{
    RetWS = ExtrairResultado({QStringLiteral("cteInutilizacaoCTResult")});
    xml::DocumentoXml doc;
    // infInut is searched for anywhere under the reply's root.
    xmlNodePtr inf = xml::Procura(CarregarRetorno(doc, RetWS), "infInut");
    LeCabecalho(inf);
    Protocolo = TextoFilho(inf, "nProt");
    Msg = xMotivo;
    // Both 102 and 682 build and save ProcInutCTe, but only 102 makes the method return true.
    if (cStat == 102 || cStat == 682) {
        // ProcInutCTe joins the signed request and the raw reply, each with its declaration
        // stripped.
        XML_ProcInutCTe = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutCTe xmlns=\"") +
                          componente_.NamespaceURI() + QStringLiteral("\" versao=\"") + VersaoServico +
                          QStringLiteral("\">") + SemDeclaracao(DadosMsg) + SemDeclaracao(RetWS) +
                          QStringLiteral("</ProcInutCTe>");
        const cte::TArquivosConfCTe& arquivos = fisc_.Fisc.Configuracoes.Arquivos;
        if (arquivos.Salvar) {
            const QString pasta = arquivos.GetPathInu(CNPJ);
            QString digitos = id_;
            // The file name is the Id without its "ID" prefix, which leaves only digits.
            digitos.remove(QStringLiteral("ID"));
            const QString nome = digitos + QStringLiteral("-procInutCTe.xml");
            // NomeArquivo is set only when the write succeeds.
            if (fisc_.Gravar(nome, XML_ProcInutCTe, pasta))
                NomeArquivo = QDir(pasta).filePath(nome);
        }
    }
    return cStat == 102;
}

QString TCTeInutilizacao::GerarMsgLog() const
{
    return QStringLiteral("Status Código: %1\r\n Status Descrição: %2\r\n Protocolo: %3")
        .arg(QString::number(cStat), xMotivo, Protocolo);
}

}  // namespace tarvo::webservices
