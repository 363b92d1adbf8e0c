/*
 * Handles the cost-centre register on top of CadastroSimples, keyed by CODIGO and read by CONTA.
 * It turns the words shown in the window's choices into the single-letter and 0/1 columns and
 * back, and turns account text into digits and digits into a dotted account. It builds the search
 * SQL for each search mode. SemeiaContasPadrao inserts the default chart, skipping accounts that
 * already exist.
 */
#include "registers/CentroCusto.h"

#include "db/Consulta.h"
#include "db/ErroBanco.h"
#include "db/Transacao.h"
#include "shell/DM.h"
#include "shell/InicioAplicacao.h"
#include "shell/Interacao.h"

namespace tarvo {

namespace {
// One default account: description, account digits, R or D, the DEBCRED value, and the operational
// mark.
struct ContaPadrao {
    const char* descricao;
    const char* conta;
    char receitaDespesa;
    int debCred;
    char operacional;
};

// Four expense accounts carry the digit 0 as their operational mark, as the chart always had.
constexpr ContaPadrao contasPadrao[] = {
    {"RECEITA BRUTA", "2", 'R', 1, 'O'},
    {"RECEITA BRUTA", "201", 'R', 1, 'O'},
    {"TOTAL DAS MERCADORIAS", "202001", 'R', 1, 'O'},
    {"TOTAL DA VIAGEM", "202002", 'R', 1, 'O'},
    {"DESPESAS COM TRANSPORTE", "3", 'D', 0, '0'},
    {"VEICULO", "301", 'D', 0, 'O'},
    {"COMBUSTIVEL", "301001", 'D', 0, 'O'},
    {"HIDRAULICA", "301002", 'D', 0, 'O'},
    {"LAVAGEM", "301003", 'D', 0, 'O'},
    {"LUBRIFICACAO", "301004", 'D', 0, 'O'},
    {"MANUTENCAO AUTOMOTIVA", "301005", 'D', 0, 'O'},
    {"MANUTENCAO ELETRICA", "301006", 'D', 0, 'O'},
    {"TROCA DE PNEU", "301007", 'D', 0, 'O'},
    {"VIAGEM", "302", 'D', 1, 'O'},
    {"DESPESAS GERAIS", "302001", 'D', 0, '0'},
    {"MULTAS DE TRANSITO", "302002", 'D', 0, '0'},
    {"PEDAGIO", "302003", 'D', 0, '0'},
    {"DESPESAS OPERACIONAIS", "4", 'D', 0, 'O'},
    {"DESPESAS TRIBUTARIAS", "401", 'D', 0, 'O'},
    {"(-) ICMS", "401001", 'D', 0, 'O'},
    {"(-) IMPOSTOS FEDERAIS", "401002", 'D', 0, 'O'},
    {"(-) ISSQN", "401003", 'D', 0, 'O'},
    {"COFINS", "401004", 'D', 0, 'O'},
    {"CONTRIBUICAO SOCIAL", "401005", 'D', 0, 'O'},
    {"CS/IRPJ", "401006", 'D', 0, 'O'},
    {"EMISSAO DE CONHECIMENTO DE CARGA", "401007", 'D', 0, 'O'},
};

// For example, "ANALÍTICA" gives "A" and " débito" gives "D"; an empty text gives an empty string.
QString primeiraLetra(const QString& texto)
{
    return texto.trimmed().left(1).toUpper();
}
}  // namespace

CadastroCentroCusto::CadastroCentroCusto(TDM& dm)
    : CadastroSimples(dm, {QStringLiteral("CENTRO_CUSTO"), QStringLiteral("CODIGO"), QStringLiteral("CONTA"),
                           QStringLiteral("Digite o Nome da Conta")})
{
}

// The choices a new row starts with.
EscolhasConta CadastroCentroCusto::escolhasNovas()
{
    return {QStringLiteral("ANALÍTICA"), QStringLiteral("RECEITA"), QStringLiteral("DÉBITO"),
            QStringLiteral("OPERACIONAL"), QStringLiteral("NAO")};
}

// Any value other than the expected letter falls to the second word, so a null row reads as
// SINTÉTICA, DESPESA, DÉBITO, EXTRA OPERACIONAL and NAO.
EscolhasConta CadastroCentroCusto::escolhasDe(const db::DataSet& dados)
{
    const auto texto = [&](const char* campo) { return dados.valor(QString::fromLatin1(campo)).toString().trimmed(); };
    return {texto("TIPO") == QLatin1String("A") ? QStringLiteral("ANALÍTICA") : QStringLiteral("SINTÉTICA"),
            texto("RECEITA_DESPESA") == QLatin1String("R") ? QStringLiteral("RECEITA") : QStringLiteral("DESPESA"),
            dados.valor(QStringLiteral("DEBCRED")).toInt() == 1 ? QStringLiteral("CRÉDITO") : QStringLiteral("DÉBITO"),
            texto("OPERACIONAL") == QLatin1String("O") ? QStringLiteral("OPERACIONAL")
                                                       : QStringLiteral("EXTRA OPERACIONAL"),
            texto("COMBUSTIVEL") == QLatin1String("S") ? QStringLiteral("SIM") : QStringLiteral("NAO")};
}

// Stores only first letters, so "EXTRA OPERACIONAL" becomes "E" and "CRÉDITO" becomes DEBCRED 1.
// These are the values `escolhasDe` maps back.
void CadastroCentroCusto::escreve(db::DataSet& dados, const QString& contaDigitada, const EscolhasConta& escolhas)
{
    dados.defineValor(QStringLiteral("CONTA"), contaDigitos(contaDigitada));
    dados.defineValor(QStringLiteral("TIPO"), primeiraLetra(escolhas.tipo));
    dados.defineValor(QStringLiteral("RECEITA_DESPESA"), primeiraLetra(escolhas.receitaDespesa));
    dados.defineValor(QStringLiteral("COMBUSTIVEL"), primeiraLetra(escolhas.combustivel));
    dados.defineValor(QStringLiteral("OPERACIONAL"), primeiraLetra(escolhas.identificacao));
    dados.defineValor(QStringLiteral("DEBCRED"), primeiraLetra(escolhas.debitoCredito) == QLatin1String("C") ? 1 : 0);
}

// For example, "301001" gives "3.01.001", "301" gives "3.01." and "3" gives "3..", because `mid`
// past the end is empty.
QString CadastroCentroCusto::contaFormatada(const QString& conta)
{
    const QString c = conta.trimmed();
    return c.left(1) + QLatin1Char('.') + c.mid(1, 2) + QLatin1Char('.') + c.mid(3, 3);
}

// Keeps only digits, so "3.01.001" gives "301001" and text with no digits gives an empty string.
QString CadastroCentroCusto::contaDigitos(const QString& contaDigitada)
{
    QString digitos;
    for (const QChar c : contaDigitada)
        if (c.isDigit())
            digitos += c;
    return digitos;
}

PesquisaSql CadastroCentroCusto::pesquisa(ModoPesquisa modo, const QString& texto)
{
    // Only accounts whose trimmed CONTA is longer than five characters are listed, such as 301001;
    // "3" and "301" are left out.
    PesquisaSql p{QStringLiteral("SELECT AA.*, case when DEBCRED = 1 then 'CREDITO' else 'DEBITO' end CREDITO, "
                                 "case when RECEITA_DESPESA = 'R' then 'RECEITA' else 'DESPESA' end RECEITA "
                                 "FROM CENTRO_CUSTO AA WHERE char_length(TRIM(CONTA))>5"),
                  {}};
    switch (modo) {
        case ModoPesquisa::Codigo:
            if (texto.trimmed().isEmpty()) {
                p.sql += QStringLiteral(" ORDER BY CODIGO");
            } else {
                p.sql += QStringLiteral(" AND CODIGO = :COD");
                p.parametros[QStringLiteral("COD")] = CodigoDigitado(texto);
            }
            break;
        case ModoPesquisa::Conta:
            // Dots are ignored, so "3.01.001" searches for "301001". Text with no digits lists all
            // rows ordered by account.
            if (contaDigitos(texto).isEmpty()) {
                p.sql += QStringLiteral(" ORDER BY CONTA");
            } else {
                p.sql += QStringLiteral(" AND CONTA = CAST(:CONTA AS VARCHAR(20))");
                p.parametros[QStringLiteral("CONTA")] = contaDigitos(texto);
            }
            break;
        case ModoPesquisa::Nome:
            p.sql += QStringLiteral(" AND DESCRICAO LIKE CAST(:NOME AS VARCHAR(100)) ORDER BY DESCRICAO");
            // The text is wrapped in % so it matches anywhere in the description. A blank text
            // gives "%%", which lists every row whose description is not null.
            p.parametros[QStringLiteral("NOME")] = QLatin1Char('%') + texto.trimmed() + QLatin1Char('%');
            break;
    }
    return p;
}

// The rows are numbered here, in the same transaction that inserts them, so that the codes
// follow the highest existing one without a generator shared between workstations.
int CadastroCentroCusto::SemeiaContasPadrao(TDM& dm)
{
    db::Transacao transacao(dm.Conec());
    int inseridas = 0;
    try {
        transacao.inicia();
        db::Consulta consulta(transacao);
        consulta.prepara(QStringLiteral("SELECT MAX(CODIGO) CODIGO FROM CENTRO_CUSTO"));
        consulta.executa();
        // On an empty table MAX gives NULL, which reads as 0, so the first seeded code is 1.
        int codigo = consulta.proximo() ? consulta.valor(0).toInt() : 0;
        consulta.fecha();
        // Inserting through a SELECT from the single-row RDB$DATABASE with NOT EXISTS inserts only
        // when the account is missing, so running this again adds only the accounts that are
        // absent.
        consulta.prepara(QStringLiteral(
            "INSERT INTO CENTRO_CUSTO (CODIGO, DESCRICAO, CONTA, TIPO, RECEITA_DESPESA, DEBCRED, OPERACIONAL) "
            "SELECT :COD, CAST(:DES AS VARCHAR(60)), CAST(:CONTA AS VARCHAR(6)), 'A', CAST(:REC AS CHAR(1)), :DEB, "
            "CAST(:OPER AS CHAR(1)) FROM RDB$DATABASE BB "
            "WHERE NOT EXISTS (SELECT 1 FROM CENTRO_CUSTO XX WHERE XX.CONTA = CAST(:CONTA AS VARCHAR(6)))"));
        for (const ContaPadrao& conta : contasPadrao) {
            consulta.defineParametros({{QStringLiteral("COD"), codigo + 1},
                                       {QStringLiteral("DES"), QString::fromLatin1(conta.descricao)},
                                       {QStringLiteral("CONTA"), QString::fromLatin1(conta.conta)},
                                       {QStringLiteral("REC"), QString(QLatin1Char(conta.receitaDespesa))},
                                       {QStringLiteral("DEB"), conta.debCred},
                                       {QStringLiteral("OPER"), QString(QLatin1Char(conta.operacional))}});
            consulta.executa();
            // The code advances only when a row was inserted, so skipped accounts leave no gaps.
            // For example, with MAX 10, "2" already present and "201" missing, "201" gets 11 and
            // the next inserted account gets 12.
            if (consulta.linhasAfetadas() > 0) {
                ++codigo;
                ++inseridas;
            }
        }
        transacao.commit();
    } catch (const std::exception& erro) {
        // A failure undoes every insert of this run, and 0 is returned even if some inserts had
        // already run.
        if (transacao.ativa())
            transacao.rollback();
        // Database errors show their own message; any other exception shows what().
        const auto* banco = dynamic_cast<const db::ErroBanco*>(&erro);
        dm.interacao().ExibeMensagem(
            QStringLiteral("Erro = ") + (banco ? banco->mensagem() : QString::fromUtf8(erro.what())), tituloAplicacao(),
            QStringLiteral("ERRO"));
        return 0;
    }
    return inseridas;
}

}  // namespace tarvo
