#include "AmbienteCte.h"
#include "support/Ambiente.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::teste;

namespace {

struct Execucao {
    int codigo = -1;
    QString saida;
};

class ComandoCteTest : public ::testing::Test {
protected:
    Execucao tarvo(const QStringList& argumentos)
    {
        QProcess processo;
        processo.setProcessChannelMode(QProcess::MergedChannels);
        processo.start(QDir(pastaBinarios()).filePath(QStringLiteral("src/app/tarvo")),
                       QStringList{QStringLiteral("--home"), home.pasta()} + argumentos);
        EXPECT_TRUE(processo.waitForFinished(120000));
        return {processo.exitCode(), QString::fromUtf8(processo.readAll())};
    }

    HomeTemporaria home;
    FabricaCte fabrica{home};
};

TEST_F(ComandoCteTest, AcoesSemJanelasImprimemCadaMensagem)
{
    const int cod = fabrica.cte({{QStringLiteral("SERIE"), 1}, {QStringLiteral("NUMERO"), 77}});
    const QString codigo = QString::number(cod);
    Execucao r = tarvo({QStringLiteral("cte"), QStringLiteral("inutilizar"), QStringLiteral("--empresa"),
                        QStringLiteral("1"), QStringLiteral("--cod"), codigo, QStringLiteral("--sim")});
    EXPECT_EQ(r.codigo, 0) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral(
        "[PERGUNTA] Emissor de CT-e: Tem Certeza Que Deseja Inutilizar a Numeraçao 77 ?\nResposta: sim\n")))
        << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("[INFO] Inutilizaçao: CT-e inutilizado no banco de dados!")));
    EXPECT_EQ(
        home.valor(QStringLiteral("SELECT JUSTIFICA_CANCEL FROM CTE WHERE COD = :c"), {{QStringLiteral("c"), cod}})
            .toString(),
        QStringLiteral("INUTILIZADA"));

    r = tarvo({QStringLiteral("cte"), QStringLiteral("enviar"), QStringLiteral("--empresa"), QStringLiteral("1"),
               QStringLiteral("--cod"), codigo});
    EXPECT_EQ(r.codigo, 0);
    EXPECT_TRUE(r.saida.contains(QStringLiteral("[INFO] Emissão de CTe: Númeraçao está inutilizada")))
        << r.saida.toStdString();

    const int semCfop = fabrica.cte({{QStringLiteral("CFOP"), QVariant()}});
    r = tarvo({QStringLiteral("cte"), QStringLiteral("enviar"), QStringLiteral("--empresa"), QStringLiteral("1"),
               QStringLiteral("--cod"), QString::number(semCfop), QStringLiteral("--nao")});
    EXPECT_TRUE(r.saida.contains(QStringLiteral("[ERRO] Emissor de CTe: CFOP não informado!")));
}

TEST_F(ComandoCteTest, LinhaDeComandoErradaOuEmpresaInexistente)
{
    EXPECT_EQ(tarvo({QStringLiteral("cte"), QStringLiteral("voar"), QStringLiteral("--empresa"), QStringLiteral("1"),
                     QStringLiteral("--cod"), QStringLiteral("1")})
                  .codigo,
              2);
    EXPECT_EQ(tarvo({QStringLiteral("cte"), QStringLiteral("enviar"), QStringLiteral("--empresa"), QStringLiteral("1")})
                  .codigo,
              2);
    const Execucao r = tarvo({QStringLiteral("cte"), QStringLiteral("enviar"), QStringLiteral("--empresa"),
                              QStringLiteral("9"), QStringLiteral("--cod"), QStringLiteral("1")});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.saida.contains(QStringLiteral("Empresa 9 não encontrada.")));
}

}  // namespace
