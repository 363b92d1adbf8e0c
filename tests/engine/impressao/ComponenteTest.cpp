/*
 * Tests the DACTE component's output: PDF names and destinations, the error messages, preview,
 * printer dialog and progress, per-model sub-folders with names that stay inside the PDF folder,
 * logo loading and margins. Each test builds a CenarioImpressao, adds documents with Adiciona and
 * calls one of the ImprimirDACTe or ImprimirDACTePDF overloads. The PDF helpers then read back
 * text, codes and word boxes to check what was drawn.
 */
#include "CenarioImpressao.h"
#include "DocumentosExemplo.h"
#include "FerramentasPdf.h"
#include "VisualizadorGravado.h"
#include "engine/comum/ErroFiscal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

using namespace tarvo;
using namespace tarvo::cte;
using namespace tarvo::impressao;
using namespace tarvo::teste;

namespace {

// Runs the action and returns the EFiscException message, or an empty string when nothing is
// thrown; exceptions of other types propagate and fail the test.
QString mensagemDe(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const EFiscException& e) {
        return e.mensagem();
    }
    return {};
}

void segundoCTe(TCTe& c)
{
    PreencheCTeRodoviario(c);
    // A different number gives a different key, so the two PDFs get different names.
    c.ide.nCT = 124;
}

}  // namespace

// Two documents give two PDFs named by their keys; ArquivoPDF keeps the second, each document
// its own.
TEST(TFiscCTeDACTEClass, UmPdfPorDocumento)
{
    CenarioImpressao cenario;
    const QString primeiro = cenario.Adiciona().NumID();
    const QString segundo = cenario.Adiciona(segundoCTe).NumID();
    // Without a document argument, every document in the component is printed, each to its own
    // file.
    cenario.dacte.ImprimirDACTePDF();
    EXPECT_EQ(cenario.dacte.ArquivoPDF, cenario.Pdf(segundo + QStringLiteral("-cte.pdf")));
    EXPECT_EQ(cenario.fisc.Conhecimentos[0].NomeArqPDF, cenario.Pdf(primeiro + QStringLiteral("-cte.pdf")));
    EXPECT_EQ(cenario.fisc.Conhecimentos[1].NomeArqPDF, cenario.dacte.ArquivoPDF);
    for (const QString& chave : {primeiro, segundo}) {
        const QString pdf = cenario.Pdf(chave + QStringLiteral("-cte.pdf"));
        ASSERT_TRUE(QFile::exists(pdf));
        // CodigosPdf reads the codes drawn in the PDF, so each file must carry its own document's
        // key.
        EXPECT_TRUE(CodigosPdf(pdf).contains(chave));
    }
}

// A fixed name (".pdf" added), a folder setting holding a file name, and a stream.
TEST(TFiscCTeDACTEClass, NomesEDestinosDoPdf)
{
    CenarioImpressao cenario;
    Conhecimento& doc = cenario.Adiciona();
    // NomeDocumento replaces the key-based name, and ".pdf" is appended to it.
    cenario.dacte.NomeDocumento = QStringLiteral("fixo");
    cenario.dacte.ImprimirDACTePDF(&doc);
    EXPECT_EQ(cenario.dacte.ArquivoPDF, cenario.Pdf(QStringLiteral("fixo.pdf")));
    EXPECT_TRUE(QFile::exists(cenario.dacte.ArquivoPDF));

    const QString outra = QDir(cenario.home.path()).filePath(QStringLiteral("outra/escolhido.pdf"));
    // A PathPDF that ends in a file name is split: ArquivoPDF becomes that full path and
    // NomeDocumento becomes the name, replacing the "fixo" set above.
    cenario.dacte.setPathPDF(outra);
    EXPECT_EQ(cenario.dacte.NomeDocumento, QStringLiteral("escolhido.pdf"));
    cenario.dacte.ImprimirDACTePDF(&doc);
    EXPECT_EQ(cenario.dacte.ArquivoPDF, outra);
    EXPECT_TRUE(QFile::exists(outra));

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The stream overload writes the PDF to the given device, here a buffer, whose bytes then
    // begin with the PDF header.
    cenario.dacte.ImprimirDACTePDF(&buffer, &doc);
    EXPECT_TRUE(buffer.data().startsWith("%PDF"));
}

