/*
 * Queries the situation of a single CT-e by its access key. The key set through setCTeChave drives
 * the rest of the exchange. DefinirURL derives the family, the state and the endpoint from the
 * key. DefinirServicoEAction and DefinirDadosMsg build the SOAP header and the consSitCTe request.
 * TratarResposta reads the header, the authorization protocol, any cancellation and the events,
 * and chooses which protocol to report. It then applies the authorization to a loaded document
 * with the same key and may save an aggregated file and each event.
 */
#include "engine/comum/DocumentoFiscal.h"
#include "engine/comum/UnidadesFederacao.h"
#include "engine/cte/EscritorCTe.h"
#include "engine/webservices/LeituraXml.h"
#include "engine/webservices/ServicosCTe.h"
#include "engine/xml/DocumentoXml.h"

#include <QDir>

namespace tarvo::webservices {

namespace {

// Line break used between the lines of the readable event summary.
const QString kCRLF = QStringLiteral("\r\n");

}  // namespace

// Resets the base service state, the key and the event-saving flag; the reply fields are reset
// separately by LimparRetorno.
void TCTeConsulta::Clear()
{
    TCTeWebService::Clear();
    chave_.clear();
    ExtrairEventos = false;
}

// The key is checked and stored in its cleaned form, while the error message quotes the text
// exactly as passed in.
void TCTeConsulta::setCTeChave(const QString& chave)
{
    const QString limpa = documento::LimpaDocumento(chave);
    if (!documento::ChaveAcessoValida(limpa))
        Lancar(QStringLiteral("Chave \"") + chave + QStringLiteral("\" inválida."));
    chave_ = limpa;
}

void TCTeConsulta::LimparRetorno()
{
    LimpaCabecalho();
    Protocolo.clear();
    protCTe = {};
    retCancCTe = {};
    procEventoCTe.clear();
    ResumoEventos.clear();
}

void TCTeConsulta::DefinirURL()
{
    const cte::TConfiguracoesCTe& conf = fisc_.Fisc.Configuracoes;
    cte::TConhecimentos& docs = fisc_.Fisc.Conhecimentos;
    // The environment of the first loaded document takes precedence; the configured environment
    // applies only when no document is loaded.
    TFiscTipoAmbiente ambiente = docs.Count() > 0 ? docs.Items(0).CTe.ide.tpAmb : conf.WebServices.Ambiente;
    // In the 44-digit access key, the two digits at positions 20 and 21 (zero based) give the
    // model, and the first two digits give the state code. DefinirURL therefore needs chave_ to be
    // set beforehand.
    familia_ = TFiscCTeServicos::FamiliaDoModelo(chave_.mid(20, 2).toInt());
    uf_ = uf::SiglaUF(chave_.left(2).toInt());
    // Contingency emission replaces the key's state with the virtual authority, so the endpoint is
    // looked up under "SVC-RS" or "SVC-SP".
    if (conf.Geral.FormaEmissao == TFiscTipoEmissao::teSVCRS)
        uf_ = QStringLiteral("SVC-RS");
    if (conf.Geral.FormaEmissao == TFiscTipoEmissao::teSVCSP)
        uf_ = QStringLiteral("SVC-SP");
    producao_ = ambiente == TFiscTipoAmbiente::taProducao;
    LerServico(familia_, uf_, producao_, QStringLiteral("CTeConsultaProtocolo"), VersaoPedida());
}

void TCTeConsulta::DefinirServicoEAction()
{
    // Only versions up to 3 send the cteCabecMsg header; later versions send no header element and
    // use the V4 service name.
    HeaderElement = VersaoAte3() ? QStringLiteral("cteCabecMsg") : QString();
    // The header's cUF comes from the key's first two digits, not from the configured state.
    cUFCabecalho = chave_.left(2).toInt();
    DefinirServicoPadrao(VersaoAte3() ? QStringLiteral("CteConsulta") : QStringLiteral("CTeConsultaV4"),
                         QStringLiteral("cteConsultaCT"));
}

void TCTeConsulta::DefinirDadosMsg()
{
    // The request's tpAmb follows producao_, which DefinirURL sets, so that method must run first.
    const TFiscTipoAmbiente ambiente = producao_ ? TFiscTipoAmbiente::taProducao : TFiscTipoAmbiente::taHomologacao;
    DadosMsg = QStringLiteral("<consSitCTe xmlns=\"") + componente_.NamespaceURI() + QStringLiteral("\" versao=\"") +
               VersaoServico + QStringLiteral("\"><tpAmb>") + TipoAmbienteToStr(ambiente) +
               QStringLiteral("</tpAmb><xServ>CONSULTAR</xServ><chCTe>") + chave_ +
               QStringLiteral("</chCTe></consSitCTe>");
    ArqEnv = QStringLiteral("ped-sit");
    ArqResp = QStringLiteral("sit");
}

bool TCTeConsulta::TratarResposta()
{
    // The reply payload is taken from the cteConsultaCTResult element of the SOAP answer.
    RetWS = ExtrairResultado({QStringLiteral("cteConsultaCTResult")});
    xml::DocumentoXml doc;
    xmlNodePtr raiz = CarregarRetorno(doc, RetWS);
    LeCabecalho(raiz);
    // Msg starts as the header's reason and is replaced by the protocol's reason only when the
    // authorization protocol is the one reported.
    Msg = xMotivo;

    QString protXml;
    // protCTe is serialized with its namespaces so that it parses on its own and can later be
    // attached to the document as it stands.
    if (xmlNodePtr prot = xml::Filho(raiz, "protCTe")) {
        protXml = SerializaComNamespaces(prot);
        protCTe = LeProtocoloCTe(protXml);
    }
    // A cancellation given in retCancCTe form sets the reported protocol and reception time to the
    // cancellation's.
    if (xmlNodePtr canc = xml::Filho(raiz, "retCancCTe")) {
        xmlNodePtr inf = xml::Filho(canc, "infCanc");
        retCancCTe.nProt = TextoFilho(inf, "nProt");
        retCancCTe.dhRecbto = DataHoraFilho(inf, "dhRecbto");
        retCancCTe.cStat = InteiroFilho(inf, "cStat");
        retCancCTe.xMotivo = TextoFilho(inf, "xMotivo");
        Protocolo = retCancCTe.nProt;
        dhRecbto = retCancCTe.dhRecbto;
    }
    // Every procEventoCTe is kept with its full text; its fields come from the first item read by
    // the event reader.
    for (xmlNodePtr no : xml::Filhos(raiz, "procEventoCTe")) {
        TProcEventoConsulta evento;
        evento.XML = SerializaComNamespaces(no);
        eventos::TEventoCTe leitor;
        // Only EFiscException is caught here, so an unreadable event keeps default InfEvento and
        // RetInfEvento values.
        try {
            leitor.LerXMLString(evento.XML);
            evento.InfEvento = leitor.Items(0).InfEvento;
            evento.RetInfEvento = leitor.Items(0).RetInfEvento;
        } catch (const EFiscException&) {
            // an event the reader does not know stays with its text only
        }
        // A cancellation event that has a protocol number becomes the reported protocol. When
        // there are several, the last one in reply order wins.
        if (evento.InfEvento.tpEvento == eventos::TFiscTipoEvento::teCancelamento &&
            !evento.RetInfEvento.nProt.isEmpty()) {
            Protocolo = evento.RetInfEvento.nProt;
            dhRecbto = evento.RetInfEvento.dhRegEvento;
        }
        procEventoCTe << evento;
    }
    // The authorization protocol is reported only when no cancellation set one. For example, a
    // CT-e that was authorized and then cancelled by an event reports the event's nProt, and Msg
    // stays at the header's xMotivo.
    if (Protocolo.isEmpty() && !protCTe.nProt.isEmpty()) {
        Protocolo = protCTe.nProt;
        dhRecbto = protCTe.dhRecbto;
        Msg = protCTe.xMotivo;
    }

    // Readable summary: a banner of 60 '=' characters, then one block per event, each ending with
    // a line of 60 '-' characters.
    if (!procEventoCTe.isEmpty()) {
        const QString faixa(60, u'=');
        ResumoEventos = faixa + kCRLF + QStringLiteral("Eventos da CT-e") + kCRLF + faixa + kCRLF;
        for (const TProcEventoConsulta& e : std::as_const(procEventoCTe)) {
            ResumoEventos += QStringLiteral("Sequencial: ") + QString::number(e.InfEvento.nSeqEvento) + kCRLF +
                             QStringLiteral("Código do Evento: ") + eventos::TipoEventoToStr(e.InfEvento.tpEvento) +
                             kCRLF + QStringLiteral("Descrição do Evento: ") + e.InfEvento.detEvento.descEvento +
                             kCRLF + QStringLiteral("Status do Evento: ") + QString::number(e.RetInfEvento.cStat) +
                             kCRLF + QStringLiteral("Motivo do Evento: ") + e.RetInfEvento.xMotivo + kCRLF +
                             QStringLiteral("Protocolo do Evento: ") + e.RetInfEvento.nProt + kCRLF +
                             QStringLiteral("Data/Hora do Registro: ") +
                             e.RetInfEvento.dhRegEvento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + kCRLF +
                             QString(60, u'-') + kCRLF;
        }
    }

    // The result depends only on the header's cStat, classified by TFiscCTeServicos; the file
    // steps below do not change it.
    const bool resultado = TFiscCTeServicos::cStatProcessado(cStat) || TFiscCTeServicos::cStatCancelado(cStat);

    // Null when no loaded document has this key; in that case the protocol is not applied and no
    // aggregate is written.
    cte::Conhecimento* documento = fisc_.DocumentoDaChave(chave_);
    const cte::TArquivosConfCTe& arquivos = fisc_.Fisc.Configuracoes.Arquivos;
    if (documento && !protCTe.nProt.isEmpty()) {
        // The reply's versao is used when present; otherwise the requested VersaoServico is used.
        fisc_.AplicarProtocolo(*documento, protXml, versao.isEmpty() ? VersaoServico : versao);
        if (!procEventoCTe.isEmpty()) {
            // The aggregate wraps the document's original XML in procCTe and appends each event's
            // XML, with the declarations stripped. It is written only when Salvar is on.
            QString agregado = QStringLiteral("<CTeDFe><procCTe versao=\"") +
                               (versao.isEmpty() ? VersaoServico : versao) + QStringLiteral("\">") +
                               SemDeclaracao(documento->XMLOriginal()) + QStringLiteral("</procCTe>");
            for (const TProcEventoConsulta& e : std::as_const(procEventoCTe))
                agregado += SemDeclaracao(e.XML);
            agregado += QStringLiteral("</CTeDFe>");
            if (arquivos.Salvar) {
                const cte::TCTe& c = documento->CTe;
                // A null date is passed unless the folder is to follow the emission date.
                const QDateTime data = arquivos.EmissaoPathCTe ? c.ide.dhEmi : QDateTime();
                const QString pasta = arquivos.GetPathCTe(
                    c.emit.CNPJ, c.emit.IE, data,
                    cte::LiteralModelo(cte::StrToEnum<cte::TModeloCTe>(QString::number(c.ide.mod))));
                fisc_.Gravar(chave_ + QStringLiteral("-CTeDFe.xml"), agregado, pasta);
            }
        }
    }

    // Events are saved one by one only when both ExtrairEventos and SalvarEvento are set, even if
    // no document is loaded.
    if (ExtrairEventos && arquivos.SalvarEvento) {
        for (const TProcEventoConsulta& e : std::as_const(procEventoCTe)) {
            const QString& texto = e.XML;
            // The file name is the digits of the event Id; an event whose Id holds no digits is
            // named by the current time to the second.
            QString nome = SomenteDigitos(e.InfEvento.Id);
            if (nome.isEmpty())
                nome = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
            // The author's CNPJ and IE come from the loaded document when there is one; otherwise
            // the event's CNPJ is used with an empty IE.
            const QString autor = documento ? documento->CTe.emit.CNPJ : e.InfEvento.CNPJ;
            const QString ie = documento ? documento->CTe.emit.IE : QString();
            const QString pasta =
                arquivos.GetPathEvento(eventos::TipoEventoToStr(e.InfEvento.tpEvento), autor, ie, QDateTime());
            fisc_.Gravar(nome + QStringLiteral("-procEventoCTe.xml"), texto, pasta);
        }
    }
    return resultado;
}

QString TCTeConsulta::GerarMsgLog() const
{
    // The key fills both the Identificador and the Chave Acesso lines.
    return QStringLiteral(
               "Versão Layout: %1\r\n Identificador: %2\r\n Ambiente: %3\r\n Versão Aplicativo: %4\r\n "
               "Status Código: %5\r\n Status Descrição: %6\r\n UF: %7\r\n Chave Acesso: %8\r\n "
               "Recebimento: %9\r\n Protocolo: %10")
        .arg(versao, chave_, TipoAmbienteToStr(tpAmb), verAplic, QString::number(cStat), xMotivo, QString::number(cUF),
             chave_, dhRecbto.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), Protocolo);
}

}  // namespace tarvo::webservices
