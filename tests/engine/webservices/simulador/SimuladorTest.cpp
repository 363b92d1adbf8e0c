/*
 * Runs the CT-e web service flows end to end against a simulated authority. It covers service
 * status and the authorization of CT-e and CT-e OS, with the processed file written to disk and
 * checked against the official schemas and with xmlsec. It also covers schema rejection, duplicate
 * sending, consultation of unknown and cancelled keys, cancellation and correction-letter events,
 * and transport failures. The Simulador fixture builds a fresh component over the shared
 * simulator's services file for each test. SimuladorProprio starts a private simulator so forced
 * answers and the request count stay with that test. Errors are checked through MensagemDe, which
 * returns the message an action raises.
 */
#include "ApoioWebServices.h"
#include "Pki.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/xml/ValidadorSchema.h"
#include "support/Ambiente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace tarvo::teste {
namespace {

using namespace tarvo::webservices;
using eventos::TFiscTipoEvento;

QString Schemas()
{
    // The schemas sit under the reference data folder, in PL_CTe_400.
    return QDir(pastaRefData()).filePath(QStringLiteral("schemas/PL_CTe_400"));
}

// The file validates against the official schema.
::testing::AssertionResult ValidaContra(const QByteArray& xml, const QString& schema)
{
    QString erro;
    // On failure the assertion message carries the schema name and the validator's error text.
    if (xml::ValidadorSchema(Schemas()).Validar(xml, schema, erro))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << schema.toStdString() << ": " << erro.toStdString();
}

QByteArray Conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    // A missing or unreadable file gives an empty array, which the tests then reject with isEmpty
    // checks.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A key of this company that the simulator never saw.
QString ChaveDesconhecida()
{
    // 43 digits: a fixed prefix, a nine-digit zero-padded number unique to the run (42 becomes
    // 000000042), one digit and eight more. DigitoChaveAcesso supplies the 44th digit. The unique
    // number keeps the key unseen by the simulator.
    const QString chave43 = QStringLiteral("35261211222333000181570") + QStringLiteral("01") +
                            QString::number(NumeroUnico()).rightJustified(9, u'0') + QStringLiteral("1") +
                            QStringLiteral("12345678");
    return chave43 + QString::number(documento::DigitoChaveAcesso(chave43));
}

class Simulador : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The simulator's services file must exist before a component can be pointed at it.
        ASSERT_TRUE(QFile::exists(ServicosSimulador())) << "fixture sefaz";
        // A new component per test, so settings and loaded documents never carry over.
        c_ = std::make_unique<ComponenteCTe>(ServicosSimulador());
    }
    cte::TFiscCTe& fisc() { return c_->fisc; }
    TFiscCTeServicos& ws() { return c_->ws; }
    // Authorizes a new document and returns it.
    cte::Conhecimento& Autorizado(int modelo = 57)
    {
        cte::Conhecimento& doc = NovoCTe(fisc(), modelo);
        // A failure is recorded with ADD_FAILURE rather than aborting, so the reference is still
        // returned and the caller's checks show what went wrong.
        if (!ws().Enviar(1, false, true))
            ADD_FAILURE() << "não autorizado";
        return doc;
    }
    eventos::TInfEvento& NovoEvento(TFiscTipoEvento tipo)
    {
        // Clearing first means the new event is always Items(0).
        ws().EventoCTe.Clear();
        eventos::TInfEvento& inf = ws().EventoCTe.Add().InfEvento;
        inf.tpEvento = tipo;
        return inf;
    }

    std::unique_ptr<ComponenteCTe> c_;
};

TEST_F(Simulador, StatusDoServicoEmOperacao)
{
    TCTeStatusServico& status = ws().WebServices.StatusServico;
    ASSERT_TRUE(status.Executar());
    // The simulator answers cStat 107 and cUF 35 in homologation, and dhRecbto must parse as a
    // valid date-time.
    EXPECT_EQ(status.cStat, 107);
    EXPECT_EQ(status.cUF, 35);
    EXPECT_EQ(status.tpAmb, TFiscTipoAmbiente::taHomologacao);
    EXPECT_TRUE(status.dhRecbto.isValid());
}

