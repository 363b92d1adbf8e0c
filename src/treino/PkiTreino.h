#pragma once

#include <QString>

// The training home's own certificate authority, made on the spot: it signs the demo
// company's certificate and the local tax-authority server's, and nothing else.
namespace tarvo::treino {

struct TitularTreino {
    QString razaoSocial;
    QString cnpj;
};

// Writes into `pasta`: ca.pem (the authority; its key is not kept), servidor.pem and
// servidor.key (TLS server for 127.0.0.1 and localhost) and empresa.pfx (the company's
// certificate with its key and the authority, protected by `senhaPfx`). Keys are readable by
// the owner only. Throws std::runtime_error with the cause in Portuguese.
void GeraPkiTreino(const QString& pasta, const TitularTreino& titular, const QString& senhaPfx);

}  // namespace tarvo::treino
