/*
 * Declares the value sets of the CT-e data model as scoped enumerations and registers the text
 * codes that stand for their values in the XML layout. Code in tarvo::cte turns a value into its
 * code and back with EnumToStr and StrToEnum, which the using-declarations make visible there.
 * Each registration lists one code per enumerator, matched by position. Adding, removing or
 * reordering an enumerator therefore needs the same change in its code list.
 */
#pragma once

#include "engine/comum/AssinaturaDocumento.h"
#include "engine/config/TiposConfiguracao.h"

#include <QString>

// Enumerations of the CT-e model and their converters to and from the layout codes.
namespace tarvo::cte {

// moCTe and moCTeSimp are both registered with the code "57", so the text of mod alone does not
// tell these two apart.
enum class TModeloCTe { moCTe, moGTVe, moCTeOS, moCTeSimp };
enum class TVersaoCTe { ve200, ve300, ve400 };
using tarvo::TFiscTagAssinatura;

enum class TpcteFormaPagamento { fpPago, fpAPagar, fpOutros };
// The codes skip "4": tcSimplificado is "5" and tcSubstSimplificado is "6". A value's ordinal is
// therefore not its code.
enum class TpcteTipoCTe { tcNormal, tcComplemento, tcAnulacao, tcSubstituto, tcSimplificado, tcSubstSimplificado };
// No value has the code "5". From tsTranspPessoas on, each code is one more than the ordinal; for
// example, tsTranspValores (ordinal 6) is "7".
enum class TpcteTipoServico {
    tsNormal,
    tsSubcontratacao,
    tsRedespacho,
    tsIntermediario,
    tsMultimodal,
    tsTranspPessoas,
    tsTranspValores,
    tsExcessoBagagem,
    tsGTV
};
enum class TpcteRetira { rtSim, rtNao };
enum class TpcteTomador { tmRemetente, tmExpedidor, tmRecebedor, tmDestinatario, tmOutros };
enum class TpcteTipoDataPeriodo { tdSemData, tdNaData, tdAteData, tdApartirData, tdNoPeriodo };
enum class TpcteTipoHorarioIntervalo { thSemHorario, thNoHorario, thAteHorario, thApartirHorario, thNoIntervalo };
enum class TpcteTipoDocumento { tdDeclaracao, tdDutoviario, tdCFeSAT, tdNFCe, tdOutros };
// Shares the name "tpDoc" with TpcteTipoDocumento but has its own codes, "07" to "13" in
// declaration order.
enum class TpcteTipoDocumentoAnterior { daATRE, daDTA, daCAI, daCCPI, daCNA, daDTAC, daDTT };
enum class UnidMed { uM3, uKG, uTON, uUNIDADE, uLITROS, uMMBTU };
enum class TpcteRspSeg { rsRemetente, rsExpedidor, rsRecebedor, rsDestinatario, rsEmitenteCTe, rsTomadorServico };
enum class TpcteModal { mdRodoviario, mdAereo, mdAquaviario, mdFerroviario, mdDutoviario, mdMultimodal };
enum class TpcteDirecao { drNorte, drLeste, drSul, drOeste };
enum class TpcteTipoNavegacao { tnInterior, tnCabotagem };
enum class TpcteLotacao { ltNao, ltSim };
enum class TpcteTipoPropriedade { tpProprio, tpTerceiro };
enum class TpcteTipoVeiculo { tvTracao, tvReboque };
enum class TpcteTipoRodado { trNaoAplicavel, trTruck, trToco, trCavaloMecanico, trVAN, trUtilitario, trOutros };
enum class TpcteTipoCarroceria { tcNaoAplicavel, tcAberta, tcFechada, tcGraneleira, tcPortaContainer, tcSider };
enum class TpcteProp { tpTACAgregado, tpTACIndependente, tpOutros };
// cst90 and cstICMSOutraUF share the code "90", so parsing "90" cannot yield both. The ICMS
// visitor keeps the group it opened for these cases.
enum class TCSTIcms { cst00, cst20, cst40, cst41, cst45, cst51, cst60, cst90, cstICMSOutraUF, cstICMSSN };
enum class TpcteIndIEToma { inContribuinte, inIsento, inNaoContribuinte };
enum class TCRT { crtNenhum, crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal, crtSimplesNacionalMEI };
enum class TpcteTipoImpressao { tiRetrato, tiPaisagem };
enum class TpcteProcEmi {
    peAplicativoContribuinte,
    peAvulsaFisco,
    peAvulsaContribuinte,
    peContribuinteAplicativoFisco
};
// tiSim is written as "1" and tiNao as "0", the reverse of their ordinals, so casting this
// enumeration to an int does not give its code.
enum class TIndicador { tiSim, tiNao };
enum class TpcteTipoFretamento { tfNenhum, tfEventual, tfContinuo };

// The enumerations' conversions live in namespace tarvo; names from it stay usable here.
using tarvo::EnumToStr;
using tarvo::StrToEnum;

}  // namespace tarvo::cte

