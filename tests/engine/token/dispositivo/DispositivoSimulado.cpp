// PKCS#11 module that forwards to the module named by TARVO_PKCS11_REAL (SoftHSM2) and adds what
// a card does and SoftHSM2 does not: the user PIN locks after three wrong tries in a row (the
// count is kept in the file TARVO_PKCS11_TENTATIVAS, as a card keeps it when unplugged), and
// while the file named by TARVO_PKCS11_REMOVIDO exists the device is away (no token present,
// signing fails with CKR_DEVICE_REMOVED).
#include <p11-kit/pkcs11.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Number of wrong user PINs in a row after which Login answers CKR_PIN_LOCKED.
constexpr int kTentativas = 3;

// The table handed to every caller: a copy of the real module's table with six entries replaced.
// It has static storage so the returned pointer stays valid.
CK_FUNCTION_LIST lista;
// Null until C_GetFunctionList succeeds. The wrappers dereference it unchecked, so they can only
// be reached through the table that call returns.
CK_FUNCTION_LIST_PTR real = nullptr;
// Read from the file on every call rather than kept in memory, so the count survives the module
// being unloaded and reloaded. An unset variable, a missing file or unreadable content all count
// as zero.
int ErrosSeguidos()
{
    int erros = 0;
    const char* arquivo = std::getenv("TARVO_PKCS11_TENTATIVAS");
    if (FILE* f = arquivo ? std::fopen(arquivo, "r") : nullptr) {
        if (std::fscanf(f, "%d", &erros) != 1)
            erros = 0;
        std::fclose(f);
    }
    return erros;
}

// With the variable unset or the file not writable, nothing is stored, so the count stays at zero.
void DefineErrosSeguidos(int erros)
{
    const char* arquivo = std::getenv("TARVO_PKCS11_TENTATIVAS");
    if (FILE* f = arquivo ? std::fopen(arquivo, "w") : nullptr) {
        std::fprintf(f, "%d", erros);
        std::fclose(f);
    }
}

bool Bloqueado()
{
    return ErrosSeguidos() >= kTentativas;
}

// Only existence matters: the device counts as away while stat on the path succeeds. The file's
// contents are ignored.
bool Removido()
{
    const char* arquivo = std::getenv("TARVO_PKCS11_REMOVIDO");
    struct stat info;
    return arquivo && stat(arquivo, &info) == 0;
}

// Removal is checked first, so a removed device reports CKR_DEVICE_REMOVED even when it is locked.
// A locked user login never reaches the real module. Example: the count is 2 and a wrong PIN
// arrives; the real module returns CKR_PIN_INCORRECT, the count becomes 3, and the caller gets
// CKR_PIN_LOCKED. Any other result, CKR_OK included, resets the count to 0. Security-officer
// logins leave the count alone.
CK_RV Login(CK_SESSION_HANDLE sessao, CK_USER_TYPE usuario, CK_UTF8CHAR_PTR pin, CK_ULONG tamanho)
{
    if (Removido())
        return CKR_DEVICE_REMOVED;
    if (usuario == CKU_USER && Bloqueado())
        return CKR_PIN_LOCKED;
    const CK_RV rv = real->C_Login(sessao, usuario, pin, tamanho);
    if (usuario == CKU_USER) {
        DefineErrosSeguidos(rv == CKR_PIN_INCORRECT ? ErrosSeguidos() + 1 : 0);
        if (Bloqueado())
            return CKR_PIN_LOCKED;
    }
    return rv;
}

// Reports the lock through the token flags. The flags are changed only when the real call
// succeeded and filled info.
CK_RV GetTokenInfo(CK_SLOT_ID slot, CK_TOKEN_INFO_PTR info)
{
    if (Removido())
        return CKR_TOKEN_NOT_PRESENT;
    const CK_RV rv = real->C_GetTokenInfo(slot, info);
    if (rv == CKR_OK && Bloqueado())
        info->flags |= CKF_USER_PIN_LOCKED;
    return rv;
}

// The real call always runs, so the slot still answers while the device is away, just without
// CKF_TOKEN_PRESENT.
CK_RV GetSlotInfo(CK_SLOT_ID slot, CK_SLOT_INFO_PTR info)
{
    const CK_RV rv = real->C_GetSlotInfo(slot, info);
    if (rv == CKR_OK && Removido())
        info->flags &= ~CKF_TOKEN_PRESENT;
    return rv;
}

// When only slots holding a token are asked for and the device is away, the answer is zero slots
// and the list buffer is not touched. A request for all slots is still forwarded.
CK_RV GetSlotList(CK_BBOOL comToken, CK_SLOT_ID_PTR lista, CK_ULONG_PTR quantos)
{
    if (comToken && Removido()) {
        *quantos = 0;
        return CKR_OK;
    }
    return real->C_GetSlotList(comToken, lista, quantos);
}

// SignInit and Sign both check removal, so a device removed after SignInit still makes Sign fail.
CK_RV SignInit(CK_SESSION_HANDLE sessao, CK_MECHANISM_PTR mecanismo, CK_OBJECT_HANDLE chave)
{
    return Removido() ? CKR_DEVICE_REMOVED : real->C_SignInit(sessao, mecanismo, chave);
}

CK_RV Sign(CK_SESSION_HANDLE sessao, CK_BYTE_PTR dados, CK_ULONG tamanho, CK_BYTE_PTR assinatura,
           CK_ULONG_PTR tamanhoAssinatura)
{
    return Removido() ? CKR_DEVICE_REMOVED : real->C_Sign(sessao, dados, tamanho, assinatura, tamanhoAssinatura);
}

}  // namespace

// Entry point the PKCS#11 loader finds by name. The real module is loaded only on the first
// successful call; later calls return the same patched table. On failure CKR_GENERAL_ERROR is
// returned and *resultado is not written.
extern "C" __attribute__((visibility("default"))) CK_RV C_GetFunctionList(CK_FUNCTION_LIST_PTR_PTR resultado)
{
    if (!real) {
        const char* caminho = std::getenv("TARVO_PKCS11_REAL");
        // RTLD_LOCAL keeps the real module's symbols, including its own C_GetFunctionList, out of
        // the global namespace so they do not clash with this one.
        void* biblioteca = caminho ? dlopen(caminho, RTLD_NOW | RTLD_LOCAL) : nullptr;
        auto obtem =
            biblioteca ? reinterpret_cast<CK_C_GetFunctionList>(dlsym(biblioteca, "C_GetFunctionList")) : nullptr;
        if (!obtem || obtem(&real) != CKR_OK)
            return CKR_GENERAL_ERROR;
        // Copied by value, so the real module's own table is left unchanged.
        lista = *real;
        lista.C_Login = Login;
        lista.C_GetTokenInfo = GetTokenInfo;
        lista.C_GetSlotList = GetSlotList;
        lista.C_GetSlotInfo = GetSlotInfo;
        lista.C_SignInit = SignInit;
        lista.C_Sign = Sign;
    }
    *resultado = &lista;
    return CKR_OK;
}
