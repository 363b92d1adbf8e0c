/*
 * Sends manifests and events through TFiscMDFeServicos to a SEFAZ simulator. It checks the
 * returned status codes, the schemas of the processed documents, their signatures and the files
 * saved. SimuladorMDFe uses the simulator described by ServicosSimulador. NovoMDFe gives each
 * manifest a unique number and plate, so repeated runs do not collide with earlier manifests
 * (duplicate 204, plate in use 611). SimuladorMDFeProprio starts a private simulator, needed for
 * forced failures and for the not-closed list, which must start empty. Each test builds a
 * ComponenteMDFe, which holds its own home, component and services.
 */
#include "ApoioWebServices.h"
#include "ManifestosExemplo.h"
#include "Pki.h"

#include "engine/mdfe/ServicosMDFe.h"
#include "engine/xml/ValidadorSchema.h"
#include "support/Ambiente.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace tarvo::teste {
namespace {

using namespace tarvo::mdfe;
using eventos::TFiscTipoEvento;

QString Schemas()
{
    // This is the same schema folder ConfiguraComponenteMDFe sets, so the validation here matches
    // the component's own.
    return QDir(pastaRefData()).filePath(QStringLiteral("schemas/PL_MDFe_300"));
}

::testing::AssertionResult ValidaContra(const QString& xml, const QString& schema)
{
    // Failing as an AssertionResult prints the schema name next to the validator's error.
    QString erro;
    if (xml::ValidadorSchema(Schemas()).Validar(xml.toUtf8(), schema, erro))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << schema.toStdString() << ": " << erro.toStdString();
}

// The MDF-e component of one test, in a home of its own, configured as the application
// configures it: homologation in SP, only processed manifests saved, events saved.
struct ComponenteMDFe {
    // The members are initialised in declaration order: home first, then fisc with home's path,
    // then ws with fisc. Reordering the fields would hand fisc a folder not yet created.
    explicit ComponenteMDFe(const QString& iniServicos, const QString& certificado = QStringLiteral("empresa.pfx"))
        : fisc(home.path()), ws(fisc)
    {
        ConfiguraComponenteMDFe(fisc, certificado);
        TConfiguracoesMDFe& c = fisc.Configuracoes;
        c.Geral.Salvar = false;
        c.Geral.ValidarDigest = false;
        c.Arquivos.Salvar = true;
        c.Arquivos.SalvarApenasMDFeProcessados = true;
        c.Arquivos.SalvarEvento = true;
        // Manifests go to the authorised folder and events to a folder of their own.
        // AutorizadoReenvioEConsulta and ConfereProcEvento look for the files there.
        c.Arquivos.PathSalvar = pastaAutorizadas();
        c.Arquivos.PathMDFe = pastaAutorizadas();
        c.Arquivos.PathEvento = QDir(home.path()).filePath(QStringLiteral("XML/01/MDFe/Eventos"));
        c.Arquivos.IniServicos = iniServicos;
        c.WebServices.setUF(QStringLiteral("SP"));
        c.WebServices.Ambiente = TFiscTipoAmbiente::taHomologacao;
        c.WebServices.TimeOut = 30000;
        // The CA of the test PKI is the one trusted for TLS to the simulator.
        fisc.SSL.ArquivoCA = ArquivoPki(QStringLiteral("ca.pem"));
    }
    QString pastaAutorizadas() const { return QDir(home.path()).filePath(QStringLiteral("XML/01/MDFe/Autorizadas")); }

