/*
 * Holds what every CT-e service shares, plus the component's operations that drive the services in
 * order. TCTeWebService resolves family, UF and environment from the first loaded document, or the
 * configuration, to pick an endpoint from the service table. TFiscCTeServicos validates counts and
 * inputs and fills defaults. It then runs one service after another: reception then receipt
 * polling, or consultation then event sending. AplicarProtocolo is the single place where an
 * authority protocol becomes a document's processed XML and saved file.
 */
#include "engine/webservices/ServicosCTe.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/comum/UnidadesFederacao.h"
#include "engine/cte/EscritorCTe.h"
#include "engine/cte/TiposCTe.h"
#include "engine/webservices/LeituraXml.h"
#include "engine/xml/DocumentoXml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarvo::webservices {

using cte::EFiscCTeException;

// ---------------------------------------------------------------------------------------------
// TCTeWebService

TCTeWebService::TCTeWebService(TFiscCTeServicos& fisc, TStatusFiscCTe status)
    : TDFeWebService(fisc), fisc_(fisc), status_(status)
{
    // Every CT-e service wraps its payload in the cteDadosMsg body element.
    BodyElement = QStringLiteral("cteDadosMsg");
}

void TCTeWebService::AlterarStatus(bool iniciando)
{
    // The component shows the service's own status while it runs, and idle when it ends.
    fisc_.setStatus(iniciando ? status_ : TStatusFiscCTe::stCTeIdle);
}

void TCTeWebService::Lancar(const QString& mensagem) const
{
    throw EFiscCTeException(mensagem);
}

double TCTeWebService::VersaoPedida() const
{
    cte::TConhecimentos& docs = fisc_.Fisc.Conhecimentos;
    // A document's layout version wins only when it is set (positive); otherwise the configured
    // version's text, such as "4.00", is parsed as a number.
    if (docs.Count() > 0 && docs.Items(0).CTe.infCTe.versao > 0)
        return docs.Items(0).CTe.infCTe.versao;
    return cte::EnumToStr(fisc_.Fisc.Configuracoes.Geral.VersaoDF).toDouble();
}

int TCTeWebService::CodigoUF() const
{
    // uf_ holds the sigla DefinirURLDoServico chose. For SVC-RS or SVC-SP it has no state code, so
    // the configured UF's code is used instead.
    const int codigo = uf::CodigoUF(uf_);
    return codigo > 0 ? codigo : fisc_.Fisc.Configuracoes.WebServices.UFCodigo();
}

void TCTeWebService::DefinirURLDoServico(const QString& servico)
{
    const cte::TConfiguracoesCTe& conf = fisc_.Fisc.Configuracoes;
    cte::TConhecimentos& docs = fisc_.Fisc.Conhecimentos;
    TFiscTipoAmbiente ambiente = conf.WebServices.Ambiente;
    QString uf = conf.WebServices.UF();
    // The configured model gives the family only when no document is loaded; otherwise the first
    // document's model and tpCTe decide it.
    familia_ = fisc_.FamiliaConfigurada();
    if (docs.Count() > 0) {
        const cte::TCTe& c = docs.Items(0).CTe;
        const bool simplificado =
            c.ide.tpCTe == cte::TpcteTipoCTe::tcSimplificado || c.ide.tpCTe == cte::TpcteTipoCTe::tcSubstSimplificado;
        familia_ = TFiscCTeServicos::FamiliaDoModelo(c.ide.mod, simplificado);
        if (c.ide.cUF > 0)
            uf = uf::SiglaUF(c.ide.cUF);
        // Raises before any request when the document's tpAmb differs from the configured
        // environment, so a test document never reaches production or the reverse.
        if (c.ide.tpAmb != conf.WebServices.Ambiente)
            Lancar(
                QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                               "(Configuracoes.WebServices.Ambiente)"));
        ambiente = c.ide.tpAmb;
    }
    // A contingency emission form overrides the document's UF, so the request goes to the SVC
    // authorizer's section of the table.
    if (conf.Geral.FormaEmissao == TFiscTipoEmissao::teSVCRS)
        uf = QStringLiteral("SVC-RS");
    if (conf.Geral.FormaEmissao == TFiscTipoEmissao::teSVCSP)
        uf = QStringLiteral("SVC-SP");
    uf_ = uf;
    producao_ = ambiente == TFiscTipoAmbiente::taProducao;
    // The family, UF, environment flag, service name and requested version together pick the URL
    // and version from the table.
    LerServico(familia_, uf_, producao_, servico, VersaoPedida());
}

