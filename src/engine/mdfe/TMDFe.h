#pragma once

#include "engine/comum/AssinaturaDocumento.h"
#include "engine/comum/SemEmitDoQt.h"
#include "engine/mdfe/TiposMDFe.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The MDF-e 3.00 document model: one type per group of the layout, the layout's tag
// names as member names, repeating groups as lists. Only the road modal is modelled.
namespace tarvo::mdfe {

struct TinfMunCarrega {
    int cMunCarrega = 0;
    QString xMunCarrega;
};
struct TinfPercurso {
    QString UFPer;
};

struct TIde {
    int cUF = 0;
    TFiscTipoAmbiente tpAmb = TFiscTipoAmbiente::taHomologacao;
    TpmdfeTipoEmitente tpEmit = TpmdfeTipoEmitente::teTransportadora;
    TpmdfeTransportador tpTransp = TpmdfeTransportador::ttNenhum;
    int mod = 58;
    int serie = 0;
    int nMDF = 0;
    int cMDF = 0;  // 0: a random valid code at generation
    int cDV = 0;
    TpmdfeModal modal = TpmdfeModal::moRodoviario;
    QDateTime dhEmi;
    TFiscTipoEmissao tpEmis = TFiscTipoEmissao::teNormal;
    QString procEmi = QStringLiteral("0");
    QString verProc;
    QString UFIni, UFFim;
    QList<TinfMunCarrega> infMunCarrega;
    QList<TinfPercurso> infPercurso;
    QDateTime dhIniViagem;
};

struct TEnderEmit {
    QString xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    QString xMun;
    QString CEP;  // eight digits as text
    QString UF, fone, email;
};

struct TEmit {
    QString CNPJCPF, IE, xNome, xFant;
    TEnderEmit enderEmit;
};

struct TLacre {
    QString nLacre;
};

// Road modal.
struct TinfCIOT {
    QString CIOT;     // twelve digits
    QString CNPJCPF;  // of the party responsible for the CIOT
};
struct Tdisp {
    QString CNPJForn;   // toll-voucher supplier
    QString CNPJCPFPg;  // payer, when not the issuer
    QString nCompra;
    double vValePed = 0;
    QString tpValePed;  // "01" tag, "04" card (optional)
};
struct TvalePed {
    QList<Tdisp> disp;
    int eixos = 0;  // written as categCombVeic
};
struct TinfContratante {
    QString xNome, CNPJCPF, idEstrangeiro;
    QString NroContrato;
    double vContratoGlobal = 0;
};
struct TComp {
    QString tpComp;  // "01" toll voucher, "02" tax, "03" expenses, "04" freight, "99" other
    double vComp = 0;
    QString xComp;
};
struct TinfPrazo {
    int nParcela = 0;
    QDate dVenc;
    double vParcela = 0;
};
// One of: bank and agency, the payment institution's CNPJ (IPEF) or a PIX key.
struct TinfBanc {
    QString codBanco, codAgencia, CNPJIPEF, PIX;
};
struct TinfPag {
    QString xNome, CNPJCPF, idEstrangeiro;
    QList<TComp> Comp;
    double vContrato = 0;
    bool indAltoDesemp = false;
    QString indPag = QStringLiteral("0");  // "0" in cash, "1" in instalments
    double vAdiant = 0;
    bool indAntecipaAdiant = false;
    QList<TinfPrazo> infPrazo;
    QString tpAntecip;
    TinfBanc infBanc;
};
struct TinfANTT {
    QString RNTRC;
    QList<TinfCIOT> infCIOT;
    TvalePed valePed;
    QList<TinfContratante> infContratante;
    QList<TinfPag> infPag;
};
struct TProp {
    QString CNPJCPF, RNTRC, xNome, IE, UF;
    QString tpProp = QStringLiteral("0");
};
struct TCondutorMDFe {
    QString xNome, CPF;
};
struct TVeiculo {
    QString cInt, placa, RENAVAM;
    int tara = 0, capKG = 0, capM3 = 0;
    TProp prop;                     // written when prop.xNome is set
    QList<TCondutorMDFe> condutor;  // traction vehicle only
    QString tpRod;                  // traction vehicle only
    QString tpCar = QStringLiteral("00");
    QString UF;
};
struct Trodo {
    TinfANTT infANTT;
    TVeiculo veicTracao;
    QList<TVeiculo> veicReboque;
    QString codAgPorto;
    QList<TLacre> lacRodo;
};

// Documents carried.
struct TinfUnidCarga {
    QString tpUnidCarga, idUnidCarga;
    QList<TLacre> lacUnidCarga;
    double qtdRat = 0;
};
struct TinfUnidTransp {
    QString tpUnidTransp, idUnidTransp;
    QList<TLacre> lacUnidTransp;
    QList<TinfUnidCarga> infUnidCarga;
    double qtdRat = 0;
};
struct Tperi {
    QString nONU, xNomeAE, xClaRisco, grEmb, qTotProd, qVolTipo;
};
// A CT-e, NF-e or MDF-e carried (the key's element name depends on the list).
struct TDocTransportado {
    QString chave;
    QString SegCodBarra;
    bool indReentrega = false;
    QList<TinfUnidTransp> infUnidTransp;
    QList<Tperi> peri;
};
struct TinfMunDescarga {
    int cMunDescarga = 0;
    QString xMunDescarga;
    QList<TDocTransportado> infCTe, infNFe, infMDFeTransp;
};
struct TinfDoc {
    QList<TinfMunDescarga> infMunDescarga;
};

struct TSeg {
    TpmdfeRspSeg respSeg = TpmdfeRspSeg::rsEmitente;
    QString CNPJCPF;     // the responsible party (required for the service taker)
    QString xSeg, CNPJ;  // the insurer; an item without insurer is not written
    QString nApol;
    QStringList nAver;
};

struct TLocalLotacao {
    QString CEP;  // eight digits as text, or the coordinates
    QString latitude, longitude;
};
struct TprodPred {
    QString tpCarga, xProd, cEAN, NCM;
    TLocalLotacao infLocalCarrega, infLocalDescarrega;  // infLotacao when the loading place is given
};

struct TTot {
    int qCTe = 0, qNFe = 0, qMDFe = 0;
    double vCarga = 0;
    TpmdfeUnidCarga cUnid = TpmdfeUnidCarga::uKG;
    double qCarga = 0;
};

struct TautXML {
    QString CNPJCPF;
};
struct TinfAdic {
    QString infAdFisco, infCpl;
};
struct TinfRespTec {
    QString CNPJ, xContato, email, fone;
    int idCSRT = 0;
    QString hashCSRT;
};
struct TinfMDFeSupl {
    QString qrCodMDFe;
};
struct TinfMDFe {
    QString Id;
    double versao = 3.00;
};
struct TprocMDFe {
    TFiscTipoAmbiente tpAmb = TFiscTipoAmbiente::taHomologacao;
    QString verAplic, chMDFe;
    QDateTime dhRecbto;
    QString nProt, digVal;
    int cStat = 0;
    QString xMotivo;
};
using tarvo::TSignature;

class TMDFe {
public:
    TinfMDFe infMDFe;
    TIde ide;
    TEmit emit;
    Trodo rodo;
    TinfDoc infDoc;
    QList<TSeg> seg;
    TprodPred prodPred;
    TTot tot;
    QList<TLacre> lacres;
    QList<TautXML> autXML;
    TinfAdic infAdic;
    TinfRespTec infRespTec;
    TinfMDFeSupl infMDFeSupl;
    TprocMDFe procMDFe;
    TSignature signature;
};

}  // namespace tarvo::mdfe