    QTemporaryDir home;
    TFiscMDFe fisc;
    TFiscMDFeServicos ws;
};

// A road manifest issued a minute ago in SP homologation, with a number and a plate of its own.
TManifesto& NovoMDFe(TFiscMDFe& fisc)
{
    // The list is cleared so it holds only this manifest, which is the one Enviar sends.
    fisc.Manifestos.Clear();
    TManifesto& m = fisc.Manifestos.Add();
    PreencheMDFeRodoviario(m.MDFe);
    const int numero = NumeroUnico();
    m.MDFe.ide.nMDF = numero;
    // Series 58 and the unique number together keep the key apart from other manifests.
    m.MDFe.ide.serie = 58;
    // Issue time is one minute before the current time in SP, so the manifest is not dated in the
    // future.
    m.MDFe.ide.dhEmi =
        eventos::AgoraNoFuso(fisc.Configuracoes.WebServices.TimeZoneConf, QStringLiteral("SP")).addSecs(-60);
    // The plate is M followed by the number's last six digits, zero-padded. For example 42 gives
    // M000042 and 1234567 gives M234567.
    m.MDFe.rodo.veicTracao.placa = QStringLiteral("M") + QString::number(numero).rightJustified(6, u'0').right(6);
    return m;
}

class SimuladorMDFe : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the simulator's services file, setup stops and names the missing fixture.
        ASSERT_TRUE(QFile::exists(ServicosSimulador())) << "fixture sefaz";
        c_ = std::make_unique<ComponenteMDFe>(ServicosSimulador());
    }
    TFiscMDFeServicos& ws() { return c_->ws; }
    TManifesto& Autorizado()
    {
        TManifesto& m = NovoMDFe(c_->fisc);
        // ADD_FAILURE is used instead of ASSERT because a gtest ASSERT can only be used in a
        // function returning void. The manifest is returned either way.
        if (!ws().Enviar())
            ADD_FAILURE() << "não autorizado";
        return m;
    }
    eventos::TInfEvento& NovoEvento(TFiscTipoEvento tipo)
    {
        // Sending two events at once is refused, so the list is cleared to hold only the new one.
        ws().EventoMDFe.Clear();
        eventos::TInfEvento& inf = ws().EventoMDFe.Add().InfEvento;
        inf.tpEvento = tipo;
        return inf;
    }
    void Encerra()
    {
        eventos::TInfEvento& inf = NovoEvento(TFiscTipoEvento::teEncerramento);
        // The closing is in the unloading municipality of the base manifest, in state code 35.
        inf.detEvento.dtEnc = QDate::currentDate();
        inf.detEvento.cUF = 35;
        inf.detEvento.cMun = 3509502;
        ASSERT_TRUE(ws().EnviarEvento());
    }
    // The processed event returned and saved: valid against its schema, signature verified.
    void ConfereProcEvento()
    {
        // The event sent is the only item, so Items(0) holds its answer.
        const eventos::TRetInfEvento& r = ws().EventoMDFe.Items(0).RetInfEvento;
        EXPECT_EQ(r.cStat, 135);
        // A protocol number has 15 characters.
        EXPECT_EQ(r.nProt.size(), 15);
        EXPECT_TRUE(ValidaContra(r.XML, QStringLiteral("procEventoMDFe_v3.00.xsd")));
        const ResultadoProcesso xmlsec = VerificaMDFeComXmlsec(r.XML, QStringLiteral("infEvento"));
        EXPECT_EQ(xmlsec.codigo, 0) << xmlsec.saida.toStdString();
        ASSERT_FALSE(r.NomeArquivo.isEmpty());
        EXPECT_TRUE(r.NomeArquivo.endsWith(QStringLiteral("-procEventoMDFe.xml")));
        QFile salvo(r.NomeArquivo);
        ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
        // The saved file must hold exactly the returned processed XML.
        EXPECT_EQ(QString::fromUtf8(salvo.readAll()), r.XML);
    }

    std::unique_ptr<ComponenteMDFe> c_;
};

}  // namespace