// ---------------------------------------------------------------------------------------------
// TFiscCTeServicos

TFiscCTeServicos::TFiscCTeServicos(cte::TFiscCTe& fisc)
    : TComponenteDFe(fisc.SSL, fisc.Configuracoes.Geral, fisc.Configuracoes.WebServices,
                     fisc.Configuracoes.Certificados, fisc.Configuracoes.Arquivos),
      Fisc(fisc)
{
    // The document component asks this object for its QR-code URL base; the lambda captures this,
    // hence the reset in the destructor.
    Fisc.UrlQRCode = [this](int cUF, TFiscTipoAmbiente ambiente) { return GetURLQRCode(cUF, ambiente); };
}

TFiscCTeServicos::~TFiscCTeServicos()
{
    // Clears the callback so the document component cannot call into a destroyed services object.
    Fisc.UrlQRCode = nullptr;
}

void TFiscCTeServicos::setStatus(TStatusFiscCTe status)
{
    // Listeners hear only real changes: setting the current status again does nothing.
    if (status == status_)
        return;
    status_ = status;
    if (OnStatusChange)
        OnStatusChange(status);
}

QString TFiscCTeServicos::NamespaceURI() const
{
    return cte::kNamespaceCTe;
}

void TFiscCTeServicos::GerarLog(const QString& mensagem, bool& tratado)
{
    if (Fisc.OnGerarLog)
        Fisc.OnGerarLog(mensagem, tratado);
}

bool TFiscCTeServicos::Gravar(const QString& nomeArquivo, const QString& conteudo, const QString& pasta)
{
    return Fisc.Gravar(nomeArquivo, conteudo, pasta);
}

QString TFiscCTeServicos::FamiliaDoModelo(int mod, bool simplificado)
{
    // Model 64 maps to "GTVe" and 67 to "CTeOS". Any other model, 57 included, maps to "CTeSimp"
    // when simplified and to "CTe" otherwise.
    switch (mod) {
        case 64:
            return QStringLiteral("GTVe");
        case 67:
            return QStringLiteral("CTeOS");
        default:
            return simplificado ? QStringLiteral("CTeSimp") : QStringLiteral("CTe");
    }
}

QString TFiscCTeServicos::FamiliaConfigurada() const
{
    switch (Fisc.Configuracoes.Geral.ModeloDF()) {
        case cte::TModeloCTe::moGTVe:
            return QStringLiteral("GTVe");
        case cte::TModeloCTe::moCTeOS:
            return QStringLiteral("CTeOS");
        case cte::TModeloCTe::moCTeSimp:
            return QStringLiteral("CTeSimp");
        case cte::TModeloCTe::moCTe:
            break;
    }
    return QStringLiteral("CTe");
}

cte::Conhecimento* TFiscCTeServicos::DocumentoDaChave(const QString& chave)
{
    // The key is normalised by LimpaDocumento before being compared with each loaded document's
    // NumID; the first match is returned.
    const QString procurada = documento::LimpaDocumento(chave);
    for (int i = 0; i < Fisc.Conhecimentos.Count(); ++i)
        if (Fisc.Conhecimentos.Items(i).NumID() == procurada)
            return &Fisc.Conhecimentos.Items(i);
    return nullptr;
}

ServicoResolvido TFiscCTeServicos::LerServicoDeParams(const QString& familia, const QString& uf,
                                                      TFiscTipoAmbiente ambiente, const QString& servico, double versao)
{
    // Builds the section name from family, UF and the production flag, then asks the table for the
    // service at that version.
    return Tabela().Servico(TabelaServicos::NomeSecao(familia, uf, ambiente == TFiscTipoAmbiente::taProducao), servico,
                            versao);
}

