/*
 * Tests that the component prints CT-e events to PDF. Each test fills a TEventoCTe, either read
 * from a sample XML or built by hand, and hands it to the CenarioImpressao's dacte, which writes
 * one PDF per event. The test then reads the PDF back through the FerramentasPdf helpers and
 * checks its texts and barcode. The cancellation test loads one CT-e into the scenario, so one
 * event finds its CT-e and the other does not.
 */
#include "CenarioImpressao.h"
#include "DocumentosExemplo.h"
#include "FerramentasPdf.h"
#include "support/Ambiente.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace tarvo;
using namespace tarvo::cte;
using namespace tarvo::eventos;
using namespace tarvo::teste;

namespace {

QString amostraCCe()
{
    // The sample is resolved under the reference-data folder, so the test depends on that folder
    // being present.
    return QDir(pastaRefData())
        .filePath(QStringLiteral("samples/cte/cce35150107565416000104570000000012301000012300-ped-eve.xml"));
}

// Fills a cancellation of the given CT-e together with its registered return, so the printout has
// a protocol, a justification and a status to show.
void cancelamentoDe(const Conhecimento& doc, TItemEvento& e)
{
    TInfEvento& i = e.InfEvento;
    i.chCTe = doc.NumID();
    i.tpEvento = TFiscTipoEvento::teCancelamento;
    // The event Id embeds the CT-e key, so any change to chCTe must rebuild it the same way.
    i.Id = QStringLiteral("ID110111") + doc.NumID() + QStringLiteral("001");
    i.cOrgao = 35;
    i.CNPJ = doc.CTe.emit.CNPJ;
    i.nSeqEvento = 1;
    i.dhEvento = QDateTime(QDate(2026, 7, 11), QTime(9, 0));
    i.detEvento.descEvento = QStringLiteral("Cancelamento");
    i.detEvento.nProt = QStringLiteral("135260000012345");
    i.detEvento.xJust = QStringLiteral("Frete lançado em duplicidade pelo operador");
    // The printout joins cStat and xMotivo as "135 - Evento registrado e vinculado a CT-e", which
    // the cancellation test checks.
    e.RetInfEvento.cStat = 135;
    e.RetInfEvento.xMotivo = QStringLiteral("Evento registrado e vinculado a CT-e");
    e.RetInfEvento.nProt = QStringLiteral("135260000099999");
}

}  // namespace

// The correction letter of a file, its CT-e not loaded: titles, conditions of use, the table
// of corrections and the key as barcode.
TEST(EventoCTe, CartaDeCorrecaoSemOCTe)
{
    // Nothing is added to the scenario, so the event prints without its CT-e.
    CenarioImpressao cenario;
    TEventoCTe eventos;
    eventos.LerXML(amostraCCe());
    ASSERT_EQ(eventos.Count(), 1);
    cenario.dacte.ImprimirEVENTOPDF(eventos);
    const QString pdf = cenario.dacte.ArquivoPDF;
    EXPECT_EQ(pdf,
              cenario.Pdf(QStringLiteral("1101103515010756541600010457000000001230100001230001-procEventoCTe.pdf")));
    // Simplifica joins the lines that pdftotext breaks, so texts that wrap in the PDF still match
    // as one string.
    const QString texto = Simplifica(TextoPdf(pdf));
    for (const QString& t :
         {QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA"),
          QStringLiteral("Não possui valor fiscal, simples representação da CC-e indicada abaixo."),
          QStringLiteral("CONSULTE A AUTENTICIDADE DA CARTA DE CORREÇÃO ELETRÔNICA NO SITE DA SEFAZ"),
          QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL"),
          QStringLiteral("A Carta de Correcao e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89"),
          QStringLiteral("GRUPO ALTERADO"), QStringLiteral("ide"), QStringLiteral("cfop"), QStringLiteral("6353"),
          QStringLiteral("07.565.416/0001-04"), QStringLiteral("01/2015"),
          QStringLiteral("DATA E HORA DA IMPRESSÃO: ")})
        EXPECT_TRUE(texto.contains(t)) << t.toStdString();
    // Page 1 is decoded whole; the barcode must carry the CT-e key.
    EXPECT_TRUE(CodigosPdf(pdf).contains(QStringLiteral("35150107565416000104570000000012301000012300")));
}

// A cancellation prints its protocol and justification; the CT-e's data appear only when the
// CT-e is loaded. ArquivoPDF lists every event's file.
TEST(EventoCTe, CancelamentoComESemOCTe)
{
    CenarioImpressao cenario;
    Conhecimento& doc = cenario.Adiciona();
    TEventoCTe eventos;
    cancelamentoDe(doc, eventos.Add());
    TItemEvento& outro = eventos.Add();
    cancelamentoDe(doc, outro);
    // The second event points at a key that is not loaded, so it prints without the CT-e's data.
    outro.InfEvento.chCTe = QStringLiteral("35260711222333000181570010000009991000999990");
    // Rebuilt so the Id carries the new key, as cancelamentoDe builds it.
    outro.InfEvento.Id = QStringLiteral("ID110111") + outro.InfEvento.chCTe + QStringLiteral("001");
    cenario.dacte.ImprimirEVENTOPDF(eventos);
    // With several events, ArquivoPDF joins the paths with CRLF, in event order.
    const QStringList arquivos = cenario.dacte.ArquivoPDF.split(QStringLiteral("\r\n"));
    ASSERT_EQ(arquivos.size(), 2);
    const QString comCTe = Simplifica(TextoPdf(arquivos[0]));
    const QString semCTe = Simplifica(TextoPdf(arquivos[1]));
    for (const QString& texto : {comCTe, semCTe}) {
        EXPECT_TRUE(texto.contains(QStringLiteral("CANCELAMENTO")));
        EXPECT_TRUE(texto.contains(
            QStringLiteral("Não possui valor fiscal, simples representação do evento indicado abaixo.")));
        EXPECT_TRUE(
            texto.contains(QStringLiteral("CONSULTE A AUTENTICIDADE DO EVENTO NO SITE DA SEFAZ AUTORIZADORA.")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Protocolo do CTe Cancelado: 135260000012345")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Frete lançado em duplicidade pelo operador")));
        EXPECT_TRUE(texto.contains(QStringLiteral("135 - Evento registrado e vinculado a CT-e")));
        // Unlike the correction letter, a cancellation has no conditions-of-use block.
        EXPECT_FALSE(texto.contains(QStringLiteral("CONDIÇÕES DE USO")));
    }
    EXPECT_TRUE(comCTe.contains(QStringLiteral("TRANSPORTADORA TESTE LTDA")));
    EXPECT_TRUE(comCTe.contains(QStringLiteral("1.500,50")));
    EXPECT_FALSE(semCTe.contains(QStringLiteral("TRANSPORTADORA TESTE LTDA")));
    // Data that comes from the event itself still prints; "999" is part of that event's key.
    EXPECT_TRUE(semCTe.contains(QStringLiteral("999")));
}
