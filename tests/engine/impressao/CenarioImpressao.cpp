/*
 * Fills CT-e documents for the DACTE tests and sets up a scenario that owns a CT-e component and
 * its DACTE in a temporary folder. Adiciona fills a document, generates its XML and then builds
 * the QR code from the key. Pdf resolves names against the current PDF folder.
 */
#include "CenarioImpressao.h"

#include "DocumentosExemplo.h"
#include "engine/cte/QRCodeCTe.h"

#include <QDir>

namespace tarvo::teste {

using namespace tarvo::cte;

void PreencheTodosOsBlocos(TCTe& c)
{
    PreencheCTeRodoviario(c);
    // The taker is "outros", so toma4 gets its own data, with the recipient's address.
    c.ide.toma03.toma = TpcteTomador::tmOutros;
    c.ide.toma4.CNPJCPF = QStringLiteral("12ABC34501DE35");
    c.ide.toma4.IE = QStringLiteral("333333333333");
    c.ide.toma4.xNome = QStringLiteral("TOMADOR OUTROS LTDA");
    c.ide.toma4.fone = QStringLiteral("21988887777");
    c.ide.toma4.ender = c.dest.ender;
    // Expeditor and receiver start as copies of the sender and the recipient and then get their
    // own CNPJ and name, so all four parties are filled and distinct.
    c.exped = c.rem;
    c.exped.CNPJCPF = QStringLiteral("11444777000161");
    c.exped.xNome = QStringLiteral("EXPEDIDOR ARMAZENS LTDA");
    c.receb = c.dest;
    c.receb.CNPJCPF = QStringLiteral("04252011000110");
    c.receb.xNome = QStringLiteral("RECEBEDOR CENTRO DE DISTRIBUICAO");
    c.infCTeNorm.infCarga.xOutCat = QStringLiteral("FRAGIL");
    // Two quantities in different units, kg and m3, are added to the example's cargo.
    c.infCTeNorm.infCarga.infQ << TInfQ{UnidMed::uKG, QStringLiteral("PESO BASE DE CALCULO"), 1300}
                               << TInfQ{UnidMed::uM3, QStringLiteral("CUBAGEM"), 3.5};
    TInfNF nf;
    nf.mod = QStringLiteral("01");
    nf.serie = QStringLiteral("1");
    nf.nDoc = QStringLiteral("4455");
    c.infCTeNorm.infDoc.infNF << nf;
    TInfOutros outro;
    outro.descOutros = QStringLiteral("DECLARACAO");
    outro.nDoc = QStringLiteral("778");
    c.infCTeNorm.infDoc.infOutros << outro;
    c.infCTeNorm.peri << TPeri{QStringLiteral("1203"),
                               QStringLiteral("GASOLINA"),
                               QStringLiteral("3"),
                               QStringLiteral("II"),
                               QStringLiteral("200 L"),
                               QStringLiteral("4 TAMBORES"),
                               {}};
    TOcc occ;
    occ.serie = QStringLiteral("1");
    occ.nOcc = 991;
    occ.dEmi = QDate(2026, 7, 9);
    occ.emiOcc.CNPJ = QStringLiteral("11222333000181");
    // One collection order with a series, number, date and issuer CNPJ.
    c.infCTeNorm.rodo.occ << occ;
    c.compl_.ObsFisco << TObs{QStringLiteral("REGIME"), QStringLiteral("ESPECIAL 42")};
}

// The DACTE reads documents from fisc; PDFs go to PDF/CTe in the temporary folder, and the preview
// is off.
CenarioImpressao::CenarioImpressao()
{
    dacte.FiscCTe = &fisc;
    dacte.setPathPDF(QDir(home.path()).filePath(QStringLiteral("PDF/CTe")));
    dacte.MostraPreview = false;
}

Conhecimento& CenarioImpressao::Adiciona(const std::function<void(TCTe&)>& preenche)
{
    Conhecimento& doc = fisc.Conhecimentos.Add();
    if (preenche)
        preenche(doc.CTe);
    else
        PreencheCTeRodoviario(doc.CTe);
    // Generation comes first because the QR code uses NumID, the key it produces; the signing
    // callback returns a fixed value.
    doc.GerarXML();
    doc.CTe.infCTeSupl.qrCodCTe = MontaQRCode(kUrlQRCode, doc.NumID(), doc.CTe.ide.tpAmb, doc.CTe.ide.tpEmis,
                                              [](const QString&) { return QStringLiteral("c2lnbmF0dXJl"); });
    return doc;
}

QString CenarioImpressao::Pdf(const QString& nome) const
{
    // PathPDF is read at call time, so the result follows later setPathPDF changes.
    return QDir(dacte.PathPDF()).filePath(nome);
}

}  // namespace tarvo::teste