QString TFiscCTeServicos::GetURLQRCode(int cUF, TFiscTipoAmbiente ambiente)
{
    // The QR-code base follows the configured model's family, not a loaded document's.
    return Tabela().Chave(
        TabelaServicos::NomeSecao(FamiliaConfigurada(), uf::SiglaUF(cUF), ambiente == TFiscTipoAmbiente::taProducao),
        QStringLiteral("URL-QRCode"));
}

QString TFiscCTeServicos::GetURLConsulta(int cUF, TFiscTipoAmbiente ambiente)
{
    return Tabela().Chave(
        TabelaServicos::NomeSecao(FamiliaConfigurada(), uf::SiglaUF(cUF), ambiente == TFiscTipoAmbiente::taProducao),
        QStringLiteral("URL-ConsultaCTe"));
}

void TFiscCTeServicos::AplicarProtocolo(cte::Conhecimento& doc, const QString& protCTe, const QString& versao)
{
    // The digest check runs before anything is changed, so a mismatch leaves procCTe and the XML
    // as they were.
    const cte::TProcCTe protocolo = LeProtocoloCTe(protCTe);
    const QString chave = doc.NumID();
    if (Fisc.Configuracoes.Geral.ValidarDigest && !protocolo.digVal.isEmpty() &&
        protocolo.digVal != doc.CTe.signature.DigestValue)
        throw EFiscCTeException(QStringLiteral("DigestValue do documento ") + chave + QStringLiteral(" não confere."));
    doc.CTe.procCTe = protocolo;

    const QString elemento = cte::ElementoDocumento(doc.CTe);
    // The signed element is cut out of the document's current XML, and the processed wrapper then
    // replaces the XML original.
    const QString assinado = CortaElemento(doc.Assinado() ? doc.XMLAssinado() : doc.XMLOriginal(), elemento);
    doc.setXMLOriginal(MontaProcessado(elemento, assinado, protCTe, versao));

    const cte::TArquivosConfCTe& arquivos = Fisc.Configuracoes.Arquivos;
    // Nothing is written when saving is off, or when only processed documents are saved and this
    // protocol did not make the document processed.
    if (!arquivos.Salvar || (arquivos.SalvarApenasCTeProcessados && !doc.Processado()))
        return;
    const QString carregado = doc.NomeArq;
    // A document loaded from an existing file has that file rewritten with the processed XML.
    if (!carregado.isEmpty() && QFile::exists(carregado))
        Fisc.Gravar(carregado, doc.XMLOriginal());
    // The emission date feeds the folder only when the per-emission-date option is on; otherwise
    // an invalid date is passed.
    const QDateTime data = arquivos.EmissaoPathCTe ? doc.CTe.ide.dhEmi : QDateTime();
    const QString calculado =
        QDir(arquivos.GetPathCTe(doc.CTe.emit.CNPJ, doc.CTe.emit.IE, data,
                                 cte::LiteralModelo(cte::StrToEnum<cte::TModeloCTe>(QString::number(doc.CTe.ide.mod)))))
            .filePath(doc.CalcularNomeArquivo());
    // The computed path gets its own copy unless it is the same file just rewritten, which avoids
    // writing one file twice.
    if (QFileInfo(calculado).absoluteFilePath() != QFileInfo(carregado).absoluteFilePath())
        doc.GravarXML(calculado);
}