TEST(TFiscCTeDACTEClass, Erros)
{
    CenarioImpressao cenario;
    // With no document added, the DACTE routine and the event routine fail with the same message.
    EXPECT_EQ(mensagemDe([&] { cenario.dacte.ImprimirDACTePDF(); }),
              QStringLiteral("Nenhum relatorio foi inicializado."));
    EXPECT_EQ(mensagemDe([&] { cenario.dacte.ImprimirEVENTOPDF(eventos::TEventoCTe()); }),
              QStringLiteral("Nenhum relatorio foi inicializado."));
    Conhecimento& doc = cenario.Adiciona();
    // The stream overload rejects a null stream.
    EXPECT_EQ(mensagemDe([&] { cenario.dacte.ImprimirDACTePDF(nullptr, &doc); }),
              QStringLiteral("AStream precisa estar definido"));

    // A folder below a regular file cannot be created.
    const QString arquivo = QDir(cenario.home.path()).filePath(QStringLiteral("arquivo"));
    // A regular file is created where a folder is needed.
    QFile(arquivo).open(QIODevice::WriteOnly);
    const QString pasta = arquivo + QStringLiteral("/PDF");
    cenario.dacte.setPathPDF(pasta);
    EXPECT_EQ(mensagemDe([&] { cenario.dacte.ImprimirDACTePDF(); }),
              QStringLiteral("Erro ao gerar PDF. Diretório: ") + pasta + QStringLiteral("/ não pode ser criado"));

    // Printing to a named printer fails when no printer has that name.
    cenario.dacte.Impressora = QStringLiteral("IMPRESSORA_QUE_NAO_EXISTE");
    EXPECT_EQ(mensagemDe([&] { cenario.dacte.ImprimirDACTe(&doc); }),
              QStringLiteral("Impressora não encontrada: IMPRESSORA_QUE_NAO_EXISTE"));

    // A document that is added but never filled or generated leaves no file name, and PDF printing
    // reports that.
    Conhecimento& semChave = cenario.fisc.Conhecimentos.Add();
    EXPECT_EQ(mensagemDe([&] { cenario.dacte.ImprimirDACTePDF(&semChave); }),
              QStringLiteral("Erro ao gerar PDF. Arquivo não informado"));
}

// The preview paints with the same routine as the PDF and asks for the printer on printing unless
// PrintDialog is off; without preview the printer dialog comes first when asked for, and
// cancelling it prints nothing. The progress shows each sheet and closes, unless MostraStatus is off.
TEST(TFiscCTeDACTEClass, VisualizacaoImpressoraEProgresso)
{
    CenarioImpressao cenario;
    Conhecimento& doc = cenario.Adiciona();
    const QString previa = QDir(cenario.home.path()).filePath(QStringLiteral("previa.pdf"));
    auto janelas = std::make_shared<VisualizadorGravado>(previa);
    cenario.dacte.setVisualizador(janelas);
    cenario.dacte.MostraPreview = true;
    // The negative copy count is ignored, and the 3 set before stays in effect, as the check on
    // copias shows.
    cenario.dacte.setNumCopias(3);
    cenario.dacte.setNumCopias(-1);
    cenario.dacte.ImprimirDACTe();
    EXPECT_EQ(janelas->previas, 1);
    EXPECT_EQ(janelas->copias, 3);
    EXPECT_TRUE(janelas->dialogoAoImprimir);
    // Progress shows "folha 1" for the single sheet and then an empty status, which closes it.
    EXPECT_EQ(janelas->status, QStringList({QStringLiteral("Gerando relatório, folha 1"), QString()}));
    EXPECT_TRUE(TextoPdf(previa).contains(QStringLiteral("TRANSPORTADORA TESTE LTDA")));
    EXPECT_TRUE(CodigosPdf(previa).contains(doc.NumID()));

    cenario.dacte.PrintDialog = false;
    cenario.dacte.ImprimirDACTe();
    // With PrintDialog off, printing from the preview no longer asks for the printer.
    EXPECT_FALSE(janelas->dialogoAoImprimir);

    cenario.dacte.MostraPreview = false;
    cenario.dacte.MostraSetup = true;
    // Without the preview, MostraSetup opens the printer dialog once; previas stays at 2 from the
    // two earlier runs.
    cenario.dacte.ImprimirDACTe();
    EXPECT_EQ(janelas->dialogos, 1);
    EXPECT_EQ(janelas->previas, 2);

    janelas->status.clear();
    cenario.dacte.MostraStatus = false;
    cenario.dacte.ImprimirDACTePDF();
    EXPECT_TRUE(janelas->status.isEmpty());
    cenario.dacte.MostraStatus = true;
    // Sixty repetitions of an observation line overflow the first sheet, so progress reports two
    // sheets before closing.
    doc.CTe.compl_.xObs = QString(QStringLiteral("Linha de observação&lt;BR&gt;")).repeated(60);
    cenario.dacte.ImprimirDACTePDF();
    EXPECT_EQ(janelas->status, QStringList({QStringLiteral("Gerando relatório, folha 1"),
                                            QStringLiteral("Gerando relatório, folha 2"), QString()}));
}

