#include "support/Ambiente.h"

#include <QDir>
#include <QProcessEnvironment>

namespace tarvo::teste {

namespace {
QString variavel(const char* nome, const QString& padrao = {})
{
    const QString valor = QProcessEnvironment::systemEnvironment().value(QString::fromLatin1(nome));
    return valor.isEmpty() ? padrao : valor;
}
}  // namespace

QString pastaRefData() { return variavel("TARVO_REFDATA", QDir::currentPath() + QStringLiteral("/../shared")); }
QString pastaFontes() { return variavel("TARVO_SOURCE", QDir::currentPath()); }
QString pastaBinarios() { return variavel("TARVO_BIN", QDir::currentPath()); }
QString pastaPki() { return variavel("TARVO_TEST_PKI"); }
QString senhaPfx() { return variavel("TARVO_TESTE_SENHA_PFX", QStringLiteral("1234")); }

}  // namespace tarvo::teste
