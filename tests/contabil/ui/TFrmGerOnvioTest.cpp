/*
 * Runs the Onvio manager window as a user would, finding widgets by object name. It swaps the
 * configuration prompt for a callback that supplies the test server's settings. It then clicks
 * through configure, filter, resend and disable, checking the saved configuration, the grid and
 * the stored integration id at each step.
 */
#include "contabil/ContabilComBanco.h"

#include "integracao/contabil/ui/TFrmGerOnvio.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace tarvo::teste {

namespace {

class TFrmGerOnvioTest : public ContabilComBanco {
protected:
    template <typename T>
    T* filho(const char* nome)
    {
        // Looks up a child widget by object name; a missing one records a failure, but null is
        // still returned to the caller.
        T* w = janela->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    void clica(const char* nome) { QTest::mouseClick(filho<QAbstractButton>(nome), Qt::LeftButton); }

    std::unique_ptr<contabil::TFrmGerOnvio> janela;
};

TEST_F(TFrmGerOnvioTest, ConfiguraFiltraEEnviaOSelecionado)
{
    iniciaServidor();
    cteAutorizado(1, 1, 81);
    cteAutorizado(2, 1, 82);
    janela = std::make_unique<contabil::TFrmGerOnvio>(*dm, nullptr, &operador);
    // Replaces the configuration dialog: copies address, user, password and CA file from the test
    // configuration and returns true, as if the operator had confirmed.
    janela->definePedeConfiguracao([this](contabil::ConfiguracaoContabil& c, const QString&) {
        const contabil::ConfiguracaoContabil teste = configuracao();
        c.endereco = teste.endereco;
        c.usuario = teste.usuario;
        c.senha = teste.senha;
        c.arquivoCA = teste.arquivoCA;
        return true;
    });
    janela->resize(1366, 600);
    janela->show();
    // Before any choice, RdApiVeltrano is the selected option.
    EXPECT_TRUE(filho<QRadioButton>("RdApiVeltrano")->isChecked());

    filho<QRadioButton>("rdApiOnvio")->setChecked(true);
    clica("btnConfiguracoes");
    EXPECT_TRUE(contabil::leConfiguracao(home.pasta(), 1).enviaDocumentos());

    clica("btnFiltrar");
    QTableView* grade = filho<QTableView>("grdDocumentos");
    ASSERT_EQ(grade->model()->rowCount(), 2);
    // Row 1 holds CT-e 1: only its id must be stored afterwards, and grid column 7 must show it.
    grade->selectRow(1);
    clica("btnReenviar");

    const QVariant id = idIntegracao(QStringLiteral("CTE"), QStringLiteral("COD"), 1, 1);
    ASSERT_TRUE(id.isValid());
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].mensagem,
              QStringLiteral("Documento enviado ao servidor, id: %1").arg(id.toLongLong()));
    EXPECT_FALSE(idIntegracao(QStringLiteral("CTE"), QStringLiteral("COD"), 2, 1).isValid());
    EXPECT_EQ(grade->model()->index(1, 7).data().toString(), id.toString());
    // When TARVO_CAPTURA holds a file path, a screenshot of the window is saved there.
    const QString tela = qEnvironmentVariable("TARVO_CAPTURA");
    if (!tela.isEmpty())
        janela->grab().save(tela);

    filho<QRadioButton>("rdDesativar")->click();
    EXPECT_EQ(contabil::leConfiguracao(home.pasta(), 1).TIPO, contabil::kTipoDesativado);
}

}  // namespace

}  // namespace tarvo::teste
