/*
 * Exercises the company selection window on the real database: listing and filtering the companies
 * linked to user 1, entering one, leaving, and starting a new one. Entering is expected to fill
 * the shared context and write Update.INI. A company still named EMPRESA TESTE makes the window
 * open the wizard by itself. Each reopening deletes the old window first, since abre replaces the
 * pointer and TearDown frees only the latest window. Modal dialogs are handled by aoAbrir armed
 * before the action that opens them.
 */
#include "comum/ArquivoIni.h"
#include "shell/empresa/ui/TfrmAssistenteEmpresa.h"
#include "shell/empresa/ui/TfrmSelecionaEmpresa.h"
#include "shell/empresa/ui/TfrmSenhaAdministrador.h"
#include "shell/login/JanelaComBanco.h"
#include "JanelaModal.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>

using namespace tarvo;

namespace {

class TfrmSelecionaEmpresaTest : public teste::JanelaComBanco<ui::TfrmSelecionaEmpresa> {
protected:
    // Companies of the administrator besides the placeholder, which then no longer opens the wizard.
    void criaEmpresas()
    {
        // Codes 2, 12 and 30, with names and CNPJs chosen so the filters can hit names, plain
        // digits and letters. All are in SC with type 1, and each is linked to user 1.
        const struct {
            int cod;
            const char* razao;
            const char* cnpj;
        } empresas[] = {{2, "TRANSPORTES ALFA", "11222333000181"},
                        {12, "LOGISTICA 123 LTDA", "12ABC34501DE35"},
                        {30, "CARGAS BETA", "44123456000100"}};
        for (const auto& e : empresas) {
            home.executa(QStringLiteral("INSERT INTO EMPRESA (COD_EMP, RAZAO_EMP, CNPJ_EMP, EST_EMP, TIPO_EMP) "
                                        "VALUES (:cod, :razao, :cnpj, 'SC', 1)"),
                         {{QStringLiteral("cod"), e.cod},
                          {QStringLiteral("razao"), QString::fromLatin1(e.razao)},
                          {QStringLiteral("cnpj"), QString::fromLatin1(e.cnpj)}});
            home.executa(QStringLiteral("INSERT INTO EMPRESA_USUARIO (COD_USU, COD_EMP) VALUES (1, :cod)"),
                         {{QStringLiteral("cod"), e.cod}});
        }
    }

    // Codes in column 0 of the rows the filter left visible, from top to bottom.
    QStringList visiveis() const
    {
        auto* grade = filho<QTableWidget>("gradeEmpresas");
        QStringList codigos;
        for (int i = 0; i < grade->rowCount(); ++i)
            if (!grade->isRowHidden(i))
                codigos << grade->item(i, 0)->text();
        return codigos;
    }

