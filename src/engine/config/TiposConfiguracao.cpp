/*
 * Converts the emission form and the environment to and from their one-digit layout codes; the
 * parsers report success through ok and fall back to teNormal or taHomologacao.
 */
#include "engine/config/TiposConfiguracao.h"

namespace tarvo {

QString TipoEmissaoToStr(TFiscTipoEmissao tipo) { return QString::number(static_cast<int>(tipo) + 1); }

TFiscTipoEmissao StrToTipoEmissao(bool& ok, const QString& codigo) {
  const int n = codigo.trimmed().toInt(&ok);
  // Only codes 1 to 9 are accepted, and code n maps to enum position n-1, so "3" gives teSCAN.
  ok = ok && n >= 1 && n <= 9;
  return ok ? static_cast<TFiscTipoEmissao>(n - 1) : TFiscTipoEmissao::teNormal;
}

QString TipoAmbienteToStr(TFiscTipoAmbiente ambiente) {
  return ambiente == TFiscTipoAmbiente::taProducao ? QStringLiteral("1") : QStringLiteral("2");
}

TFiscTipoAmbiente StrToTipoAmbiente(bool& ok, const QString& codigo) {
  const QString c = codigo.trimmed();
  ok = c == u"1" || c == u"2";
  // Any text other than "1" yields taHomologacao, even when ok is false.
  return c == u"1" ? TFiscTipoAmbiente::taProducao : TFiscTipoAmbiente::taHomologacao;
}

}  // namespace tarvo
