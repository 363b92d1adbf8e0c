/*
 * Lists and opens certificates held on PKCS#11 tokens through libp11. Each module path is loaded
 * once into a shared Modulo that the registry holds only by weak pointer, so callers share it
 * while any of them holds it and it is unloaded after the last one lets go. The module's own mutex
 * serializes slot reading, enumeration and login. ListarCertificadosDispositivo reads every
 * certificate of the initialized tokens. AbrirCertificadoDispositivo finds one by serial, logs in
 * through Autentica's PIN loop, takes its private key and registers the result by module and
 * serial, so later opens reuse it without asking for a PIN again.
 */
#include "engine/seguranca/DispositivoPkcs11.h"

#include "engine/comum/ErroFiscal.h"
#include "engine/seguranca/Criptografia.h"

#include <libp11.h>
#include <openssl/crypto.h>
#include <openssl/err.h>

#include <map>
#include <mutex>

namespace tarvo::seguranca {

namespace {

using namespace mensagens_dispositivo;

// PKCS#11 return values the PIN flow tells apart.
constexpr unsigned long kCkrPinIncorreto = 0xA0;
constexpr unsigned long kCkrPinInvalido = 0xA1;
constexpr unsigned long kCkrPinTamanho = 0xA2;
constexpr unsigned long kCkrPinBloqueado = 0xA4;

// A loaded module with its slots. It is finalized only when nothing holds it any more:
// finalizing closes the sessions of every certificate still open on it.
class Modulo {
public:
    // When creating or loading the context fails, whatever was made is freed and OpenSSL's error
    // queue is cleared before raising, so later readers of the queue find no stale entries.
    explicit Modulo(const QString& caminho) : ctx_(PKCS11_CTX_new())
    {
        if (!ctx_ || PKCS11_CTX_load(ctx_, caminho.toLocal8Bit().constData()) != 0) {
            if (ctx_)
                PKCS11_CTX_free(ctx_);
            ERR_clear_error();
            throw EFiscException(QStringLiteral("Erro ao carregar o módulo PKCS#11: ") + caminho);
        }
    }
    // Slots belong to the context, so they are released before the module is unloaded and freed.
    // slots_ is null when no slot list was ever read.
    ~Modulo()
    {
        if (slots_)
            PKCS11_release_all_slots(ctx_, slots_, nslots_);
        PKCS11_CTX_unload(ctx_);
        PKCS11_CTX_free(ctx_);
    }
    Modulo(const Modulo&) = delete;
    Modulo& operator=(const Modulo&) = delete;

    // Callers hold this mutex around SlotsComToken, certificate enumeration and login, so two
    // threads never drive the same module at once.
    std::mutex trava;

