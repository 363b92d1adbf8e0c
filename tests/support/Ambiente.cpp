/*
 * Each folder or setting comes from an environment variable when it is set and non-empty;
 * otherwise it comes from a default compiled into the build.
 */
#include "support/Ambiente.h"

#include <QProcessEnvironment>

namespace tarvo::teste {

namespace {
// An empty variable counts as unset and yields the default.
QString variavel(const char* nome, const QString& padrao = {})
{
    const QString valor = QProcessEnvironment::systemEnvironment().value(QString::fromLatin1(nome));
    return valor.isEmpty() ? padrao : valor;
}
}  // namespace

QString pastaRefData()
{
    return variavel("TARVO_REFDATA", QStringLiteral(TARVO_REFDATA_PADRAO));
}
QString pastaFontes()
{
    return variavel("TARVO_SOURCE", QStringLiteral(TARVO_SOURCE_PADRAO));
}
QString pastaBinarios()
{
    return variavel("TARVO_BIN", QStringLiteral(TARVO_BIN_PADRAO));
}
QString pastaPki()
{
    return variavel("TARVO_TEST_PKI", QStringLiteral(TARVO_TEST_PKI_PADRAO));
}
QString senhaPfx()
{
    return variavel("TARVO_TESTE_SENHA_PFX", QStringLiteral("1234"));
}

}  // namespace tarvo::teste
