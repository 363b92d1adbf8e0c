/*
 * Drives the download window against the local HTTPS test server. Each test gets its own temporary
 * application folder, and a scripted operator collects the messages the window shows. The tests
 * cover a full download and install of a zip, a cancel in mid-transfer, and the refusal of a
 * package with an entry outside the folder.
 */
#include "PacoteTeste.h"
#include "shell/principal/DownloadArquivo.h"
#include "shell/principal/ExtracaoPacote.h"
#include "shell/principal/ui/TfrmDownload.h"
#include "support/Ambiente.h"
#include "support/InteracaoRoteirizada.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::teste;

namespace {

// Fills the buffer with pseudo-random bytes from a fixed seed, so every run builds the same
// content. Random data also gives a sizeable, repeatable file.
QByteArray Aleatorios(qsizetype tamanho)
{
    QByteArray dados(tamanho, Qt::Uninitialized);
    QRandomGenerator gerador(7);
    for (char& c : dados)
        c = char(gerador.bounded(256));
    return dados;
}

// Path of the test CA certificate, which the window needs to trust the local server.
QString CaPki()
{
    return QDir(pastaPki()).filePath(QStringLiteral("ca.pem"));
}

// The download window over an application folder of its own, against the test server.
class JanelaDownload : public ::testing::Test {
protected:
    // Builds a new window over the temporary application folder, gives it the URL, message and CA,
    // and shows it.
    void abre(const QString& url)
    {
        janela = std::make_unique<ui::TfrmDownload>(operador, aplicacao.path());
        janela->defineUrl(url);
        janela->defineMensagem(QStringLiteral("Arquivo de envio de email não encontrado e sera baixado."));
        janela->defineArquivoCA(CaPki());
        janela->show();
    }
    // Defaults to QPushButton because most lookups are buttons.
    template <typename T = QPushButton>
    T* filho(const char* nome)
    {
        T* w = janela->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    void clica(const char* nome) { QTest::mouseClick(filho(nome), Qt::LeftButton); }
    QString status() { return filho<QLabel>("lblStatus")->text(); }
    QString log() { return filho<QPlainTextEdit>("memoLog")->toPlainText(); }
    // Downloads and waits for the end of the transfer.
    void baixa(const QString& url)
    {
        abre(url);
        clica("btnIniciar");
        ASSERT_TRUE(QTest::qWaitFor([&] { return filho("btnIniciar")->isEnabled(); }, 20000));
    }
    QString arquivo(const QString& nome) const { return QDir(aplicacao.path()).filePath(nome); }

    // Members are destroyed in reverse order, so the window goes first. It is gone before the
    // operator and folder it was given, and the server outlives everything.
    ServidorDownload servidor;
    QTemporaryDir aplicacao;
    InteracaoRoteirizada operador;
    std::unique_ptr<ui::TfrmDownload> janela;
};

// The zip holds an explicit folder entry plus two files, so extraction reports 3 entries. After
// install the window hides as Accepted, and the files appear under the application folder.
TEST_F(JanelaDownload, BaixaEInstalaPacoteZip)
{
    const QByteArray programa = Aleatorios(300 * 1024);
    CriaZip(QDir(servidor.pasta()).filePath(QStringLiteral("SendEmail.zip")),
            {{QStringLiteral("SendEmail/"), {}},
             {QStringLiteral("SendEmail/Veltrano_Send_Email.exe"), programa},
             {QStringLiteral("SendEmail/config/leia-me.txt"), QByteArrayLiteral("texto")}});
    baixa(servidor.url(QStringLiteral("SendEmail.zip")));

    EXPECT_TRUE(operador.mensagens.isEmpty());
    EXPECT_EQ(LeArquivo(arquivo(QStringLiteral("SendEmail.zip"))),
              LeArquivo(QDir(servidor.pasta()).filePath(QStringLiteral("SendEmail.zip"))));
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Finalizado ..."));
    EXPECT_EQ(status(), QStringLiteral("Download Finalizado ..."));
    EXPECT_TRUE(
        log().contains(QStringLiteral("Arquivo(s) a ser baixando : \n"
                                      "Arquivo de envio de email não encontrado e sera baixado.\n"
                                      " * SendEmail.zip\n"
                                      "Download concluido, clique em install para instalar arquivos baixados")))
        << log().toStdString();
    EXPECT_TRUE(filho<QPlainTextEdit>("memoLog")->isVisible());
    ASSERT_TRUE(filho("btnInstalar")->isVisible());

    clica("btnInstalar");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !janela->isVisible(); }, 10000));
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    EXPECT_TRUE(janela->instalado());
    EXPECT_EQ(status(), QStringLiteral("Extraindo : 3 de 3 arquivos"));
    EXPECT_EQ(LeArquivo(arquivo(QStringLiteral("SendEmail/Veltrano_Send_Email.exe"))), programa);
    EXPECT_EQ(LeArquivo(arquivo(QStringLiteral("SendEmail/config/leia-me.txt"))), QByteArrayLiteral("texto"));

    // A second install of the same package is refused.
    janela->show();
    // The install is already done, so this click produces a single warning instead of a second
    // extraction.
    clica("btnInstalar");
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].mensagem, QStringLiteral("Já instalada extensão"));
    EXPECT_EQ(operador.mensagens[0].titulo, QStringLiteral("Aviso !"));
}

