/*
 * Turns the engine's validation output into what the errors window shows. The complete error
 * always goes into the memo. Alert lines, when there are any, are appended to the memo and become
 * one entry per field.
 */
#include "cte/transmissao/ErrosValidacao.h"

#include <QRegularExpression>

namespace tarvo::cte {

namespace {

void guarda(QList<TfrmErrosValidacaoErro>& lista, const TfrmErrosValidacaoErro& erro)
{
    // Linear search by field name: a repeated field overwrites its entry in place, so the entry
    // keeps the position where the field first appeared.
    for (TfrmErrosValidacaoErro& existente : lista)
        if (existente.NomeCampo == erro.NomeCampo) {
            existente = erro;
            return;
        }
    lista.append(erro);
}

}  // namespace

ErrosValidacao ErrosValidacao::interpreta(const QString& Alertas, const QString& ErroCompleto)
{
    ErrosValidacao erros;
    erros.memo = ErroCompleto;
    // Any line-break style separates alerts, and blank lines are dropped.
    const QStringList linhas = Alertas.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts);
    if (linhas.isEmpty()) {
        if (ErroCompleto.contains(QLatin1String("infCarga")))
            erros.Lista.append({QStringLiteral("Inf.Carga/Quantidades da Carga"),
                                QStringLiteral("Preencha as Quantidades da Carga Em (Inf. Carga)"),
                                {},
                                {},
                                QStringLiteral("infCarga")});
        if (ErroCompleto.contains(QLatin1String("infDoc")))
            erros.Lista.append({QStringLiteral("Inf. Documentos"),
                                QStringLiteral("Informe ao menos um documento em (Inf. Documentos)"),
                                {},
                                {},
                                QStringLiteral("infDoc")});
        return erros;
    }
    erros.memo += QStringLiteral("\r\n") + linhas.join(QStringLiteral("\r\n"));
    for (const QString& linha : linhas) {
        const QStringList partes = linha.split(QLatin1Char('|'));
        // Parts map as 3 field, 4 message, 0 level, 1 id and 2 tag, and a missing part reads as
        // empty. For example, "E|12|infQ|Peso|Falta" gives field "Peso" and message "Falta".
        guarda(erros.Lista, {partes.value(3), partes.value(4), partes.value(0), partes.value(1), partes.value(2)});
    }
    return erros;
}

}  // namespace tarvo::cte
