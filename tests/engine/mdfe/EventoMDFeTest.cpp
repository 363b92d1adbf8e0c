/*
 * Tests MDF-e events. For each event type, an event is built, turned into XML, signed and
 * validated against the event schema and against the detail group's own schema. It is then
 * verified by xmlsec1 and read back. A second test loads a public sample and checks that reading
 * an unrelated root throws.
 */
#include "ManifestosExemplo.h"

#include "engine/mdfe/EventoMDFe.h"
#include "engine/webservices/TDFeWebService.h"
#include "engine/xml/ValidadorSchema.h"
#include "support/Ambiente.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::mdfe;
using eventos::TFiscTipoEvento;

namespace {

// An event type, the name of its detail group (also the stem of that group's schema file) and a
// fragment the generated XML must contain.
struct CasoEvento {
    TFiscTipoEvento tipo;
    const char* grupo;
    const char* trecho;
};

// The encerramento fragment shows the date as ISO, the flag as 1 and the CPF as digits only.
const CasoEvento kEventos[] = {
    {TFiscTipoEvento::teEncerramento, "evEncMDFe",
     "<evEncMDFe><descEvento>Encerramento</descEvento><nProt>135260000000001</nProt><dtEnc>2026-12-02</dtEnc><cUF>35"
     "</cUF><cMun>3509502</cMun><indEncPorTerceiro>1</indEncPorTerceiro></evEncMDFe>"},
    {TFiscTipoEvento::teCancelamento, "evCancMDFe", "<descEvento>Cancelamento</descEvento>"},
    {TFiscTipoEvento::teInclusaoCondutor, "evIncCondutorMDFe",
     "<condutor><xNome>OUTRO MOTORISTA</xNome><CPF>12345678909</CPF></condutor>"},
};

}  // namespace

// Each event of the MDF-e is written in its layout, signed, valid against the event schema and
// its detail schema, verified by xmlsec1 and read back with its details.
TEST(EventosMDFe, GeradosAssinadosValidosERelidos)
{
    QTemporaryDir home;
    TFiscMDFe fisc(home.path());
    teste::ConfiguraComponenteMDFe(fisc);
    const xml::ValidadorSchema validador(fisc.Configuracoes.Arquivos.PathSchemas);
    const QString chave = teste::ChaveDocumento(58, 77);
    for (const CasoEvento& caso : kEventos) {
        TEventoMDFe evento;
        eventos::TInfEvento& inf = evento.Add().InfEvento;
        inf.tpEvento = caso.tipo;
        inf.chCTe = chave;
        inf.CNPJ = QStringLiteral("11222333000181");
        inf.nSeqEvento = 1;
        inf.detEvento.nProt = QStringLiteral("135260000000001");
        inf.detEvento.xJust = QStringLiteral("Manifesto emitido com dados errados");
        // The same filled detail is used for every type; each fragment checks only what that type
        // writes.
        inf.detEvento.dtEnc = QDate(2026, 12, 2);
        inf.detEvento.cUF = 35;
        inf.detEvento.cMun = 3509502;
        inf.detEvento.indEncPorTerceiro = true;
        // The CPF is given with punctuation, but the inclusion fragment expects digits only.
        inf.detEvento.condutor = {QStringLiteral("OUTRO MOTORISTA"), QStringLiteral("123.456.789-09")};
        eventos::OpcoesEvento opcoes;
        // Version 3.00 matches the _v3.00 schema files used for validation.
        opcoes.versao = QStringLiteral("3.00");
        opcoes.fuso.ModoDeteccao = TTimeZoneModoDeteccao::tzPCN;
        // GerarXML returns one XML per item; this event has a single item.
        const QString gerado = evento.GerarXML(opcoes).at(0);
        EXPECT_TRUE(gerado.contains(QString::fromUtf8(caso.trecho))) << gerado.toStdString();
        EXPECT_TRUE(evento.Alertas.isEmpty()) << evento.Alertas.join(u'\n').toStdString();
        // GerarXML fills Id as "ID", the type code, the key and the sequence in two digits:
        // nSeqEvento 1 gives "01".
        EXPECT_EQ(inf.Id, QStringLiteral("ID") + eventos::TipoEventoToStr(caso.tipo) + chave + QStringLiteral("01"));

        // The signature covers the infEvento element inside eventoMDFe.
        const QString assinado = fisc.SSL.Assinar(gerado, QStringLiteral("eventoMDFe"), QStringLiteral("infEvento"));
        QString erro;
        EXPECT_TRUE(validador.Validar(assinado.toUtf8(), QStringLiteral("eventoMDFe_v3.00.xsd"), erro))
            << erro.toStdString();
        const QString grupo = QString::fromLatin1(caso.grupo);
        // The detail group is cut out of the signed XML and validated against its own schema; for
        // example, evEncMDFe against evEncMDFe_v3.00.xsd.
        EXPECT_TRUE(validador.Validar(webservices::XmlDoElemento(assinado, grupo).toUtf8(),
                                      grupo + QStringLiteral("_v3.00.xsd"), erro))
            << erro.toStdString();
        const teste::ResultadoProcesso xmlsec = teste::VerificaMDFeComXmlsec(assinado, QStringLiteral("infEvento"));
        // An exit code of 0 from xmlsec1 means the signature verified.
        EXPECT_EQ(xmlsec.codigo, 0) << xmlsec.saida.toStdString();

        TEventoMDFe lido;
        lido.LerXMLString(assinado);
        const eventos::TInfEvento& l = lido.Items(0).InfEvento;
        EXPECT_EQ(l.chCTe, chave);
        EXPECT_EQ(l.tpEvento, caso.tipo);
        // Comparing descEvento also confirms the detail group was read back.
        EXPECT_EQ(l.detEvento.descEvento, inf.detEvento.descEvento);
    }
}

// The public event samples load with their key and details.
TEST(EventosMDFe, AmostrasPublicasCarregam)
{
    TEventoMDFe evento;
    QFile arquivo(QDir(teste::pastaRefData())
                      .filePath(QStringLiteral("samples/mdfe/encerramento1101123511031029073900013955001000000001105112"
                                               "804101-ped-eve.xml")));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // The UTF-8 byte-order mark U+FEFF is removed before parsing.
    evento.LerXMLString(QString::fromUtf8(arquivo.readAll()).remove(QChar(0xFEFF)));
    const eventos::TInfEvento& inf = evento.Items(0).InfEvento;
    EXPECT_EQ(inf.tpEvento, TFiscTipoEvento::teEncerramento);
    EXPECT_EQ(inf.chCTe, QStringLiteral("35110310290739000139550010000000011051128041"));
    EXPECT_EQ(inf.detEvento.cMun, 4118402);
    EXPECT_EQ(inf.detEvento.dtEnc, QDate(2013, 10, 31));
    // A root that is not an event is rejected with EFiscException.
    EXPECT_THROW(evento.LerXMLString(QStringLiteral("<outro/>")), EFiscException);
}
