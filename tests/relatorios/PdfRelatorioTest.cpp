/*
 * Checks the PDF that ImpressaoRelatorio writes for a RelatorioTabular by reading it back with the
 * Poppler command-line tools pdfinfo, pdftotext, pdffonts, pdfimages and pdftoppm. relatorio
 * builds one landscape report with a variable header, four columns, a colour marker for cancelled
 * lines, a totals table and a chart image, and gera writes it into a temporary folder. The tests
 * check page count and size, the text of each page, embedded fonts, the chart, pixel colours of
 * rendered sheets, and a training notice drawn on each sheet. They also check that a failed write
 * leaves an earlier PDF intact and no stray file behind.
 */
#include "engine/impressao/AvisoFolhas.h"
#include "relatorios/ImpressaoRelatorio.h"
#include "relatorios/RelatorioTabular.h"
#include "treino/HomeTreino.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

using namespace tarvo;
using namespace tarvo::relatorios;

namespace {

struct Saida {
    int codigo = -1;
    QString texto;
    QString erros;
};

// Runs a tool and waits up to 120 s; the exit code and both output streams come back decoded as
// UTF-8.
Saida roda(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// A report of `linhas` lines with accents, a name in a script the report's font lacks, a text
// too long for its column, coloured markers, a totals table and a chart.
RelatorioTabular relatorio(int linhas)
{
    ModeloRelatorio modelo;
    modelo.titulo = QStringLiteral("Relatório de Conferência");
    modelo.paisagem = true;
    modelo.cabecalho = {QStringLiteral("${EMPRESA}")};
    modelo.dados = QStringLiteral("LINHAS");
    modelo.colunas = {{QStringLiteral("Número"), QStringLiteral("NUMERO"), 1, Formato::Inteiro},
                      {QStringLiteral("Status"), QStringLiteral("STATUS"), 2},
                      {QStringLiteral("Município"), QStringLiteral("MUNICIPIO"), 3},
                      {QStringLiteral("Valor R$"), QStringLiteral("VALOR"), 1, Formato::Valor, true}};
    // Lines whose STATUS is CANCELADO get a marker in this colour; 0x55 is 85, inside the 70 to
    // 100 band the first test counts in the rendered sheet.
    modelo.campoMarcador = QStringLiteral("STATUS");
    modelo.cores.insert(QStringLiteral("CANCELADO"), QColor(0xFF, 0x55, 0x55));
    // The totals table reads from the data table named TOTAL, which holds one CANCELADO row of
    // 1234.5.
    modelo.totais = {{QStringLiteral("TOTAL"),
                      QStringLiteral("Total por Status"),
                      {{QStringLiteral("Status"), QStringLiteral("STATUS"), 2},
                       {QStringLiteral("Valor"), QStringLiteral("VALOR"), 1, Formato::Valor, true}}}};
    modelo.grafico = true;

    DadosRelatorio dados;
    dados.variaveis.insert(QStringLiteral("EMPRESA"), QStringLiteral("CNPJ: 11222333000181 - TRANSPORTES ÁGUIA"));
    TabelaRelatorio tabela;
    tabela.campos = {QStringLiteral("NUMERO"), QStringLiteral("STATUS"), QStringLiteral("MUNICIPIO"),
                     QStringLiteral("VALOR")};
    const QStringList municipios{QStringLiteral("SÃO JOÃO DO PIAUÍ PI"), QStringLiteral("東京 JP"),
                                 QStringLiteral("ITAPECERICA DA SERRA E MAIS UM NOME MUITO COMPRIDO QUE NÃO CABE NA "
                                                "COLUNA DO MUNICÍPIO DE JEITO NENHUM SP")};
    // Row i gets number i + 1, CANCELADO on odd i, the three municipalities in turn and value
    // 100.5 + i; row 1, for example, is 1, AUTORIZADO, SÃO JOÃO DO PIAUÍ PI, 100,50.
    for (int i = 0; i < linhas; ++i)
        tabela.linhas << QVariantList{i + 1, i % 2 ? QStringLiteral("CANCELADO") : QStringLiteral("AUTORIZADO"),
                                      municipios.at(i % 3), 100.5 + i};
    dados.tabelas.insert(QStringLiteral("LINHAS"), tabela);
    TabelaRelatorio total;
    total.campos = {QStringLiteral("STATUS"), QStringLiteral("VALOR")};
    total.linhas << QVariantList{QStringLiteral("CANCELADO"), 1234.5};
    dados.tabelas.insert(QStringLiteral("TOTAL"), total);
    // A solid 300 × 120 image, the size pdfimages must later report for the one embedded picture.
    dados.grafico = QImage(300, 120, QImage::Format_ARGB32);
    dados.grafico.fill(QColor(0x2E, 0x86, 0xC1));
    return RelatorioTabular(modelo, dados, QDateTime(QDate(2026, 5, 10), QTime(9, 30)));
}

class PdfRelatorioTest : public ::testing::Test {
protected:
    QString gera(int linhas, const QString& nome = QStringLiteral("relatorio.pdf"))
    {
        RelatorioTabular r = relatorio(linhas);
        // Returns the path that Executa reports; the temporary folder lives as long as the
        // fixture, so every generated file is removed after each test.
        return ImpressaoRelatorio(pasta.path()).Executa(r, Destino::PDF, pasta.filePath(nome));
    }

    QTemporaryDir pasta;
};

TEST_F(PdfRelatorioTest, PdfLidoPelasFerramentasDoPopplerComAcentosFontesEGrafico)
{
    const QString arquivo = gera(120);
    const Saida info = roda(QStringLiteral("pdfinfo"), {arquivo});
    EXPECT_EQ(info.codigo, 0);
    EXPECT_EQ(info.erros, QString());
    // 120 lines fill four landscape A4 sheets of 842 × 595 points.
    EXPECT_TRUE(info.texto.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\n")))) << info.texto.toStdString();
    EXPECT_TRUE(info.texto.contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595 pts \\(A4\\)"))));

    const Saida texto = roda(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    EXPECT_EQ(texto.erros, QString());
    // pdftotext separates pages with form feeds, so each element holds one sheet's text.
    const QStringList paginas = texto.texto.split(QLatin1Char('\f'));
    ASSERT_GE(paginas.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(paginas.at(i).contains(QStringLiteral("Relatório de Conferência")));
        EXPECT_TRUE(paginas.at(i).contains(QStringLiteral("Página : %1/4").arg(i + 1)));
        EXPECT_TRUE(paginas.at(i).contains(QStringLiteral("CNPJ: 11222333000181 - TRANSPORTES ÁGUIA")));
    }
    const QString tudo = texto.texto;
    EXPECT_TRUE(
        tudo.contains(QRegularExpression(QStringLiteral("\\n\\s*1\\s+AUTORIZADO\\s+SÃO JOÃO DO PIAUÍ PI\\s+"
                                                        "100,50\\n"))))
        << paginas.first().toStdString();
    // Row 2 holds the Japanese name, which must come out as readable text next to CANCELADO and
    // 101,50.
    EXPECT_TRUE(tudo.contains(QRegularExpression(QStringLiteral("2\\s+CANCELADO\\s+東京 JP\\s+101,50"))));
    // Row 3's municipality is too long for its column and is cut with an ellipsis before the value
    // 102,50.
    EXPECT_TRUE(
        tudo.contains(QRegularExpression(QStringLiteral("3\\s+AUTORIZADO\\s+ITAPECERICA DA SERRA[^\\n]*…\\s+"
                                                        "102,50\\n"))));
    // The totals row prints 1234.5 as 1.234,50 on a line of its own.
    EXPECT_TRUE(tudo.contains(QRegularExpression(QStringLiteral("\\n\\s*CANCELADO\\s+1.234,50\\n"))));

    // The two weights of the report's font and the one that has the Japanese name, each once,
    // subset and with its characters.
    const Saida fontes = roda(QStringLiteral("pdffonts"), {arquivo});
    // mid(2) drops the two header lines pdffonts prints before its font rows.
    const QStringList linhas = fontes.texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    EXPECT_EQ(linhas.size(), 3) << fontes.texto.toStdString();
    for (const QString& nome : {QStringLiteral("+DejaVuSans "), QStringLiteral("+DejaVuSans-Bold ")})
        EXPECT_EQ(linhas.filter(nome).size(), 1) << nome.toStdString() << fontes.texto.toStdString();
    // Every font row must read CID TrueType with Identity-H encoding, flagged as embedded, subset
    // and with a Unicode map.
    for (const QString& linha : linhas)
        EXPECT_TRUE(linha.contains(QRegularExpression(QStringLiteral("CID TrueType\\s+Identity-H\\s+yes yes yes"))))
            << linha.toStdString();

    const Saida imagens = roda(QStringLiteral("pdfimages"), {QStringLiteral("-list"), arquivo});
    const QStringList listadas = imagens.texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(listadas.size(), 1) << imagens.texto.toStdString();
    // The single image sits on page 4, the sheet after the three sheets of lines, at 300 × 120.
    EXPECT_TRUE(
        listadas.first().contains(QRegularExpression(QStringLiteral("^\\s*4\\s+0\\s+image\\s+300\\s+120\\s+rgb"))))
        << listadas.first().toStdString();

    // The first sheet drawn: the marker of a cancelled line in its colour, the text in black.
    const QString prefixo = pasta.filePath(QStringLiteral("folha"));
    // Renders only sheet 1 at 60 dpi into one PNG named after prefixo.
    const Saida imagem = roda(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"), QStringLiteral("1"),
                               QStringLiteral("-singlefile"), QStringLiteral("-png"), arquivo, prefixo});
    EXPECT_EQ(imagem.erros, QString());
    const QImage folha(prefixo + QStringLiteral(".png"));
    ASSERT_FALSE(folha.isNull());
    int marcador = 0;
    int preto = 0;
    for (int y = 0; y < folha.height(); ++y)
        for (int x = 0; x < folha.width(); ++x) {
            const QColor c = folha.pixelColor(x, y);
            // The comparisons add as 0 or 1: a pixel counts as marker when it is close to the
            // marker colour, and as black when its lightness is under 80.
            marcador += c.red() > 240 && c.green() > 70 && c.green() < 100 && c.blue() > 70 && c.blue() < 100;
            preto += c.lightness() < 80;
        }
    EXPECT_GT(marcador, 50);
    EXPECT_GT(preto, 2000);
}

TEST_F(PdfRelatorioTest, AvisoDoTreinamentoEmCadaFolha)
{
    // The notice stays set until it is cleared, so it is reset right after gera; the sem.pdf made
    // below must come out without it.
    impressao::DefineAvisoFolhas(treino::AvisoTreinamento());
    const QString arquivo = gera(80);
    impressao::DefineAvisoFolhas({});
    const QStringList paginas = roda(QStringLiteral("pdftotext"), {arquivo, QStringLiteral("-")})
                                    .texto.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // 80 lines give three sheets, and each one must carry the notice exactly once.
    ASSERT_EQ(paginas.size(), 3);
    for (const QString& pagina : paginas)
        EXPECT_EQ(pagina.count(QStringLiteral("TREINAMENTO – SEM VALOR FISCAL")), 1) << pagina.toStdString();
    // Translucent grey where the sheet without the notice is white.
    const QString sem = gera(80, QStringLiteral("sem.pdf"));
    EXPECT_FALSE(
        roda(QStringLiteral("pdftotext"), {sem, QStringLiteral("-")}).texto.contains(QStringLiteral("TREINAMENTO")));
    const auto primeiraFolha = [&](const QString& pdf, const QString& nome) {
        const QString prefixo = pasta.filePath(nome);
        // Without -f, -singlefile renders just the first sheet.
        const Saida r =
            roda(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-singlefile"),
                                              QStringLiteral("-png"), pdf, prefixo});
        EXPECT_EQ(r.erros, QString());
        return QImage(prefixo + QStringLiteral(".png"));
    };
    const QImage comAviso = primeiraFolha(arquivo, QStringLiteral("com"));
    const QImage semAviso = primeiraFolha(sem, QStringLiteral("sem"));
    ASSERT_EQ(comAviso.size(), semAviso.size());
    int cinza = 0;
    int escuro = 0;
    for (int y = 0; y < comAviso.height(); ++y)
        for (int x = 0; x < comAviso.width(); ++x) {
            // Only pixels that are white on the sheet without the notice are compared, so table
            // text and rules do not count.
            if (semAviso.pixelColor(x, y) != Qt::white)
                continue;
            const int c = comAviso.pixelColor(x, y).red();
            // Where the notice lies, red must fall between 186 and 209, a mid grey, and no such
            // pixel may be darker.
            cinza += c > 185 && c < 210;
            escuro += c <= 185;
        }
    EXPECT_GT(cinza, 300);
    EXPECT_EQ(escuro, 0);
}

// A write that fails half-way (the file may not grow beyond 64 KB here) or a folder that takes
// no file: a message in Portuguese, the PDF already there untouched and no temporary file left.
TEST_F(PdfRelatorioTest, FalhaNaGravacaoNaoDeixaArquivoPelaMetade)
{
    const QString arquivo = pasta.filePath(QStringLiteral("relatorio.pdf"));
    gera(2);
    const QByteArray anterior = [&] {
        QFile f(arquivo);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    ASSERT_FALSE(anterior.isEmpty());

    // The soft limit on file size is lowered to 64 KB for this process, and the original limits
    // are kept so they can be put back.
    rlimit limite{};
    getrlimit(RLIMIT_FSIZE, &limite);
    const rlimit original = limite;
    limite.rlim_cur = 64 * 1024;
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the test
    // process.
    const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limite);
    QString mensagem;
    try {
        // 3000 lines are expected to exceed 64 KB, so the write fails part-way.
        gera(3000);
    } catch (const std::exception& erro) {
        mensagem = QString::fromUtf8(erro.what());
    }
    // The limit and the signal handler are restored before any assertion, so a failing check does
    // not leave them in place.
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, sinal);
    EXPECT_EQ(
        mensagem,
        QStringLiteral("Erro ao gerar PDF. Arquivo: %1 não pode ser gravado: falha na gravação do disco").arg(arquivo));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The PDF written earlier by gera(2) keeps its exact bytes.
    EXPECT_EQ(f.readAll(), anterior);
    // Only the earlier file remains in the folder, so no temporary file was left.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("relatorio.pdf")});

    RelatorioTabular r = relatorio(2);
    try {
        ImpressaoRelatorio(pasta.path()).Executa(r, Destino::PDF, QStringLiteral("/proc/relatorio.pdf"));
        // Reached only if Executa returns instead of throwing.
        ADD_FAILURE() << "gravou em /proc";
    } catch (const std::exception& erro) {
        EXPECT_EQ(QString::fromUtf8(erro.what()),
                  QStringLiteral("Erro ao gerar PDF. Arquivo: /proc/relatorio.pdf não pode ser gravado: sem permissão "
                                 "para gravar na pasta"));
    }
}

}  // namespace
