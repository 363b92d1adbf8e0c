/*
 * Builds the client look-up's parameterised query and keeps the chosen search mode in
 * cnfquiral.ini. pesquisa starts from the active clients and appends one condition and ordering
 * for each mode; the typed text goes only into parameters. modoLembrado and lembraModo read and
 * write the same INI key, and modoLembrado falls back to 0 for anything outside 0 to 2.
 */
#include "registers/ConsultaClientes.h"

#include "engine/comum/DocumentoFiscal.h"
#include "shell/DM.h"

namespace tarvo {

namespace {
const QString arquivoIni = QStringLiteral("cnfquiral.ini");
const QString secaoIni = QStringLiteral("PosicaoCombobox");
const QString chaveIni = QStringLiteral("FrmConsCli.ComboCons");
}  // namespace

PesquisaSql ConsultaClientes::pesquisa(Modo modo, const QString& texto)
{
    PesquisaSql p{QStringLiteral("SELECT C.* FROM CLIENTE C WHERE ATIVO_CLI = 'S'"), {}};
    const QString limpo = texto.trimmed();
    switch (modo) {
        case Modo::Codigo: {
            bool numero = false;
            const qint64 codigo = limpo.toLongLong(&numero);
            // An empty code lists every active client in code order. Non-numeric text still adds
            // the condition with a null parameter, and COD_CLI = NULL matches no row.
            if (limpo.isEmpty()) {
                p.sql += QStringLiteral(" ORDER BY C.COD_CLI");
            } else {
                p.sql += QStringLiteral(" AND C.COD_CLI = :COD");
                p.parametros[QStringLiteral("COD")] = numero ? QVariant(codigo) : QVariant();
            }
            break;
        }
        case Modo::Nome:
            p.sql += QStringLiteral(" AND C.NOME_CLI LIKE CAST(:NOME AS VARCHAR(100)) ORDER BY C.NOME_CLI");
            // Wrapped in % so the name matches anywhere: "SILVA" becomes "%SILVA%", and empty text
            // matches every name.
            p.parametros[QStringLiteral("NOME")] = QLatin1Char('%') + limpo + QLatin1Char('%');
            break;
        case Modo::CnpjCpf:
            p.sql += QStringLiteral(" AND C.CNPJ_CLI = CAST(:DOC AS VARCHAR(30)) ORDER BY C.NOME_CLI");
            // Formatted the way antesGravar stores the document, so digits typed without
            // punctuation still find the stored value.
            p.parametros[QStringLiteral("DOC")] = documento::FormataCnpjCpf(limpo);
            break;
    }
    return p;
}

int ConsultaClientes::modoLembrado(const TDM& dm)
{
    bool numero = false;
    const int modo = dm.LeIni(arquivoIni, secaoIni, chaveIni).trimmed().toInt(&numero);
    // For example "2" gives 2, while "5" or "x" gives 0.
    return numero && modo >= 0 && modo <= 2 ? modo : 0;
}

void ConsultaClientes::lembraModo(const TDM& dm, int modo)
{
    dm.GravaIni(arquivoIni, secaoIni, QString::number(modo), chaveIni);
}

}  // namespace tarvo
