/*
 * Sends the events queued in fisc_.EventoCTe to the authority and records each reply. DefinirURL
 * uses the first event's key to choose the state, the family and either the authority's or the
 * national reception service. DefinirDadosMsg rebuilds the events with the service's version and
 * environment, then signs and schema-validates each one and writes what was sent back to the
 * caller's list. TratarResposta matches the replies to those events. The signed texts in
 * assinados_ link the two steps by position, so index i always refers to origem.Items(i).
 */
#include "engine/comum/UnidadesFederacao.h"
#include "engine/webservices/LeituraXml.h"
#include "engine/webservices/ServicosCTe.h"
#include "engine/xml/DocumentoXml.h"
#include "engine/xml/ValidadorSchema.h"

#include <QDir>

namespace tarvo::webservices {

namespace {

// The codes that count as a registered event, both for the overall result and for each individual
// event.
bool Registrado(int cStat)
{
    return cStat == 134 || cStat == 135 || cStat == 136;
}

}  // namespace

// Also drops the signed texts, so a reply is matched only against events signed after this call.
void TCTeEnvEvento::LimparRetorno()
{
    LimpaCabecalho();
    retEvento.clear();
    assinados_.clear();
}

void TCTeEnvEvento::DefinirURL()
{
    const cte::TConfiguracoesCTe& conf = fisc_.Fisc.Configuracoes;
    eventos::TEventoCTe& evento = fisc_.EventoCTe;
    // An empty lot is rejected before any key is read.
    if (evento.Count() == 0)
        Lancar(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
    const eventos::TInfEvento& primeiro = evento.Items(0).InfEvento;
    const QString chave = primeiro.chCTe.trimmed();
    // Only the first event's key chooses the endpoint; every event in the lot goes to that same
    // endpoint.
    uf_ = uf::SiglaUF(chave.left(2).toInt());
    if (conf.Geral.FormaEmissao == TFiscTipoEmissao::teSVCRS)
        uf_ = QStringLiteral("SVC-RS");
    if (conf.Geral.FormaEmissao == TFiscTipoEmissao::teSVCSP)
        uf_ = QStringLiteral("SVC-SP");
    familia_ = TFiscCTeServicos::FamiliaDoModelo(chave.mid(20, 2).toInt());
    producao_ = conf.WebServices.Ambiente == TFiscTipoAmbiente::taProducao;
    // EventoDaAutorizadora decides whether the state's RecepcaoEvento or the national
    // RecepcaoEventoAN service is used.
    const QString servico = eventos::EventoDaAutorizadora(primeiro.tpEvento) ? QStringLiteral("RecepcaoEvento")
                                                                             : QStringLiteral("RecepcaoEventoAN");
    // The requested version is the list's Versao text read as a number, so "4.00" gives 4.0.
    LerServico(familia_, uf_, producao_, servico, evento.Versao.toDouble());
}

void TCTeEnvEvento::DefinirServicoEAction()
{
    HeaderElement = VersaoAte3() ? QStringLiteral("cteCabecMsg") : QString();
    cUFCabecalho = CodigoUF();
    DefinirServicoPadrao(VersaoAte3() ? QStringLiteral("CteRecepcaoEvento") : QStringLiteral("CTeRecepcaoEventoV4"),
                         QStringLiteral("cteRecepcaoEvento"));
}

void TCTeEnvEvento::DefinirDadosMsg()
{
    cte::TConfiguracoesCTe& conf = fisc_.Fisc.Configuracoes;
    eventos::TEventoCTe& origem = fisc_.EventoCTe;

    // A fresh list with the service's environment and the authority resolved.
    eventos::TEventoCTe envio;
    // Generation runs on a copy, so origem changes only through the fields copied back below.
    envio.idLote = idLote;
    envio.Versao = VersaoServico;
    const TFiscTipoAmbiente ambiente = producao_ ? TFiscTipoAmbiente::taProducao : TFiscTipoAmbiente::taHomologacao;
    for (int i = 0; i < origem.Count(); ++i) {
        eventos::TInfEvento inf = origem.Items(i).InfEvento;
        inf.tpAmb = ambiente;
        // An event with cOrgao 0 is addressed to the state in the first two digits of its key.
        if (inf.cOrgao == 0)
            inf.cOrgao = inf.chCTe.trimmed().left(2).toInt();
        envio.Add().InfEvento = inf;
    }
    eventos::OpcoesEvento opcoes;
    opcoes.versao = VersaoServico;
    opcoes.fuso = conf.WebServices.TimeZoneConf;
    opcoes.formatoAlerta = conf.Geral.FormatoAlerta();
    opcoes.retirarAcentos = conf.Geral.RetirarAcentos;
    opcoes.retirarEspacos = conf.Geral.RetirarEspacos;
    opcoes.quebraLinha = conf.WebServices.QuebradeLinha;
    // Each generated text at index i corresponds to envio.Items(i), and the loop below relies on
    // that order.
    const QStringList gerados = envio.GerarXML(opcoes);
    origem.Alertas = envio.Alertas;
    origem.XmlEnvio = envio.XmlEnvio;

    const xml::ValidadorSchema validador(conf.Arquivos.PathSchemas);
    assinados_.clear();
    for (int i = 0; i < gerados.size(); ++i) {
        QString assinado;
        try {
            // The signature covers infEvento inside eventoCTe; a signing error is passed on with
            // its own message appended.
            assinado = componente_.SSL.Assinar(gerados.at(i), QStringLiteral("eventoCTe"), QStringLiteral("infEvento"));
        } catch (const EFiscException& e) {
            Lancar(QStringLiteral("Falha ao assinar o Envio de Evento ") + e.mensagem());
        }
        const eventos::TInfEvento& inf = envio.Items(i).InfEvento;
        QString mensagem;
        // The whole event is checked against "eventoCTe_v" + VersaoServico + ".xsd"; for example,
        // version "4.00" uses eventoCTe_v4.00.xsd.
        if (!validador.Validar(assinado.toUtf8(),
                               QStringLiteral("eventoCTe_v") + VersaoServico + QStringLiteral(".xsd"), mensagem))
            Lancar(QStringLiteral("Falha na validação dos dados do Evento: ") + mensagem);
        // When the event type has a detail group, that element is also validated on its own
        // against its schema.
        const QString grupo = eventos::GrupoEventoCTe(inf.tpEvento);
        if (!grupo.isEmpty()) {
            const QString detalhe = XmlDoElemento(assinado, grupo);
            if (!validador.Validar(detalhe.toUtf8(),
                                   grupo + QStringLiteral("_v") + VersaoServico + QStringLiteral(".xsd"), mensagem))
                Lancar(QStringLiteral("Falha na validação dos dados do Evento: ") + mensagem);
        }
        // The position in assinados_ must match the position in origem, because TratarResposta
        // pairs them by index.
        assinados_ << assinado;
        // The caller sees what was sent: Id, authority, environment, moment, description.
        eventos::TItemEvento& item = origem.Items(i);
        item.InfEvento = inf;
        item.XmlAssinado = assinado;
        // Clears any earlier reply so that a stale result does not remain on a resent event.
        item.RetInfEvento = {};
    }
    // The signed events are concatenated with no separator into a single message body.
    DadosMsg = assinados_.join(QString());
    ArqEnv = QStringLiteral("ped-eve");
    ArqResp = QStringLiteral("eve");
}

bool TCTeEnvEvento::TratarResposta()
{
    RetWS = ExtrairResultado({QStringLiteral("cteRecepcaoEventoResult")});
    xml::DocumentoXml doc;
    // Wrapping the reply in <corpo> lets several sibling retEventoCTe elements parse as one
    // document.
    CarregarRetorno(doc, QStringLiteral("<corpo>") + RetWS + QStringLiteral("</corpo>"));
    QList<QString> infXml;
    for (xmlNodePtr ret = doc.raiz()->children; ret; ret = ret->next) {
        // Matches on the local name, so a namespace prefix on retEventoCTe does not matter.
        if (ret->type != XML_ELEMENT_NODE || xml::NomeLocal(ret) != u"retEventoCTe")
            continue;
        xmlNodePtr inf = xml::Filho(ret, "infEvento");
        if (!inf)
            continue;
        eventos::TRetInfEvento r;
        eventos::LeRetInfEvento(inf, r);
        // The header and versao come from the first reply only, so the overall cStat is that
        // reply's status.
        if (retEvento.isEmpty()) {
            LeCabecalho(inf);
            versao = xml::Atributo(ret, "versao");
        }
        retEvento << r;
        infXml << SerializaComNamespaces(inf);
    }
    // A reply with no readable retEventoCTe is reported through LancarSemResposta.
    if (retEvento.isEmpty())
        LancarSemResposta();
    Msg = xMotivo;
    // Overall success is judged by the first reply's cStat alone; each event's own status is
    // handled below.
    const bool sucesso = Registrado(cStat);

    eventos::TEventoCTe& origem = fisc_.EventoCTe;
    const cte::TArquivosConfCTe& arquivos = fisc_.Fisc.Configuracoes.Arquivos;
    // Bounded by both lists, so events added after signing receive no reply.
    for (int i = 0; i < origem.Count() && i < assinados_.size(); ++i) {
        eventos::TItemEvento& item = origem.Items(i);
        for (int j = 0; j < retEvento.size(); ++j) {
            const eventos::TRetInfEvento& r = retEvento.at(j);
            // Each event takes the first reply that carries its key, so events that share a key
            // all receive that same reply.
            if (r.chCTe != item.InfEvento.chCTe)
                continue;
            item.RetInfEvento = r;
            if (Registrado(r.cStat)) {
                // The proc document joins signed event i with the infEvento text of reply j.
                item.RetInfEvento.XML = eventos::MontaProcEvento(assinados_.at(i), infXml.at(j), VersaoServico);
                if (arquivos.SalvarEvento) {
                    const cte::Conhecimento* documento = fisc_.DocumentoDaChave(item.InfEvento.chCTe);
                    const QString pasta =
                        arquivos.GetPathEvento(eventos::TipoEventoToStr(item.InfEvento.tpEvento), item.InfEvento.CNPJ,
                                               documento ? documento->CTe.emit.IE : QString());
                    const QString nome = SomenteDigitos(item.InfEvento.Id) + QStringLiteral("-procEventoCTe.xml");
                    // NomeArquivo is filled only when the write reports success.
                    if (fisc_.Gravar(nome, item.RetInfEvento.XML, pasta))
                        item.RetInfEvento.NomeArquivo = QDir(pasta).filePath(nome);
                }
            }
            break;
        }
    }
    return sucesso;
}

QString TCTeEnvEvento::GerarMsgLog() const
{
    return QStringLiteral(
               "Versão Layout: %1\r\n Ambiente: %2\r\n Versão Aplicativo: %3\r\n Status Código: %4\r\n "
               "Status Descrição: %5")
        .arg(versao, TipoAmbienteToStr(tpAmb), verAplic, QString::number(cStat), xMotivo);
}

}  // namespace tarvo::webservices
