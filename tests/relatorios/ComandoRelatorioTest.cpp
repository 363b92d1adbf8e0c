/*
 * Runs the command-line report entry point ExecutaComandoRelatorio against a seeded database and
 * checks the PDFs it writes and the messages it prints. relatorio builds the argument list for
 * company 1 and a May 2026 period. executa captures the exit code and the output and error streams
 * into an Execucao, and ctesDoMes fills the month with CT-e rows. The PDFs are read back as text
 * per page and as embedded images, so the tests check lines, totals, page numbering and the chart.
 * Refusals give exit code 2 for bad arguments and 1 for failures while generating.
 */
#include "RelatoriosComBanco.h"

#include "app/ComandoRelatorio.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

using namespace tarvo;
using namespace tarvo::teste;

namespace {

// The day most rows are dated on; it falls inside relatorio's default period.
const QDate kDia(2026, 5, 10);

struct Execucao {
    // Exit code: 0 on success in these tests, 2 for rejected arguments, 1 for a failed generation.
    int codigo = -1;
    QString saida;
    QString erros;
};

class ComandoRelatorioTest : public RelatoriosComBanco {
protected:
    // The defaults cover all of May 2026 in ISO form; the refusal test shows that the
    // day/month/year form is rejected.
    Execucao relatorio(const QString& nome, const QString& arquivo, const QString& de = QStringLiteral("2026-05-01"),
                       const QString& ate = QStringLiteral("2026-05-31"))
    {
        return executa({QStringLiteral("relatorio"), nome, QStringLiteral("--empresa"), QStringLiteral("1"),
                        QStringLiteral("--de"), de, QStringLiteral("--ate"), ate, QStringLiteral("--pdf"), arquivo});
    }

    Execucao executa(const QStringList& argumentos)
    {
        Execucao r;
        // The streams write straight into r's QString members, so everything the command prints
        // ends up in the returned value.
        QTextStream saida(&r.saida);
        QTextStream erros(&r.erros);
        r.codigo = ExecutaComandoRelatorio(argumentos, *dm, saida, erros);
        return r;
    }

