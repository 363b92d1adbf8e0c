/*
 * Runs the conemb command without windows. leOpcoes turns the words into option/value pairs.
 * ExecutaComandoConemb then checks that exactly one of the two modes is asked for and confirms the
 * company exists. It hands the work to ExportacaoConemb, for a single CT-e by --cod or for a
 * sender's period. The exit code is 2 for a bad command line, and 1 when the company is missing or
 * nothing could be generated.
 */
#include "ComandoConemb.h"

#include "InteracaoTerminal.h"
#include "exportacao/conemb/ExportacaoConemb.h"
#include "exportacao/conemb/LeituraConemb.h"
#include "shell/DM.h"

#include <QHash>
#include <QTextStream>

namespace tarvo {

namespace {

const QString kUso = QStringLiteral(
    "Uso: tarvo conemb --empresa N (--cod N | --remetente C --de AAAA-MM-DD --ate AAAA-MM-DD) [--arquivo F]");

// "--opcao valor" pairs; false when a word is not a known option or lacks its value.
bool leOpcoes(const QStringList& args, QHash<QString, QString>& opcoes)
{
    static const QStringList conhecidas{QStringLiteral("--empresa"),   QStringLiteral("--cod"),
                                        QStringLiteral("--remetente"), QStringLiteral("--de"),
                                        QStringLiteral("--ate"),       QStringLiteral("--arquivo")};
    // The command's own name is skipped when present, so the words are accepted with or without
    // it.
    const int inicio = !args.isEmpty() && args.first() == QLatin1String("conemb") ? 1 : 0;
    for (int i = inicio; i < args.size(); i += 2) {
        // This refuses an unknown word, a trailing option with no value, and a repeated option;
        // for example, "--cod 5 --cod 6" fails.
        if (!conhecidas.contains(args[i]) || i + 1 >= args.size() || opcoes.contains(args[i]))
            return false;
        opcoes.insert(args[i], args[i + 1]);
    }
    return true;
}

}  // namespace

int ExecutaComandoConemb(const QStringList& args, TDM& dm, QTextStream& saida, QTextStream& erros)
{
    QHash<QString, QString> opcoes;
    bool empresaOk = false;
    bool codOk = false;
    bool remetenteOk = false;
    const bool lidas = leOpcoes(args, opcoes);
    const int codEmpresa = opcoes.value(QStringLiteral("--empresa")).toInt(&empresaOk);
    const int cod = opcoes.value(QStringLiteral("--cod")).toInt(&codOk);
    conemb::FiltroConemb filtro;
    filtro.remetente = opcoes.value(QStringLiteral("--remetente")).toInt(&remetenteOk);
    filtro.de = QDate::fromString(opcoes.value(QStringLiteral("--de")), Qt::ISODate);
    filtro.ate = QDate::fromString(opcoes.value(QStringLiteral("--ate")), Qt::ISODate);
    const bool porPeriodo = remetenteOk && filtro.de.isValid() && filtro.ate.isValid();
    const bool temPeriodo = opcoes.contains(QStringLiteral("--remetente")) || opcoes.contains(QStringLiteral("--de")) ||
                            opcoes.contains(QStringLiteral("--ate"));
    // codOk == porPeriodo refuses both modes at once and neither mode. codOk with any period
    // option also fails, so --cod with only --de is refused even though --de alone does not make
    // porPeriodo true.
    if (!lidas || !empresaOk || codOk == porPeriodo || (codOk && temPeriodo)) {
        erros << kUso << '\n';
        erros.flush();
        return 2;
    }
    // An empty razao is taken to mean the company code has no record.
    if (conemb::leEmpresaConemb(dm.Conec(), codEmpresa).razao.isEmpty()) {
        erros << "Empresa " << codEmpresa << " não encontrada.\n";
        erros.flush();
        return 1;
    }

    InteracaoTerminal operador(saida, erros);
    conemb::ExportacaoConemb exportacao(dm, operador, codEmpresa);
    const QString arquivo = opcoes.value(QStringLiteral("--arquivo"));
    const bool gerado =
        codOk ? exportacao.GeraConembCte(cod, true, arquivo) : exportacao.GeraConembSelecao(filtro, nullptr, arquivo);
    return gerado ? 0 : 1;
}

}  // namespace tarvo
