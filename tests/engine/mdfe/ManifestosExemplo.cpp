/*
 * Builds fixtures shared by the MDF-e tests. It produces well-formed access keys, fills a complete
 * road manifest that passes the component's checks, and points a component at the test PKI and the
 * MDF-e schemas. It also runs xmlsec1 over a signed document. A test normally calls
 * ConfiguraComponenteMDFe, then adds a manifest and fills it with PreencheMDFeRodoviario before
 * generating or signing.
 */
#include "ManifestosExemplo.h"

#include "Pki.h"
#include "engine/comum/DocumentoFiscal.h"
#include "support/Ambiente.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tarvo::teste {

// The key is 43 digits plus a check digit: a fixed six-digit prefix, the 14-character CNPJ, the
// two-digit model, a fixed three-digit field, the number padded to 9 digits, the emission-form
// digit 1, and an 8-digit code derived from the number. For numero 1 the number field is 000000001
// and the code is (1 + 1000) % 100000000 = 1001, written 00001001. The length only comes out right
// for a 14-character cnpj and a two-digit model.
QString ChaveDocumento(int modelo, int numero, const QString& cnpj)
{
    const QString base = QStringLiteral("352612") + cnpj + QString::number(modelo) + QStringLiteral("001") +
                         QStringLiteral("%1").arg(numero, 9, 10, QChar(u'0')) + QStringLiteral("1") +
                         QStringLiteral("%1").arg((numero + 1000) % 100000000, 8, 10, QChar(u'0'));
    // DigitoChaveAcesso is computed over the 43 characters before the check digit is appended,
    // giving the 44 characters the tests expect of NumID().
    return base + QString::number(documento::DigitoChaveAcesso(base));
}

void PreencheMDFeRodoviario(mdfe::TMDFe& m, const QString& cnpjEmitente)
{
    using namespace mdfe;
    m.ide.cUF = 35;
    m.ide.tpEmit = TpmdfeTipoEmitente::teTransportadora;
    m.ide.serie = 1;
    m.ide.nMDF = 1234;
    // A zero cMDF leaves the numeric code for GerarXML to generate.
    m.ide.cMDF = 0;
    m.ide.dhEmi = QDateTime(QDate(2026, 12, 1), QTime(10, 0));
    m.ide.verProc = QStringLiteral("Tarvo 1.0");
    m.ide.UFIni = QStringLiteral("SP");
    m.ide.UFFim = QStringLiteral("SP");
    // The single loading municipality is the one that also appears in the issuer's address.
    m.ide.infMunCarrega = {{3550308, QStringLiteral("SAO PAULO")}};
    m.emit.CNPJCPF = cnpjEmitente;
    m.emit.IE = QStringLiteral("111111111111");
    m.emit.xNome = QStringLiteral("EMPRESA TESTE LTDA");
    m.emit.enderEmit = {QStringLiteral("RUA DAS FLORES"),
                        QStringLiteral("100"),
                        {},
                        QStringLiteral("CENTRO"),
                        3550308,
                        QStringLiteral("SAO PAULO"),
                        QStringLiteral("01001000"),
                        QStringLiteral("SP"),
                        QStringLiteral("1133334444"),
                        {}};
    // The issuer is a carrier, and a carrier needs an RNTRC. Clearing it is one of the refusals
    // tested.
    m.rodo.infANTT.RNTRC = QStringLiteral("12345678");
    TVeiculo& v = m.rodo.veicTracao;
    v.placa = QStringLiteral("ABC1D23");
    v.tara = 8000;
    v.capKG = 20000;
    v.condutor = {{QStringLiteral("MOTORISTA TESTE"), QStringLiteral("12345678909")}};
    v.tpRod = QStringLiteral("02");
    v.tpCar = QStringLiteral("02");
    v.UF = QStringLiteral("SP");
    // The unloading municipality code is the one the simulator tests send when they close the
    // manifest.
    TinfMunDescarga descarga;
    descarga.cMunDescarga = 3509502;
    descarga.xMunDescarga = QStringLiteral("CAMPINAS");
    TDocTransportado cte;
    // The carried CT-e is keyed to the same issuer CNPJ, with model 57 and number 1.
    cte.chave = ChaveDocumento(57, 1, cnpjEmitente);
    descarga.infCTe = {cte};
    m.infDoc.infMunDescarga = {descarga};
    TSeg seg;
    seg.respSeg = TpmdfeRspSeg::rsEmitente;
    seg.xSeg = QStringLiteral("SEGURADORA TESTE");
    seg.CNPJ = QStringLiteral("99888777000100");
    seg.nApol = QStringLiteral("123456");
    seg.nAver = {QStringLiteral("000000000000000000000000000001")};
    m.seg = {seg};
    m.prodPred.tpCarga = QStringLiteral("05");
    m.prodPred.xProd = QStringLiteral("PECAS");
    m.prodPred.infLocalCarrega.CEP = QStringLiteral("01001000");
    m.prodPred.infLocalDescarrega.CEP = QStringLiteral("13010000");
    // qCTe matches the single CT-e listed under the unloading municipality.
    m.tot.qCTe = 1;
    m.tot.vCarga = 50000;
    m.tot.cUnid = TpmdfeUnidCarga::uKG;
    m.tot.qCarga = 1000;
}

void ConfiguraComponenteMDFe(mdfe::TFiscMDFe& fisc, const QString& certificado)
{
    mdfe::TConfiguracoesMDFe& c = fisc.Configuracoes;
    // The same schema folder is used to validate against the procMDFe schema in the tests.
    c.Arquivos.PathSchemas = QDir(pastaRefData()).filePath(QStringLiteral("schemas/PL_MDFe_300"));
    c.Arquivos.SalvarApenasMDFeProcessados = true;
    c.WebServices.TimeZoneConf.ModoDeteccao = TTimeZoneModoDeteccao::tzPCN;
    // Certificate names are relative to the test PKI folder, for example the default empresa.pfx.
    c.Certificados.setArquivoPFX(QDir(pastaPki()).filePath(certificado));
    c.Certificados.setSenha(senhaPfx());
}

ResultadoProcesso VerificaMDFeComXmlsec(const QString& xmlAssinado, const QString& elemento)
{
    // The temporary folder and the file inside it are removed when this function returns.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("assinado.xml"));
    QFile saida(arquivo);
    // If the file cannot be written, a default result is returned and xmlsec1 is not run.
    if (!saida.open(QIODevice::WriteOnly))
        return {};
    saida.write(xmlAssinado.toUtf8());
    // Closing the file before xmlsec1 runs ensures every byte has been written to disk.
    saida.close();
    // --id-attr tells xmlsec1 that the Id attribute of the named element in the MDF-e namespace is
    // an XML ID. Without it, the signature's "#..." reference to infMDFe or infEvento would not
    // resolve.
    return Executa(
        QStringLiteral("xmlsec1"),
        {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), ArquivoPki(QStringLiteral("ca.pem")),
         QStringLiteral("--id-attr:Id"), QStringLiteral("http://www.portalfiscal.inf.br/mdfe:") + elemento, arquivo});
}

}  // namespace tarvo::teste
