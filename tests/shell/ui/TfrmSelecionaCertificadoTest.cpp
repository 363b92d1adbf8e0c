/*
 * Exercises the certificate picker over a repository kept in a temporary folder. It covers
 * importing PFX files, listing, filtering, copying a serial, choosing or cancelling, and importing
 * a chain file. The scripted operator supplies every file path and password the window asks for
 * and records each message it shows, so tests queue answers before the click that needs them. The
 * repository object is the same one the window uses, so the tests check what an import actually
 * stored.
 */
#include "engine/seguranca/RepositorioCertificados.h"
#include "shell/ui/TfrmSelecionaCertificado.h"
#include "support/Ambiente.h"
#include "support/InteracaoRoteirizada.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvo;

namespace {

class TfrmSelecionaCertificadoTest : public ::testing::Test {
protected:
    QString pfx(const char* nome) const
    {
        return teste::pastaPki() + QLatin1Char('/') + QString::fromLatin1(nome) + QStringLiteral(".pfx");
    }

    // The file and the password are queued before the click because the window asks for both
    // during the import.
    void importa(ui::TfrmSelecionaCertificado& janela, const char* nome, const QString& senha)
    {
        operador.arquivos << pfx(nome);
        operador.senhas << senha;
        janela.findChild<QPushButton*>(QStringLiteral("btnImportar"))->click();
    }

    // Sorted so the comparisons do not depend on row order. With soVisiveis true, rows hidden by
    // the filter are left out.
    QStringList coluna(ui::TfrmSelecionaCertificado& janela, int c, bool soVisiveis = true)
    {
        auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("gradeCertificados"));
        QStringList valores;
        for (int i = 0; i < grade->rowCount(); ++i)
            if (!soVisiveis || !grade->isRowHidden(i))
                valores << grade->item(i, c)->text();
        valores.sort();
        return valores;
    }

    // pasta comes before repositorio because the repository's initializer uses its path, and
    // members are built in declaration order.
    QTemporaryDir pasta;
    seguranca::RepositorioCertificados repositorio{pasta.path()};
    teste::InteracaoRoteirizada operador;
};

TEST_F(TfrmSelecionaCertificadoTest, ImportaListaFiltraESeleciona)
{
    ui::TfrmSelecionaCertificado janela(repositorio, operador);
    janela.show();
    // An empty repository yields exactly one notice when the window opens.
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].mensagem,
              QStringLiteral("O repositório foi aberto, mas nenhum certificado foi localizado na aba Pessoal."));

    importa(janela, "empresa", QStringLiteral("errada"));
    EXPECT_EQ(operador.mensagens.last().tipo, QStringLiteral("ERRO"));
    // A wrong password shows an ERRO message and stores nothing in the repository.
    EXPECT_TRUE(repositorio.Listar().isEmpty()) << "senha errada não guarda nada";

    importa(janela, "empresa", teste::senhaPfx());
    importa(janela, "expirada", teste::senhaPfx());
    importa(janela, "outra", teste::senhaPfx());
    // Two of the three imports share the same column 0 text, so the sorted list holds it twice.
    // Column 3 shows the status, and the expired file reads EXPIRADO.
    EXPECT_EQ(coluna(janela, 0), (QStringList{QStringLiteral("EMPRESA TESTE LTDA:11222333000181"),
                                              QStringLiteral("EMPRESA TESTE LTDA:11222333000181"),
                                              QStringLiteral("OUTRA TRANSPORTADORA SA:99888777000100")}));
    EXPECT_EQ(coluna(janela, 3),
              (QStringList{QStringLiteral("ATIVO"), QStringLiteral("ATIVO"), QStringLiteral("EXPIRADO")}));

    auto* filtro = janela.findChild<QLineEdit*>(QStringLiteral("edtLocalizar"));
    QTest::keyClicks(filtro, QStringLiteral("transp"));
    ASSERT_EQ(coluna(janela, 0).size(), 1);
    // Escape removes the filter but keeps its text, and it does not close the window as Escape in
    // a plain QDialog would.
    QTest::keyClick(filtro, Qt::Key_Escape);
    EXPECT_EQ(coluna(janela, 0).size(), 3) << "Esc tira o filtro";
    EXPECT_EQ(filtro->text(), QStringLiteral("transp")) << "o texto fica";
    EXPECT_TRUE(janela.isVisible());

    auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("gradeCertificados"));
    int linhaOutra = 0;
    while (!grade->item(linhaOutra, 0)->text().startsWith(QStringLiteral("OUTRA")))
        ++linhaOutra;
    grade->selectRow(linhaOutra);
    // The copy action belongs to the grid and copies the column 1 text of the selected row. That
    // same serial is the key under which the repository returns the PFX data.
    grade->findChild<QAction*>(QStringLiteral("acaoCopiarSerial"))->trigger();
    const QString serial = grade->item(linhaOutra, 1)->text();
    EXPECT_EQ(QApplication::clipboard()->text(), serial);
    EXPECT_EQ(repositorio.DadosPfx(serial).isEmpty(), false);

    // Selecionar returns the selected row's serial and accepts the dialog.
    janela.findChild<QPushButton*>(QStringLiteral("btnSelecionar"))->click();
    EXPECT_EQ(janela.NroCertificado(), serial);
    EXPECT_EQ(janela.result(), QDialog::Accepted);
}

TEST_F(TfrmSelecionaCertificadoTest, CancelarDevolveVazio)
{
    // Imported before the window opens, so no empty-repository notice is shown.
    repositorio.ImportarArquivo(pfx("empresa"), teste::senhaPfx());
    ui::TfrmSelecionaCertificado janela(repositorio, operador);
    janela.show();
    EXPECT_TRUE(operador.mensagens.isEmpty());
    janela.findChild<QPushButton*>(QStringLiteral("btnCancelar"))->click();
    EXPECT_TRUE(janela.NroCertificado().isEmpty());
    EXPECT_EQ(janela.result(), QDialog::Rejected);
}

}  // namespace

namespace {

TEST_F(TfrmSelecionaCertificadoTest, ImportarCadeiaInstalaSoAutoridades)
{
    ui::TfrmSelecionaCertificado janela(repositorio, operador);
    // The destination lies inside the temporary folder and must not exist until a valid import.
    const QString cadeia = pasta.filePath(QStringLiteral("Certificados/cadeia-sefaz.pem"));
    janela.defineArquivoCadeia(cadeia);
    auto* botao = janela.findChild<QPushButton*>(QStringLiteral("btnImportarCadeia"));
    ASSERT_NE(botao, nullptr);

    // A server certificate file is refused with ERRO and nothing is written. The certificate
    // authority file that follows is added, and the message detail names the destination.
    operador.arquivos << teste::pastaPki() + QStringLiteral("/servidor.pem");
    botao->click();
    EXPECT_EQ(operador.mensagens.last().tipo, QStringLiteral("ERRO"));
    EXPECT_FALSE(QFileInfo::exists(cadeia));

    operador.arquivos << teste::pastaPki() + QStringLiteral("/ca.pem");
    botao->click();
    EXPECT_EQ(operador.mensagens.last().mensagem, QStringLiteral("1 certificado adicionado."));
    EXPECT_EQ(operador.mensagens.last().detalhe, cadeia);
    EXPECT_TRUE(QFileInfo::exists(cadeia));
}

}  // namespace
