/*
 * Checks the files handed to the external sender. gravaMensagem writes the message as an INI file
 * with an Email section and numbered Arquivos keys, and gravaConta writes the account readable
 * only by its owner. leMensagem and leConta must read both back as written.
 */
#include "ApoioEnvioExterno.h"

#include "comum/ArquivoIni.h"

using namespace tarvo;
using namespace tarvo::email;

namespace {

TEST(ArquivosEnvioExternoTest, AMensagemNumeraOsAnexosEGravaOTotal)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("Email_Envio.mail"));
    // The loop covers five attachments and none, and the Total key is written in both cases.
    for (int total : {5, 0}) {
        SCOPED_TRACE(total);
        MensagemEnvioExterno mensagem;
        mensagem.destino = QStringLiteral("tomador@cliente.com.br");
        mensagem.assunto = QStringLiteral("CTe - Nota de Transporte");
        mensagem.corpoEmail = QStringLiteral("<HTML><BODY>Segue em anexo nota fiscal </BODY></HTML>");
        QStringList esperadas;
        for (int i = 1; i <= total; ++i) {
            // Paths with spaces and non-ASCII letters check that the round trip keeps them whole.
            mensagem.arquivos << QStringLiteral("/home/xml/Conhecimento São Paulo %1.xml").arg(i);
            esperadas << QStringLiteral("Arquivo%1").arg(i);
        }
        // Keys come in the order Arquivo1 to ArquivoN and then Total; with no files there is only
        // Total.
        esperadas << QStringLiteral("Total");

        gravaMensagem(caminho, mensagem);

        const ArquivoIni ini(caminho);
        EXPECT_EQ(ini.chaves(QStringLiteral("Arquivos")), esperadas);
        EXPECT_EQ(ini.le(QStringLiteral("Arquivos"), QStringLiteral("Total")), QString::number(total));
        EXPECT_EQ(ini.chaves(QStringLiteral("Email")),
                  (QStringList{QStringLiteral("Destino"), QStringLiteral("Assunto"), QStringLiteral("CorpoEmail"),
                               QStringLiteral("Encoding")}));
        // The encoding line is the same whatever the body holds.
        EXPECT_EQ(ini.le(QStringLiteral("Email"), QStringLiteral("Encoding")),
                  QStringLiteral("Content-Type: text/html;charset=utf-8"));
        const MensagemEnvioExterno lida = leMensagem(caminho);
        EXPECT_EQ(lida.destino, mensagem.destino);
        EXPECT_EQ(lida.corpoEmail, mensagem.corpoEmail);
        EXPECT_EQ(lida.arquivos, mensagem.arquivos);
    }
}

TEST(ArquivosEnvioExternoTest, AContaSoOProprietarioLeEGuardaASenhaExata)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("Email_Envio.mailConta"));
    // A group- and world-readable file is left from an earlier run, and gravaConta must not keep
    // its permissions.
    teste::gravaArquivo(caminho, "sobra de outro envio, legível por todos");
    QFile::setPermissions(caminho, QFile::permissions(caminho) | QFile::ReadOther | QFile::ReadGroup);
    ContaEnvioExterno conta;
    conta.servidor.Host = QStringLiteral("smtp.gmail.com");
    conta.servidor.Porta = QStringLiteral("587");
    conta.servidor.Usuario = QStringLiteral("emissor@gmail.com");
    // Quotes, ;, =, brackets and outer spaces are INI syntax characters that must survive the
    // round trip exactly.
    conta.servidor.Senha = QStringLiteral(" \"s;3=nh[a]\" ");
    conta.servidor.TLS = true;
    conta.remetente = QStringLiteral("emissor@gmail.com");
    conta.nomeRemetente = QStringLiteral("Transportes São João");

    gravaConta(caminho, conta);

    // ReadUser and WriteUser mirror the owner bits for the current user, so they are masked out.
    // What remains must be read and write for the owner only, with no group, other or execute
    // bits.
    EXPECT_EQ(QFile::permissions(caminho) & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    const ContaEnvioExterno lida = leConta(caminho);
    EXPECT_EQ(lida.servidor.Senha, conta.servidor.Senha);
    EXPECT_EQ(lida.servidor.Host, conta.servidor.Host);
    EXPECT_EQ(lida.servidor.Porta, conta.servidor.Porta);
    EXPECT_TRUE(lida.servidor.TLS);
    EXPECT_FALSE(lida.servidor.SSL);
    EXPECT_EQ(lida.nomeRemetente, conta.nomeRemetente);
    // A piece of the password must not appear as plain text in the file.
    EXPECT_FALSE(QFile(caminho).readAll().contains("s;3=nh"));
}

}  // namespace
