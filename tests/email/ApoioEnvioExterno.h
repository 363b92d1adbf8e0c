/*
 * Shared helpers for the external mail sending tests. They hold one SMTP log-in used both by the
 * test server options and by the account handed to the sender, plus a file writer and the copying
 * of the built sender program into a home folder. They also wrap a long wait on mail events and a
 * check that the operator saw exactly one message.
 */
#pragma once

#include "email/EnvioEmailExterno.h"
#include "engine/email/ApoioEmail.h"
#include "support/InteracaoRoteirizada.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace tarvo::teste {

inline const QString kUsuarioSmtp = QStringLiteral("emissor@gmail.com");
inline const QString kSenhaSmtp = QStringLiteral("s3nh@ com espaco");

// The account of a test server that requires the log-in above.
inline email::ContaEnvioExterno contaDoServidor(const ServidorSmtpTeste& servidor, const QString& senha = kSenhaSmtp)
{
    email::ContaEnvioExterno conta;
    // The account points at the local test server's port with TLS, a 5000 timeout and the CA file
    // from the test PKI folder.
    conta.servidor.Host = QStringLiteral("localhost");
    conta.servidor.Porta = QString::number(servidor.porta());
    conta.servidor.Usuario = kUsuarioSmtp;
    conta.servidor.Senha = senha;
    conta.servidor.TLS = true;
    conta.servidor.TimeOut = 5000;
    conta.servidor.ArquivoCA = pastaPki() + QStringLiteral("/ca.pem");
    conta.remetente = kUsuarioSmtp;
    conta.nomeRemetente = QStringLiteral("Transportes Teste");
    return conta;
}

inline OpcoesServidorSmtp servidorComLogin()
{
    OpcoesServidorSmtp opcoes;
    // Uses STARTTLS with the same user and password as contaDoServidor, so a log-in succeeds
    // unless a different password is passed there.
    opcoes.seguranca = QStringLiteral("starttls");
    opcoes.usuario = kUsuarioSmtp;
    opcoes.senha = kSenhaSmtp;
    return opcoes;
}

inline void gravaArquivo(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    // ASSERT_TRUE returns only from this helper and prints the path on failure.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    f.write(conteudo);
}

// Puts the sender program built with the tests into the home, as the program ships it.
inline void instalaRemetente(const QString& pastaAplicacao)
{
    const email::ArquivosEnvioExterno arquivos(pastaAplicacao);
    ASSERT_TRUE(QDir().mkpath(arquivos.pastaRemetente));
    // Copies from the folder that the build names in TARVO_PASTA_REMETENTE to the executable path
    // that ArquivosEnvioExterno derives from the home.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVO_PASTA_REMETENTE "/") + QLatin1String(email::kExecutavelRemetente),
                            arquivos.executavel));
}

inline bool aguardaAte(const std::function<bool()>& condicao)
{
    // Waits up to 30000 ms for the condition to hold.
    return EventosEmail::aguarda(condicao, 30000);
}

// The operator was shown this one message (the detail is checked when given).
inline void confereUnicaMensagem(const InteracaoRoteirizada& operador, const QString& mensagem, const QString& titulo,
                                 const QString& tipo = QStringLiteral("INFO"), const QString& detalhe = {})
{
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].mensagem, mensagem);
    EXPECT_EQ(operador.mensagens[0].titulo, titulo);
    EXPECT_EQ(operador.mensagens[0].tipo, tipo);
    // Only a null detail, which is the default, skips this check; an empty but non-null detail is
    // still compared.
    if (!detalhe.isNull()) {
        EXPECT_EQ(operador.mensagens[0].detalhe, detalhe);
    }
}

}  // namespace tarvo::teste