TEST_F(Simulador, CTeAutorizadoComProcessadoNoDisco)
{
    cte::Conhecimento& doc = Autorizado();
    const TCTeRecepcao& r = ws().WebServices.Enviar;
    EXPECT_EQ(r.cStat, 100);
    // The protocol returned has 15 characters.
    EXPECT_EQ(r.Protocolo.size(), 15);
    EXPECT_TRUE(doc.Confirmado());
    // The processed part carries the protocol of the reply and the digest of the document's own
    // signature.
    EXPECT_EQ(doc.CTe.procCTe.nProt, r.Protocolo);
    EXPECT_EQ(doc.CTe.procCTe.digVal, doc.CTe.signature.DigestValue);
    // Authorized files go into a folder for the current year, named by the document's NumID plus
    // -cte.xml.
    const QString esperado =
        QDir(c_->pastaAutorizadas())
            .filePath(QString::number(QDate::currentDate().year()) + u'/' + doc.NumID() + QStringLiteral("-cte.xml"));
    EXPECT_EQ(QFileInfo(doc.NomeArq).absoluteFilePath(), esperado);
    const QByteArray arquivo = Conteudo(esperado);
    ASSERT_FALSE(arquivo.isEmpty());
    // The XML declaration is followed directly by cteProc, with nothing in between.
    EXPECT_TRUE(arquivo.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><cteProc"));
    EXPECT_TRUE(ValidaContra(arquivo, QStringLiteral("procCTe_v4.00.xsd")));
    // xmlsec checks the signature over the infCte element.
    const ResultadoProcesso xmlsec = VerificaComXmlsec(QString::fromUtf8(arquivo), QStringLiteral("infCte"));
    EXPECT_EQ(xmlsec.codigo, 0) << xmlsec.saida.toStdString();
}

TEST_F(Simulador, CTeOSAutorizadoComProcessadoNoDisco)
{
    // The configuration is switched to CT-e OS, and model 67 reaches NovoCTe through Autorizado.
    fisc().Configuracoes.setModeloDF(cte::TModeloCTe::moCTeOS);
    cte::Conhecimento& doc = Autorizado(67);
    EXPECT_EQ(ws().WebServices.Enviar.cStat, 100);
    EXPECT_TRUE(doc.Confirmado());
    const QByteArray arquivo = Conteudo(doc.NomeArq);
    ASSERT_FALSE(arquivo.isEmpty()) << doc.NomeArq.toStdString();
    EXPECT_TRUE(arquivo.contains("<cteOSProc"));
    EXPECT_TRUE(ValidaContra(arquivo, QStringLiteral("procCTeOS_v4.00.xsd")));
}

TEST_F(Simulador, RejeicaoDeSchemaPelaAutoridade)
{
    cte::Conhecimento& doc = NovoCTe(fisc());
    doc.CTe.compl_.xObs = QString(2100, u'x');  // the layout allows 2000
    // The component validates before sending...
    EXPECT_TRUE(MensagemDe([&] {
                    ws().Enviar(1);
                }).startsWith(QStringLiteral("Falha na validação dos dados do Conhecimento: ")));
    EXPECT_FALSE(doc.Confirmado());
    // ...and the authority rejects what bypasses that check.
    TCTeRecepcao& recepcao = ws().WebServices.Enviar;
    // After Clear, Executar sends on its own without the component's validation. The simulator's
    // schema check then answers 215 and names the offending field.
    recepcao.Clear();
    EXPECT_FALSE(recepcao.Executar());
    EXPECT_EQ(recepcao.cStat, 215);
    EXPECT_TRUE(recepcao.xMotivo.contains(QStringLiteral("xObs"))) << recepcao.xMotivo.toStdString();
}

TEST_F(Simulador, DuplicidadeLevantaOMotivo)
{
    cte::Conhecimento& doc = Autorizado();
    const QString protocolo = doc.CTe.procCTe.nProt;
    // A second Enviar of the same document. The raised message is exactly xMotivo and mentions
    // both the duplication and the first protocol.
    const QString msg = MensagemDe([&] { ws().Enviar(1); });
    EXPECT_EQ(ws().WebServices.Enviar.cStat, 204);
    EXPECT_EQ(msg, ws().WebServices.Enviar.xMotivo);
    EXPECT_TRUE(msg.contains(QStringLiteral("Duplicidade"))) << msg.toStdString();
    EXPECT_TRUE(msg.contains(protocolo)) << msg.toStdString();
}

TEST_F(Simulador, ConsultaDeChaveDesconhecida)
{
    const QString chave = ChaveDesconhecida();
    const QString msg = MensagemDe([&] { ws().Consultar(chave); });
    EXPECT_EQ(ws().WebServices.Consulta.cStat, 217);
    EXPECT_EQ(msg, ws().WebServices.Consulta.xMotivo);
    EXPECT_FALSE(msg.isEmpty());
    // A short key fails with a message that quotes it.
    EXPECT_EQ(MensagemDe([&] { ws().Consultar(QStringLiteral("123")); }), QStringLiteral("Chave \"123\" inválida."));
}

TEST_F(Simulador, ConsultaCancelamentoEConsultaDoCancelado)
{
    cte::Conhecimento& doc = Autorizado();
    const QString autorizacao = doc.CTe.procCTe.nProt;

    // Consultar with no argument queries the loaded document.
    ASSERT_TRUE(ws().Consultar());
    TCTeConsulta& consulta = ws().WebServices.Consulta;
    EXPECT_EQ(consulta.cStat, 100);
    EXPECT_EQ(consulta.Protocolo, autorizacao);
    EXPECT_EQ(consulta.protCTe.nProt, autorizacao);
    // No events exist yet.
    EXPECT_TRUE(consulta.procEventoCTe.isEmpty());

    // Cancellation: key, author and protocol taken from the loaded document, sequence 0 sent as 1.
    eventos::TInfEvento& canc = NovoEvento(TFiscTipoEvento::teCancelamento);
    canc.detEvento.xJust = QStringLiteral("Documento emitido com erro de digitação");
    // The event Id is the fixed prefix, the document's NumID and the three-digit sequence 001, and
    // its nProt is the authorization protocol.
    ASSERT_TRUE(ws().EnviarEvento(1));
    const TCTeEnvEvento& envio = ws().WebServices.EnvEvento;
    EXPECT_EQ(envio.cStat, 135);
    const eventos::TItemEvento& item = ws().EventoCTe.Items(0);
    EXPECT_EQ(item.InfEvento.Id, QStringLiteral("ID110111") + doc.NumID() + QStringLiteral("001"));
    EXPECT_EQ(item.InfEvento.detEvento.nProt, autorizacao);
    EXPECT_EQ(item.RetInfEvento.cStat, 135);
    EXPECT_EQ(item.RetInfEvento.nProt.size(), 15);
    EXPECT_TRUE(item.RetInfEvento.NomeArquivo.isEmpty());  // the application does not save CT-e events
    // The returned XML is a complete procEventoCTe that validates and whose infEvento signature
    // xmlsec accepts.
    EXPECT_TRUE(ValidaContra(item.RetInfEvento.XML.toUtf8(), QStringLiteral("procEventoCTe_v4.00.xsd")));
    const ResultadoProcesso xmlsec = VerificaComXmlsec(item.RetInfEvento.XML, QStringLiteral("infEvento"));
    EXPECT_EQ(xmlsec.codigo, 0) << xmlsec.saida.toStdString();

    // The consultation now answers 101 with the cancellation's protocol and lists the event.
    fisc().Configuracoes.Arquivos.SalvarEvento = true;
    ASSERT_TRUE(ws().Consultar(doc.NumID(), true));
    EXPECT_EQ(consulta.cStat, 101);
    // Protocolo now holds the cancellation's protocol, not the authorization's.
    EXPECT_EQ(consulta.Protocolo, item.RetInfEvento.nProt);
    ASSERT_EQ(consulta.procEventoCTe.size(), 1);
    EXPECT_EQ(consulta.procEventoCTe.first().InfEvento.tpEvento, TFiscTipoEvento::teCancelamento);
    EXPECT_TRUE(consulta.ResumoEventos.contains(QStringLiteral("Eventos da CT-e")));
    EXPECT_TRUE(consulta.ResumoEventos.contains(item.RetInfEvento.nProt));
    // The aggregate beside the processed document, the event in the event folder.
    const QString ano = QString::number(QDate::currentDate().year());
    EXPECT_TRUE(
        QFile::exists(QDir(c_->pastaAutorizadas()).filePath(ano + u'/' + doc.NumID() + QStringLiteral("-CTeDFe.xml"))));
    const QString evento =
        QDir(c_->pastaEventos())
            .filePath(ano + u'/' + QStringLiteral("110111") + doc.NumID() + QStringLiteral("001-procEventoCTe.xml"));
    ASSERT_TRUE(QFile::exists(evento)) << evento.toStdString();
    EXPECT_TRUE(ValidaContra(Conteudo(evento), QStringLiteral("procEventoCTe_v4.00.xsd")));
}

TEST_F(Simulador, CartaDeCorrecaoComDuasCorrecoes)
{
    cte::Conhecimento& doc = Autorizado();
    fisc().Configuracoes.Arquivos.SalvarEvento = true;
    eventos::TInfEvento& cce = NovoEvento(TFiscTipoEvento::teCCe);
    cce.chCTe = doc.NumID();
    cce.nSeqEvento = 1;
    // Two corrections, so the saved file must hold two infCorrecao groups.
    cce.detEvento.infCorrecao = {
        {QStringLiteral("compl"), QStringLiteral("xObs"), QStringLiteral("Nova observação"), 0},
        {QStringLiteral("infQ"), QStringLiteral("qCarga"), QStringLiteral("1300.0000"), 1}};
    ASSERT_TRUE(ws().EnviarEvento(1));
    const eventos::TItemEvento& item = ws().EventoCTe.Items(0);
    EXPECT_EQ(item.RetInfEvento.cStat, 135);
    // The test sets neither the conditions-of-use text nor the author CNPJ, yet both are filled in
    // the sent event.
    EXPECT_EQ(item.InfEvento.detEvento.xCondUso(), eventos::kCondicaoUsoCCe);
    EXPECT_EQ(item.InfEvento.CNPJ, QStringLiteral("11222333000181"));
    // With SalvarEvento on, the return names a file that exists.
    ASSERT_TRUE(QFile::exists(item.RetInfEvento.NomeArquivo));
    const QByteArray arquivo = Conteudo(item.RetInfEvento.NomeArquivo);
    EXPECT_TRUE(ValidaContra(arquivo, QStringLiteral("procEventoCTe_v4.00.xsd")));
    EXPECT_EQ(arquivo.count("<infCorrecao>"), 2);

    // A second letter with event saving off records no file.
    fisc().Configuracoes.Arquivos.SalvarEvento = false;
    // NovoEvento clears the list, so the second letter is again Items(0), with sequence 2 after
    // the first.
    eventos::TInfEvento& segunda = NovoEvento(TFiscTipoEvento::teCCe);
    segunda.nSeqEvento = 2;
    segunda.detEvento.infCorrecao = {{QStringLiteral("ide"), QStringLiteral("natOp"), QStringLiteral("FRETE"), 0}};
    ASSERT_TRUE(ws().EnviarEvento(1));
    EXPECT_EQ(ws().EventoCTe.Items(0).RetInfEvento.cStat, 135);
    EXPECT_TRUE(ws().EventoCTe.Items(0).RetInfEvento.NomeArquivo.isEmpty());
}

TEST_F(Simulador, EventoRejeitadoLevantaOMotivo)
{
    Autorizado();
    eventos::TInfEvento& canc = NovoEvento(TFiscTipoEvento::teCancelamento);
    // An explicit protocol set here is sent instead of the loaded one, and the simulator answers
    // 222.
    canc.detEvento.nProt = QStringLiteral("135260000000001");  // not the authorization's
    canc.detEvento.xJust = QStringLiteral("Cancelamento com protocolo errado");
    const QString msg = MensagemDe([&] { ws().EnviarEvento(1); });
    EXPECT_EQ(ws().WebServices.EnvEvento.cStat, 222);
    EXPECT_EQ(msg, ws().WebServices.EnvEvento.xMotivo);
    EXPECT_FALSE(msg.isEmpty());
    EXPECT_EQ(ws().EventoCTe.Items(0).RetInfEvento.cStat, 222);
    // A rejected event brings back no XML.
    EXPECT_TRUE(ws().EventoCTe.Items(0).RetInfEvento.XML.isEmpty());
}

TEST_F(Simulador, CancelamentoSemProtocoloConsultaAChave)
{
    cte::Conhecimento& doc = Autorizado();
    const QString autorizacao = doc.CTe.procCTe.nProt;
    // With the protocol cleared, EnviarEvento consults the key first (Consulta ends at 100) and
    // sends the protocol that consultation returned.
    doc.CTe.procCTe = {};  // a CT-e loaded without its protocol
    eventos::TInfEvento& canc = NovoEvento(TFiscTipoEvento::teCancelamento);
    canc.detEvento.xJust = QStringLiteral("Cancelamento depois de consulta");
    ASSERT_TRUE(ws().EnviarEvento(1));
    EXPECT_EQ(ws().WebServices.Consulta.cStat, 100);
    EXPECT_EQ(ws().EventoCTe.Items(0).InfEvento.detEvento.nProt, autorizacao);
    EXPECT_EQ(ws().WebServices.EnvEvento.cStat, 135);
}

TEST_F(Simulador, CancelamentoDeTodosOsCarregados)
{
    cte::Conhecimento& doc = Autorizado();
    // Cancelamento is given only the justification, and the protocol comes from the loaded
    // document.
    ASSERT_TRUE(ws().Cancelamento(QStringLiteral("Servico nao prestado ao tomador")));
    EXPECT_EQ(ws().WebServices.EnvEvento.cStat, 135);
    EXPECT_EQ(ws().EventoCTe.Items(0).InfEvento.detEvento.nProt, doc.CTe.procCTe.nProt);
    ASSERT_TRUE(ws().Consultar());
    // Afterwards the consultation reports 101.
    EXPECT_EQ(ws().WebServices.Consulta.cStat, 101);
}

TEST_F(Simulador, EventoDeChaveNaoCarregada)
{
    // A document is loaded, but the event points at a different key.
    NovoCTe(fisc());
    eventos::TInfEvento& cce = NovoEvento(TFiscTipoEvento::teCCe);
    cce.chCTe = ChaveDesconhecida();
    EXPECT_EQ(MensagemDe([&] { ws().EnviarEvento(1); }),
              QStringLiteral("Não existe CTe com a chave [") + cce.chCTe + QStringLiteral("] carregado"));
}

// Forced answers and the request count belong to a simulator of the test's own.
class SimuladorProprio : public ::testing::Test {
protected:
    void SetUp() override
    {
        // pronto() is false when the private simulator did not start.
        ASSERT_TRUE(simulador_.pronto());
        c_ = std::make_unique<ComponenteCTe>(simulador_.servicos());
    }
    void Forcar(const QString& json) { Controle(simulador_.controle(), QStringLiteral("/forcar"), json); }
    SimuladorPrivado simulador_;
    std::unique_ptr<ComponenteCTe> c_;
};

TEST_F(SimuladorProprio, TempoEsgotado)
{
    // The status reply is delayed by the forced atraso while the timeout is set to 1000 ms.
    Forcar(QStringLiteral("{\"servico\": \"CTeStatusServicoV4\", \"atraso\": 4}"));
    c_->fisc.Configuracoes.WebServices.TimeOut = 1000;
    bool tempoEsgotado = false;
    // Catching EFiscTimeOutException by type tells a timeout apart from any other raised error,
    // which MensagemDe alone would not.
    try {
        c_->ws.WebServices.StatusServico.Executar();
    } catch (const EFiscTimeOutException& e) {
        tempoEsgotado = true;
        EXPECT_EQ(e.mensagem(), QStringLiteral("Connection Time Out"));
    }
    EXPECT_TRUE(tempoEsgotado);
    // After the timeout the error code is set and the component is back to idle.
    EXPECT_EQ(c_->ws.WebServices.StatusServico.InternalErrorCode, 10060);
    EXPECT_EQ(c_->ws.Status(), TStatusFiscCTe::stCTeIdle);
}

TEST_F(SimuladorProprio, FalhaHttp500)
{
    Forcar(QStringLiteral("{\"servico\": \"CTeStatusServicoV4\", \"http500\": true}"));
    const QString msg = MensagemDe([&] { c_->ws.WebServices.StatusServico.Executar(); });
    // The body reaches the message as well: both the HTTP code and the SOAP Fault appear in it.
    EXPECT_TRUE(msg.contains(QStringLiteral("Erro HTTP: 500"))) << msg.toStdString();
    EXPECT_TRUE(msg.contains(QStringLiteral("Fault"))) << msg.toStdString();
    EXPECT_EQ(c_->ws.WebServices.StatusServico.HTTPResultCode, 500);
}

TEST_F(SimuladorProprio, RespostaMalFormada)
{
    Forcar(QStringLiteral("{\"servico\": \"CTeStatusServicoV4\", \"malformada\": true}"));
    const QString msg = MensagemDe([&] { c_->ws.WebServices.StatusServico.Executar(); });
    // The fixed first line with its CRLF is 39 characters, so a size above 40 proves the raw reply
    // follows it.
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Erro ao obter resposta do webservice.\r\n"))) << msg.toStdString();
    EXPECT_GT(msg.size(), 40);  // the raw reply follows
}

TEST_F(SimuladorProprio, CertificadoVencidoParaAntesDeQualquerTrafego)
{
    // A second component on the same simulator, loaded with the expired PFX.
    ComponenteCTe vencido(simulador_.servicos(), QStringLiteral("expirada.pfx"));
    const int antes = Requisicoes(simulador_.controle());
    // The request count must be readable, that is non-negative, before it can be compared at the
    // end.
    ASSERT_GE(antes, 0);
    const QString msg = MensagemDe([&] { vencido.ws.WebServices.StatusServico.Executar(); });
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Data de Validade do Certificado já expirou: "))) << msg.toStdString();
    NovoCTe(vencido.fisc);
    EXPECT_TRUE(MensagemDe([&] {
                    vencido.ws.Enviar(1);
                }).startsWith(QStringLiteral("Data de Validade do Certificado já expirou: ")));
    // Neither the status call nor Enviar reached the simulator.
    EXPECT_EQ(Requisicoes(simulador_.controle()), antes);
}

}  // namespace
}  // namespace tarvo::teste