    // The slots holding an initialized token, read again from the module (call with `trava` held).
    std::vector<PKCS11_SLOT*> SlotsComToken()
    {
        // The slots are read again on each call, so tokens plugged in or removed since the last
        // call are seen. A failed read is reported as no device present.
        if (PKCS11_update_slots(ctx_, &slots_, &nslots_) != 0) {
            ERR_clear_error();
            throw EFiscException(kSemDispositivo);
        }
        std::vector<PKCS11_SLOT*> resultado;
        for (unsigned int i = 0; i < nslots_; ++i)
            if (slots_[i].token && slots_[i].token->initialized)
                resultado.push_back(&slots_[i]);
        return resultado;
    }

private:
    PKCS11_CTX* ctx_;
    PKCS11_SLOT* slots_ = nullptr;
    unsigned int nslots_ = 0;
};

// A function-local static is constructed on first use, whatever the order of static
// initialization. It guards both the module map and abertos().
std::mutex& travaRegistro()
{
    static std::mutex trava;
    return trava;
}

std::shared_ptr<Modulo> CarregaModulo(const QString& caminho)
{
    // The map never keeps a module alive. After the last holder releases it, lock() returns null
    // and the path is loaded again. operator[] inserts an empty entry for a path seen for the
    // first time.
    static std::map<QString, std::weak_ptr<Modulo>> modulos;
    const std::lock_guard trava(travaRegistro());
    std::shared_ptr<Modulo> modulo = modulos[caminho].lock();
    if (!modulo) {
        // If loading throws, nothing is stored, and lock_guard releases the registry before the
        // exception reaches the caller.
        modulo = std::make_shared<Modulo>(caminho);
        modulos[caminho] = modulo;
    }
    return modulo;
}

// Certificates open in this process, by module and serial.
std::map<QString, std::weak_ptr<const CertificadoDigital>>& abertos()
{
    static std::map<QString, std::weak_ptr<const CertificadoDigital>> mapa;
    return mapa;
}

// The slot is kept beside the certificate because login is done on the slot.
struct CertificadoNoToken {
    PKCS11_SLOT* slot = nullptr;
    PKCS11_CERT* cert = nullptr;
};

// Calls funcao(slot, cert) for each certificate that carries an X509. When funcao returns false,
// the whole walk stops, across every slot. A token whose certificates cannot be enumerated is
// skipped after its error is cleared.
template <typename Funcao>
void ParaCadaCertificado(const std::vector<PKCS11_SLOT*>& comToken, Funcao funcao)
{
    for (PKCS11_SLOT* slot : comToken) {
        PKCS11_CERT* certs = nullptr;
        unsigned int n = 0;
        if (PKCS11_enumerate_certs(slot->token, &certs, &n) != 0) {
            ERR_clear_error();
            continue;
        }
        for (unsigned int i = 0; i < n; ++i)
            if (certs[i].x509 && !funcao(slot, &certs[i]))
                return;
    }
}

// Drains the whole error queue and keeps the reason of the last entry from libp11's CKR library.
// For example, a queue holding a CKR entry with reason kCkrPinIncorreto, followed by an error from
// another library, still yields kCkrPinIncorreto. The result is 0 when there is no CKR entry.
unsigned long UltimoCodigoPkcs11()
{
    unsigned long codigo = 0;
    for (unsigned long erro = ERR_get_error(); erro != 0; erro = ERR_get_error())
        if (ERR_GET_LIB(erro) == ERR_get_CKR_code())
            codigo = ERR_GET_REASON(erro);
    return codigo;
}

// Returns at once when the token needs no login or is already logged in. Each pass first raises if
// the PIN is locked. An empty pin is then asked of pedir, which receives the previous refusal as
// aviso. Example: pin "1234" is refused with kCkrPinIncorreto, so pin is cleared and aviso becomes
// kPinErrado, and the next pass calls pedir(kPinErrado). Without pedir, that same refusal raises
// kPinErrado. Any code other than the locked, wrong, invalid or bad-length PIN codes is taken as a
// removed device.
void Autentica(PKCS11_SLOT* slot, QString& pin, const PedidoPin& pedir)
{
    int logado = 0;
    if (!slot->token->loginRequired || (PKCS11_is_logged_in(slot, 0, &logado) == 0 && logado))
        return;
    QString aviso;
    for (;;) {
        if (slot->token->userPinLocked)
            throw EFiscException(kPinBloqueado);
        if (pin.isEmpty()) {
            if (!pedir)
                throw EFiscException(aviso.isEmpty() ? kPinNaoInformado : aviso);
            pin = pedir(aviso);
            if (pin.isEmpty())
                throw EFiscException(kPinNaoInformado);
        }
        // SenhaBytes wipes the PIN bytes once this statement ends.
        const bool entrou = PKCS11_login(slot, 0, SenhaBytes(pin).dados()) == 0;
        if (entrou)
            return;
        // The pin is cleared before the code is read, so on any throw below the caller sees an
        // empty pin and knows it was refused.
        pin.clear();
        const unsigned long codigo = UltimoCodigoPkcs11();
        if (codigo == kCkrPinBloqueado)
            throw EFiscException(kPinBloqueado);
        if (codigo != kCkrPinIncorreto && codigo != kCkrPinInvalido && codigo != kCkrPinTamanho)
            throw EFiscException(kDispositivoRemovido);
        aviso = kPinErrado;
    }
}

}  // namespace

QString ModuloPkcs11Padrao()
{
#if defined(_WIN32)
    return QStringLiteral("opensc-pkcs11.dll");
#else
    return QStringLiteral("/usr/lib/x86_64-linux-gnu/opensc-pkcs11.so");
#endif
}

// Signs a short fixed text as a probe. Only an EFiscException counts as an unresponsive key;
// exceptions of other types propagate.
bool ChaveResponde(EVP_PKEY* chave)
{
    try {
        AssinaRsa(chave, EVP_sha256(), QByteArrayLiteral("tarvo"));
        return true;
    } catch (const EFiscException&) {
        return false;
    }
}

// Loads or reuses the module, and lists the certificates while holding its lock. A module that
// cannot be loaded raises from CarregaModulo. Every certificate is typed A3.
ListaCertificados ListarCertificadosDispositivo(const QString& modulo)
{
    const std::shared_ptr<Modulo> m = CarregaModulo(modulo);
    const std::lock_guard trava(m->trava);
    ListaCertificados lista;
    ParaCadaCertificado(m->SlotsComToken(), [&lista](PKCS11_SLOT*, PKCS11_CERT* cert) {
        lista << LerDadosCertificado(cert->x509, TSSLTipoCertificado::tpcA3);
        return true;
    });
    return lista;
}

std::shared_ptr<const CertificadoDigital> AbrirCertificadoDispositivo(const QString& modulo, const QString& numeroSerie,
                                                                      QString& pin, const PedidoPin& pedir)
{
    // The key joins the module path and the serial, so the same serial on two modules is opened
    // separately.
    const QString chave = modulo + QLatin1Char('|') + numeroSerie;
    {
        // A live open certificate is returned without loading the module or asking for a PIN. The
        // registry lock is released before CarregaModulo runs, because CarregaModulo takes that
        // lock again and std::mutex is not recursive.
        const std::lock_guard trava(travaRegistro());
        if (auto aberto = abertos()[chave].lock())
            return aberto;
    }
    const std::shared_ptr<Modulo> m = CarregaModulo(modulo);
    const std::lock_guard trava(m->trava);
    const std::vector<PKCS11_SLOT*> comToken = m->SlotsComToken();
    // No initialized token at all is reported as kSemDispositivo rather than as a certificate not
    // found.
    if (comToken.empty())
        throw EFiscException(kSemDispositivo);
    CertificadoNoToken achado;
    // The serial is compared as the text that LerDadosCertificado builds, so the caller must pass
    // it in that form. The first match on any slot wins.
    ParaCadaCertificado(comToken, [&](PKCS11_SLOT* slot, PKCS11_CERT* cert) {
        if (LerDadosCertificado(cert->x509, TSSLTipoCertificado::tpcA3).NumeroSerie != numeroSerie)
            return true;
        achado = {slot, cert};
        return false;
    });
    if (!achado.cert)
        throw EFiscException(QStringLiteral("Certificado Série: \"") + numeroSerie +
                             QStringLiteral("\", não encontrado!"));
    // Login may ask pedir for the PIN. If it throws, nothing is registered and the module lock is
    // released.
    Autentica(achado.slot, pin, pedir);
    PKCS11_KEY* chavePrivada = PKCS11_find_key(achado.cert);
    EvpPkeyPtr evp(chavePrivada ? PKCS11_get_private_key(chavePrivada) : nullptr);
    // The X509 is duplicated, so the certificate owns its own copy apart from libp11's enumeration
    // array. Errors left by a failed key lookup are cleared before the check below.
    X509Ptr x509(X509_dup(achado.cert->x509));
    ERR_clear_error();
    if (!evp || !x509)
        throw EFiscException(
            QStringLiteral("PFXDataToCertContextWinApi: Falha ao localizar o Certificado com a Chave Privada."));
    auto certificado = std::make_shared<const CertificadoDigital>(
        CertificadoDigital::DeDispositivo(std::move(x509), std::move(evp), m));
    // Taken while the module lock is still held. The entry is a weak pointer, so it expires once
    // the last holder releases the certificate.
    const std::lock_guard registro(travaRegistro());
    abertos()[chave] = certificado;
    return certificado;
}

}  // namespace tarvo::seguranca