// With UsaSeparadorPathPDF each document's PDF, and its events' PDFs, go to the sub-folder of its
// model and month; a name read from a document never leads the file out of the PDF folder.
TEST(TFiscCTeDACTEClass, SubpastasENomesSeguros)
{
    CenarioImpressao cenario;
    Conhecimento& cte = cenario.Adiciona();
    Conhecimento& os = cenario.Adiciona(PreencheCTeOS);
    cenario.dacte.UsaSeparadorPathPDF = true;
    cenario.dacte.ImprimirDACTePDF();
    // The month folder is "20" followed by the four key characters after the first two; a key with
    // 2612 in those places gives 202612.
    const QString mes = QStringLiteral("20") + cte.NumID().mid(2, 4);
    EXPECT_EQ(cte.NomeArqPDF, cenario.Pdf(QStringLiteral("CTe/%1/CTe/%2-cte.pdf").arg(mes, cte.NumID())));
    EXPECT_EQ(os.NomeArqPDF, cenario.Pdf(QStringLiteral("CTeOS/%1/CTeOS/%2-cte.pdf").arg(mes, os.NumID())));
    for (const Conhecimento* d : {&cte, &os})
        EXPECT_TRUE(QFile::exists(d->NomeArqPDF)) << d->NomeArqPDF.toStdString();

    eventos::TEventoCTe eventos;
    eventos::TItemEvento& e = eventos.Add();
    e.InfEvento.chCTe = cte.NumID();
    e.InfEvento.tpEvento = eventos::TFiscTipoEvento::teCancelamento;
    e.InfEvento.Id = QStringLiteral("ID110111") + cte.NumID() + QStringLiteral("01");
    // The cancellation event's PDF goes to the same model and month folder as its CT-e.
    cenario.dacte.ImprimirEVENTOPDF(eventos);
    EXPECT_EQ(QFileInfo(cenario.dacte.ArquivoPDF).path(), QFileInfo(cte.NomeArqPDF).path());

    cenario.dacte.UsaSeparadorPathPDF = false;
    Conhecimento& lido = cenario.fisc.Conhecimentos.Add();
    lido.CTe = cte.CTe;
    // A read Id containing "../" is cut down to its last part, so the PDF is fora-cte.pdf inside
    // the PDF folder.
    lido.CTe.infCTe.Id = QStringLiteral("CTe../../fora");
    cenario.dacte.ImprimirDACTePDF(&lido);
    EXPECT_EQ(cenario.dacte.ArquivoPDF, cenario.Pdf(QStringLiteral("fora-cte.pdf")));
    EXPECT_TRUE(QFile::exists(cenario.dacte.ArquivoPDF));
}

TEST(TFiscCTeDACTEClass, Logo)
{
    QTemporaryDir pasta;
    QImage imagem(40, 20, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    const QString arquivo = pasta.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(imagem.save(arquivo));
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    // Latin-1 maps each byte to one character, so this string carries the file's bytes unchanged
    // and lets Logo hold the image data itself.
    const QString dados = QString::fromLatin1(f.readAll());
    TFiscCTeDACTEClass dacte(pasta.path());
    struct Caso {
        QString logo;
        bool temImagem;
    };
    // The cases are no logo, a path, the same path with surrounding spaces, the raw image data,
    // text that is not an image, and a path to a missing file; only the middle three yield an
    // image.
    for (const Caso& c :
         {Caso{{}, false}, Caso{arquivo, true}, Caso{QStringLiteral("  ") + arquivo + u' ', true}, Caso{dados, true},
          Caso{QStringLiteral("não é imagem"), false}, Caso{pasta.filePath(QStringLiteral("falta.png")), false}}) {
        dacte.Logo = c.logo;
        EXPECT_EQ(!dacte.ImagemLogo().isNull(), c.temImagem) << c.logo.left(40).toStdString();
    }
}

// The PDF keeps its text inside the margins.
TEST(TFiscCTeDACTEClass, MargensNoPdf)
{
    CenarioImpressao cenario;
    cenario.dacte.MargemEsquerda = 25.5;
    cenario.dacte.MargemSuperior = 20.25;
    cenario.Adiciona();
    cenario.dacte.ImprimirDACTePDF();
    // 72 points per inch over 25.4 mm per inch: 25.5 mm is about 72.28 points and 20.25 mm about
    // 57.40 points, with 0.5 point of tolerance.
    constexpr double kPontosPorMm = 72 / 25.4;
    for (const Palavra& p : PalavrasPdf(cenario.dacte.ArquivoPDF)) {
        EXPECT_GE(p.caixa.left(), 25.5 * kPontosPorMm - 0.5) << p.texto.toStdString();
        EXPECT_GE(p.caixa.top(), 20.25 * kPontosPorMm - 0.5) << p.texto.toStdString();
    }
}

namespace {

}  // namespace
