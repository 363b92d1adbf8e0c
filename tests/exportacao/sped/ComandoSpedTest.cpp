/*
 * Runs the SPED command through ExecutaComandoSped with a given argument list and captures its
 * output and errors in strings. The first test generates a month's file from the command line and
 * checks it with the checker. The others feed malformed or refused input and expect exit code 2
 * for a bad command line or 1 for a refusal. On failure, each message takes one error line and
 * nothing goes to standard output.
 */
#include "SpedComBanco.h"

#include "app/ComandoSped.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

using namespace tarvo;
using namespace tarvo::teste;

namespace {

// Holds one run's exit code and its captured output. codigo stays -1 until the command returns.
struct Execucao {
    int codigo = -1;
    QString saida;
    QString erros;
};

class ComandoSpedTest : public SpedComBanco {
protected:
    // Wraps the two strings in QTextStreams so the command writes into them rather than to the
    // console.
    Execucao sped(const QStringList& argumentos)
    {
        Execucao r;
        QTextStream saida(&r.saida);
        QTextStream erros(&r.erros);
        r.codigo = ExecutaComandoSped(argumentos, *dm, saida, erros);
        return r;
    }
};

TEST_F(ComandoSpedTest, MesDaLinhaDeComandoGeraOArquivoPedido)
{
    insere(QStringLiteral("CLIENTE"),
           {{QStringLiteral("COD_CLI"), 42}, {QStringLiteral("NOME_CLI"), QStringLiteral("TOMADOR")}});
    // CT-e number 10 issued at 23:00 on 31 May, the last hour inside the 2026-05 month.
    cteAutorizado(1, 10, QDateTime(QDate(2026, 5, 31), QTime(23, 0)),
                  QStringLiteral("35260511222333000181570010000000101000000011"));
    const QString arquivo = home.arquivo(QStringLiteral("maio.txt"));

    const Execucao r = sped({QStringLiteral("sped"), QStringLiteral("--empresa"), QStringLiteral("1"),
                             QStringLiteral("--mes"), QStringLiteral("2026-05"), QStringLiteral("--arquivo"), arquivo});
    // On failure, the captured errors are printed next to the wrong code.
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_EQ(r.saida, QStringLiteral("Arquivo gerado: %1\n").arg(arquivo));
    EXPECT_EQ(r.erros, QString());
    EXPECT_EQ(verificacao(arquivo), QString());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file must contain the D100 line for this CT-e.
    EXPECT_TRUE(f.readAll().contains("|D100|1|0|CTE0000000042|57|00|001||10|"));
}

TEST_F(ComandoSpedTest, LinhaErradaOuRecusaSaiComCodigoEUmaLinhaPorMensagem)
{
    struct Caso {
        QStringList argumentos;
        int codigo;
        QString primeiraLinha;
    };
    const QList<Caso> casos{
        {{QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("2026-13")},
         2,
         QStringLiteral("Mês inválido: \"2026-13\".")},
        {{QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("03/2026")},
         2,
         QStringLiteral("Mês inválido: \"03/2026\".")},
        {{QStringLiteral("--mes"), QStringLiteral("2026-03")}, 2, QStringLiteral("Informe o código da empresa.")},
        {{QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("2026-03"),
          QStringLiteral("--voar")},
         2,
         QStringLiteral("Unknown option 'voar'.")},
        {{QStringLiteral("--empresa"), QStringLiteral("9"), QStringLiteral("--mes"), QStringLiteral("2026-03")},
         1,
         QStringLiteral("Empresa 9 não encontrada.")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.argumentos.join(QLatin1Char(' ')).toStdString());
        const Execucao r = sped(caso.argumentos);
        EXPECT_EQ(r.codigo, caso.codigo);
        // Only the first error line is compared, since each message takes a line of its own.
        EXPECT_EQ(r.erros.section(QLatin1Char('\n'), 0, 0), caso.primeiraLinha);
        EXPECT_EQ(r.saida, QString());
    }

    // Clearing the accountant's e-mail makes the command refuse with exit code 1 before any file
    // or default SPED_EFD folder is created.
    home.executa(QStringLiteral("UPDATE EMPRESA SET EMAIL_CONTADOR = NULL WHERE COD_EMP = 1"));
    const Execucao r =
        sped({QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("2026-03")});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.erros, QStringLiteral("Dados do contador incompletos no cadastro da empresa. Informe: e-mail.\n"));
    EXPECT_FALSE(QDir(home.arquivo(QStringLiteral("SPED_EFD"))).exists());
}

}  // namespace
