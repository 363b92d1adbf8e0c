/*
 * Builds the selected company's folder tree under the application home and records the XML folders
 * in the shared context for later use. XML folders are split by document kind and event type, and
 * PDF folders by kind. Every folder is created on disk in one pass, and then the PDF root is
 * returned.
 */
#include "shell/empresa/PastasEmpresa.h"

#include "comum/Caminhos.h"
#include "shell/Contexto.h"
#include "shell/DM.h"

#include <QDir>
#include <stdexcept>

namespace tarvo::empresa {

namespace {

QString pasta(const QString& base, const QString& relativo)
{
    return comBarraFinal(combinaCaminho(base, relativo));
}

void criaPasta(const QString& caminho)
{
    // mkpath creates any missing parents and succeeds when the folder already exists, so only a
    // real failure throws; the message shows the path with native separators.
    if (!QDir().mkpath(caminho))
        throw std::runtime_error(
            QStringLiteral("Não foi possível criar a pasta %1").arg(QDir::toNativeSeparators(caminho)).toStdString());
}

}  // namespace

QString CriaPastasEmpresa(TDM& dm)
{
    Contexto& ctx = contexto();
    // Depends on vCnpjEmp, which SelecaoEmpresa::Entrar sets, so this runs after a company has
    // been entered.
    const QString xml = pasta(dm.pastaAplicacao(), QStringLiteral("XML/") + ctx.vCnpjEmp);
    const QString pdf = pasta(dm.pastaAplicacao(), QStringLiteral("PDF/") + ctx.vCnpjEmp);
    ctx.vPastaCTeEventos = pasta(xml, QStringLiteral("CTe/Eventos"));
    ctx.vPastaCTeInutilizadas = pasta(xml, QStringLiteral("CTe/Inutilizadas"));
    ctx.vPastaCTeAutorizadas = pasta(xml, QStringLiteral("CTe/Autorizadas"));
    ctx.vPastaMDFeEventos = pasta(xml, QStringLiteral("MDFe/Eventos"));
    ctx.vPastaMDFeInutilizadas = pasta(xml, QStringLiteral("MDFe/Inutilizadas"));
    ctx.vPastaMDFeAutorizadas = pasta(xml, QStringLiteral("MDFe/Autorizadas"));
    // All six context values are assigned before any folder is created, so a throw partway leaves
    // them set while only some folders exist; the two PDF subfolders are created but not stored
    // anywhere.
    for (const QString& caminho :
         {ctx.vPastaCTeEventos, ctx.vPastaCTeInutilizadas, ctx.vPastaCTeAutorizadas,
          combinaCaminho(pdf, QStringLiteral("CTe")), ctx.vPastaMDFeEventos, ctx.vPastaMDFeInutilizadas,
          ctx.vPastaMDFeAutorizadas, combinaCaminho(pdf, QStringLiteral("MDFe"))})
        criaPasta(caminho);
    return pdf;
}

}  // namespace tarvo::empresa