    void selecionaLinha(int linha) { filho<QTableWidget>("gradeEmpresas")->selectRow(linha); }
};

TEST_F(TfrmSelecionaEmpresaTest, EmpresaProvisoriaAbreOAssistenteAteGanharNome)
{
    // Armed before abre because the wizard is expected to open on its own once the window shows.
    int aberturas = 0;
    teste::aoAbrir<ui::TfrmAssistenteEmpresa>([&](ui::TfrmAssistenteEmpresa& assistente) {
        ++aberturas;
        EXPECT_EQ(assistente.CodigoEmpresa(), 1);
        auto* razao = assistente.findChild<QLineEdit*>(QStringLiteral("edtRazao"));
        // Emitting textEdited makes the change look typed; rejecting must still discard it, as the
        // database check shows.
        razao->setText(QStringLiteral("TRANSPORTES GAMA"));
        Q_EMIT razao->textEdited(razao->text());
        assistente.reject();
    });
    abre();
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(visiveis(), QStringList{QStringLiteral("1")}) << "fechado sem concluir, nada muda";
    EXPECT_EQ(home.valor(QStringLiteral("SELECT RAZAO_EMP FROM EMPRESA WHERE COD_EMP = 1")).toString(),
              QStringLiteral("EMPRESA TESTE"));
    clica("btnSair");

    // Renaming the placeholder in the database is what stops the automatic opening.
    home.executa(QStringLiteral("UPDATE EMPRESA SET RAZAO_EMP = 'TRANSPORTES GAMA' WHERE COD_EMP = 1"));
    // Freed by hand, because abre replaces the pointer and TearDown frees only the current window.
    delete janela.data();
    abre();
    // Runs pending events, so a deferred opening of the wizard would already have happened before
    // the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(aberturas, 1) << "com outro nome o assistente não abre sozinho";
    EXPECT_EQ(filho<QTableWidget>("gradeEmpresas")->item(0, 1)->text(), QStringLiteral("TRANSPORTES GAMA"));
    EXPECT_TRUE(filho<QPushButton>("btnEntrar")->isEnabled());
}

TEST_F(TfrmSelecionaEmpresaTest, PesquisaFiltraCodigoNomeECnpj)
{
    criaEmpresas();
    abre();
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Selecionar Empresa"));
    EXPECT_EQ(visiveis(),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("12"), QStringLiteral("30")}));
    // 123 matches company 12 by its name and company 30 by its CNPJ 44123456000100.
    digita("edtLocalizar", QStringLiteral("123"));
    EXPECT_EQ(visiveis(), (QStringList{QStringLiteral("12"), QStringLiteral("30")})) << "nome e CNPJ";
    // Lower-case typing shows as upper case, and only the CNPJ of company 12 holds ABC.
    digita("edtLocalizar", QStringLiteral("abc"));
    EXPECT_EQ(filho<QLineEdit>("edtLocalizar")->text(), QStringLiteral("ABC"));
    EXPECT_EQ(visiveis(), QStringList{QStringLiteral("12")}) << "CNPJ com letras";
    // 3 matches company 30 by its code, and companies 2 and 12 through digits of their CNPJs;
    // company 1 does not match.
    digita("edtLocalizar", QStringLiteral("3"));
    EXPECT_EQ(visiveis(), (QStringList{QStringLiteral("2"), QStringLiteral("12"), QStringLiteral("30")}))
        << "o código também conta";
    digita("edtLocalizar", {});
    EXPECT_EQ(visiveis().size(), 4);

    // Every CNPJ must fit its column without being cut.
    auto* grade = filho<QTableWidget>("gradeEmpresas");
    for (int linha = 0; linha < grade->rowCount(); ++linha) {
        const QString cnpj = grade->item(linha, 2)->text();
        EXPECT_GE(grade->columnWidth(2), grade->fontMetrics().horizontalAdvance(cnpj))
            << "CNPJ inteiro: " << cnpj.toStdString();
    }
}

TEST_F(TfrmSelecionaEmpresaTest, EntrarDefineAEmpresaEGravaOUpdateIni)
{
    criaEmpresas();
    // Only company 12 gets a base folder; company 30 has none, which the second entry relies on.
    home.executa(QStringLiteral("INSERT INTO PARAMETROS_CTE (COD_EMP, PASTA_BASE) VALUES (12, '/dados/logistica')"));
    // A previous value, so the test can see it replaced.
    contexto().vPastaBase = QStringLiteral("anterior");
    abre();
    digita("edtLocalizar", QStringLiteral("LOGISTICA"));
    auto* grade = filho<QTableWidget>("gradeEmpresas");
    // Return goes to the grid, so entering works from the keyboard.
    grade->setFocus();
    EXPECT_FALSE(janela->close()) << "só Entrar e Sair fecham";
    QTest::keyClick(grade, Qt::Key_Return);

    EXPECT_FALSE(janela->isVisible());
    EXPECT_FALSE(janela->SaiuPorSair());
    // A reference, so it also reflects the changes made by the later windows.
    const Contexto& ctx = contexto();
    EXPECT_EQ(ctx.vCodEmpresa, 12);
    EXPECT_EQ(ctx.vTipoEmpresa, 1);
    EXPECT_EQ(ctx.vCnpjEmpresa, QStringLiteral("12ABC34501DE35"));
    EXPECT_EQ(ctx.vCnpjEmp, QStringLiteral("12ABC34501DE35"));
    EXPECT_EQ(ctx.vRazaoEmpresa, QStringLiteral("LOGISTICA 123 LTDA"));
    EXPECT_EQ(ctx.vUFEmpresa, QStringLiteral("SC"));
    EXPECT_EQ(ctx.vPastaBase, QStringLiteral("/dados/logistica"));
    const ArquivoIni update(home.arquivo(QStringLiteral("Update.INI")));
    EXPECT_EQ(update.le(QStringLiteral("Update"), QStringLiteral("CNPJEmp")), QStringLiteral("12ABC34501DE35"));
    EXPECT_EQ(update.le(QStringLiteral("Update"), QStringLiteral("PLANOSIS")), QStringLiteral("9"));
    EXPECT_EQ(update.le(QStringLiteral("Update"), QStringLiteral("UpdateAuto")), QStringLiteral("S"));
    EXPECT_TRUE(operador.mensagens.isEmpty());

    delete janela.data();
    abre();
    // Row 3 is company 30 in the order 1, 2, 12, 30.
    selecionaLinha(3);
    clica("btnEntrar");
    EXPECT_EQ(ctx.vCodEmpresa, 30);
    EXPECT_EQ(ctx.vPastaBase, QStringLiteral("/dados/logistica")) << "sem parâmetros a pasta anterior fica";

    delete janela.data();
    abre();
    // Escape counts as Sair: the window closes, SaiuPorSair is set and the chosen company stays
    // 30.
    QTest::keyClick(filho<QTableWidget>("gradeEmpresas"), Qt::Key_Escape);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_TRUE(janela->SaiuPorSair());
    EXPECT_EQ(ctx.vCodEmpresa, 30);
}

