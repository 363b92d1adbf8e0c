#pragma once

#include <QString>

// Enumerations shared by the configuration of every engine component.
namespace tarvo {

enum class TFiscTipoEmissao { teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine };
enum class TFiscTipoAmbiente { taProducao, taHomologacao };

enum class TSSLLib { libNone, libOpenSSL, libCapicom, libCapicomDelphiSoap, libWinCrypt, libCustom };
enum class TSSLCryptLib { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt };
enum class TSSLHttpLib { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
enum class TSSLXmlSignLib { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom, xsLibXml2 };
enum class TSSLType { LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_TLSv1_2, LT_SSHv2 };
enum class TTimeZoneModoDeteccao { tzSistema, tzPCN, tzManual };

// tpEmis and tpAmb codes of the layouts ("1".."9"; "1" production, "2" homologation).
QString TipoEmissaoToStr(TFiscTipoEmissao tipo);
TFiscTipoEmissao StrToTipoEmissao(bool& ok, const QString& codigo);
QString TipoAmbienteToStr(TFiscTipoAmbiente ambiente);
TFiscTipoAmbiente StrToTipoAmbiente(bool& ok, const QString& codigo);

}  // namespace tarvo
