#pragma once

#include "engine/seguranca/CertificadoDigital.h"
#include "support/ServidorLocal.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

// The test PKI of tests/pki/gera_pki.py and the external tools the tests compare with.
namespace tarvo::teste {

QString ArquivoPki(const QString& nome);                            // e.g. "empresa.pfx", "ca.pem"
seguranca::CertificadoDigital CertificadoPki(const QString& nome);  // NAME.pfx with the test password
QByteArray LerArquivoTeste(const QString& caminho);

struct ResultadoProcesso {
    int codigo = -1;
    QString saida;  // stdout and stderr
};
// `ambiente` empty: the test's own environment.
ResultadoProcesso Executa(const QString& programa, const QStringList& argumentos,
                          const QProcessEnvironment& ambiente = {});

// `openssl` with the arguments.
ResultadoProcesso Openssl(const QStringList& argumentos);

// The message of the engine exception the action raises (empty when none).
QString MensagemDe(const std::function<void()>& acao);

// `xmlsec1 --verify` of a signed document against the test CA, the signed element named
// `elemento` (in the CT-e namespace) referenced by its Id.
ResultadoProcesso VerificaComXmlsec(const QString& xmlAssinado, const QString& elemento);

}  // namespace tarvo::teste
