/*
 * Tests the per-company accounting settings file: its name, what it stores, and the rules that
 * decide whether the integration is active and whether it sends documents. The fixture writes the
 * file through configura, gravaToken and gravaTipo, and reads it back with leConfiguracao.
 */
#include "contabil/ContabilComBanco.h"

#include <QFile>
#include <QFileInfo>

namespace tarvo::teste {

namespace {

using ConfiguracaoContabilTest = ContabilComBanco;

TEST(ArquivoConfiguracaoContabil, TemOCodigoDaEmpresaComDoisDigitosAoMenos)
{
    // Codes below 10 get a leading zero (7 gives BRISORA_07.ini), and longer codes are kept whole.
    for (const auto& [codigo, nome] : {std::pair{7, "BRISORA_07.ini"}, std::pair{123, "BRISORA_123.ini"}})
        EXPECT_EQ(contabil::arquivoConfiguracao(QStringLiteral("/casa"), codigo),
                  QStringLiteral("/casa/") + QString::fromLatin1(nome));
}

TEST_F(ConfiguracaoContabilTest, SenhaCifradaTokenGuardadoEArquivoSoDoDono)
{
    configura();
    contabil::gravaToken(home.pasta(), 1, QStringLiteral("tk-123"), QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5)));

    const QString caminho = contabil::arquivoConfiguracao(home.pasta(), 1);
    // No group or other read or write bit may be set on the file, since it holds the password and
    // the token.
    EXPECT_EQ(QFileInfo(caminho).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(arquivo.readAll());
    // The password from configuracao() must not appear as plain text in the file, yet it reads
    // back as "segredo" below. With the default type, the file holds TIPO=1.
    EXPECT_FALSE(texto.contains(QStringLiteral("segredo")));
    EXPECT_TRUE(texto.contains(QStringLiteral("TIPO=1")));

    const contabil::ConfiguracaoContabil lida = contabil::leConfiguracao(home.pasta(), 1);
    EXPECT_TRUE(lida.enviaDocumentos());
    EXPECT_EQ(lida.senha, QStringLiteral("segredo"));
    EXPECT_EQ(lida.TOKEN, QStringLiteral("tk-123"));
    // The token's expiry is split into a dd/MM/yyyy date and an hh:mm:ss time.
    EXPECT_EQ(lida.DATA, QStringLiteral("02/01/2030"));
    EXPECT_EQ(lida.HORA, QStringLiteral("03:04:05"));
    EXPECT_EQ(lida.ACESSO_EMP, QStringLiteral("EMP-0001"));
}

TEST_F(ConfiguracaoContabilTest, AtivaSoComArquivoETipoUmOuDois)
{
    // Without a settings file the company is not active.
    EXPECT_FALSE(contabil::leConfiguracao(home.pasta(), 1).ativa());
    for (const auto& [tipo, ativa, envia] :
         {std::tuple{contabil::kTipoOnvio, true, true}, std::tuple{contabil::kTipoApi, true, false},
          std::tuple{contabil::kTipoDesativado, false, false}, std::tuple{QStringLiteral("9"), false, false}}) {
        // Each pass overwrites the type in the same file. Only the Onvio type both activates and
        // sends; the API type activates without sending, and the disabled type or an unknown value
        // such as "9" does neither.
        contabil::gravaTipo(home.pasta(), 1, tipo);
        const contabil::ConfiguracaoContabil c = contabil::leConfiguracao(home.pasta(), 1);
        EXPECT_EQ(c.ativa(), ativa) << tipo.toStdString();
        EXPECT_EQ(c.enviaDocumentos(), envia) << tipo.toStdString();
    }
}

}  // namespace

}  // namespace tarvo::teste
