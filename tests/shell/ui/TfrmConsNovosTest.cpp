/*
 * Checks the generic look-up window over GRUPO_USUARIO: its filter, the row-chosen signal, and how
 * the window closes. SetUp seeds two groups, builds the window from consultaGrupos(), and records
 * every row map emitted by escolhido in escolhidos. janela is a QPointer, so a window that deleted
 * itself leaves it null and TearDown's delete does nothing.
 */
#include "shell/ui/GradeConsulta.h"
#include "shell/ui/TfrmConsNovos.h"
#include "support/HomeTemporaria.h"
#include "support/InteracaoRoteirizada.h"

#include "db/DataSet.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvo;

namespace {

// A group look-up defined the way the program's look-ups are.
ui::DefinicaoConsulta consultaGrupos()
{
    ui::DefinicaoConsulta d;
    d.titulo = QStringLiteral("Consulta de Grupo");
    d.rotuloFiltro = QStringLiteral("Grupo:");
    // Each column is a field and its caption, in grid order. Column 1 is NOME_GRUPO, which nomes()
    // reads.
    d.colunas = {{QStringLiteral("COD_GRUPO"), QStringLiteral("Código")},
                 {QStringLiteral("NOME_GRUPO"), QStringLiteral("Grupo")},
                 {QStringLiteral("SUPER_GRUPO"), QStringLiteral("Super Grupo")}};
    d.consulta = {QStringLiteral("select * from GRUPO_USUARIO"), {}, QStringLiteral("nome_grupo")};
    // The filter text is matched against NOME_GRUPO, although the initial search column is
    // COD_GRUPO.
    d.expressaoFiltro = QStringLiteral("NOME_GRUPO");
    return d;
}

class TfrmConsNovosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home.executa(QStringLiteral("INSERT INTO GRUPO_USUARIO VALUES (2, 'ALFA', 'N')"));
        home.executa(QStringLiteral("INSERT INTO GRUPO_USUARIO VALUES (3, 'BETA', 'N')"));
        conexao.conecta();
        janela = new ui::TfrmConsNovos(conexao, operador, consultaGrupos());
        QObject::connect(janela, &ui::TfrmConsNovos::escolhido,
                         [this](const QVariantMap& linha) { escolhidos << linha; });
        janela->show();
    }
    void TearDown() override { delete janela; }

    QLineEdit* filtro() { return janela->findChild<QLineEdit*>(QStringLiteral("edtFiltro")); }
    ui::GradeConsulta* grade() { return janela->findChild<ui::GradeConsulta*>(QStringLiteral("grade")); }
    QStringList nomes()
    {
        QStringList n;
        for (int i = 0; i < grade()->model()->rowCount(); ++i)
            n << grade()->model()->index(i, 1).data().toString();
        return n;
    }
    void filtra(const QString& texto)
    {
        filtro()->clear();
        QTest::keyClicks(filtro(), texto);
        QTest::keyClick(filtro(), Qt::Key_Return);
    }

    teste::HomeTemporaria home;
    db::Conexao conexao{home.parametros()};
    teste::InteracaoRoteirizada operador;
    QPointer<ui::TfrmConsNovos> janela;
    QList<QVariantMap> escolhidos;
};

TEST_F(TfrmConsNovosTest, FiltraSoComOTextoComoParametro)
{
    EXPECT_EQ(janela->Busca_campo(), QStringLiteral("COD_GRUPO"));
    EXPECT_TRUE(grade()->model()->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    // Three rows although SetUp adds two; the full list at the end of the test names the third.
    EXPECT_EQ(nomes().size(), 3);

    filtra(QStringLiteral("et"));
    EXPECT_EQ(nomes(), QStringList{QStringLiteral("BETA")});
    // A quote in the filter matches nothing and shows no message. Enter in the filter neither
    // picks a row nor closes the window.
    filtra(QStringLiteral("' OR 1=1 --"));
    EXPECT_TRUE(nomes().isEmpty());
    EXPECT_FALSE(janela.isNull()) << "Enter no filtro não escolhe";
    EXPECT_TRUE(operador.mensagens.isEmpty());
    filtra(QString());
    // Names come in ascending order, which matches the "nome_grupo" given in the query definition.
    EXPECT_EQ(nomes(), (QStringList{QStringLiteral("ALFA"), QStringLiteral("BETA"), QStringLiteral("SUPER GRUPO")}));
}

TEST_F(TfrmConsNovosTest, LocalizarEntregaALinhaEFecha)
{
    // With a non-zero Tag, Localizar emits nothing.
    janela->Tag = 7;
    janela->dados().localiza(QStringLiteral("COD_GRUPO"), 3);
    janela->findChild<QPushButton*>(QStringLiteral("btnLocalizar"))->click();
    EXPECT_TRUE(escolhidos.isEmpty()) << "aberta sem ser para escolher";

    // With Tag 0, Localizar emits the current row (here code 3) and schedules the window's
    // deletion. The posted deferred deletes then carry that deletion out.
    janela->Tag = 0;
    janela->findChild<QPushButton*>(QStringLiteral("btnLocalizar"))->click();
    ASSERT_EQ(escolhidos.size(), 1);
    EXPECT_EQ(escolhidos[0].value(QStringLiteral("NOME_GRUPO")).toString(), QStringLiteral("BETA"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());
}

}  // namespace
