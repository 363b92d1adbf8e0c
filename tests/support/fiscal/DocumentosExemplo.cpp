/*
 * Fills CT-e structures with fixed sample data for tests and benchmarks, and points a TFiscCTe at
 * the test schemas and certificate. Both public fillers start from the shared identification block
 * written by preencheIdeComum and the issuer written by preencheEmitente, then override or add
 * what their document kind needs. Order matters: a field set before those helpers run would be
 * overwritten by them. ConfiguraComponente is independent of the fillers and takes folder
 * locations and the PFX password from the test environment helpers.
 */
#include "DocumentosExemplo.h"

#include "support/Ambiente.h"

#include <QDir>

namespace tarvo::teste {

using namespace tarvo::cte;

namespace {

// Street, number, district and postal code are the same in every address built here; only the
// municipality code, its name and the state come from the caller.
TEndereco endereco(int cMun, const QString& xMun, const QString& uf)
{
    TEndereco e;
    e.xLgr = QStringLiteral("Rua das Flores");
    e.nro = QStringLiteral("100");
    e.xBairro = QStringLiteral("Centro");
    e.cMun = cMun;
    e.xMun = xMun;
    e.CEP = 1310100;
    e.UF = uf;
    return e;
}

void preencheEmitente(TCTe& c, const QString& cnpj)
{
    c.emit.CNPJ = cnpj;
    c.emit.IE = QStringLiteral("111111111111");
    c.emit.xNome = QStringLiteral("TRANSPORTADORA TESTE LTDA");
    c.emit.xFant = QStringLiteral("TRANSPORTES TESTE");
    // enderEmit is replaced whole by the built address, so the phone has to be set after this
    // assignment or it would be lost.
    c.emit.enderEmit = endereco(3550308, QStringLiteral("SAO PAULO"), QStringLiteral("SP"));
    c.emit.enderEmit.fone = QStringLiteral("1133334444");
    c.emit.CRT = TCRT::crtRegimeNormal;
}

void preencheIdeComum(TIde& ide, int mod)
{
    ide.cUF = 35;
    ide.CFOP = 5353;
    ide.natOp = QStringLiteral("PRESTACAO DE SERVICO DE TRANSPORTE");
    ide.mod = mod;
    ide.serie = 1;
    ide.nCT = 123;
    ide.cCT = 11231;
    // A fixed emission date and time keep the filled documents identical from run to run.
    ide.dhEmi = QDateTime(QDate(2026, 7, 10), QTime(14, 30, 0));
    ide.tpAmb = TFiscTipoAmbiente::taHomologacao;
    ide.verProc = QStringLiteral("2.00");
    ide.cMunEnv = 3550308;
    ide.xMunEnv = QStringLiteral("SAO PAULO");
    ide.UFEnv = QStringLiteral("SP");
    ide.cMunIni = 3550308;
    ide.xMunIni = QStringLiteral("SAO PAULO");
    ide.UFIni = QStringLiteral("SP");
    ide.cMunFim = 3304557;
    ide.xMunFim = QStringLiteral("RIO DE JANEIRO");
    ide.UFFim = QStringLiteral("RJ");
}

}  // namespace

void PreencheCTeRodoviario(TCTe& c, const QString& cnpjEmitente)
{
    // 57 is the model passed for the road document; PreencheCTeOS passes 67 to the same helper.
    preencheIdeComum(c.ide, 57);
    c.ide.toma03.toma = TpcteTomador::tmRemetente;
    c.ide.indIEToma = TpcteIndIEToma::inContribuinte;
    preencheEmitente(c, cnpjEmitente);

    c.compl_.xCaracAd = QStringLiteral("CARGA SECA");
    c.compl_.xObs = QStringLiteral("Observação com acentuação;SEGURO = R$ 10,00");
    c.compl_.fluxo.xOrig = QStringLiteral("SPO");
    c.compl_.fluxo.pass = {{QStringLiteral("CPS")}};
    c.compl_.fluxo.xDest = QStringLiteral("RIO");
    c.compl_.Entrega.tpPer = TpcteTipoDataPeriodo::tdNaData;
    c.compl_.Entrega.dProg = QDate(2026, 7, 12);
    c.compl_.Entrega.tpHor = TpcteTipoHorarioIntervalo::thNoIntervalo;
    c.compl_.Entrega.hIni = QTime(8, 0);
    c.compl_.Entrega.hFim = QTime(18, 0);
    c.compl_.ObsCont = {{QStringLiteral("PEDIDO"), QStringLiteral("4512")}};

    c.rem.CNPJCPF = QStringLiteral("99.888.777/0001-00");
    c.rem.IE = QStringLiteral("222222222222");
    c.rem.xNome = QStringLiteral("REMETENTE INDUSTRIA SA");
    c.rem.ender = endereco(3509502, QStringLiteral("CAMPINAS"), QStringLiteral("SP"));
    c.rem.email = QStringLiteral("fiscal@remetente.com.br");
    c.dest.CNPJCPF = QStringLiteral("123.456.789-09");
    c.dest.xNome = QStringLiteral("DESTINATARIO PESSOA FISICA");
    c.dest.ender = endereco(3304557, QStringLiteral("RIO DE JANEIRO"), QStringLiteral("RJ"));

    // The components below, 1200 + 300.50, add up to this total of 1500.50, which is also the ICMS
    // base and vTotDFe; vRec is 10.00 less.
    c.vPrest.vTPrest = 1500.50;
    c.vPrest.vRec = 1490.50;
    c.vPrest.Comp = {{QStringLiteral("FRETE PESO"), 1200}, {QStringLiteral("PEDAGIO"), 300.50}};
    c.imp.ICMS.SituTrib = TCSTIcms::cst00;
    c.imp.ICMS.vBC = 1500.50;
    c.imp.ICMS.pICMS = 12;
    // 12% of 1500.50 is exactly 180.06.
    c.imp.ICMS.vICMS = 180.06;
    c.imp.vTotDFe = 1500.50;
    c.imp.IBSCBS.CST = QStringLiteral("000");
    c.imp.IBSCBS.cClassTrib = QStringLiteral("000001");
    c.imp.IBSCBS.gIBSCBS.vBC = 1500.50;
    // Reading the first of each pair as a percentage gives the second: 0.1% of 1500.50 is 1.5005,
    // kept as 1.50, which equals vIBS because the municipal pair is zero; 0.9% gives 13.5045, kept
    // as 13.50.
    c.imp.IBSCBS.gIBSCBS.gIBSUF = {0.1, 1.50};
    c.imp.IBSCBS.gIBSCBS.gIBSMun = {0.0, 0.0};
    c.imp.IBSCBS.gIBSCBS.vIBS = 1.50;
    c.imp.IBSCBS.gIBSCBS.gCBS = {0.9, 13.50};

    // A reference, so the assignments below change c.infCTeNorm itself.
    TInfCTeNorm& n = c.infCTeNorm;
    n.infCarga.vCarga = 50000;
    n.infCarga.proPred = QStringLiteral("ELETRONICOS");
    n.infCarga.infQ = {{UnidMed::uKG, QStringLiteral("Kg"), 1250.5}, {UnidMed::uUNIDADE, QStringLiteral("Caixa"), 40}};
    // One NF-e entry: the access key followed by four empty members.
    n.infDoc.infNFe = {{QStringLiteral("35180834128745000152550010000474281920007498"), {}, {}, {}, {}}};
    n.seg = {{TpcteRspSeg::rsRemetente, QStringLiteral("SEGURADORA"), QStringLiteral("123"), {}, 50000}};
    n.rodo.RNTRC = QStringLiteral("00012345");
    // The invoice repeats the total 1500.50, with 0 between the two values.
    n.cobr.fat = {QStringLiteral("1"), 1500.50, 0, 1500.50};
}

void PreencheCTeOS(TCTe& c)
{
    preencheIdeComum(c.ide, 67);
    // Overrides the CFOP written by preencheIdeComum, so this line must stay after that call.
    c.ide.CFOP = 6353;
    c.ide.tpServ = TpcteTipoServico::tsTranspPessoas;
    c.ide.indIEToma = TpcteIndIEToma::inNaoContribuinte;
    c.ide.infPercurso = {{QStringLiteral("MG")}};
    preencheEmitente(c, QStringLiteral("11222333000181"));
    c.compl_.xObs = QStringLiteral("Fretamento eventual");
    // This document names a service taker instead of the sender and recipient filled for the road
    // CT-e.
    c.toma.CNPJCPF = QStringLiteral("12345678909");
    c.toma.xNome = QStringLiteral("TOMADOR PESSOA FISICA");
    c.toma.ender = endereco(3304557, QStringLiteral("RIO DE JANEIRO"), QStringLiteral("RJ"));
    // Total, received value and vTotDFe are all 1000; vTotTrib 170 matches the amount written in
    // infAdFisco.
    c.vPrest.vTPrest = 1000;
    c.vPrest.vRec = 1000;
    c.imp.ICMS.SituTrib = TCSTIcms::cstICMSSN;
    c.imp.vTotTrib = 170;
    c.imp.infAdFisco = QStringLiteral("Lei da Transparencia: O valor aproximado de tributos é de R$ 170,00");
    c.imp.infTribFed.vINSS = 0;
    c.imp.vTotDFe = 1000;
    TInfCTeNorm& n = c.infCTeNorm;
    n.infServico.xDescServ = QStringLiteral("TRANSPORTE DE PESSOAS");
    n.infServico.qCarga = 40;
    n.seg = {{TpcteRspSeg::rsTomadorServico, QStringLiteral("SEGURADORA"), QStringLiteral("998877"), {}, 0}};
    n.rodoOS.TAF = QStringLiteral("123456789012");
    // A string of 25 '0' characters.
    n.rodoOS.NroRegEstadual = QString(25, u'0');
    n.rodoOS.veic.placa = QStringLiteral("ABC1D23");
    n.rodoOS.veic.RENAVAM = QStringLiteral("123456789");
    n.rodoOS.veic.UF = QStringLiteral("SP");
    n.rodoOS.infFretamento.tpFretamento = TpcteTipoFretamento::tfEventual;
    n.rodoOS.infFretamento.dhViagem = QDateTime(QDate(2026, 7, 15), QTime(6, 0));
}

void ConfiguraComponente(TFiscCTe& fisc, const QString& certificado)
{
    // Schemas are looked up under schemas/PL_CTe_400 inside the reference data folder given by
    // pastaRefData.
    fisc.Configuracoes.Arquivos.PathSchemas = QDir(pastaRefData()).filePath(QStringLiteral("schemas/PL_CTe_400"));
    fisc.Configuracoes.Arquivos.SalvarApenasCTeProcessados = true;
    fisc.Configuracoes.WebServices.TimeZoneConf.ModoDeteccao = TTimeZoneModoDeteccao::tzPCN;
    // certificado is a file name relative to the test PKI folder; the password comes from
    // senhaPfx, the same one CertificadoPki uses.
    fisc.Configuracoes.Certificados.setArquivoPFX(QDir(pastaPki()).filePath(certificado));
    fisc.Configuracoes.Certificados.setSenha(senhaPfx());
}

}  // namespace tarvo::teste