// Layout codes of each enumeration, in the order of its values.
namespace tarvo {

// Codes are strings and keep their leading zeros; for example, TpcteModal's mdAereo is "02", not
// "2". TpcteTipoPropriedade and TpcteDirecao use letters instead of digits.
TARVO_CODIGOS_ENUM(cte::TModeloCTe, "modelo", "57", "64", "67", "57")
TARVO_CODIGOS_ENUM(cte::TVersaoCTe, "versão", "2.00", "3.00", "4.00")
TARVO_CODIGOS_ENUM(cte::TpcteFormaPagamento, "forPag", "0", "1", "2")
TARVO_CODIGOS_ENUM(cte::TpcteTipoCTe, "tpCTe", "0", "1", "2", "3", "5", "6")
TARVO_CODIGOS_ENUM(cte::TpcteTipoServico, "tpServ", "0", "1", "2", "3", "4", "6", "7", "8", "9")
TARVO_CODIGOS_ENUM(cte::TpcteRetira, "retira", "0", "1")
TARVO_CODIGOS_ENUM(cte::TpcteTomador, "toma", "0", "1", "2", "3", "4")
TARVO_CODIGOS_ENUM(cte::TpcteTipoDataPeriodo, "tpPer", "0", "1", "2", "3", "4")
TARVO_CODIGOS_ENUM(cte::TpcteTipoHorarioIntervalo, "tpHor", "0", "1", "2", "3", "4")
TARVO_CODIGOS_ENUM(cte::TpcteTipoDocumento, "tpDoc", "00", "10", "59", "65", "99")
TARVO_CODIGOS_ENUM(cte::TpcteTipoDocumentoAnterior, "tpDoc", "07", "08", "09", "10", "11", "12", "13")
TARVO_CODIGOS_ENUM(cte::UnidMed, "cUnid", "00", "01", "02", "03", "04", "05")
TARVO_CODIGOS_ENUM(cte::TpcteRspSeg, "respSeg", "0", "1", "2", "3", "4", "5")
TARVO_CODIGOS_ENUM(cte::TpcteModal, "modal", "01", "02", "03", "04", "05", "06")
TARVO_CODIGOS_ENUM(cte::TpcteDirecao, "direc", "N", "L", "S", "O")
TARVO_CODIGOS_ENUM(cte::TpcteTipoNavegacao, "tpNav", "0", "1")
TARVO_CODIGOS_ENUM(cte::TpcteLotacao, "lota", "0", "1")
TARVO_CODIGOS_ENUM(cte::TpcteTipoPropriedade, "tpProp", "P", "T")
TARVO_CODIGOS_ENUM(cte::TpcteTipoVeiculo, "tpVeic", "0", "1")
TARVO_CODIGOS_ENUM(cte::TpcteTipoRodado, "tpRod", "00", "01", "02", "03", "04", "05", "06")
TARVO_CODIGOS_ENUM(cte::TpcteTipoCarroceria, "tpCar", "00", "01", "02", "03", "04", "05")
TARVO_CODIGOS_ENUM(cte::TpcteProp, "tpProp", "0", "1", "2")
TARVO_CODIGOS_ENUM(cte::TCSTIcms, "CST", "00", "20", "40", "41", "45", "51", "60", "90", "90", "SN")
TARVO_CODIGOS_ENUM(cte::TpcteIndIEToma, "indIEToma", "1", "2", "9")
TARVO_CODIGOS_ENUM(cte::TCRT, "CRT", "", "1", "2", "3", "4")
TARVO_CODIGOS_ENUM(cte::TpcteTipoImpressao, "tpImp", "1", "2")
TARVO_CODIGOS_ENUM(cte::TpcteProcEmi, "procEmi", "0", "1", "2", "3")
TARVO_CODIGOS_ENUM(cte::TIndicador, "indicador", "1", "0")
TARVO_CODIGOS_ENUM(cte::TpcteTipoFretamento, "tpFretamento", "0", "1", "2")

}  // namespace tarvo
