/*
 * Supplies the MDF-e file settings: the manifest and event folders, derived through the base
 * class's GetPath, and the model name set at construction.
 */
#include "engine/mdfe/ConfiguracoesMDFe.h"

#include <QDir>

namespace tarvo::mdfe {

QString TArquivosConfMDFe::GetPathMDFe(const QString& cnpj, const QString& ie, const QDateTime& data) const
{
    return GetPath(PathMDFe, NomeModelo, cnpj, ie, data, NomeModelo);
}

QString TArquivosConfMDFe::GetPathEvento(const QString& literalTipoEvento, const QString& cnpj, const QString& ie,
                                         const QDateTime& data) const
{
    QString pasta = GetPath(PathEvento, QStringLiteral("Evento"), cnpj, ie, data);
    // The literal folder is created on disk here; an empty literal adds nothing and creates
    // nothing.
    if (AdicionarLiteral && !literalTipoEvento.isEmpty()) {
        pasta += literalTipoEvento + QDir::separator();
        QDir().mkpath(pasta);
    }
    return pasta;
}

TConfiguracoesMDFe::TConfiguracoesMDFe(const QString& pastaBase)
    : Arquivos(pastaBase, QStringLiteral("FiscMDFeServicos"))
{
    Arquivos.NomeModelo = QStringLiteral("MDFe");
}

}  // namespace tarvo::mdfe