TEST_F(JanelaDownload, CancelarNoMeioApagaOArquivo)
{
    // 4 MiB in 16 KiB blocks 20 ms apart: about five seconds of transfer.
    QFile grande(QDir(servidor.pasta()).filePath(QStringLiteral("Grande.zip")));
    ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
    grande.write(Aleatorios(4 * 1024 * 1024));
    grande.close();

    abre(servidor.url(QStringLiteral("Grande.zip"), 20));
    // The button reads Fechar while idle and &Cancelar while a transfer runs, and it goes back to
    // Fechar after a cancel.
    EXPECT_EQ(filho("btnCancelar")->text(), QStringLiteral("Fechar"));
    clica("btnIniciar");
    EXPECT_EQ(filho("btnCancelar")->text(), QStringLiteral("&Cancelar"));
    // The window keeps repainting while the transfer runs.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The wait only ends on a nonzero rate, which shows that the status is refreshed
            // during the transfer and not just at the end.
            return status().startsWith(QStringLiteral("Baixando ... ")) &&
                   status() != QStringLiteral("Baixando ... 0,000 KBs");
        },
        10000));
    // The partial file is already on disk during the transfer; the cancel below must delete it.
    EXPECT_TRUE(QFile::exists(arquivo(QStringLiteral("Grande.zip"))));

    clica("btnCancelar");
    EXPECT_EQ(filho("btnCancelar")->text(), QStringLiteral("Fechar"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return log().contains(QStringLiteral("Processo cancelado pelo usuário !")); }, 10000));
    EXPECT_TRUE(log().contains(QStringLiteral(" Arquivo Deletado.")));
    // After a cancel the partial file is gone, Install stays hidden and no message box appears.
    EXPECT_FALSE(QFile::exists(arquivo(QStringLiteral("Grande.zip"))));
    EXPECT_FALSE(filho("btnInstalar")->isVisible());
    EXPECT_TRUE(operador.mensagens.isEmpty());

    // Used once to cancel, the button closes the window.
    clica("btnCancelar");
    EXPECT_FALSE(janela->isVisible());
}

// The window works over the subfolder app, so "../fora.txt" would land in the parent folder.
TEST_F(JanelaDownload, PacoteComCaminhoParaForaERecusado)
{
    CriaZip(QDir(servidor.pasta()).filePath(QStringLiteral("Malicioso.zip")),
            {{QStringLiteral("Malicioso/bom.txt"), QByteArrayLiteral("bom")},
             {QStringLiteral("../fora.txt"), QByteArrayLiteral("fora")}});
    QDir(aplicacao.path()).mkdir(QStringLiteral("app"));
    janela = std::make_unique<ui::TfrmDownload>(operador, arquivo(QStringLiteral("app")));
    janela->defineUrl(servidor.url(QStringLiteral("Malicioso.zip")));
    janela->defineArquivoCA(CaPki());
    janela->show();
    clica("btnIniciar");
    ASSERT_TRUE(QTest::qWaitFor([&] { return filho("btnInstalar")->isVisible(); }, 20000));

    clica("btnInstalar");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !operador.mensagens.isEmpty(); }, 10000));
    EXPECT_EQ(operador.mensagens[0].mensagem,
              QStringLiteral("O pacote foi recusado: o item \"../fora.txt\" seria gravado fora da pasta %1.")
                  .arg(arquivo(QStringLiteral("app"))));
    EXPECT_EQ(operador.mensagens[0].tipo, QStringLiteral("ERRO"));
    EXPECT_FALSE(QFile::exists(arquivo(QStringLiteral("fora.txt"))));
    // Even the valid entry is absent, so the refusal happens before anything is extracted. The
    // window stays open and reports nothing installed.
    EXPECT_FALSE(QFile::exists(arquivo(QStringLiteral("app/Malicioso/bom.txt"))));
    EXPECT_FALSE(janela->instalado());
    EXPECT_TRUE(janela->isVisible());
}

}  // namespace