TEST_F(SimuladorMDFe, StatusDoServicoEmOperacao)
{
    EXPECT_TRUE(ws().WebServices.StatusServico.Executar());
    // 107 is the status for the service in operation. The envelope header must carry cUF 35 and
    // data version 3.00.
    EXPECT_EQ(ws().WebServices.StatusServico.cStat, 107);
    EXPECT_TRUE(ws().WebServices.StatusServico.Envelope.contains(
        QStringLiteral("<mdfeCabecMsg xmlns=\"http://www.portalfiscal.inf.br/mdfe/wsdl/MDFeStatusServico\"><cUF>35"
                       "</cUF><versaoDados>3.00</versaoDados></mdfeCabecMsg>")));
}

// Authorized: mdfeProc valid against its schema, saved in the authorized folder; the same
// manifest sent again is a duplicate (204) and the consultation finds it authorized (100).
TEST_F(SimuladorMDFe, AutorizadoReenvioEConsulta)
{
    TManifesto& m = Autorizado();
    ASSERT_EQ(m.cStat(), 100);
    EXPECT_EQ(m.MDFe.procMDFe.nProt.size(), 15);
    EXPECT_TRUE(ValidaContra(m.XMLOriginal(), QStringLiteral("procMDFe_v3.00.xsd")));
    QDirIterator arquivos(c_->pastaAutorizadas(), {m.NumID() + QStringLiteral("-mdfe.xml")}, QDir::Files,
                          QDirIterator::Subdirectories);
    ASSERT_TRUE(arquivos.hasNext());
    QFile salvo(arquivos.next());
    ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(salvo.readAll()), m.XMLOriginal());

    const QString chave = m.NumID();
    // Clearing the protocol lets Enviar send the manifest again. The kept cMDF keeps the key, so
    // the simulator answers duplicate 204.
    m.MDFe.procMDFe = {};
    const QString motivo = MensagemDe([&] { ws().Enviar(); });
    EXPECT_EQ(ws().WebServices.Enviar.cStat, 204) << motivo.toStdString();
    EXPECT_FALSE(motivo.isEmpty());
    EXPECT_EQ(m.NumID(), chave);

    EXPECT_TRUE(ws().Consultar(chave));
    EXPECT_EQ(ws().WebServices.Consulta.cStat, 100);
    EXPECT_FALSE(ws().WebServices.Consulta.Protocolo.isEmpty());
}

TEST_F(SimuladorMDFe, PlacaComManifestoAbertoRecusada611)
{
    const QString placa = Autorizado().MDFe.rodo.veicTracao.placa;
    TManifesto& segundo = NovoMDFe(c_->fisc);
    // A second manifest uses the same plate while the first is still not closed.
    segundo.MDFe.rodo.veicTracao.placa = placa;
    const QString motivo = MensagemDe([&] { ws().Enviar(); });
    EXPECT_EQ(ws().WebServices.Enviar.cStat, 611) << motivo.toStdString();
    EXPECT_FALSE(segundo.Confirmado());
}

TEST_F(SimuladorMDFe, EncerramentoConsulta132)
{
    const QString chave = Autorizado().NumID();
    Encerra();
    ConfereProcEvento();
    EXPECT_TRUE(ws().Consultar(chave));
    // After closing, the consultation answers 132 and lists the single closing event.
    EXPECT_EQ(ws().WebServices.Consulta.cStat, 132);
    ASSERT_EQ(ws().WebServices.Consulta.procEventoMDFe.size(), 1);
    EXPECT_EQ(ws().WebServices.Consulta.procEventoMDFe.at(0).InfEvento.tpEvento, TFiscTipoEvento::teEncerramento);
}

TEST_F(SimuladorMDFe, CancelamentoConsulta101)
{
    const QString chave = Autorizado().NumID();
    eventos::TInfEvento& inf = NovoEvento(TFiscTipoEvento::teCancelamento);
    inf.detEvento.xJust = QStringLiteral("Manifesto emitido com dados errados");
    ASSERT_TRUE(ws().EnviarEvento());
    ConfereProcEvento();
    EXPECT_TRUE(ws().Consultar(chave));
    // After cancelling, the consultation answers 101.
    EXPECT_EQ(ws().WebServices.Consulta.cStat, 101);
}