bool TFiscCTeServicos::Enviar(int lote, bool imprimir, bool sincrono)
{
    TCTeRecepcao& recepcao = WebServices.Enviar;
    // Both services are cleared first, so a previous send's receipt, protocols and Sincrono
    // setting cannot leak into this one.
    recepcao.Clear();
    WebServices.Retorno.Clear();
    const int n = Fisc.Conhecimentos.Count();
    if (n <= 0)
        throw EFiscCTeException(QStringLiteral("ERRO: Nenhum CT-e adicionado ao Lote"));
    // At most 1 document goes in a synchronous send and at most 50 in a lot.
    if (sincrono && n > 1)
        throw EFiscCTeException(
            QStringLiteral("ERRO: Conjunto de CT-e transmitidos (máximo de 1 CT-e) excedido. Quantidade atual: ") +
            QString::number(n));
    if (!sincrono && n > 50)
        throw EFiscCTeException(
            QStringLiteral("ERRO: Conjunto de CT-e transmitidos (máximo de 50 CT-e) excedido. Quantidade atual: ") +
            QString::number(n));
    // What the caller already signed and validated goes as it is: signing again would only
    // produce the same document at the cost of a second signature.
    for (int i = 0; i < n; ++i) {
        cte::Conhecimento& documento = Fisc.Conhecimentos.Items(i);
        if (documento.ProntoParaEnvio())
            continue;
        documento.Assinar();
        documento.Validar();
    }

    recepcao.Lote = lote;
    // Layout 4.00 documents go synchronously even when the caller asked for a lot.
    recepcao.Sincrono = sincrono || Fisc.Conhecimentos.Items(0).CTe.infCTe.versao >= 3.99;
    if (!recepcao.Executar()) {
        // GerarException is given the reception's message; false is returned only if it returns
        // without raising.
        recepcao.GerarException(recepcao.Msg);
        return false;
    }
    // Receipt polling runs for every lot send, and for a synchronous send only when it still
    // produced a receipt with status 103.
    if (!recepcao.Sincrono || (!recepcao.Recibo.isEmpty() && recepcao.cStat == 103)) {
        TCTeRetRecepcao& retorno = WebServices.Retorno;
        retorno.Recibo = recepcao.Recibo;
        if (!retorno.Executar()) {
            retorno.GerarException(retorno.Msg);
            return false;
        }
    }
    // Only confirmed documents are printed, and only when a printer callback is linked.
    if (imprimir && ImprimirDocumento)
        for (int i = 0; i < Fisc.Conhecimentos.Count(); ++i)
            if (Fisc.Conhecimentos.Items(i).Confirmado())
                ImprimirDocumento(Fisc.Conhecimentos.Items(i));
    return true;
}

bool TFiscCTeServicos::Consultar(const QString& chave, bool extrairEventos)
{
    QString procurada = chave;
    // A blank key falls back to the first loaded document; with no document the blank key goes to
    // setCTeChave as it is.
    if (procurada.trimmed().isEmpty() && Fisc.Conhecimentos.Count() > 0)
        procurada = Fisc.Conhecimentos.Items(0).NumID();
    TCTeConsulta& consulta = WebServices.Consulta;
    consulta.Clear();
    consulta.setCTeChave(procurada);
    consulta.ExtrairEventos = extrairEventos;
    if (!consulta.Executar()) {
        consulta.GerarException(consulta.Msg);
        return false;
    }
    return true;
}

