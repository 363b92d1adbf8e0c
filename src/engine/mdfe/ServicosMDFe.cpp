/*
 * Holds the setup shared by the MDF-e web services and the TFiscMDFeServicos operations that drive
 * them. Each operation checks and fills its service object, then calls Executar. On failure it
 * passes the service's message to GerarException. The service overrides use DefinirURLDoServico
 * and DefinirServicoMDFe here to pick the endpoint from the service table by UF and environment
 * and to set the mdfeCabecMsg header. An authorized reception comes back through AplicarProtocolo,
 * which wraps the manifest in mdfeProc and saves it. The constructor installs the component's
 * UrlQRCode hook and the destructor removes it.
 */
#include "engine/mdfe/ServicosMDFe.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/comum/UnidadesFederacao.h"
#include "engine/mdfe/EscritorMDFe.h"
#include "engine/mdfe/LeitorMDFe.h"
#include "engine/webservices/LeituraXml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarvo::mdfe {

using webservices::TabelaServicos;

// ---------------------------------------------------------------------------------------------
// TMDFeWebService

TMDFeWebService::TMDFeWebService(TFiscMDFeServicos& fisc, TStatusFiscMDFe status)
    : TDFeWebService(fisc), fisc_(fisc), status_(status)
{
    BodyElement = QStringLiteral("mdfeDadosMsg");
}

void TMDFeWebService::AlterarStatus(bool iniciando)
{
    // Ending any service returns the component to idle.
    fisc_.setStatus(iniciando ? status_ : TStatusFiscMDFe::stMDFeIdle);
}

void TMDFeWebService::Lancar(const QString& mensagem) const
{
    throw EFiscMDFeException(mensagem);
}

QString TMDFeWebService::TextoAmbiente() const
{
    // The tpAmb text: "1" in production, "2" otherwise.
    return producao_ ? QStringLiteral("1") : QStringLiteral("2");
}

void TMDFeWebService::DefinirURLDoServico(const QString& servico, int cUF)
{
    const TConfiguracoesMDFe& conf = fisc_.Fisc.Configuracoes;
    TManifestos& docs = fisc_.Fisc.Manifestos;
    // A positive cUF argument wins. Otherwise the first manifest's UF is used, then the configured
    // one. Example: argument 0, configured 35, manifest ide.cUF 31 gives 31.
    cUF_ = cUF > 0 ? cUF : conf.WebServices.UFCodigo();
    if (docs.Count() > 0) {
        const TMDFe& m = docs.Items(0).MDFe;
        if (cUF <= 0 && m.ide.cUF > 0)
            cUF_ = m.ide.cUF;
        // Only the first manifest's environment is compared with the configuration, even when a UF
        // is passed.
        if (m.ide.tpAmb != conf.WebServices.Ambiente)
            Lancar(
                QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                               "(Configuracoes.WebServices.Ambiente)"));
    }
    producao_ = conf.WebServices.Ambiente == TFiscTipoAmbiente::taProducao;
    // The layout version comes from the configured VersaoDF and is read as a number.
    LerServico(QStringLiteral("MDFe"), uf::SiglaUF(cUF_), producao_, servico,
               EnumToStr(conf.Geral.VersaoDF).toDouble());
}

void TMDFeWebService::DefinirServicoMDFe(const QString& nomeWsdl, const QString& operacao)
{
    HeaderElement = QStringLiteral("mdfeCabecMsg");
    // cUF_ is set by DefinirURLDoServico, so that must run before this.
    cUFCabecalho = cUF_;
    DefinirServicoPadrao(nomeWsdl, operacao);
}

// ---------------------------------------------------------------------------------------------
// TFiscMDFeServicos

TFiscMDFeServicos::TFiscMDFeServicos(TFiscMDFe& fisc)
    : TComponenteDFe(fisc.SSL, fisc.Configuracoes.Geral, fisc.Configuracoes.WebServices,
                     fisc.Configuracoes.Certificados, fisc.Configuracoes.Arquivos),
      Fisc(fisc)
{
    // The lambda captures this, so the destructor clears the hook to keep the component from
    // calling into a destroyed object.
    Fisc.UrlQRCode = [this](int cUF, TFiscTipoAmbiente ambiente) { return GetURLQRCode(cUF, ambiente); };
}

TFiscMDFeServicos::~TFiscMDFeServicos()
{
    Fisc.UrlQRCode = nullptr;
}

void TFiscMDFeServicos::setStatus(TStatusFiscMDFe status)
{
    // Setting the same status again fires no OnStatusChange.
    if (status == status_)
        return;
    status_ = status;
    if (OnStatusChange)
        OnStatusChange(status);
}

