/*
 * Builds MDF-e manifests for the DAMDFE printing tests, together with a scenario that owns an
 * MDF-e component and its DAMDFE inside a temporary folder. The fill functions start from the road
 * example and change it. Adiciona fills a manifest, generates its XML and then its QR code, and
 * Autoriza writes the authority's answer into the manifest afterwards. Pdf resolves a name against
 * the DAMDFE's current PDF folder.
 */
#include "CenarioDAMDFe.h"

#include "ManifestosExemplo.h"

#include <QDir>

namespace tarvo::teste {

using namespace tarvo::mdfe;

void PreencheManifestoCompleto(TMDFe& m)
{
    PreencheMDFeRodoviario(m);
    m.ide.UFFim = QStringLiteral("RJ");
    // A single UF of passage, MG, on the way to RJ.
    m.ide.infPercurso = {{QStringLiteral("MG")}};
    m.ide.dhIniViagem = QDateTime(QDate(2026, 12, 1), QTime(11, 30));
    TVeiculo& tracao = m.rodo.veicTracao;
    tracao.RENAVAM = QStringLiteral("00123456789");
    tracao.condutor << TCondutorMDFe{QStringLiteral("SEGUNDO CONDUTOR DA SILVA"), QStringLiteral("98765432100")};
    TVeiculo reboque;
    reboque.placa = QStringLiteral("REB1A11");
    reboque.RENAVAM = QStringLiteral("00987654321");
    reboque.tara = 5000;
    reboque.capKG = 25000;
    reboque.UF = QStringLiteral("SP");
    reboque.prop.xNome = QStringLiteral("AGREGADO TRANSPORTES");
    reboque.prop.CNPJCPF = QStringLiteral("04252011000110");
    reboque.prop.RNTRC = QStringLiteral("87654321");
    reboque.prop.UF = QStringLiteral("SP");
    // The second trailer reuses the first object: it keeps tara, capKG and UF but gets its own
    // plate and RENAVAM and an empty owner, so one trailer has owner data and the other has none.
    m.rodo.veicReboque << reboque;
    reboque.placa = QStringLiteral("REB2B22");
    reboque.RENAVAM = QStringLiteral("00555666777");
    reboque.prop = {};
    m.rodo.veicReboque << reboque;
    m.rodo.infANTT.infCIOT = {{QStringLiteral("123456789012"), QStringLiteral("11222333000181")}};
    Tdisp disp;
    disp.CNPJForn = QStringLiteral("04252011000110");
    disp.nCompra = QStringLiteral("VP0000777");
    disp.vValePed = 123.45;
    m.rodo.infANTT.valePed.disp = {disp};
    // The second toll voucher copies the first, with a different purchase number and an added
    // payer CNPJ/CPF.
    disp.nCompra = QStringLiteral("VP0000888");
    disp.CNPJCPFPg = QStringLiteral("11444777000161");
    m.rodo.infANTT.valePed.disp << disp;
    m.rodo.infANTT.valePed.eixos = 5;
    // Relies on the example having at least one insurance entry, and adds a second endorsement to
    // it.
    m.seg.first().nAver << QStringLiteral("AVB0000000000000000000000000002");
    TinfMunDescarga rio;
    rio.cMunDescarga = 3304557;
    rio.xMunDescarga = QStringLiteral("RIO DE JANEIRO");
    TDocTransportado nfe;
    nfe.chave = ChaveDocumento(55, 77);
    rio.infNFe = {nfe};
    TDocTransportado outroMdfe;
    outroMdfe.chave = ChaveDocumento(58, 88);
    rio.infMDFeTransp = {outroMdfe};
    m.infDoc.infMunDescarga << rio;
    // The totals match the keys added in Rio: one NF-e and one MDF-e.
    m.tot.qNFe = 1;
    m.tot.qMDFe = 1;
    m.tot.cUnid = TpmdfeUnidCarga::uTON;
    m.tot.qCarga = 12.5;
    m.infAdic.infCpl = QStringLiteral("CARGA LONGA|AMARRAR COM CINTAS");
    m.infAdic.infAdFisco = QStringLiteral("REGIME ESPECIAL 42");
}

void PreencheMuitasChaves(TMDFe& m, int cteA, int nfeB)
{
    PreencheMDFeRodoviario(m);
    TinfMunDescarga& campinas = m.infDoc.infMunDescarga.first();
    // The example's CT-e keys in the first municipality are replaced by cteA generated keys
    // numbered 1 to cteA; with cteA 0 the list stays empty.
    campinas.infCTe.clear();
    for (int i = 1; i <= cteA; ++i)
        campinas.infCTe << TDocTransportado{ChaveDocumento(57, i), {}, false, {}, {}};
    TinfMunDescarga sorocaba;
    sorocaba.cMunDescarga = 3552205;
    sorocaba.xMunDescarga = QStringLiteral("SOROCABA");
    for (int i = 1; i <= nfeB; ++i)
        sorocaba.infNFe << TDocTransportado{ChaveDocumento(55, i), {}, false, {}, {}};
    // Sorocaba is added only when it has keys, so PreencheMuitasChaves(m, 3, 0) leaves one
    // municipality with three CT-e keys and qNFe 0.
    if (nfeB > 0)
        m.infDoc.infMunDescarga << sorocaba;
    m.tot.qCTe = cteA;
    m.tot.qNFe = nfeB;
}

void Autoriza(TMDFe& m)
{
    m.procMDFe.tpAmb = m.ide.tpAmb;
    // The key is the Id without its first four characters, so infMDFe.Id must already be filled,
    // as it is after Adiciona; an empty Id gives an empty key.
    m.procMDFe.chMDFe = m.infMDFe.Id.mid(4);
    m.procMDFe.cStat = 100;
    m.procMDFe.xMotivo = QStringLiteral("Autorizado o uso do MDF-e");
    m.procMDFe.nProt = QStringLiteral("935260000012345");
    m.procMDFe.dhRecbto = QDateTime(QDate(2026, 12, 1), QTime(10, 5, 6));
}

CenarioDAMDFe::CenarioDAMDFe()
{
    // The DAMDFE is registered on the component; PDFs go to PDF/MDFe inside the temporary folder,
    // and the preview is off so printing opens no window.
    fisc.setDAMDFE(&damdfe);
    damdfe.setPathPDF(QDir(home.path()).filePath(QStringLiteral("PDF/MDFe")));
    damdfe.MostraPreview = false;
}

TManifesto& CenarioDAMDFe::Adiciona(const std::function<void(TMDFe&)>& preenche)
{
    TManifesto& m = fisc.Manifestos.Add();
    if (preenche)
        preenche(m.MDFe);
    else
        PreencheMDFeRodoviario(m.MDFe);
    // XML generation comes before the QR code, because the QR code is built from NumID, the key
    // that generation produces. The signing callback returns a fixed value, so the QR code is the
    // same on every run.
    m.GerarXML();
    m.MDFe.infMDFeSupl.qrCodMDFe =
        MontaQRCodeMDFe(kUrlQRCodeMDFe, m.NumID(), m.MDFe.ide.tpAmb, m.MDFe.ide.tpEmis,
                        [](const QString&) { return QStringLiteral("c2lnbmF0dXJlK2Rv/Q=="); });
    return m;
}

QString CenarioDAMDFe::Pdf(const QString& nome) const
{
    // PathPDF is read at call time, so the result follows later setPathPDF changes.
    return QDir(damdfe.PathPDF()).filePath(nome);
}

}  // namespace tarvo::teste