    // CT-e of the month: transmitted ones on the 10th and 11th, a never-sent one (NULL status
    // columns) and a cancelled one.
    void ctesDoMes(int quantos)
    {
        cliente(44, QStringLiteral("REMETENTE UM"));
        for (int i = 1; i <= quantos; ++i) {
            // i % 2 puts odd numbers on the 11th and even numbers on the 10th; the key pads i to
            // 19 digits, so each transmitted CT-e gets its own key and protocol.
            cte(i, kDia.addDays(i % 2),
                {{QStringLiteral("ENVIO_STATUS_TRANSMITIDA"), QStringLiteral("S")},
                 {QStringLiteral("ENVIO_CHAVE"),
                  QStringLiteral("3526051122233300018157001%1").arg(i, 19, 10, QLatin1Char('0'))},
                 {QStringLiteral("PROTOCOLO"), QStringLiteral("135%1").arg(i)},
                 {QStringLiteral("COD_REMETENTE"), 44}});
            // One price component of 100 each, so three transmitted CT-e total 300,00.
            servico(i, 1, 100);
        }
        // No extra columns, so the status columns stay NULL and this becomes the never-sent case.
        cte(9001, kDia);
        cte(9002, kDia,
            {{QStringLiteral("ENVIO_STATUS_TRANSMITIDA"), QStringLiteral("S")},
             {QStringLiteral("ENVIO_STATUS_CANCELADO"), QStringLiteral("S")}});
        // Three components, 50 + 25 + 5, so the cancelled CT-e totals 80,00.
        servico(9002, 1, 50);
        servico(9002, 2, 25);
        servico(9002, 3, 5);
    }
};

TEST_F(ComandoRelatorioTest, StatusCtePdfTemLinhasTotaisPaginasEGrafico)
{
    ctesDoMes(3);
    const QString arquivo = home.arquivo(QStringLiteral("status.pdf"));
    const Execucao r = relatorio(QStringLiteral("StatusCTE_Periodo"), arquivo);
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    // Success prints exactly one line naming the file and leaves the error stream empty.
    EXPECT_EQ(r.saida, QStringLiteral("Arquivo gerado: %1\n").arg(arquivo));
    EXPECT_EQ(r.erros, QString());

    const QStringList paginas = paginasPdf(arquivo);
    ASSERT_EQ(paginas.size(), 1);
    const QString texto = paginas.first();
    for (const QString& esperado :
         {QStringLiteral("Relatório Status da CT-e por Período"),
          QStringLiteral("CNPJ: 11222333000181 - TRANSPORTES EXEMPLO LTDA"),
          QStringLiteral("Período: 01/05/2026 a 31/05/2026"), QStringLiteral("Remetente: 0 - Todos"),
          QStringLiteral("Num. CTe"), QStringLiteral("Município Remetente"), QStringLiteral("Vlr Serv."),
          QStringLiteral("REMETENTE UM"), QStringLiteral("CAMPINAS SP"), QStringLiteral("Página : 1/1")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString();
    // The cancelled CT-e with three price components: three lines, 80,00 in its total.
    EXPECT_EQ(texto.count(QStringLiteral("ENV. E CANCELADO")), 4);
    // Each totals line is matched as a line of its own: the status, then the value, with nothing
    // else on it.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("\\n\\s*ENV\\. E CANCELADO\\s+80,00\\s*\\n"))));
    // All three transmitted CT-e add into one ENVIADO total: 3 × 100 = 300,00.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("\\n\\s*ENVIADO\\s+300,00\\s*\\n"))));
    // The never-sent CT-e, its status columns NULL.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("\\n\\s*NAO ENVIADO\\s+0,00\\s*\\n"))));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("10001\\s+1\\s+10/05/2026\\s+NAO ENVIADO"))));
    // The chart: one image on the page.
    EXPECT_EQ(imagensPdf(arquivo).size(), 1);
}

TEST_F(ComandoRelatorioTest, RelatorioDeTresFolhasRepeteOCabecalhoDasColunas)
{
    // With 90 transmitted CT-e plus the two extra rows, the lines fill three sheets.
    ctesDoMes(90);
    const QString arquivo = home.arquivo(QStringLiteral("longo.pdf"));
    ASSERT_EQ(relatorio(QStringLiteral("StatusCTE_Periodo"), arquivo).codigo, 0);
    // Three sheets of lines, then the chart on a sheet of its own.
    const QStringList paginas = paginasPdf(arquivo);
    ASSERT_EQ(paginas.size(), 4);
    for (int i = 0; i < paginas.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // i < 3 marks the line sheets: the remitter and the column header appear on them and not
        // on the chart sheet, while the page number and title appear on all four.
        EXPECT_EQ(paginas.at(i).contains(QStringLiteral("REMETENTE UM")), i < 3);
        EXPECT_EQ(paginas.at(i).contains(QStringLiteral("Num. CTe")), i < 3) << paginas.at(i).toStdString();
        EXPECT_TRUE(paginas.at(i).contains(QStringLiteral("Página : %1/4").arg(i + 1)));
        EXPECT_TRUE(paginas.at(i).contains(QStringLiteral("Relatório Status da CT-e por Período")));
    }
    // Each transmitted CT-e shows the remitter name once, so no line is lost or repeated across
    // the page breaks.
    EXPECT_EQ(paginasPdf(arquivo).join(QString()).count(QStringLiteral("REMETENTE UM")), 90);
}

TEST_F(ComandoRelatorioTest, ManifestosECteOsTambemSaemEmPdf)
{
    // One manifest and one CTe-OS for company 1 on kDia, enough to show that both other reports
    // produce PDFs.
    home.insere(QStringLiteral("MDFE_NEW"), {{QStringLiteral("CODIGO"), 1},
                                        {QStringLiteral("COD_EMP"), 1},
                                        {QStringLiteral("MODULO"), 1},
                                        {QStringLiteral("SERIE"), 1},
                                        {QStringLiteral("NUMERO"), 77},
                                        {QStringLiteral("DH_EMI"), QDateTime(kDia, QTime(8, 0))},
                                        {QStringLiteral("CARGA_VALOR"), 1234.5},
                                        {QStringLiteral("STATUS_GERAL"), 3}});
    home.insere(QStringLiteral("CTE_OS"), {{QStringLiteral("COD"), 1},
                                      {QStringLiteral("COD_EMP"), 1},
                                      {QStringLiteral("SERIE"), 1},
                                      {QStringLiteral("NUMERO"), 88},
                                      {QStringLiteral("DH_EMISS"), QDateTime(kDia, QTime(9, 0))},
                                      {QStringLiteral("VALOR_PREST"), 700.0},
                                      {QStringLiteral("STATUS"), 100}});
    const QString mdfe = home.arquivo(QStringLiteral("mdfe.pdf"));
    ASSERT_EQ(relatorio(QStringLiteral("StatusMDFE_Periodo"), mdfe).codigo, 0);
    const QString textoMdfe = paginasPdf(mdfe).join(QString());
    EXPECT_TRUE(textoMdfe.contains(QStringLiteral("Relatório Status da MDFe por Período")));
    EXPECT_TRUE(textoMdfe.contains(QRegularExpression(QStringLiteral("77\\s+1\\s+10/05/2026\\s+ENCERRADA"))));
    // The totals line uses a dot for thousands and a comma for decimals: 1234.5 prints as
    // 1.234,50.
    EXPECT_TRUE(textoMdfe.contains(QRegularExpression(QStringLiteral("\\n\\s*ENCERRADA\\s+1.234,50\\s*\\n"))));
    EXPECT_EQ(imagensPdf(mdfe).size(), 1);

    const QString os = home.arquivo(QStringLiteral("os.pdf"));
    ASSERT_EQ(relatorio(QStringLiteral("StatusCTEOS_Periodo"), os).codigo, 0);
    const QString textoOs = paginasPdf(os).join(QString());
    EXPECT_TRUE(textoOs.contains(QStringLiteral("Relatório Status da CTe-OS por Período")));
    EXPECT_TRUE(textoOs.contains(QRegularExpression(QStringLiteral("\\n\\s*AUTORIZADO\\s+700,00\\s*\\n"))));
}

TEST_F(ComandoRelatorioTest, RecusasSaemComCodigoEUmaLinhaPorMensagem)
{
    const QString arquivo = home.arquivo(QStringLiteral("x.pdf"));
    struct Caso {
        QStringList argumentos;
        int codigo;
        QString primeiraLinha;
    };
    // Every refusal has code 2; only the first line of the error text is compared, so any later
    // lines are not checked.
    const QList<Caso> casos{
        {{QStringLiteral("Vendas"), QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--de"),
          QStringLiteral("2026-05-01"), QStringLiteral("--ate"), QStringLiteral("2026-05-31"), QStringLiteral("--pdf"),
          arquivo},
         2,
         QStringLiteral("Relatório desconhecido: \"Vendas\".")},
        {{QStringLiteral("StatusCTE_Periodo"), QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--de"),
          QStringLiteral("01/05/2026"), QStringLiteral("--ate"), QStringLiteral("2026-05-31"), QStringLiteral("--pdf"),
          arquivo},
         2,
         QStringLiteral("Data inválida: \"01/05/2026\".")},
        {{QStringLiteral("StatusCTE_Periodo"), QStringLiteral("--de"), QStringLiteral("2026-05-01"),
          QStringLiteral("--ate"), QStringLiteral("2026-05-31"), QStringLiteral("--pdf"), arquivo},
         2,
         QStringLiteral("Informe o código da empresa.")},
        {{QStringLiteral("StatusCTE_Periodo"), QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--de"),
          QStringLiteral("2026-05-01"), QStringLiteral("--ate"), QStringLiteral("2026-05-31")},
         2,
         QStringLiteral("Informe o arquivo PDF.")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.argumentos.join(QLatin1Char(' ')).toStdString());
        const Execucao r = executa(caso.argumentos);
        EXPECT_EQ(r.codigo, caso.codigo);
        EXPECT_EQ(r.erros.section(QLatin1Char('\n'), 0, 0), caso.primeiraLinha);
        // A refused command writes nothing to standard output.
        EXPECT_EQ(r.saida, QString());
    }

    // A missing template stops the report with its message, and nothing is written.
    QFile::remove(QDir(pastaReport()).filePath(QStringLiteral("StatusMDFE_Periodo.json")));
    // The template was removed from the report folder just above, so this run must fail before any
    // file is written.
    const Execucao r = relatorio(QStringLiteral("StatusMDFE_Periodo"), arquivo);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.erros, QStringLiteral("[INFO] Relatório: Arquivo StatusMDFE_Periodo.json não encontrado!\n"));
    EXPECT_FALSE(QFile::exists(arquivo));

    // A folder that cannot take the file.
    const Execucao semPasta = relatorio(QStringLiteral("StatusCTE_Periodo"), QStringLiteral("/proc/tarvo/x.pdf"));
    EXPECT_EQ(semPasta.codigo, 1);
    EXPECT_TRUE(semPasta.erros.startsWith(QStringLiteral("Erro ao gerar PDF."))) << semPasta.erros.toStdString();
    // The failure is reported on exactly one line.
    EXPECT_EQ(semPasta.erros.count(QLatin1Char('\n')), 1);
}

}  // namespace