QString TFiscMDFeServicos::NamespaceURI() const
{
    return kNamespaceMDFe;
}

void TFiscMDFeServicos::GerarLog(const QString& mensagem, bool& tratado)
{
    if (Fisc.OnGerarLog)
        Fisc.OnGerarLog(mensagem, tratado);
}

bool TFiscMDFeServicos::Gravar(const QString& nomeArquivo, const QString& conteudo, const QString& pasta)
{
    return Fisc.Gravar(nomeArquivo, conteudo, pasta);
}

QString TFiscMDFeServicos::GetURLQRCode(int cUF, TFiscTipoAmbiente ambiente)
{
    return Tabela().Chave(
        TabelaServicos::NomeSecao(QStringLiteral("MDFe"), uf::SiglaUF(cUF), ambiente == TFiscTipoAmbiente::taProducao),
        QStringLiteral("URL-QRCode"));
}

TManifesto* TFiscMDFeServicos::DocumentoDaChave(const QString& chave)
{
    // The key is passed through documento::LimpaDocumento before it is compared with each
    // manifest's NumID. The first match in index order is returned.
    const QString procurada = documento::LimpaDocumento(chave);
    for (int i = 0; i < Fisc.Manifestos.Count(); ++i)
        if (Fisc.Manifestos.Items(i).NumID() == procurada)
            return &Fisc.Manifestos.Items(i);
    return nullptr;
}

void TFiscMDFeServicos::AplicarProtocolo(TManifesto& m, const QString& protMDFe, const QString& versao)
{
    const TprocMDFe protocolo = LeProtocoloMDFe(protMDFe);
    // The digest is compared only when digest checking is on and the protocol carries a digVal. A
    // mismatch raises before the manifest changes.
    if (Fisc.Configuracoes.Geral.ValidarDigest && !protocolo.digVal.isEmpty() &&
        protocolo.digVal != m.MDFe.signature.DigestValue)
        throw EFiscMDFeException(QStringLiteral("DigestValue do documento ") + m.NumID() +
                                 QStringLiteral(" não confere."));
    // procMDFe is replaced before the save rules run, so Processado below sees the new cStat.
    m.MDFe.procMDFe = protocolo;
    const QString assinado =
        webservices::CortaElemento(m.Assinado() ? m.XMLAssinado() : m.XMLOriginal(), QStringLiteral("MDFe"));
    // mdfeProc holds the XML declaration, the signed MDFe element, then the protocol without its
    // own declaration, with versao as given.
    m.setXMLOriginal(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><mdfeProc xmlns=\"") + kNamespaceMDFe +
                     QStringLiteral("\" versao=\"") + versao + QStringLiteral("\">") + assinado +
                     webservices::SemDeclaracao(protMDFe) + QStringLiteral("</mdfeProc>"));

    const TArquivosConfMDFe& arquivos = Fisc.Configuracoes.Arquivos;
    // Nothing is saved when saving is off, or when only processed manifests are kept and this one
    // is not authorized (cStat 100).
    if (!arquivos.Salvar || (arquivos.SalvarApenasMDFeProcessados && !m.Processado()))
        return;
    const QString carregado = m.NomeArq;
    // The file the manifest was loaded from is overwritten with the processed XML when it still
    // exists.
    if (!carregado.isEmpty() && QFile::exists(carregado))
        Fisc.Gravar(carregado, m.XMLOriginal());
    const QDateTime data = arquivos.EmissaoPathMDFe ? m.MDFe.ide.dhEmi : QDateTime();
    const QString calculado =
        QDir(arquivos.GetPathMDFe(m.MDFe.emit.CNPJCPF, m.MDFe.emit.IE, data)).filePath(m.CalcularNomeArquivo());
    // The computed path is the issuer's folder, dated by emission when EmissaoPathMDFe is set,
    // plus key + "-mdfe.xml". It is written too unless it is the same file as the one just
    // written.
    if (QFileInfo(calculado).absoluteFilePath() != QFileInfo(carregado).absoluteFilePath())
        m.GravarXML(calculado);
}

