#pragma once

#include "engine/comum/ErroFiscal.h"
#include "engine/config/TiposConfiguracao.h"

#include <QString>

#include <array>

// Enumerations of the CT-e model and their converters to and from the layout codes.
namespace tarvo::cte {

enum class TModeloCTe { moCTe, moGTVe, moCTeOS, moCTeSimp };
enum class TVersaoCTe { ve200, ve300, ve400 };
enum class TFiscTagAssinatura { taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada };

enum class TpcteFormaPagamento { fpPago, fpAPagar, fpOutros };
enum class TpcteTipoCTe { tcNormal, tcComplemento, tcAnulacao, tcSubstituto, tcSimplificado, tcSubstSimplificado };
enum class TpcteTipoServico {
  tsNormal, tsSubcontratacao, tsRedespacho, tsIntermediario, tsMultimodal, tsTranspPessoas, tsTranspValores,
  tsExcessoBagagem, tsGTV
};
enum class TpcteRetira { rtSim, rtNao };
enum class TpcteTomador { tmRemetente, tmExpedidor, tmRecebedor, tmDestinatario, tmOutros };
enum class TpcteTipoDataPeriodo { tdSemData, tdNaData, tdAteData, tdApartirData, tdNoPeriodo };
enum class TpcteTipoHorarioIntervalo { thSemHorario, thNoHorario, thAteHorario, thApartirHorario, thNoIntervalo };
enum class TpcteTipoDocumento { tdDeclaracao, tdDutoviario, tdCFeSAT, tdNFCe, tdOutros };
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
enum class TCSTIcms { cst00, cst20, cst40, cst41, cst45, cst51, cst60, cst90, cstICMSOutraUF, cstICMSSN };
enum class TpcteIndIEToma { inContribuinte, inIsento, inNaoContribuinte };
enum class TCRT { crtNenhum, crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal, crtSimplesNacionalMEI };
enum class TpcteTipoImpressao { tiRetrato, tiPaisagem };
enum class TpcteProcEmi { peAplicativoContribuinte, peAvulsaFisco, peAvulsaContribuinte, peContribuinteAplicativoFisco };
enum class TIndicador { tiSim, tiNao };
enum class TpcteTipoFretamento { tfNenhum, tfEventual, tfContinuo };

// Layout codes of each enumeration, in the order of its values.
template <class E>
struct CodigosEnum;

#define TARVO_CODIGOS(E, NOME, ...)                                                      \
  template <>                                                                            \
  struct CodigosEnum<E> {                                                                \
    static constexpr const char* nome = NOME;                                            \
    static constexpr auto codigos = std::to_array<const char*>({__VA_ARGS__});           \
  };

TARVO_CODIGOS(TModeloCTe, "modelo", "57", "64", "67", "57")
TARVO_CODIGOS(TVersaoCTe, "versão", "2.00", "3.00", "4.00")
TARVO_CODIGOS(TFiscTipoEmissao, "tpEmis", "1", "2", "3", "4", "5", "6", "7", "8", "9")
TARVO_CODIGOS(TFiscTipoAmbiente, "tpAmb", "1", "2")
TARVO_CODIGOS(TpcteFormaPagamento, "forPag", "0", "1", "2")
TARVO_CODIGOS(TpcteTipoCTe, "tpCTe", "0", "1", "2", "3", "5", "6")
TARVO_CODIGOS(TpcteTipoServico, "tpServ", "0", "1", "2", "3", "4", "6", "7", "8", "9")
TARVO_CODIGOS(TpcteRetira, "retira", "0", "1")
TARVO_CODIGOS(TpcteTomador, "toma", "0", "1", "2", "3", "4")
TARVO_CODIGOS(TpcteTipoDataPeriodo, "tpPer", "0", "1", "2", "3", "4")
TARVO_CODIGOS(TpcteTipoHorarioIntervalo, "tpHor", "0", "1", "2", "3", "4")
TARVO_CODIGOS(TpcteTipoDocumento, "tpDoc", "00", "10", "59", "65", "99")
TARVO_CODIGOS(TpcteTipoDocumentoAnterior, "tpDoc", "07", "08", "09", "10", "11", "12", "13")
TARVO_CODIGOS(UnidMed, "cUnid", "00", "01", "02", "03", "04", "05")
TARVO_CODIGOS(TpcteRspSeg, "respSeg", "0", "1", "2", "3", "4", "5")
TARVO_CODIGOS(TpcteModal, "modal", "01", "02", "03", "04", "05", "06")
TARVO_CODIGOS(TpcteDirecao, "direc", "N", "L", "S", "O")
TARVO_CODIGOS(TpcteTipoNavegacao, "tpNav", "0", "1")
TARVO_CODIGOS(TpcteLotacao, "lota", "0", "1")
TARVO_CODIGOS(TpcteTipoPropriedade, "tpProp", "P", "T")
TARVO_CODIGOS(TpcteTipoVeiculo, "tpVeic", "0", "1")
TARVO_CODIGOS(TpcteTipoRodado, "tpRod", "00", "01", "02", "03", "04", "05", "06")
TARVO_CODIGOS(TpcteTipoCarroceria, "tpCar", "00", "01", "02", "03", "04", "05")
TARVO_CODIGOS(TpcteProp, "tpProp", "0", "1", "2")
TARVO_CODIGOS(TCSTIcms, "CST", "00", "20", "40", "41", "45", "51", "60", "90", "90", "SN")
TARVO_CODIGOS(TpcteIndIEToma, "indIEToma", "1", "2", "9")
TARVO_CODIGOS(TCRT, "CRT", "", "1", "2", "3", "4")
TARVO_CODIGOS(TpcteTipoImpressao, "tpImp", "1", "2")
TARVO_CODIGOS(TpcteProcEmi, "procEmi", "0", "1", "2", "3")
TARVO_CODIGOS(TIndicador, "indicador", "1", "0")
TARVO_CODIGOS(TpcteTipoFretamento, "tpFretamento", "0", "1", "2")

#undef TARVO_CODIGOS

template <class E>
QString EnumToStr(E valor) {
  return QString::fromLatin1(CodigosEnum<E>::codigos[static_cast<std::size_t>(valor)]);
}

// The value whose code is `codigo` (trimmed); ok false (and the first value) when none.
template <class E>
E StrToEnum(bool& ok, const QString& codigo) {
  const QString c = codigo.trimmed();
  const auto& codigos = CodigosEnum<E>::codigos;
  for (std::size_t i = 0; i < codigos.size(); ++i)
    if (c == QLatin1String(codigos[i])) {
      ok = true;
      return static_cast<E>(i);
    }
  ok = false;
  return static_cast<E>(0);
}

// As above, raising the conversion error for a code the layout does not know.
template <class E>
E StrToEnum(const QString& codigo) {
  bool ok = false;
  const E valor = StrToEnum<E>(ok, codigo);
  if (!ok)
    throw EFiscException(QStringLiteral("Valor inválido para %1: \"%2\"")
                             .arg(QLatin1String(CodigosEnum<E>::nome), codigo));
  return valor;
}

}  // namespace tarvo::cte
