/*
 * Checks the toolbar states of the group registration window and its writes to GRUPO_USUARIO. The
 * fixture reduces the window to one string: the group name as read-only or editable, then one
 * digit per button. For example, edição:011000 means only Salvar and Cancelar are enabled.
 */
#include "shell/login/JanelaComBanco.h"
#include "shell/ui/TfrmCadGrupo.h"

#include <QComboBox>

using namespace tarvo;

namespace {

class TfrmCadGrupoTest : public teste::JanelaComBanco<ui::TfrmCadGrupo> {
protected:
    // The editable inputs and the enabled buttons, in the toolbar's order.
    QString estado() const
    {
        QString texto =
            filho<QLineEdit>("edtGrupo")->isReadOnly() ? QStringLiteral("leitura:") : QStringLiteral("edição:");
        for (const char* nome : {"btnNovo", "btnSalvar", "btnCancelar", "btnAlterar", "btnExcluir", "btnConsultar"})
            texto += filho<QAbstractButton>(nome)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return texto;
    }
    QString nome() const { return filho<QLineEdit>("edtGrupo")->text(); }
};

TEST_F(TfrmCadGrupoTest, EstadosDaBarraEGravacao)
{
    abre(true);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Cadastro de Grupo"));
    EXPECT_EQ(estado(), QStringLiteral("edição:011000")) << "aberto por Incluir começa um grupo";

    clica("btnSalvar");
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Digite o Grupo")});
    EXPECT_EQ(estado(), QStringLiteral("edição:011000"));

    QTest::keyClicks(filho<QLineEdit>("edtGrupo"), QStringLiteral("expedicao"));
    filho<QComboBox>("cbSuperGrupo")->setCurrentIndex(0);
    clica("btnSalvar");
    EXPECT_EQ(estado(), QStringLiteral("leitura:100111"));
    EXPECT_EQ(nome(), QStringLiteral("EXPEDICAO"));
    // The new group gets code 2, after the existing group 1.
    EXPECT_EQ(filho<QLineEdit>("edtCodigo")->text(), QStringLiteral("2"));
    // Index 0 of the super group box is stored as S, and the name is upper-cased.
    EXPECT_EQ(home.valor(QStringLiteral("SELECT NOME_GRUPO || SUPER_GRUPO FROM GRUPO_USUARIO WHERE COD_GRUPO = 2")),
              QStringLiteral("EXPEDICAOS"));

    clica("btnAlterar");
    EXPECT_EQ(estado(), QStringLiteral("edição:011010"));
    filho<QComboBox>("cbSuperGrupo")->setCurrentIndex(1);
    clica("btnSalvar");
    EXPECT_EQ(home.valor(QStringLiteral("SELECT SUPER_GRUPO FROM GRUPO_USUARIO WHERE COD_GRUPO = 2")),
              QStringLiteral("N"));

    clica("btnAlterar");
    // Cancelling an edit clears the screen and returns to read-only, leaving Novo and Consultar
    // enabled.
    clica("btnCancelar");
    EXPECT_EQ(estado(), QStringLiteral("leitura:100001"));
    EXPECT_TRUE(nome().isEmpty());

    clica("btnNovo");
    QTest::keyClicks(filho<QLineEdit>("edtGrupo"), QStringLiteral("temporario"));
    clica("btnSalvar");
    // The queued yes answers the delete confirmation.
    operador.respostas = {true};
    clica("btnExcluir");
    EXPECT_EQ(operador.mensagens.last().titulo, QStringLiteral("Veltrano"));
    EXPECT_EQ(estado(), QStringLiteral("leitura:100001"));
    EXPECT_TRUE(nome().isEmpty());
    EXPECT_FALSE(home.valor(QStringLiteral("SELECT 1 FROM GRUPO_USUARIO WHERE COD_GRUPO = 3")).isValid());
    EXPECT_TRUE(home.valor(QStringLiteral("SELECT 1 FROM GRUPO_USUARIO WHERE COD_GRUPO = 2")).isValid());
}

TEST_F(TfrmCadGrupoTest, GrupoComumRecusadoMantemOsEstados)
{
    // A user outside the super group, so Novo must be refused and the buttons must stay as they
    // were.
    contexto().vCodUsuario = criaUsuarioComum();
    abre();
    EXPECT_EQ(estado(), QStringLiteral("leitura:100001"));
    clica("btnNovo");
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Você não tem permissão para esta função")});
    EXPECT_EQ(estado(), QStringLiteral("leitura:100001"));
}

}  // namespace
