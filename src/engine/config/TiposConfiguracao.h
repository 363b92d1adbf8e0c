/*
 * Enumerations for emission form, environment, SSL libraries, TLS version and time zone mode, plus
 * the layout codes of the first two.
 */
#pragma once

#include "engine/comum/CodigosEnum.h"

// Enumerations shared by the configuration of every engine component.
namespace tarvo {

// The order carries meaning: position plus one is the tpEmis code written into the access key, so
// teNormal is 1 and teOffLine is 9.
enum class TFiscTipoEmissao { teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine };
// taProducao is written as "1" and taHomologacao as "2".
enum class TFiscTipoAmbiente { taProducao, taHomologacao };

// libCustom stands for a mix of component libraries that matches no named library.
enum class TSSLLib { libNone, libOpenSSL, libCapicom, libCapicomDelphiSoap, libWinCrypt, libCustom };
enum class TSSLCryptLib { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt };
enum class TSSLHttpLib { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
enum class TSSLXmlSignLib { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom, xsLibXml2 };
enum class TSSLType { LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_TLSv1_2, LT_SSHv2 };
enum class TTimeZoneModoDeteccao { tzSistema, tzPCN, tzManual };

// tpEmis and tpAmb codes of the layouts.
TARVO_CODIGOS_ENUM(TFiscTipoEmissao, "tpEmis", "1", "2", "3", "4", "5", "6", "7", "8", "9")
TARVO_CODIGOS_ENUM(TFiscTipoAmbiente, "tpAmb", "1", "2")

inline QString TipoEmissaoToStr(TFiscTipoEmissao tipo)
{
    return EnumToStr(tipo);
}
inline QString TipoAmbienteToStr(TFiscTipoAmbiente ambiente)
{
    return EnumToStr(ambiente);
}

}  // namespace tarvo
