/*
 * Drives the route creation window and the route look-up window through their named widgets. Both
 * tests use the same three abbreviations for company 1. The creation test hands the window an
 * offline direction service over a three-town table, so its distances are estimates. The look-up
 * test seeds routes for two companies to check the company scope and the filter.
 */
#include "rotas/DirecoesOffline.h"
#include "rotas/ui/TfrmConsultasRota.h"
#include "rotas/ui/TfrmCriaRota.h"
#include "shell/login/JanelaComBanco.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>

using namespace tarvo;

namespace {

// Coordinates for the three towns the abbreviations point to; any other address cannot be routed
// with this table.
rotas::CoordenadasMunicipios municipiosDoSul()
{
    rotas::CoordenadasMunicipios tabela;
    tabela.adiciona(QStringLiteral("São Paulo"), QStringLiteral("SP"), {-23.5329, -46.6395});
    tabela.adiciona(QStringLiteral("Curitiba"), QStringLiteral("PR"), {-25.4195, -49.2646});
    tabela.adiciona(QStringLiteral("Florianópolis"), QStringLiteral("SC"), {-27.5945, -48.5477});
    return tabela;
}

// Each abbreviation row has a description and an address that matches a town in municipiosDoSul.
void insereSiglas(teste::HomeTemporaria& home)
{
    home.executa(
        QStringLiteral("INSERT INTO CTE_SIGLAS (COD_EMP, SIGLA, DESCRICAO, ENDERECO) VALUES "
                       "(1, 'SAO', 'MATRIZ', 'SAO PAULO, SP')"));
    home.executa(
        QStringLiteral("INSERT INTO CTE_SIGLAS (COD_EMP, SIGLA, DESCRICAO, ENDERECO) VALUES "
                       "(1, 'CWB', 'FILIAL', 'CURITIBA, PR')"));
    home.executa(
        QStringLiteral("INSERT INTO CTE_SIGLAS (COD_EMP, SIGLA, DESCRICAO, ENDERECO) VALUES "
                       "(1, 'FLN', 'CLIENTE', 'FLORIANOPOLIS, SC')"));
}

class TfrmCriaRotaTest : public teste::JanelaComBanco<ui::TfrmCriaRota> {
protected:
    void SetUp() override
    {
        JanelaComBanco::SetUp();
        contexto().vCodEmpresa = 1;
        insereSiglas(home);
    }
};

// The operator's road: the two ends by abbreviation, the route, a stop-over, saving.
TEST_F(TfrmCriaRotaTest, CriaESalvaRotaPeloTeclado)
{
    // The direction service is passed as a unique_ptr, so the window's side takes it over.
    abre(std::make_unique<rotas::DirecoesOffline>(municipiosDoSul()));
    EXPECT_EQ(filho<QLabel>("lblStatus")->text(), QStringLiteral("Criando Rota"));
    digita("edtSiglaDe", QStringLiteral("sao"));
    EXPECT_EQ(filho<QLineEdit>("edtEnderecoDe")->text(), QStringLiteral("SAO PAULO, SP"));
    digita("edtSiglaPara", QStringLiteral("FLN"));
    clica("btnBuscarRotas");
    // With offline directions the distance label ends with the estimate marker.
    EXPECT_TRUE(filho<QLabel>("lblDistancia")->text().endsWith(QStringLiteral(" km (estimativa)")))
        << filho<QLabel>("lblDistancia")->text().toStdString();

    clica("btnAdicionaPonto");
    digita("edtEnderecoPonto", QStringLiteral("Curitiba, PR"));
    // The abbreviation is typed in lower case and later appears as CWB.
    digita("edtSiglaPonto", QStringLiteral("cwb"));
    filho<QCheckBox>("chkParada")->setChecked(true);
    clica("btnConfirmaPonto");
    ASSERT_EQ(filho<QListWidget>("lstPontos")->count(), 1);
    // Each list item shows the upper-cased address followed by the abbreviation in spaced
    // parentheses.
    EXPECT_EQ(filho<QListWidget>("lstPontos")->item(0)->text(), QStringLiteral("CURITIBA, PR ( CWB )"));
    // One stop-over splits the route into two legs, so the detail tree has two top-level items.
    EXPECT_EQ(filho<QTreeWidget>("trvDetalheRota")->topLevelItemCount(), 2);

    clica("btnSalvar");
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Rota salva Com Sucesso!")});
    EXPECT_EQ(filho<QLabel>("lblStatus")->text(), QStringLiteral("Editando Rota 1"));
    EXPECT_EQ(home.valor(QStringLiteral("SELECT SIGLA_ORIGEM || '-' || SIGLA_DESTINO FROM CTE_ROTAS WHERE COD = 1")),
              QStringLiteral("SAO-FLN"));
    EXPECT_EQ(home.valor(QStringLiteral("SELECT SIGLA FROM CTE_ROTAS_PARADAS WHERE COD_ROTA = 1 AND ORDEM = 1")),
              QStringLiteral("CWB"));
    if (const QByteArray captura = qgetenv("TARVO_CAPTURA"); !captura.isEmpty())
        janela->grab().save(QString::fromLocal8Bit(captura));
}

class TfrmConsRotaTest : public teste::JanelaComBanco<ui::TfrmConsRota> {};

// The look-up lists the company's routes, filters by the chosen column with the text only as
// a parameter, and hands the chosen route's code over.
TEST_F(TfrmConsRotaTest, FiltraEEscolheRota)
{
    contexto().vCodEmpresa = 1;
    insereSiglas(home);
    home.executa(
        QStringLiteral("INSERT INTO CTE_ROTAS (COD, COD_EMP, SIGLA_ORIGEM, SIGLA_DESTINO, DISTANCIA_TOTAL) "
                       "VALUES (1, 1, 'SAO', 'CWB', 408)"));
    home.executa(
        QStringLiteral("INSERT INTO CTE_ROTAS (COD, COD_EMP, SIGLA_ORIGEM, SIGLA_DESTINO, DISTANCIA_TOTAL) "
                       "VALUES (2, 1, 'CWB', 'FLN', 300)"));
    home.executa(
        QStringLiteral("INSERT INTO CTE_ROTAS (COD, COD_EMP, SIGLA_ORIGEM, SIGLA_DESTINO, DISTANCIA_TOTAL) "
                       "VALUES (3, 2, 'CWB', 'FLN', 300)"));
    abre();
    // Route 3 belongs to company 2 and is left out, which leaves two rows.
    EXPECT_EQ(janela->dados().quantidade(), 2);
    QVariantMap escolhida;
    QObject::connect(janela.data(), &ui::TfrmConsNovos::escolhido,
                     [&](const QVariantMap& linha) { escolhida = linha; });
    // An empty filter shows both routes and 2 matches one. The quoted text would match every row
    // if it were pasted into the SQL; it matches none because it is bound as a parameter.
    for (const auto& [texto, quantas] : {std::pair{"", 2}, std::pair{"2", 1}, std::pair{"' OR ''='", 0}}) {
        digita("edtFiltro", QString::fromLatin1(texto));
        QTest::keyClick(filho<QLineEdit>("edtFiltro"), Qt::Key_Return);
        EXPECT_EQ(janela->dados().quantidade(), quantas) << texto;
    }
    digita("edtFiltro", QStringLiteral("2"));
    QTest::keyClick(filho<QLineEdit>("edtFiltro"), Qt::Key_Return);
    ASSERT_EQ(janela->dados().quantidade(), 1);
    // ORIGEM shows the address of the abbreviation rather than the code.
    EXPECT_EQ(janela->dados().valor(QStringLiteral("ORIGEM")).toString(), QStringLiteral("CURITIBA, PR"));
    // Moves to the first row so the route handed over is the filtered one, code 2.
    janela->dados().primeiro();
    clica("btnLocalizar");
    EXPECT_EQ(escolhida.value(QStringLiteral("COD")).toInt(), 2);
}

}  // namespace
