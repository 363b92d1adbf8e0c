/*
 * Tests the conemb command-line entry on the seeded database. The fixture captures standard output
 * and standard error into strings. The tests check exit code 0 with the folder message on success,
 * 1 for runtime failures and 2 with the exact usage line for bad arguments. They also check that
 * files are written, or left unwritten, as expected.
 */
#include "ConembComBanco.h"
#include "app/ComandoConemb.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::teste;

namespace {

class ComandoConembTest : public ConembComBanco {
protected:
    // Both buffers are cleared first, so each assertion sees only this run. The QTextStreams flush
    // into the strings when they are destroyed on return.
    int conemb(const QStringList& args)
    {
        saida.clear();
        erros.clear();
        QTextStream fluxoSaida(&saida);
        QTextStream fluxoErros(&erros);
        return ExecutaComandoConemb(args, *dm, fluxoSaida, fluxoErros);
    }

    QString saida;
    QString erros;
};

TEST_F(ComandoConembTest, GeraOsArquivosEDizOndeEstao)
{
    // Selecting a single CT-e by code writes one file into the month folder. The file name is the
    // fixed prefix followed by the CT-e's access key.
    EXPECT_EQ(conemb({QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--cod"), QStringLiteral("42")}),
              0);
    const QString umCte =
        QDir(pastaMarco()).filePath(QStringLiteral("CONHECTOS35250311222333000181570010000000421123456780.TXT"));
    EXPECT_EQ(saida, QStringLiteral("[INFO] CONEMB: Arquivo CONEMB gerado na pasta: ") + pastaMarco() + u'\n');
    EXPECT_TRUE(erros.isEmpty());

    // This run adds a leading "conemb" word, which is accepted, and passes an explicit output
    // file. The external checker then validates both files.
    const QString proprio = QDir(home.pasta()).filePath(QStringLiteral("marco.txt"));
    EXPECT_EQ(conemb({QStringLiteral("conemb"), QStringLiteral("--empresa"), QStringLiteral("1"),
                      QStringLiteral("--remetente"), QStringLiteral("10"), QStringLiteral("--de"),
                      QStringLiteral("2025-03-01"), QStringLiteral("--ate"), QStringLiteral("2025-03-31"),
                      QStringLiteral("--arquivo"), proprio}),
              0)
        << erros.toStdString();
    EXPECT_EQ(verifica({umCte, proprio}), QString());
    // Exactly two such lines are expected in the named file, as many as the CT-es (42 and 44) the
    // sender's March selection keeps.
    EXPECT_EQ(le(proprio).count("\r\n522"), 2);

    // Two months do not fit one named file.
    EXPECT_EQ(conemb({QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--remetente"),
                      QStringLiteral("10"), QStringLiteral("--de"), QStringLiteral("2025-03-01"),
                      QStringLiteral("--ate"), QStringLiteral("2025-04-30"), QStringLiteral("--arquivo"), proprio}),
              1);
    // A range that spans two months cannot go into one named file, so the run exits with 1.
    EXPECT_TRUE(erros.startsWith(QStringLiteral("[ERRO] CONEMB: Os CT-e selecionados são de 2 meses")));
}

TEST_F(ComandoConembTest, ErrosComCodigoDeSaidaEUmaLinhaPorMensagem)
{
    const QString uso = QStringLiteral(
        "Uso: tarvo conemb --empresa N (--cod N | --remetente C --de AAAA-MM-DD --ate AAAA-MM-DD) [--arquivo F]\n");
    // Each argument list is wrong in its own way: no selection, no company, both --cod and
    // --remetente, a date not in AAAA-MM-DD, an option without its value, and an unknown option.
    // Each must exit with 2 and print exactly the usage line.
    const QList<QStringList> errados{
        {QStringLiteral("--empresa"), QStringLiteral("1")},
        {QStringLiteral("--cod"), QStringLiteral("42")},
        {QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--cod"), QStringLiteral("42"),
         QStringLiteral("--remetente"), QStringLiteral("10")},
        {QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--remetente"), QStringLiteral("10"),
         QStringLiteral("--de"), QStringLiteral("2025-03-01"), QStringLiteral("--ate"), QStringLiteral("31/03/2025")},
        {QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--cod")},
        {QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--voar"), QStringLiteral("1")},
    };
    for (const QStringList& args : errados) {
        EXPECT_EQ(conemb(args), 2) << args.join(u' ').toStdString();
        EXPECT_EQ(erros, uso);
    }

    // An unknown company is a runtime error (1), not a usage error.
    EXPECT_EQ(conemb({QStringLiteral("--empresa"), QStringLiteral("9"), QStringLiteral("--cod"), QStringLiteral("42")}),
              1);
    EXPECT_EQ(erros, QStringLiteral("Empresa 9 não encontrada.\n"));

    // The writer's two-line message comes out on one line.
    executa(QStringLiteral("DELETE FROM CTE_NOTAS WHERE COD_CTE = 42"));
    EXPECT_EQ(conemb({QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--cod"), QStringLiteral("42")}),
              1);
    EXPECT_EQ(erros, QStringLiteral("[ERRO] CONEMB: Conhecimentos Embarcados, Notas Fiscal(is) não Informada(s)... "
                                    "Esta Informação é Obrigatória !! CT-e série 1 número 42.\n"));
    EXPECT_TRUE(saida.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(
        QDir(pastaMarco()).filePath(QStringLiteral("CONHECTOS35250311222333000181570010000000421123456780.TXT"))));
}

}  // namespace
