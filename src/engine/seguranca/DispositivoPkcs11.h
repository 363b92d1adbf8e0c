#pragma once

#include "engine/seguranca/CertificadoDigital.h"
#include "engine/seguranca/DadosCertificado.h"

#include <QString>

#include <functional>
#include <memory>

// Certificates on tokens and smart cards, reached through the device's PKCS#11 module.
namespace tarvo::seguranca {

// What a company's parameters keep as the place of a certificate held by a device (the
// scheme of PKCS#11 addresses); the certificate itself is still named by its serial.
inline const QString kLocalDispositivo = QStringLiteral("pkcs11:");

// OpenSC's module, the one most card readers and tokens work with.
QString ModuloPkcs11Padrao();

// Asks the operator for the device's PIN. `aviso` is empty on the first request, else why
// the PIN given before was refused. An empty answer gives up.
using PedidoPin = std::function<QString(const QString& aviso)>;

// The messages a device raises.
namespace mensagens_dispositivo {
inline const QString kPinErrado = QStringLiteral("O cartão não pode ser acessado porque o PIN errado foi apresentado.");
inline const QString kPinBloqueado = QStringLiteral(
    "O cartão não pode ser acessado porque o número máximo de tentativas de entrada de PIN foi atingido");
inline const QString kPinNaoInformado = QStringLiteral("PIN do certificado digital não informado.");
inline const QString kSemDispositivo = QStringLiteral(
    "Nenhum token ou cartão com certificado digital foi encontrado. Conecte o dispositivo e tente "
    "novamente.");
inline const QString kDispositivoRemovido = QStringLiteral(
    "O token ou cartão do certificado digital foi removido ou não responde. Conecte-o e tente "
    "novamente.");
}  // namespace mensagens_dispositivo

// Every certificate of the devices present (type A3). Raises "Erro ao carregar o módulo
// PKCS#11: " + path when the module cannot be loaded; no device present gives an empty list.
ListaCertificados ListarCertificadosDispositivo(const QString& modulo);

// The certificate of the devices present whose serial text equals `numeroSerie`, logged in
// and ready to sign. `pin` is tried first when not empty (and cleared when refused); else,
// and after a wrong PIN, `pedir` is asked (without it a wrong PIN raises). On success `pin`
// holds the PIN that opened the device. A certificate already open in this process is shared,
// so the PIN is presented once. A locked PIN raises at once and asks nothing.
std::shared_ptr<const CertificadoDigital> AbrirCertificadoDispositivo(const QString& modulo, const QString& numeroSerie,
                                                                      QString& pin, const PedidoPin& pedir);

// Whether the key still signs: a key on a device that was removed no longer does.
bool ChaveResponde(EVP_PKEY* chave);

}  // namespace tarvo::seguranca
