/*
 * Builds a throwaway certificate hierarchy with OpenSSL, using a fresh 2048-bit RSA key per
 * certificate. It makes a self-signed authority, then a localhost TLS server certificate and a
 * company certificate, both signed by that authority. The company's key and certificate are
 * bundled into a password-protected PKCS#12. Each OpenSSL step goes through exige, which turns a
 * failure into a std::runtime_error naming the step and OpenSSL's last error. Certificates are
 * built by certificado, get their extensions from extensao, and only then are signed by assina,
 * since an extension added after signing would not be covered by the signature.
 */
#include "treino/PkiTreino.h"

#include "engine/seguranca/OpenSSLPtr.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include <functional>
#include <stdexcept>

namespace tarvo::treino {

namespace {

using seguranca::BioPtr;
using seguranca::EvpPkeyPtr;
using seguranca::PilhaX509Ptr;
using seguranca::Pkcs12Ptr;
using seguranca::X509Ptr;

// 86,400 seconds, so a 3650-day validity is 315,360,000 seconds, well within a long.
constexpr long kSegundosPorDia = 24L * 60 * 60;

[[noreturn]] void falha(const QString& passo)
{
    throw std::runtime_error(QStringLiteral("Não foi possível criar os certificados do treinamento (%1): %2")
                                 .arg(passo, seguranca::UltimoErroOpenSSL())
                                 .toStdString());
}

void exige(bool ok, const char* passo)
{
    if (!ok)
        falha(QString::fromLatin1(passo));
}

EvpPkeyPtr novaChave()
{
    EvpPkeyPtr chave(EVP_RSA_gen(2048));
    exige(chave != nullptr, "chave RSA");
    return chave;
}

void nome(X509_NAME* n, const QString& cn)
{
    const auto entrada = [n](const char* campo, const QString& valor) {
        const QByteArray utf8 = valor.toUtf8();
        // Position -1 appends each entry, so the name always reads C, O, OU, CN in that order.
        exige(X509_NAME_add_entry_by_txt(n, campo, MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(utf8.data()),
                                         int(utf8.size()), -1, 0) == 1,
              "nome");
    };
    entrada("C", QStringLiteral("BR"));
    entrada("O", QStringLiteral("TREINAMENTO TARVO"));
    entrada("OU", QStringLiteral("SEM VALOR FISCAL"));
    entrada("CN", cn);
}

void extensao(X509* cert, X509* emissor, int nid, const char* valor)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Issuer and subject are both set because keyid:always reads the issuer's key and hash reads
    // the subject's; for the authority both are the same certificate.
    X509V3_set_ctx(&ctx, emissor, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valor);
    exige(ext != nullptr, "extensão");
    const int ok = X509_add_ext(cert, ext, -1);
    // X509_add_ext stores its own copy, so the local extension is freed before exige can throw.
    X509_EXTENSION_free(ext);
    exige(ok == 1, "extensão");
}

// A certificate of `chave`, valid from yesterday for `dias`, signed by `emissor` (itself when
// null) with `chaveEmissor`; the extensions come after.
X509Ptr certificado(EVP_PKEY* chave, const QString& cn, X509* emissor, int dias)
{
    X509Ptr cert(X509_new());
    exige(cert != nullptr && X509_set_version(cert.get(), 2) == 1, "certificado");
    std::unique_ptr<BIGNUM, seguranca::LiberaOpenSSL<BN_free>> serie(BN_new());
    // A 64-bit random serial with its top bit forced on, so every serial has full length and is
    // non-negative.
    exige(serie && BN_rand(serie.get(), 64, BN_RAND_TOP_ONE, BN_RAND_BOTTOM_ANY) == 1 &&
              BN_to_ASN1_INTEGER(serie.get(), X509_get_serialNumber(cert.get())) != nullptr,
          "número de série");
    // Validity starts one day in the past, so a clock slightly behind still accepts the
    // certificate; with dias 3650 it ends 3650 days from now.
    exige(X509_gmtime_adj(X509_getm_notBefore(cert.get()), -kSegundosPorDia) != nullptr &&
              X509_gmtime_adj(X509_getm_notAfter(cert.get()), dias * kSegundosPorDia) != nullptr,
          "validade");
    nome(X509_get_subject_name(cert.get()), cn);
    // A null emissor makes the certificate name itself as issuer, which is what makes the
    // authority self-signed.
    exige(X509_set_issuer_name(cert.get(), X509_get_subject_name(emissor ? emissor : cert.get())) == 1, "emissor");
    exige(X509_set_pubkey(cert.get(), chave) == 1, "chave pública");
    return cert;
}

void assina(X509* cert, EVP_PKEY* chaveEmissor)
{
    exige(X509_sign(cert, chaveEmissor, EVP_sha256()) > 0, "assinatura");
}

void grava(const QString& caminho, const std::function<int(BIO*)>& escreve, bool privado)
{
    BioPtr memoria(BIO_new(BIO_s_mem()));
    // The whole encoding goes to memory first, so an encoding failure leaves no file on disk.
    exige(memoria && escreve(memoria.get()) == 1, "codificação");
    char* dados = nullptr;
    const long tamanho = BIO_get_mem_data(memoria.get(), &dados);
    QSaveFile arquivo(caminho);
    const bool ok = arquivo.open(QIODevice::WriteOnly) &&
                    (!privado || arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) &&
                    arquivo.write(dados, tamanho) == tamanho && arquivo.commit();
    if (!ok)
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar %1: %2").arg(caminho, arquivo.errorString()).toStdString());
}

}  // namespace