TEST_F(TfrmSelecionaEmpresaTest, UpdateIniQueNaoPodeSerGravadoNaoImpedeAEscolha)
{
    criaEmpresas();
    // A directory at the path of Update.INI makes writing that file fail.
    QDir().mkdir(home.arquivo(QStringLiteral("Update.INI")));
    abre();
    // Row 1 is company 2.
    selecionaLinha(1);
    clica("btnEntrar");
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].mensagem, QStringLiteral("Erro ao Buscar Parametros"));
    EXPECT_EQ(operador.mensagens[0].titulo, QStringLiteral("Erro: Emissor CT-e Veltrano"));
    // The company is still taken, and the window is not left through Sair.
    EXPECT_EQ(contexto().vCodEmpresa, 2);
    EXPECT_FALSE(janela->SaiuPorSair());
}

TEST_F(TfrmSelecionaEmpresaTest, NovaEmpresaPedeASenhaDeAdministrador)
{
    criaEmpresas();
    // The administrator password expected by the dialog, stored in cnfquiral.ini.
    ArquivoIni(home.arquivo(QStringLiteral("cnfquiral.ini")))
        .grava(QStringLiteral("ConfiguracaoLocal"), QStringLiteral("SenhaAdministrador"), QStringLiteral("Outra#9"));
    abre();

    bool assistenteAberto = false;
    teste::aoAbrir<ui::TfrmSenhaAdministrador>([&](ui::TfrmSenhaAdministrador& senha) {
        EXPECT_EQ(senha.windowTitle(), QStringLiteral("Senha de administrador"));
        auto* caixa = senha.findChild<QLineEdit*>(QStringLiteral("edtSenha"));
        EXPECT_EQ(caixa->echoMode(), QLineEdit::Password);
        auto* ok = senha.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        // A different password and one that differs only in case. Each must keep the dialog open
        // and add one message.
        for (const QString& errada : {QStringLiteral("Mirabelo2#"), QStringLiteral("outra#9")}) {
            caixa->setText(errada);
            ok->click();
            EXPECT_TRUE(senha.isVisible()) << qPrintable(errada);
        }
        // Armed inside the first action, before OK, because the outer click only returns after
        // both dialogs are closed.
        teste::aoAbrir<ui::TfrmAssistenteEmpresa>([&](ui::TfrmAssistenteEmpresa& assistente) {
            assistenteAberto = true;
            EXPECT_EQ(assistente.CodigoEmpresa(), 0);
            assistente.reject();
        });
        caixa->setText(QStringLiteral("Outra#9"));
        ok->click();
    });
    clica("btnNovaEmpresa");

    EXPECT_TRUE(assistenteAberto);
    ASSERT_EQ(operador.mensagens.size(), 2);
    EXPECT_EQ(operador.mensagens[0].mensagem, QStringLiteral("Senha inválida!"));
    EXPECT_EQ(operador.mensagens[1].mensagem, QStringLiteral("Senha inválida!"));
    // One placeholder plus three created companies, with none added.
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")).toInt(), 4) << "assistente fechado sem gravar";

    // Cancelling the password dialog opens nothing and adds no message.
    teste::aoAbrir<ui::TfrmSenhaAdministrador>([](ui::TfrmSenhaAdministrador& senha) { senha.reject(); });
    clica("btnNovaEmpresa");
    EXPECT_EQ(operador.mensagens.size(), 2) << "Cancelar só fecha";
}

TEST_F(TfrmSelecionaEmpresaTest, SemEmpresaSoSobramNovaEmpresaESair)
{
    // With no links, user 1 sees no company.
    home.executa(QStringLiteral("DELETE FROM EMPRESA_USUARIO"));
    abre();
    EXPECT_TRUE(visiveis().isEmpty());
    EXPECT_FALSE(filho<QPushButton>("btnEntrar")->isEnabled());
    clica("btnSair");
    EXPECT_TRUE(janela->SaiuPorSair());
}

}  // namespace
