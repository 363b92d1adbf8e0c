#pragma once

#include "engine/seguranca/TiposSeguranca.h"

#include <QByteArray>

#include <openssl/evp.h>

namespace tarvo::seguranca {

// The OpenSSL digest of the setting; raises "Algoritmo de hash não suportado" for the ones
// this build cannot compute (MD2, MD4, SHA-0).
const EVP_MD* AlgoritmoHash(TSSLDgst digest);

QByteArray Resumo(const EVP_MD* algoritmo, const QByteArray& dados);
// RSA PKCS#1 v1.5 signature of the data's digest.
QByteArray AssinaRsa(EVP_PKEY* chave, const EVP_MD* algoritmo, const QByteArray& dados);
bool VerificaRsa(EVP_PKEY* chave, const EVP_MD* algoritmo, const QByteArray& dados, const QByteArray& assinatura);

}  // namespace tarvo::seguranca