void GeraPkiTreino(const QString& pasta, const TitularTreino& titular, const QString& senhaPfx)
{
    if (!QDir().mkpath(pasta))
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta %1").arg(pasta).toStdString());
    const QDir dir(pasta);

    const EvpPkeyPtr chaveCa = novaChave();
    const X509Ptr ca = certificado(chaveCa.get(), QStringLiteral("AC TREINAMENTO TARVO"), nullptr, 3650);
    // pathlen:0 lets this authority sign end certificates only, never another authority.
    extensao(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    extensao(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    extensao(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    // The authority's key is never written, so once this call returns nothing more can be signed
    // by this authority.
    assina(ca.get(), chaveCa.get());

    const EvpPkeyPtr chaveServidor = novaChave();
    const X509Ptr servidor = certificado(chaveServidor.get(), QStringLiteral("localhost"), ca.get(), 3650);
    extensao(servidor.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    extensao(servidor.get(), ca.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment");
    extensao(servidor.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    extensao(servidor.get(), ca.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    extensao(servidor.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
    assina(servidor.get(), chaveCa.get());

    // The holder's CNPJ where the tax authorities read it: the ICP-Brasil otherName of the
    // alternative names, and after ':' in the common name.
    const EvpPkeyPtr chaveEmpresa = novaChave();
    const X509Ptr empresa =
        certificado(chaveEmpresa.get(), titular.razaoSocial + QLatin1Char(':') + titular.cnpj, ca.get(), 3650);
    extensao(empresa.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    extensao(empresa.get(), ca.get(), NID_key_usage, "critical,digitalSignature,nonRepudiation,keyEncipherment");
    extensao(empresa.get(), ca.get(), NID_ext_key_usage, "clientAuth,emailProtection");
    const QByteArray san = QStringLiteral(
                               "otherName:2.16.76.1.3.3;OCTETSTRING:%1,"
                               "otherName:2.16.76.1.3.2;OCTETSTRING:RESPONSAVEL TREINAMENTO")
                               .arg(titular.cnpj)
                               .toLatin1();
    // The CNPJ is spliced into OpenSSL's configuration syntax as is, so it must hold only
    // characters that syntax accepts, such as digits.
    extensao(empresa.get(), ca.get(), NID_subject_alt_name, san.constData());
    extensao(empresa.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
    assina(empresa.get(), chaveCa.get());

    PilhaX509Ptr cadeia(sk_X509_new_null());
    // The chain gets its own duplicate of the authority, so the stack and ca are freed
    // independently.
    exige(cadeia && sk_X509_push(cadeia.get(), X509_dup(ca.get())) > 0, "cadeia");
    const QByteArray senha = senhaPfx.toUtf8();
    const QByteArray apelido = titular.razaoSocial.toUtf8();
    // The zero arguments select OpenSSL's default encryption, iteration counts and MAC iteration.
    // The apelido becomes the friendly name of the key and certificate.
    const Pkcs12Ptr pfx(PKCS12_create(senha.constData(), apelido.constData(), chaveEmpresa.get(), empresa.get(),
                                      cadeia.get(), 0, 0, 0, 0, 0));
    exige(pfx != nullptr, "PKCS#12");

    // ca.pem and servidor.pem are public; servidor.key and empresa.pfx get owner-only permissions
    // through the last argument.
    grava(
        dir.filePath(QStringLiteral("ca.pem")), [&](BIO* b) { return PEM_write_bio_X509(b, ca.get()); }, false);
    grava(
        dir.filePath(QStringLiteral("servidor.pem")), [&](BIO* b) { return PEM_write_bio_X509(b, servidor.get()); },
        false);
    grava(
        dir.filePath(QStringLiteral("servidor.key")),
        [&](BIO* b) { return PEM_write_bio_PrivateKey(b, chaveServidor.get(), nullptr, nullptr, 0, nullptr, nullptr); },
        true);
    grava(
        dir.filePath(QStringLiteral("empresa.pfx")), [&](BIO* b) { return i2d_PKCS12_bio(b, pfx.get()); }, true);
}

}  // namespace tarvo::treino
