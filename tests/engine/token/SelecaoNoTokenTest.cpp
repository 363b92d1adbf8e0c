/*
 * Tests the certificate selection window with a token that holds the company certificate and a
 * personal store that holds another company's one. The window lists both sources in one grid, each
 * row naming the store it came from. Choosing the token's row returns its serial and reports that
 * it is on the device.
 */
#include "Pki.h"
#include "TokenTeste.h"

#include "engine/seguranca/RepositorioCertificados.h"
#include "engine/seguranca/SelecaoCertificados.h"
#include "shell/ui/TfrmSelecionaCertificado.h"
#include "support/Ambiente.h"
#include "support/InteracaoRoteirizada.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvo::teste {
namespace {

TEST(SelecaoNoToken, JanelaListaOTokenAoLadoDoRepositorioPessoal)
{
    // The token setup reports failures as text, and an empty text means the token is ready.
    const TokenTeste token;
    ASSERT_TRUE(token.erro().isEmpty()) << token.erro().toStdString();
    QTemporaryDir pasta;
    seguranca::RepositorioCertificados repositorio(pasta.path());
    repositorio.ImportarArquivo(ArquivoPki(QStringLiteral("outra.pfx")), senhaPfx());
    InteracaoRoteirizada operador;
    // The store, the scripted operator and the PKCS#11 module are all passed in; no parent widget.
    ui::TfrmSelecionaCertificado janela(repositorio, operador, nullptr, TokenTeste::Modulo());
    janela.show();
    // Opening the window must not raise any message to the operator.
    EXPECT_TRUE(operador.mensagens.isEmpty());

    auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("gradeCertificados"));
    // One row from the personal store and one from the token. The personal store's row comes
    // first.
    ASSERT_EQ(grade->rowCount(), 2);
    EXPECT_EQ(grade->horizontalHeaderItem(4)->text(), QStringLiteral("Repositório"));
    EXPECT_EQ(grade->item(0, 0)->text(), QStringLiteral("OUTRA TRANSPORTADORA SA:99888777000100"));
    EXPECT_EQ(grade->item(0, 4)->text(), seguranca::kRepositorioPessoal);
    EXPECT_EQ(grade->item(1, 0)->text(), QStringLiteral("EMPRESA TESTE LTDA:11222333000181"));
    EXPECT_EQ(grade->item(1, 1)->text(), SeriePki(QStringLiteral("empresa")));
    EXPECT_EQ(grade->item(1, 3)->text(), QStringLiteral("ATIVO"));
    // Column 4 names the source, so the same grid can mix store and device certificates.
    EXPECT_EQ(grade->item(1, 4)->text(), seguranca::kRepositorioDispositivo);

    grade->selectRow(1);
    // Clicking the button takes the selected row, so selecting row 1 first is what makes the
    // choice.
    janela.findChild<QPushButton*>(QStringLiteral("btnSelecionar"))->click();
    EXPECT_EQ(janela.NroCertificado(), SeriePki(QStringLiteral("empresa")));
    EXPECT_TRUE(janela.NoDispositivo());
}

}  // namespace
}  // namespace tarvo::teste