bool TFiscCTeServicos::EnviarEvento(int lote)
{
    // An event lot must hold from 1 to 20 events.
    const int n = EventoCTe.Count();
    if (n <= 0)
        throw EFiscCTeException(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
    if (n > 20)
        throw EFiscCTeException(
            QStringLiteral("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: ") +
            QString::number(n));
    EventoCTe.idLote = lote;
    for (int i = 0; i < n; ++i) {
        eventos::TInfEvento& inf = EventoCTe.Items(i).InfEvento;
        // A sequence number of 0 is taken as the first event of its type.
        if (inf.nSeqEvento == 0)
            inf.nSeqEvento = 1;
        inf.tpAmb = Fisc.Configuracoes.WebServices.Ambiente;
        // With no loaded document the event is sent as given: key, CNPJ and protocol are not
        // filled.
        if (Fisc.Conhecimentos.Count() == 0)
            continue;
        cte::Conhecimento* doc = nullptr;
        // A blank key means the first loaded document. A key that matches no loaded document
        // raises instead of being sent.
        if (inf.chCTe.trimmed().isEmpty()) {
            doc = &Fisc.Conhecimentos.Items(0);
        } else {
            doc = DocumentoDaChave(inf.chCTe);
            if (!doc)
                throw EFiscCTeException(QStringLiteral("Não existe CTe com a chave [") + inf.chCTe +
                                        QStringLiteral("] carregado"));
        }
        if (inf.CNPJ.trimmed().isEmpty())
            inf.CNPJ = doc->CTe.emit.CNPJ;
        if (inf.chCTe.trimmed().isEmpty())
            inf.chCTe = doc->NumID();
        // A cancellation without nProt takes the document's stored protocol, else consults the key
        // and uses the protocol found.
        if (inf.tpEvento == eventos::TFiscTipoEvento::teCancelamento && inf.detEvento.nProt.trimmed().isEmpty()) {
            inf.detEvento.nProt = doc->CTe.procCTe.nProt;
            if (inf.detEvento.nProt.trimmed().isEmpty()) {
                Consultar(inf.chCTe);
                inf.detEvento.nProt = WebServices.Consulta.Protocolo;
            }
        }
    }
    TCTeEnvEvento& envio = WebServices.EnvEvento;
    envio.idLote = lote;
    if (!envio.Executar()) {
        envio.GerarException(envio.Msg);
        return false;
    }
    return true;
}

bool TFiscCTeServicos::Cancelamento(const QString& justificativa, int lote)
{
    if (Fisc.Conhecimentos.Count() == 0)
        throw EFiscCTeException(QStringLiteral("ERRO: Nenhum CT-e Informado!"));
    for (int i = 0; i < Fisc.Conhecimentos.Count(); ++i) {
        cte::Conhecimento& doc = Fisc.Conhecimentos.Items(i);
        // Each document is consulted first, so its current protocol is the one cancelled.
        Consultar(doc.NumID());
        // EventoCTe is cleared for every document, so each cancellation is a lot of one event, and
        // afterwards EventoCTe holds only the last document's event.
        EventoCTe.Clear();
        eventos::TInfEvento& inf = EventoCTe.Add().InfEvento;
        inf.chCTe = doc.NumID();
        inf.CNPJ = doc.CTe.emit.CNPJ;
        inf.tpEvento = eventos::TFiscTipoEvento::teCancelamento;
        inf.detEvento.nProt = WebServices.Consulta.Protocolo;
        inf.detEvento.xJust = justificativa;
        // Stops at the first failed cancellation, leaving the later documents uncancelled.
        if (!EnviarEvento(lote))
            return false;
    }
    return true;
}

void TFiscCTeServicos::Inutilizar(const QString& cnpj, const QString& justificativa, int numeroInicial, int numeroFinal,
                                  int serie, int ano)
{
    const QString digitos = documento::LimpaDocumento(cnpj);
    // The CNPJ is checked as digits only and is stored in that form.
    if (!documento::CnpjValido(digitos))
        throw EFiscCTeException(QStringLiteral("CNPJ: ") + digitos + QStringLiteral(", inválido."));
    const int modelo = cte::EnumToStr(Fisc.Configuracoes.Geral.ModeloDF()).toInt();
    // Only the CT-e (57), GTV-e (64) and CT-e OS (67) models are accepted.
    if (modelo != 57 && modelo != 64 && modelo != 67)
        throw EFiscCTeException(QStringLiteral("Modelo Inválido: ") + QString::number(modelo));
    TCTeInutilizacao& inutilizacao = WebServices.Inutilizacao;
    inutilizacao.Clear();
    inutilizacao.CNPJ = digitos;
    inutilizacao.Justificativa = justificativa;
    inutilizacao.Modelo = modelo;
    inutilizacao.Serie = serie;
    // The year is sent with two digits: 2026 gives 26. Without a positive year the current year is
    // used.
    inutilizacao.Ano = ano > 0 ? ano % 100 : QDate::currentDate().year() % 100;
    inutilizacao.NumeroInicial = numeroInicial;
    inutilizacao.NumeroFinal = numeroFinal;
    // A failed invalidation goes to GerarException with the reply's message; there is no return
    // value.
    if (!inutilizacao.Executar())
        inutilizacao.GerarException(inutilizacao.Msg);
}

}  // namespace tarvo::webservices
