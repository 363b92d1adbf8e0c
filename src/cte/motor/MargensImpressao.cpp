/*
 * Reads the four print margins from the installation's INI, applies them to one report and copies
 * them to the others. It then writes them back in a normalized decimal-comma form.
 */
#include "cte/motor/MargensImpressao.h"

#include "comum/ArquivoIni.h"
#include "engine/comum/Texto.h"

#include <QDir>
#include <QLocale>

namespace tarvo::cte {

namespace {

const QString kSecao = QStringLiteral("MARGENS");

// Files written on Windows carry the decimal comma; both separators are read.
double leMargem(const ArquivoIni& ini, const QString& chave, double padrao)
{
    // "1,5" and "1.5" both become 1.5; a negative or unreadable value, or a missing key, returns
    // the report's current margin.
    QString texto = ini.le(kSecao, chave).trimmed();
    texto.replace(u',', u'.');
    bool ok = false;
    const double valor = texto.toDouble(&ok);
    return ok && valor >= 0 ? valor : padrao;
}

QString textoMargem(double valor)
{
    const QLocale& brasil = texto::localeBrasil();
    // Fixed two decimals, without thousands grouping and with trailing zeros dropped: 1.5 gives
    // "1,50" and then "1,5"; 2.0 gives "2," and then "2"; 1234.5 gives "1234,5".
    QString texto = brasil.toString(valor, 'f', 2);
    texto.remove(brasil.groupSeparator());
    while (texto.endsWith(u'0'))
        texto.chop(1);
    if (texto.endsWith(u','))
        texto.chop(1);
    return texto;
}

}  // namespace

void ConfiguraMargens(const QString& pasta, impressao::TFiscDFeReport& principal,
                      const QList<impressao::TFiscDFeReport*>& outros)
{
    ArquivoIni ini(QDir(pasta).filePath(QStringLiteral("ConfigImpressao.ini")));
    principal.MargemInferior = leMargem(ini, QStringLiteral("MargemInferior"), principal.MargemInferior);
    principal.MargemSuperior = leMargem(ini, QStringLiteral("MargemSuperior"), principal.MargemSuperior);
    principal.MargemEsquerda = leMargem(ini, QStringLiteral("MargemEsquerda"), principal.MargemEsquerda);
    principal.MargemDireita = leMargem(ini, QStringLiteral("MargemDireita"), principal.MargemDireita);
    // The other reports take the main report's values after they have been read, including any
    // defaults it kept.
    for (impressao::TFiscDFeReport* outro : outros) {
        outro->MargemInferior = principal.MargemInferior;
        outro->MargemSuperior = principal.MargemSuperior;
        outro->MargemEsquerda = principal.MargemEsquerda;
        outro->MargemDireita = principal.MargemDireita;
    }
    // Writing all four back puts every key in the file in decimal-comma form, the current margins
    // included.
    ini.grava(kSecao, QStringLiteral("MargemInferior"), textoMargem(principal.MargemInferior));
    ini.grava(kSecao, QStringLiteral("MargemSuperior"), textoMargem(principal.MargemSuperior));
    ini.grava(kSecao, QStringLiteral("MargemEsquerda"), textoMargem(principal.MargemEsquerda));
    ini.grava(kSecao, QStringLiteral("MargemDireita"), textoMargem(principal.MargemDireita));
}

}  // namespace tarvo::cte