bool TFiscMDFeServicos::Enviar(int lote)
{
    TMDFeRecepcao& recepcao = WebServices.Enviar;
    recepcao.Clear();
    const int n = Fisc.Manifestos.Count();
    // The synchronous service carries exactly one manifest, so zero or more than one raises before
    // anything is signed.
    if (n <= 0)
        throw EFiscMDFeException(QStringLiteral("ERRO: Nenhum MDF-e adicionado ao Lote"));
    if (n > 1)
        throw EFiscMDFeException(
            QStringLiteral("ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido. Quantidade atual: ") +
            QString::number(n));
    (void)lote;
    TManifesto& m = Fisc.Manifestos.Items(0);
    // A contingency manifest more than 168 hours old is refused before signing and sending, since
    // the authority would reject it.
    if (m.ForaDoPrazoContingencia(QDateTime::currentDateTime()))
        throw EFiscMDFeException(
            QStringLiteral("O MDF-e %1 foi emitido em contingência há mais de 168 horas e não pode mais ser "
                           "autorizado; emita um novo manifesto.")
                .arg(m.MDFe.ide.nMDF));
    // Signing comes before validation, so the schemas see the signed XML that the reception sends.
    Fisc.Manifestos.Assinar();
    Fisc.Manifestos.Validar();
    if (!recepcao.Executar()) {
        recepcao.GerarException(recepcao.Msg);
        return false;
    }
    return true;
}

bool TFiscMDFeServicos::Consultar(const QString& chave)
{
    QString procurada = chave;
    // An empty key falls back to the first manifest's. With no manifests loaded, the empty key
    // goes to setMDFeChave, which raises.
    if (procurada.trimmed().isEmpty() && Fisc.Manifestos.Count() > 0)
        procurada = Fisc.Manifestos.Items(0).NumID();
    TMDFeConsulta& consulta = WebServices.Consulta;
    consulta.Clear();
    consulta.setMDFeChave(procurada);
    if (!consulta.Executar()) {
        consulta.GerarException(consulta.Msg);
        return false;
    }
    return true;
}

bool TFiscMDFeServicos::EnviarEvento(int lote)
{
    const int n = EventoMDFe.Count();
    if (n <= 0)
        throw EFiscMDFeException(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
    if (n > 1)
        throw EFiscMDFeException(
            QStringLiteral("ERRO: Conjunto de Eventos transmitidos (máximo de 1) excedido. Quantidade atual: ") +
            QString::number(n));
    EventoMDFe.idLote = lote;
    eventos::TInfEvento& inf = EventoMDFe.Items(0).InfEvento;
    // A sequence of 0 is taken as the first event, 1.
    if (inf.nSeqEvento == 0)
        inf.nSeqEvento = 1;
    inf.tpAmb = Fisc.Configuracoes.WebServices.Ambiente;
    // With no manifest loaded, the event is sent exactly as the caller filled it, apart from the
    // sequence and environment.
    if (Fisc.Manifestos.Count() > 0) {
        TManifesto* m = nullptr;
        // An empty key targets the first manifest. A given key must match a loaded manifest, or
        // the event is refused.
        if (inf.chCTe.trimmed().isEmpty()) {
            m = &Fisc.Manifestos.Items(0);
        } else {
            m = DocumentoDaChave(inf.chCTe);
            if (!m)
                throw EFiscMDFeException(QStringLiteral("Não existe MDFe com a chave [") + inf.chCTe +
                                         QStringLiteral("] carregado"));
        }
        // The CNPJ and the key are filled from the manifest only when the caller left them blank.
        if (inf.CNPJ.trimmed().isEmpty())
            inf.CNPJ = m->MDFe.emit.CNPJCPF;
        if (inf.chCTe.trimmed().isEmpty())
            inf.chCTe = m->NumID();
        // Cancellation and closure carry the authorization protocol. It is taken from the
        // manifest, or else fetched by a consultation of the key.
        const bool comProtocolo = inf.tpEvento == eventos::TFiscTipoEvento::teCancelamento ||
                                  inf.tpEvento == eventos::TFiscTipoEvento::teEncerramento;
        if (comProtocolo && inf.detEvento.nProt.trimmed().isEmpty()) {
            inf.detEvento.nProt = m->MDFe.procMDFe.nProt;
            if (inf.detEvento.nProt.trimmed().isEmpty()) {
                // Consultar raises when the consultation fails, so the event is not sent without
                // trying for a protocol.
                Consultar(inf.chCTe);
                inf.detEvento.nProt = WebServices.Consulta.Protocolo;
            }
        }
    }
    TMDFeEnvEvento& envio = WebServices.EnvEvento;
    if (!envio.Executar()) {
        envio.GerarException(envio.Msg);
        return false;
    }
    return true;
}

bool TFiscMDFeServicos::ConsultarNaoEncerrados(const QString& cnpjCpf)
{
    TMDFeConsNaoEnc& consulta = WebServices.ConsultaMDFeNaoEnc;
    consulta.Clear();
    // The document is passed through LimpaDocumento before it is sent.
    consulta.CNPJCPF = documento::LimpaDocumento(cnpjCpf);
    if (!consulta.Executar()) {
        consulta.GerarException(consulta.Msg);
        return false;
    }
    return true;
}

}  // namespace tarvo::mdfe
