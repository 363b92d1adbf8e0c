/*
 * Ties the CT-e model to the folder literal. The model chosen through setModeloDF sets
 * Arquivos.NomeModelo, and the CT-e, event and voiding folder getters pass their literals on to
 * GetPath as model folder or literal level.
 */
#include "engine/cte/ConfiguracoesCTe.h"

#include <QDir>

namespace tarvo::cte {

// Any model without its own case, including the plain and simplified CT-e, maps to "CTe".
QString LiteralModelo(TModeloCTe modelo)
{
    switch (modelo) {
        case TModeloCTe::moCTeOS:
            return QStringLiteral("CTeOS");
        case TModeloCTe::moGTVe:
            return QStringLiteral("GTVe");
        default:
            return QStringLiteral("CTe");
    }
}

QString TArquivosConfCTe::GetPathCTe(const QString& cnpj, const QString& ie, const QDateTime& data,
                                     const QString& literalModelo) const
{
    const QString literal = literalModelo.isEmpty() ? NomeModelo : literalModelo;
    // The same literal names both the model level and the literal level; GetPath drops the literal
    // level when the path already ends with that text.
    return GetPath(PathCTe, literal, cnpj, ie, data, literal);
}

QString TArquivosConfCTe::GetPathEvento(const QString& literalTipoEvento, const QString& cnpj, const QString& ie,
                                        const QDateTime& data) const
{
    QString pasta = GetPath(PathEvento, QStringLiteral("Evento"), cnpj, ie, data);
    // The event type goes one level below the folder GetPath returned.
    if (AdicionarLiteral && !literalTipoEvento.isEmpty()) {
        pasta += literalTipoEvento + QDir::separator();
        QDir().mkpath(pasta);
    }
    return pasta;
}

QString TArquivosConfCTe::GetPathInu(const QString& cnpj, const QString& ie, const QDateTime& data) const
{
    return GetPath(PathInu, QStringLiteral("Inu"), cnpj, ie, data);
}

TConfiguracoesCTe::TConfiguracoesCTe(const QString& pastaBase) : Arquivos(pastaBase, QStringLiteral("FiscCTeServicos"))
{
    // Starts NomeModelo from the default model, giving "CTe"; IniServicos becomes
    // "FiscCTeServicos.ini" in the base folder.
    Arquivos.NomeModelo = LiteralModelo(Geral.ModeloDF());
}

void TConfiguracoesCTe::setModeloDF(TModeloCTe modelo)
{
    // Writing the private field only here keeps the model and NomeModelo from drifting apart.
    Geral.modeloDF_ = modelo;
    Arquivos.NomeModelo = LiteralModelo(modelo);
}

}  // namespace tarvo::cte
