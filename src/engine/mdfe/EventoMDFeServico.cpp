/*
 * Sends one MDF-e event to the authorizer's event reception service and handles the reply. It
 * works as a sequence of service steps: DefinirURL picks the endpoint from the first item's key.
 * DefinirServicoEAction names the service. DefinirDadosMsg generates, signs and schema-validates
 * the first event and keeps the signed text in assinado_. TratarResposta reads the reply into that
 * same item and, when the event is registered, builds and may save its procEventoMDFe from
 * assinado_. Only item 0 of fisc_.EventoMDFe is ever sent.
 */
#include "engine/mdfe/EventoMDFe.h"
#include "engine/mdfe/ServicosMDFe.h"
#include "engine/webservices/LeituraXml.h"
#include "engine/xml/DocumentoXml.h"
#include "engine/xml/ValidadorSchema.h"

#include <QDir>

namespace tarvo::mdfe {

namespace {

// The reply codes 134, 135 and 136 are the ones treated as a registered event. Any other cStat
// makes TratarResposta return false.
bool Registrado(int cStat)
{
    return cStat == 134 || cStat == 135 || cStat == 136;
}

}  // namespace

void TMDFeEnvEvento::LimparRetorno()
{
    LimpaCabecalho();
    // Clears the kept signed text, so a later reply is never wrapped with an earlier event.
    assinado_.clear();
}

// Every MDF-e event, closure included, goes to the event reception of the manifest's authorizer.
void TMDFeEnvEvento::DefinirURL()
{
    TEventoMDFe& evento = fisc_.EventoMDFe;
    if (evento.Count() == 0)
        Lancar(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
    // The UF code for the endpoint is the first two digits of the first item's key.
    DefinirURLDoServico(QStringLiteral("RecepcaoEvento"), evento.Items(0).InfEvento.chCTe.trimmed().left(2).toInt());
}

void TMDFeEnvEvento::DefinirServicoEAction()
{
    DefinirServicoMDFe(QStringLiteral("MDFeRecepcaoEvento"), QStringLiteral("mdfeRecepcaoEvento"));
}

void TMDFeEnvEvento::DefinirDadosMsg()
{
    TConfiguracoesMDFe& conf = fisc_.Fisc.Configuracoes;
    TEventoMDFe& origem = fisc_.EventoMDFe;
    // The event is generated in a separate TEventoMDFe holding a copy of item 0, so the tpAmb
    // forced here and the service version do not depend on the caller's settings. Alerts and
    // XmlEnvio are copied back afterwards.
    TEventoMDFe envio;
    envio.Versao = VersaoServico;
    eventos::TInfEvento inf = origem.Items(0).InfEvento;
    inf.tpAmb = producao_ ? TFiscTipoAmbiente::taProducao : TFiscTipoAmbiente::taHomologacao;
    envio.Add().InfEvento = inf;
    eventos::OpcoesEvento opcoes;
    opcoes.versao = VersaoServico;
    opcoes.fuso = conf.WebServices.TimeZoneConf;
    opcoes.formatoAlerta = conf.Geral.FormatoAlerta();
    opcoes.retirarAcentos = conf.Geral.RetirarAcentos;
    opcoes.retirarEspacos = conf.Geral.RetirarEspacos;
    opcoes.quebraLinha = conf.WebServices.QuebradeLinha;
    const QString gerado = envio.GerarXML(opcoes).at(0);
    origem.Alertas = envio.Alertas;
    origem.XmlEnvio = envio.XmlEnvio;
    try {
        assinado_ = componente_.SSL.Assinar(gerado, QStringLiteral("eventoMDFe"), QStringLiteral("infEvento"));
    } catch (const EFiscException& e) {
        Lancar(QStringLiteral("Falha ao assinar o Envio de Evento ") + e.mensagem());
    }
    const xml::ValidadorSchema validador(conf.Arquivos.PathSchemas);
    QString mensagem;
    const eventos::TInfEvento& gerada = envio.Items(0).InfEvento;
    const QString grupo = GrupoEventoMDFe(gerada.tpEvento);
    // Validation runs in two passes: the whole signed event against eventoMDFe_v plus the version,
    // then only the group element against its own schema. For example, with a closure event and
    // version 3.00 the second pass uses evEncMDFe_v3.00.xsd. The first failure stops the process
    // with its message.
    if (!validador.Validar(assinado_.toUtf8(), QStringLiteral("eventoMDFe_v") + VersaoServico + QStringLiteral(".xsd"),
                           mensagem) ||
        !validador.Validar(webservices::XmlDoElemento(assinado_, grupo).toUtf8(),
                           grupo + QStringLiteral("_v") + VersaoServico + QStringLiteral(".xsd"), mensagem))
        Lancar(QStringLiteral("Falha na validação dos dados do Evento: ") + mensagem);
    eventos::TItemEvento& item = origem.Items(0);
    // The copy filled in during generation (Id, dhEvento, cOrgao, descEvento) replaces the
    // caller's item, and any earlier reply is cleared.
    item.InfEvento = gerada;
    item.XmlAssinado = assinado_;
    item.RetInfEvento = {};
    DadosMsg = assinado_;
    ArqEnv = QStringLiteral("ped-eve");
    ArqResp = QStringLiteral("eve");
}

bool TMDFeEnvEvento::TratarResposta()
{
    RetWS = ExtrairResultado({QStringLiteral("mdfeRecepcaoEventoResult")});
    xml::DocumentoXml doc;
    xmlNodePtr raiz = CarregarRetorno(doc, RetWS);
    xmlNodePtr inf = xml::Filho(xml::Procura(raiz, "retEventoMDFe"), "infEvento");
    if (!inf)
        LancarSemResposta();
    eventos::TRetInfEvento r;
    LeRetInfEventoMDFe(inf, r);
    LeCabecalho(inf);
    versao = xml::Atributo(xml::Procura(raiz, "retEventoMDFe"), "versao");
    Msg = xMotivo;

    eventos::TItemEvento& item = fisc_.EventoMDFe.Items(0);
    // The reply is stored in the item even when the event was refused; only a registered event
    // goes on to get its proc XML.
    item.RetInfEvento = r;
    if (!Registrado(cStat))
        return false;
    item.RetInfEvento.XML = MontaProcEventoMDFe(assinado_, xml::SerializaComNamespaces(inf), VersaoServico);
    const TArquivosConfMDFe& arquivos = fisc_.Fisc.Configuracoes.Arquivos;
    if (arquivos.SalvarEvento) {
        const TManifesto* m = fisc_.DocumentoDaChave(item.InfEvento.chCTe);
        const QString pasta = arquivos.GetPathEvento(eventos::TipoEventoToStr(item.InfEvento.tpEvento),
                                                     item.InfEvento.CNPJ, m ? m->MDFe.emit.IE : QString());
        // The file name is the digits of the event Id followed by "-procEventoMDFe.xml".
        // NomeArquivo is set only when the write succeeds.
        const QString nome = webservices::SomenteDigitos(item.InfEvento.Id) + QStringLiteral("-procEventoMDFe.xml");
        if (fisc_.Gravar(nome, item.RetInfEvento.XML, pasta))
            item.RetInfEvento.NomeArquivo = QDir(pasta).filePath(nome);
    }
    return true;
}

}  // namespace tarvo::mdfe