// Offline contingency: the QR code's sign (the key signed with the company's certificate)
// is accepted; a sign over anything else is refused (482); past 168 hours nothing is sent.
TEST_F(SimuladorMDFe, ContingenciaComSignValidoEErrado)
{
    // The form must be set before NovoMDFe, since a manifest takes the configured form when it is
    // added.
    c_->fisc.Configuracoes.Geral.FormaEmissao = TFiscTipoEmissao::teContingencia;
    TManifesto& m = NovoMDFe(c_->fisc);
    ASSERT_EQ(m.MDFe.ide.tpEmis, TFiscTipoEmissao::teContingencia);
    ASSERT_TRUE(ws().Enviar());
    EXPECT_EQ(m.cStat(), 100);
    EXPECT_TRUE(m.MDFe.infMDFeSupl.qrCodMDFe.contains(QStringLiteral("&sign=")));

    TManifesto& errado = NovoMDFe(c_->fisc);
    // The wrapper keeps a copy of the original signer and signs the key with a 0 appended, so the
    // sign covers something other than the key.
    const auto assina = c_->fisc.AssinaTexto;
    c_->fisc.AssinaTexto = [assina](const QString& chave) { return assina(chave + QStringLiteral("0")); };
    const QString motivo = MensagemDe([&] { ws().Enviar(); });
    EXPECT_EQ(ws().WebServices.Enviar.cStat, 482) << motivo.toStdString();
    EXPECT_FALSE(errado.Confirmado());

    TManifesto& vencido = NovoMDFe(c_->fisc);
    // An issue time 169 hours back is past the 168-hour limit, so sending stops locally and no XML
    // is generated.
    vencido.MDFe.ide.dhEmi = vencido.MDFe.ide.dhEmi.addSecs(-169 * 3600);
    EXPECT_TRUE(MensagemDe([&] { ws().Enviar(); }).contains(QStringLiteral("mais de 168 horas")));
    EXPECT_TRUE(vencido.XMLOriginal().isEmpty());
}

TEST_F(SimuladorMDFe, ConsultaDeChaveDesconhecida)
{
    // A well-formed key that was never sent gets 217. A three-character text is refused locally
    // with a fixed message.
    const QString motivo = MensagemDe([&] { ws().Consultar(ChaveDocumento(58, NumeroUnico())); });
    EXPECT_EQ(ws().WebServices.Consulta.cStat, 217) << motivo.toStdString();
    EXPECT_FALSE(motivo.isEmpty());
    EXPECT_EQ(MensagemDe([&] { ws().Consultar(QStringLiteral("123")); }), QStringLiteral("Chave \"123\" inválida."));
}

TEST_F(SimuladorMDFe, DoisEventosNumEnvioRecusados)
{
    ws().EventoMDFe.Clear();
    ws().EventoMDFe.Add();
    ws().EventoMDFe.Add();
    // The limit of one event per send is checked before anything is sent.
    EXPECT_EQ(MensagemDe([&] { ws().EnviarEvento(); }),
              QStringLiteral("ERRO: Conjunto de Eventos transmitidos (máximo de 1) excedido. Quantidade atual: 2"));
}

// Forced answers and the state of the not-closed list belong to a simulator of the test's own.
class SimuladorMDFeProprio : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If the private simulator did not start, setup stops.
        ASSERT_TRUE(simulador_.pronto());
        c_ = std::make_unique<ComponenteMDFe>(simulador_.servicos());
    }
    // Posts the JSON to the simulator's /forcar control endpoint, which changes how the named
    // service answers.
    void Forcar(const QString& json) { Controle(simulador_.controle(), QStringLiteral("/forcar"), json); }
    SimuladorPrivado simulador_;
    std::unique_ptr<ComponenteMDFe> c_;
};

