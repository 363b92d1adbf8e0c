#pragma once

#include "email/EnvioEmailExterno.h"
#include "smtp/ServidorSmtpTeste.h"
#include "support/Ambiente.h"
#include "support/InteracaoRoteirizada.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& texto, std::ostream* saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace tarvo::teste {

inline const QString kUsuarioSmtp = QStringLiteral("emissor@gmail.com");
inline const QString kSenhaSmtp = QStringLiteral(" s3nh@ com espaço ");

// The account of a test server that requires the log-in above.
inline email::ContaEnvioExterno contaDoServidor(const ServidorSmtpTeste& servidor, const QString& senha = kSenhaSmtp)
{
    email::ContaEnvioExterno conta;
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
    opcoes.seguranca = QStringLiteral("starttls");
    opcoes.usuario = kUsuarioSmtp;
    opcoes.senha = kSenhaSmtp;
    return opcoes;
}

inline void gravaArquivo(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    f.write(conteudo);
}

}  // namespace tarvo::teste
