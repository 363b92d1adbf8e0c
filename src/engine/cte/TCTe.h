/*
 * Plain value types with default member values, so a default-constructed TCTe is a complete empty
 * document that LerXmlCTe resets to before filling. Groups used by only some models, such as the
 * CT-e OS service, road and taker groups, sit side by side with those of the normal CT-e. ide.mod
 * decides which of them the shared description walks. procCTe and signature hold what signing and
 * authorization produced, read from outside infCte.
 */
#pragma once

#include "engine/comum/AssinaturaDocumento.h"
#include "engine/comum/SemEmitDoQt.h"
#include "engine/cte/TiposCTe.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

// The CT-e and CT-e OS document model: one type per group of the layout, the
// layout's tag names as member names, repeating groups as lists.
namespace tarvo::cte {

// Numeric codes stay 0 when absent. The country defaults to code 1058 and name BRASIL, so an
// address left untouched already carries it.
struct TEndereco {
    QString xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    QString xMun;
    // Held as a number, so leading zeros of a postal code are not kept in the value itself.
    int CEP = 0;
    QString UF;
    int cPais = 1058;
    QString xPais = QStringLiteral("BRASIL");
    QString fone;  // enderEmit only
};

struct TLocal {  // delivery or pick-up place
    // CNPJCPF holds either number in one field; the reader fills it from whichever of the CNPJ or
    // CPF elements is present.
    QString CNPJCPF, xNome, xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    QString xMun, UF;
};

// A party of the document (sender, forwarder, receiver, recipient, taker).
struct TParticipante {
    // Identifiers are kept as text, so their leading zeros survive a read.
    QString CNPJCPF, IE, xNome, xFant, fone, ISUF, email;
    TEndereco ender;
    TLocal locEnt;  // recipient's delivery place (earlier layouts)
};
using TRem = TParticipante;
using TExped = TParticipante;
using TReceb = TParticipante;
using TDest = TParticipante;
using TToma = TParticipante;

// Taker given only by its role, defaulting to the sender. TToma4 instead carries the full party
// data, with the role defaulting to another party.
struct TToma03 {
    TpcteTomador toma = TpcteTomador::tmRemetente;
};
struct TToma4 : TParticipante {
    TpcteTomador toma = TpcteTomador::tmOutros;
};

struct TinfPercurso {
    QString UFPer;
};

// Identification group. cCT and cDV start at 0; the writer generates the numeric code when cCT is
// 0 or -1 and stores the check digit it computes, so both end up as outputs of generation.
struct TIde {
    int cUF = 0;
    int cCT = 0;
    int CFOP = 0;
    QString natOp;
    TpcteFormaPagamento forPag = TpcteFormaPagamento::fpPago;
    // Replaced by the Conhecimento constructor with the configured model, and by LerXmlCTe from
    // the text before the visit.
    int mod = 57;
    int serie = 0;
    int nCT = 0;
    // Read back without its UTC offset; the writer appends an offset taken from the time-zone
    // settings.
    QDateTime dhEmi;
    TpcteTipoImpressao tpImp = TpcteTipoImpressao::tiRetrato;
    TFiscTipoEmissao tpEmis = TFiscTipoEmissao::teNormal;
    int cDV = 0;
    TFiscTipoAmbiente tpAmb = TFiscTipoAmbiente::taHomologacao;
    TpcteTipoCTe tpCTe = TpcteTipoCTe::tcNormal;
    TpcteProcEmi procEmi = TpcteProcEmi::peAplicativoContribuinte;
    QString verProc;
    TIndicador indGlobalizado = TIndicador::tiNao;
    QString refCTE;
    int cMunEnv = 0;
    QString xMunEnv, UFEnv;
    TpcteModal modal = TpcteModal::mdRodoviario;
    TpcteTipoServico tpServ = TpcteTipoServico::tsNormal;
    int cMunIni = 0;
    QString xMunIni, UFIni;
    int cMunFim = 0;
    QString xMunFim, UFFim;
    TpcteRetira retira = TpcteRetira::rtNao;
    QString xDetRetira;
    TpcteIndIEToma indIEToma = TpcteIndIEToma::inContribuinte;
    TToma03 toma03;
    TToma4 toma4;
    QList<TinfPercurso> infPercurso;
    QDateTime dhCont;
    QString xJust;
};

struct TPass {
    QString xPass;
};
struct TFluxo {
    QString xOrig;
    QList<TPass> pass;
    QString xDest, xRota;
};

struct TEntrega {
    TpcteTipoDataPeriodo tpPer = TpcteTipoDataPeriodo::tdSemData;
    QDate dProg, dIni, dFim;
    TpcteTipoHorarioIntervalo tpHor = TpcteTipoHorarioIntervalo::thSemHorario;
    QTime hProg, hIni, hFim;
};

struct TObs {
    QString xCampo, xTexto;
};

struct TCompl {
    QString xCaracAd, xCaracSer, xEmi;
    TFluxo fluxo;
    TEntrega Entrega;
    QString origCalc, destCalc, xObs;
    QList<TObs> ObsCont, ObsFisco;
};

struct TEmit {
    QString CNPJ, IE, IEST, xNome, xFant;
    TEndereco enderEmit;
    TCRT CRT = TCRT::crtNenhum;
};

struct TComp {
    QString xNome;
    double vComp = 0;
};
struct TVPrest {
    double vTPrest = 0, vRec = 0;
    QList<TComp> Comp;
};

// One ICMS situation is filled; SituTrib chooses the group.
struct TICMS {
    TCSTIcms SituTrib = TCSTIcms::cst00;
    double pRedBC = 0, vBC = 0, pICMS = 0, vICMS = 0, vCred = 0;
    double vBCSTRet = 0, vICMSSTRet = 0, pICMSSTRet = 0;
    double pRedBCOutraUF = 0, vBCOutraUF = 0, pICMSOutraUF = 0, vICMSOutraUF = 0;
    TIndicador indSN = TIndicador::tiSim;
};

struct TICMSUFFim {
    double vBCUFFim = 0, pFCPUFFim = 0, pICMSUFFim = 0, pICMSInter = 0, vFCPUFFim = 0, vICMSUFFim = 0, vICMSUFIni = 0;
};

struct TinfTribFed {
    double vPIS = 0, vCOFINS = 0, vIR = 0, vINSS = 0, vCSLL = 0;
};

struct TgIBSUFValores {
    double pIBS = 0, vIBS = 0;
};
using TgIBSMunValores = TgIBSUFValores;
struct TgCBSValores {
    double pCBS = 0, vCBS = 0;
};
// The municipal group reuses the state group's type, so each holds one rate and one value.
struct TgIBSCBS {
    double vBC = 0;
    TgIBSUFValores gIBSUF;
    TgIBSMunValores gIBSMun;
    double vIBS = 0;
    TgCBSValores gCBS;
};
struct TIBSCBS {
    QString CST, cClassTrib;
    bool indDoacao = false;
    TgIBSCBS gIBSCBS;
};

struct TImp {
    TICMS ICMS;
    double vTotTrib = 0;
    QString infAdFisco;
    TICMSUFFim ICMSUFFim;
    TinfTribFed infTribFed;
    TIBSCBS IBSCBS;
    double vTotDFe = 0;
};

struct TInfQ {
    UnidMed cUnid = UnidMed::uM3;
    QString tpMed;
    double qCarga = 0;
};
struct TInfCarga {
    double vCarga = 0;
    QString proPred, xOutCat;
    QList<TInfQ> infQ;
    double vCargaAverb = 0;
};

struct TLacre {
    QString nLacre;
};
struct TInfUnidCarga {
    QString tpUnidCarga, idUnidCarga;
    QList<TLacre> lacUnidCarga;
    double qtdRat = 0;
};
struct TInfUnidTransp {
    QString tpUnidTransp, idUnidTransp;
    QList<TLacre> lacUnidTransp;
    QList<TInfUnidCarga> infUnidCarga;
    double qtdRat = 0;
};

// mod and serie of a paper invoice are text here, unlike the numeric ide.mod and ide.serie.
struct TInfNF {
    QString nRoma, nPed, mod, serie, nDoc;
    QDate dEmi;
    double vBC = 0, vICMS = 0, vBCST = 0, vST = 0, vProd = 0, vNF = 0;
    int nCFOP = 0;
    double nPeso = 0;
    QString PIN;
    QDate dPrev;
    QList<TInfUnidCarga> infUnidCarga;
    QList<TInfUnidTransp> infUnidTransp;
};
struct TInfNFe {
    QString chave, PIN;
    QDate dPrev;
    QList<TInfUnidCarga> infUnidCarga;
    QList<TInfUnidTransp> infUnidTransp;
};
struct TInfOutros {
    TpcteTipoDocumento tpDoc = TpcteTipoDocumento::tdDeclaracao;
    QString descOutros, nDoc;
    QDate dEmi;
    double vDocFisc = 0;
    QDate dPrev;
    QList<TInfUnidCarga> infUnidCarga;
    QList<TInfUnidTransp> infUnidTransp;
};
struct TInfDoc {
    QList<TInfNF> infNF;
    QList<TInfNFe> infNFe;
    QList<TInfOutros> infOutros;
};

struct TIdDocAntPap {
    TpcteTipoDocumentoAnterior tpDoc = TpcteTipoDocumentoAnterior::daATRE;
    QString serie, subser, nDoc;
    QDate dEmi;
};
struct TIdDocAntEle {
    QString chCTe;
};
struct TIdDocAnt {
    QList<TIdDocAntPap> idDocAntPap;
    QList<TIdDocAntEle> idDocAntEle;
};
struct TEmiDocAnt {
    QString CNPJCPF, IE, UF, xNome;
    QList<TIdDocAnt> idDocAnt;
};
struct TDocAnt {
    QList<TEmiDocAnt> emiDocAnt;
};

struct TSeg {
    TpcteRspSeg respSeg = TpcteRspSeg::rsRemetente;
    QString xSeg, nApol, nAver;
    double vCarga = 0;
};

struct TEmiOcc {
    QString CNPJ, cInt, IE, UF, fone;
};
struct TOcc {
    QString serie;
    int nOcc = 0;
    QDate dEmi;
    TEmiOcc emiOcc;
};
struct TValePed {
    QString CNPJForn, nCompra, CNPJPg;
    double vValePed = 0;
};
struct TProp {
    QString CNPJCPF, RNTRC, xNome, IE, UF;
    TpcteProp tpProp = TpcteProp::tpTACAgregado;
    QString TAF, NroRegEstadual;
};
struct TVeic {
    QString cInt, RENAVAM, placa;
    int tara = 0, capKG = 0, capM3 = 0;
    TpcteTipoPropriedade tpProp = TpcteTipoPropriedade::tpProprio;
    TpcteTipoVeiculo tpVeic = TpcteTipoVeiculo::tvTracao;
    TpcteTipoRodado tpRod = TpcteTipoRodado::trNaoAplicavel;
    TpcteTipoCarroceria tpCar = TpcteTipoCarroceria::tcNaoAplicavel;
    QString UF;
    TProp prop;
};
struct TMoto {
    QString xNome, CPF;
};
// Road modal: layout 4.00 carries only RNTRC and occ; the rest is kept for the observations.
struct TRodo {
    QString RNTRC;
    QDate dPrev;
    TpcteLotacao lota = TpcteLotacao::ltNao;
    QString CIOT;
    QList<TOcc> occ;
    QList<TValePed> valePed;
    QList<TVeic> veic;
    QList<TMoto> moto;
};

struct TVeicOS {
    QString placa, RENAVAM, UF;
    TProp prop;
};
struct TinfFretamento {
    TpcteTipoFretamento tpFretamento = TpcteTipoFretamento::tfNenhum;
    QDateTime dhViagem;
};
struct TRodoOS {
    QString TAF, NroRegEstadual;
    TVeicOS veic;
    TinfFretamento infFretamento;
};

struct TBalsa {
    QString xBalsa;
};
struct TInfDocCont {
    QString serie, nDoc, chave;
    double unidRat = 0;
};
struct TDetCont {
    QString nCont;
    QList<TLacre> lacre;
    QList<TInfDocCont> infNF, infNFe;
};
struct TAquav {
    double vPrest = 0, vAFRMM = 0;
    QString nBooking, nCtrl, xNavio;
    QList<TBalsa> balsa;
    QString nViag;
    TpcteDirecao direc = TpcteDirecao::drNorte;
    QString prtEmb, prtTrans, prtDest;
    TpcteTipoNavegacao tpNav = TpcteTipoNavegacao::tnInterior;
    QString irin;
    QList<TDetCont> detCont;
};

struct TPeri {
    QString nONU, xNomeAE, xClaRisco, grEmb, qTotProd, qVolTipo, pontoFulgor;
};

struct TVeicNovos {
    QString chassi, cCor, xCor, cMod;
    double vUnit = 0, vFrete = 0;
};

struct TFat {
    QString nFat;
    double vOrig = 0, vDesc = 0, vLiq = 0;
};
struct TDup {
    QString nDup;
    QDate dVenc;
    double vDup = 0;
};
struct TCobr {
    TFat fat;
    QList<TDup> dup;
};

struct TTomaICMS {
    QString refNFe, refNF, refCte;
};
struct TInfCteSub {
    QString chCte;
    TTomaICMS tomaICMS;
    TIndicador indAlteraToma = TIndicador::tiNao;
};

struct TInfGlobalizado {
    QString xObs;
};
struct TInfCTeMultimodal {
    QString chCTeMultimodal;
};
struct TInfServVinc {
    QList<TInfCTeMultimodal> infCTeMultimodal;
};

struct TInfServico {  // CT-e OS
    QString xDescServ;
    double qCarga = 0;
};

struct TInfCTeNorm {
    TInfCarga infCarga;
    TInfServico infServico;
    TInfDoc infDoc;
    TDocAnt docAnt;
    QList<TSeg> seg;
    TRodo rodo;
    TRodoOS rodoOS;
    TAquav aquav;
    QList<TPeri> peri;
    QList<TVeicNovos> veicNovos;
    TCobr cobr;
    TInfCteSub infCteSub;
    TInfGlobalizado infGlobalizado;
    TInfServVinc infServVinc;
};

struct TInfCteComp {
    QString chCTe;
};
struct TInfCteAnu {
    QString chCTe;
    QDate dEmi;
};
struct TautXML {
    QString CNPJCPF;
};
struct TInfRespTec {
    QString CNPJ, xContato, email, fone;
    // Set by the writer together with hashCSRT when a CSRT is configured. hashCSRT is the Base64
    // SHA-1 of the CSRT followed by the access key.
    int idCSRT = 0;
    QString hashCSRT;
};
struct TInfCTeSupl {
    // Filled by Conhecimento::Assinar after signing; LerXmlCTe reads it from outside infCte.
    QString qrCodCTe;
};
// Id is the access key behind a "CTe" prefix: NumID strips the prefix, and the QR-code generator
// drops the first three characters. versao defaults to 4.00 and is replaced from the configuration
// or from the read attribute.
struct TInfCTe {
    QString Id;
    double versao = 4.00;
};

// Authorization protocol; cStat 0 means none was read. Conhecimento treats 100 and 150 as
// confirmed, and 101, 151 and 155 as cancelled.
struct TProcCTe {
    TFiscTipoAmbiente tpAmb = TFiscTipoAmbiente::taHomologacao;
    QString verAplic, chCTe;
    QDateTime dhRecbto;
    QString nProt, digVal;
    int cStat = 0;
    QString xMotivo;
};

using tarvo::TSignature;

// Root of the model. Because LerXmlCTe assigns a fresh instance, every group including procCTe is
// cleared on a read, which is why Assinar saves and restores the protocol around it.
class TCTe {
public:
    TInfCTe infCTe;
    TIde ide;
    TCompl compl_;  // `compl` is a C++ keyword
    TEmit emit;
    TRem rem;
    TExped exped;
    TReceb receb;
    TDest dest;
    TToma toma;  // CT-e OS taker
    TVPrest vPrest;
    TImp imp;
    // Besides the normal CT-e groups, it also holds the CT-e OS groups infServico and rodoOS.
    TInfCTeNorm infCTeNorm;
    // One entry per complemented CT-e key.
    QList<TInfCteComp> infCteComp;
    TInfCteAnu infCteAnu;
    QList<TautXML> autXML;
    TInfRespTec infRespTec;
    TInfCTeSupl infCTeSupl;
    // Filled from infProt anywhere under the root, never from infCte itself.
    TProcCTe procCTe;
    // Signature texts read from the document element by xml::LeTagAssinatura.
    TSignature signature;
};

}  // namespace tarvo::cte