TEST_F(SimuladorMDFeProprio, NaoEncerrados111DepoisDoEncerramento112)
{
    TFiscMDFeServicos& ws = c_->ws;
    // A punctuated CNPJ is accepted. With a fresh simulator nothing is open yet, so the answer is
    // 112 with an empty list.
    ASSERT_TRUE(ws.ConsultarNaoEncerrados(QStringLiteral("11.222.333/0001-81")));
    EXPECT_EQ(ws.WebServices.ConsultaMDFeNaoEnc.cStat, 112);
    EXPECT_TRUE(ws.WebServices.ConsultaMDFeNaoEnc.InfMDFe.isEmpty());

    TManifesto& m = NovoMDFe(c_->fisc);
    ASSERT_TRUE(ws.Enviar());
    ASSERT_TRUE(ws.ConsultarNaoEncerrados(QStringLiteral("11222333000181")));
    // After one authorisation, the list holds exactly that manifest with its protocol, under code
    // 111.
    EXPECT_EQ(ws.WebServices.ConsultaMDFeNaoEnc.cStat, 111);
    ASSERT_EQ(ws.WebServices.ConsultaMDFeNaoEnc.InfMDFe.size(), 1);
    EXPECT_EQ(ws.WebServices.ConsultaMDFeNaoEnc.InfMDFe.at(0).chMDFe, m.NumID());
    EXPECT_EQ(ws.WebServices.ConsultaMDFeNaoEnc.InfMDFe.at(0).nProt, m.MDFe.procMDFe.nProt);

    ws.EventoMDFe.Clear();
    eventos::TInfEvento& inf = ws.EventoMDFe.Add().InfEvento;
    inf.tpEvento = TFiscTipoEvento::teEncerramento;
    inf.detEvento.dtEnc = QDate::currentDate();
    inf.detEvento.cUF = 35;
    inf.detEvento.cMun = 3509502;
    ASSERT_TRUE(ws.EnviarEvento());
    ASSERT_TRUE(ws.ConsultarNaoEncerrados(QStringLiteral("11222333000181")));
    // Closing the only open manifest brings the answer back to 112.
    EXPECT_EQ(ws.WebServices.ConsultaMDFeNaoEnc.cStat, 112);
}

TEST_F(SimuladorMDFeProprio, TempoEsgotado)
{
    // The forced delay on the status service, together with a TimeOut of 1000, makes the call time
    // out.
    Forcar(QStringLiteral("{\"servico\": \"MDFeStatusServico\", \"atraso\": 4}"));
    c_->fisc.Configuracoes.WebServices.TimeOut = 1000;
    EXPECT_THROW(c_->ws.WebServices.StatusServico.Executar(), webservices::EFiscTimeOutException);
    // After the timeout exception, the component's status is back to idle.
    EXPECT_EQ(c_->ws.Status(), TStatusFiscMDFe::stMDFeIdle);
}

TEST_F(SimuladorMDFeProprio, FalhaHttp500ERespostaMalFormada)
{
    // The forced HTTP 500 on reception must surface in the message, and the manifest stays
    // unconfirmed.
    Forcar(QStringLiteral("{\"servico\": \"MDFeRecepcaoSinc\", \"http500\": true}"));
    TManifesto& m = NovoMDFe(c_->fisc);
    const QString msg = MensagemDe([&] { c_->ws.Enviar(); });
    EXPECT_TRUE(msg.contains(QStringLiteral("Erro HTTP: 500"))) << msg.toStdString();
    EXPECT_FALSE(m.Confirmado());

    // A malformed consultation answer is reported with a fixed opening line ending in CR LF.
    Forcar(QStringLiteral("{\"servico\": \"MDFeConsulta\", \"malformada\": true}"));
    const QString lixo = MensagemDe([&] { c_->ws.Consultar(m.NumID()); });
    EXPECT_TRUE(lixo.startsWith(QStringLiteral("Erro ao obter resposta do webservice.\r\n"))) << lixo.toStdString();
}

}  // namespace tarvo::teste
