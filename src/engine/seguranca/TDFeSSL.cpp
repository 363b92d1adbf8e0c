/*
 * Holds the settings that pick a certificate (source, password, store location and PKCS#11 module)
 * and loads it lazily into a shared CertificadoDigital with its extracted data. Each setter that
 * changes one of these unloads the current certificate, so the next GetDadosCertificado or signing
 * loads it again from the new setting. Signing runs through ComChave, which reports a failure on a
 * device that no longer answers as a removed device. A library choice without support raises in
 * its setter. The crypto and XML-sign libraries must be set before loading, listing or signing.
 */
#include "engine/seguranca/TDFeSSL.h"

#include "engine/comum/ErroFiscal.h"
#include "engine/seguranca/AssinaturaXml.h"
#include "engine/seguranca/CertificadoDigital.h"
#include "engine/seguranca/DispositivoPkcs11.h"
#include "engine/seguranca/TransporteHttp.h"
#include "engine/seguranca/ValidacaoCnpjCertificado.h"
#include "engine/xml/ValidadorSchema.h"

#include <QDir>
#include <QFileInfo>

namespace tarvo {

using seguranca::CertificadoDigital;

namespace {

// Returned rather than thrown, so each setter throws it itself.
EFiscException NaoIncluido(const char* biblioteca)
{
    return EFiscException(QStringLiteral("Suporte a %1 não incluído nesta versão").arg(QLatin1String(biblioteca)));
}

}  // namespace

TDFeSSL::TDFeSSL()
    : pastaCertificados_(seguranca::RepositorioCertificados::PastaBasePadrao()),
      moduloPkcs11_(seguranca::ModuloPkcs11Padrao())
{
}

TDFeSSL::~TDFeSSL() = default;

// Any accepted value unloads the certificate, even the same value again. A rejected CAPICOM keeps
// both the loaded certificate and the current library.
void TDFeSSL::setSSLCryptLib(TSSLCryptLib lib)
{
    if (lib == TSSLCryptLib::cryCapicom)
        throw NaoIncluido("CAPICOM");
    DescarregarCertificado();
    cryptLib_ = lib;
}

void TDFeSSL::setSSLHttpLib(TSSLHttpLib lib)
{
    if (lib == TSSLHttpLib::httpWinINet)
        throw NaoIncluido("WinINet");
    if (lib == TSSLHttpLib::httpIndy)
        throw NaoIncluido("Indy");
    httpLib_ = lib;
}

void TDFeSSL::setSSLXmlSignLib(TSSLXmlSignLib lib)
{
    if (lib == TSSLXmlSignLib::xsXmlSec)
        throw NaoIncluido("XMLSec");
    if (lib == TSSLXmlSignLib::xsMsXml)
        throw NaoIncluido("MSXML");
    if (lib == TSSLXmlSignLib::xsMsXmlCapicom)
        throw NaoIncluido("MSXML/CAPICOM");
    xmlSignLib_ = lib;
}

void TDFeSSL::ExigeCriptografia() const
{
    if (cryptLib_ == TSSLCryptLib::cryNone)
        throw EFiscException(QStringLiteral("Nenhuma biblioteca de criptografia definida em SSLCryptLib"));
}

void TDFeSSL::ExigeXml() const
{
    if (xmlSignLib_ == TSSLXmlSignLib::xsNone)
        throw EFiscException(QStringLiteral("Nenhuma biblioteca de assinatura XML definida em SSLXmlSignLib"));
}

template <typename T>
void TDFeSSL::AlteraCertificado(T& campo, const T& valor)
{
    // The same setting again keeps the loaded certificate: reading a PKCS#12 file is costly.
    if (campo == valor)
        return;
    // Unloading comes before the assignment, so no certificate from the old source stays paired
    // with the new value.
    DescarregarCertificado();
    campo = valor;
}

void TDFeSSL::setNumeroSerie(const QString& numeroSerie)
{
    AlteraCertificado(numeroSerie_, numeroSerie);
}

void TDFeSSL::setArquivoPFX(const QString& arquivo)
{
    AlteraCertificado(arquivoPFX_, arquivo);
}

void TDFeSSL::setDadosPFX(const QByteArray& dados)
{
    AlteraCertificado(dadosPFX_, dados);
}

void TDFeSSL::setURLPFX(const QString& url)
{
    AlteraCertificado(urlPFX_, url);
}

void TDFeSSL::setSenha(const QString& senha)
{
    // Compared through the masked copy, so the same password again neither unloads the certificate
    // nor masks it anew.
    if (senha_.Igual(senha))
        return;
    DescarregarCertificado();
    senha_.Define(senha);
}

void TDFeSSL::setStoreLocation(TSSLStoreLocation local)
{
    AlteraCertificado(storeLocation_, local);
}

void TDFeSSL::setPastaCertificados(const QString& pasta)
{
    AlteraCertificado(pastaCertificados_, pasta);
}

void TDFeSSL::setModuloPkcs11(const QString& modulo)
{
    AlteraCertificado(moduloPkcs11_, modulo);
}

// The store folder is the base folder joined with storeName_, for example "<base>/My". Every
// location other than the current user raises, slSmartCard included.
seguranca::RepositorioCertificados TDFeSSL::Repositorio() const
{
    // Only the current user's stores exist on this platform.
    if (storeLocation_ != TSSLStoreLocation::slCurrentUser)
        throw EFiscException(QStringLiteral("TDFeWinCrypt. Erro ao abrir StoreName: %1 Location: %2")
                                 .arg(storeName_)
                                 .arg(static_cast<int>(storeLocation_)));
    return seguranca::RepositorioCertificados(QDir(pastaCertificados_).filePath(storeName_));
}

// The smart-card location lists the devices of moduloPkcs11_; every other location lists the
// folder store.
ListaCertificados TDFeSSL::LerCertificadosStore() const
{
    ExigeCriptografia();
    if (storeLocation_ == TSSLStoreLocation::slSmartCard)
        return seguranca::ListarCertificadosDispositivo(moduloPkcs11_);
    return Repositorio().Listar();
}

// The PKCS#12 bytes of the first source configured; the file is read each time, so a
// changed ArquivoPFX never loads the previous file's data.
QByteArray TDFeSSL::DadosDaFonte()
{
    // Priority is URL, then data in memory, then file, then the store by serial; the first
    // non-empty one is used even when others are also set. A download is accepted only with HTTP
    // 200 to 202 and no internal error.
    if (!urlPFX_.isEmpty()) {
        const seguranca::RespostaHttp resposta =
            seguranca::ExecutaHttp({urlPFX_, {}, QStringLiteral("application/x-pkcs12"), {}, {}},
                                   {TimeOut, SSLType, ProxyHost, ProxyPort, ProxyUser, ProxyPass, ArquivoCA, nullptr});
        if (resposta.erroInterno != 0 || resposta.codigoHttp < 200 || resposta.codigoHttp > 202)
            throw EFiscException(QStringLiteral("Erro ao baixar o certificado de ") + urlPFX_ + QStringLiteral(": ") +
                                 resposta.descricao);
        return resposta.corpo;
    }
    if (!dadosPFX_.isEmpty())
        return dadosPFX_;
    if (!arquivoPFX_.isEmpty())
        return seguranca::LerArquivo(arquivoPFX_);
    if (!numeroSerie_.isEmpty())
        return Repositorio().DadosPfx(numeroSerie_);
    throw EFiscException(QStringLiteral("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !"));
}

void TDFeSSL::CarregarCertificado()
{
    ExigeCriptografia();
    DescarregarCertificado();
    // The device is used only when the smart-card location is chosen and the serial is the sole
    // source. Otherwise the PKCS#12 bytes are opened with the unmasked password. The data and
    // pointer are assigned only after parsing succeeds, so a failure leaves nothing loaded.
    if (storeLocation_ == TSSLStoreLocation::slSmartCard && urlPFX_.isEmpty() && dadosPFX_.isEmpty() &&
        arquivoPFX_.isEmpty() && !numeroSerie_.isEmpty()) {
        CarregarDoDispositivo();
        return;
    }
    const QByteArray dados = DadosDaFonte();
    auto certificado = std::make_shared<const CertificadoDigital>(CertificadoDigital::DePkcs12(dados, senha_.Texto()));
    dadosCertificado_ = seguranca::LerDadosCertificado(certificado->x509(), TSSLTipoCertificado::tpcA1);
    certificado_ = std::move(certificado);
}

// The configured password is tried first when set, else the PIN remembered from the last
// successful open. After the call, pin holds whatever opened the device, which may have been asked
// of PedirPin.
void TDFeSSL::CarregarDoDispositivo()
{
    const bool configurado = !senha_.Texto().isEmpty();
    QString pin = configurado ? senha_.Texto() : pinDispositivo_.Texto();
    std::shared_ptr<const CertificadoDigital> certificado;
    try {
        certificado = seguranca::AbrirCertificadoDispositivo(moduloPkcs11_, numeroSerie_, pin, PedirPin);
    } catch (const EFiscException&) {
        // An empty pin after a failure means the tried PIN was refused or none was given, so the
        // remembered PIN, and a configured one, are forgotten. A non-empty pin means the failure
        // came before any login, so both are kept.
        if (pin.isEmpty()) {
            pinDispositivo_.Define({});
            if (configurado)
                senha_.Define({});
        }
        throw;
    }
    // Remembers the PIN that worked. A certificate already open comes back with pin unchanged, and
    // that pin is stored as well.
    if (!pin.isEmpty())
        pinDispositivo_.Define(pin);
    // A configured PIN the device refused is not tried again: each wrong try brings the lock nearer.
    if (configurado && pin != senha_.Texto())
        senha_.Define({});
    dadosCertificado_ = seguranca::LerDadosCertificado(certificado->x509(), TSSLTipoCertificado::tpcA3);
    certificado_ = std::move(certificado);
}

// True only when a device certificate is loaded and its key no longer signs. The certificate is
// then unloaded, so the next use opens it again.
bool TDFeSSL::DispositivoPerdido()
{
    if (!certificado_ || !certificado_->noDispositivo() || seguranca::ChaveResponde(certificado_->chave()))
        return false;
    DescarregarCertificado();
    return true;
}

void TDFeSSL::ComChave(const std::function<void(const CertificadoDigital&)>& operacao)
{
    // Takes its own shared copy, so the certificate stays alive for the whole operation even if
    // something unloads certificado_ meanwhile. Only an EFiscException is examined: when the
    // device turns out to be lost, that error is replaced by kDispositivoRemovido; otherwise it is
    // rethrown unchanged.
    CertificadoComChave();
    const std::shared_ptr<const CertificadoDigital> certificado = certificado_;
    try {
        operacao(*certificado);
    } catch (const EFiscException&) {
        if (DispositivoPerdido())
            throw EFiscException(seguranca::mensagens_dispositivo::kDispositivoRemovido);
        throw;
    }
}

void TDFeSSL::CarregarCertificadoSeNecessario()
{
    if (!certificado_)
        CarregarCertificado();
}

void TDFeSSL::DescarregarCertificado()
{
    certificado_.reset();
    dadosCertificado_ = {};
}

// Replaces any loaded certificate with one decoded from base64 DER, with type unknown. Since
// certificado_ is then set, later calls use it instead of the configured source until a setter
// unloads it.
void TDFeSSL::CarregarCertificadoPublico(const QString& der64)
{
    ExigeCriptografia();
    DescarregarCertificado();
    auto certificado =
        std::make_shared<const CertificadoDigital>(CertificadoDigital::DeDer(QByteArray::fromBase64(der64.toLatin1())));
    dadosCertificado_ = seguranca::LerDadosCertificado(certificado->x509(), TSSLTipoCertificado::tpcDesconhecido);
    certificado_ = std::move(certificado);
}

const TDadosCertificado& TDFeSSL::GetDadosCertificado()
{
    CarregarCertificadoSeNecessario();
    return dadosCertificado_;
}

const CertificadoDigital& TDFeSSL::CertificadoComChave()
{
    CarregarCertificadoSeNecessario();
    // Loads the certificate if needed, then raises when it reports no private key.
    if (!certificado_->temChave())
        throw EFiscException(QStringLiteral("Certificado Digital não Carregado!"));
    return *certificado_;
}

void TDFeSSL::ValidarCNPJCertificado(const QString& cnpjDocumento)
{
    seguranca::ValidarCNPJCertificado(cnpjDocumento, GetCertCNPJ());
}

QString TDFeSSL::Assinar(const QString& xml, const QString& docElement, const QString& infElement,
                         const QString& signatureId, const QString& idAttr)
{
    // When the AntesDeAssinar hook changes the text, that text is returned unsigned and no
    // certificate is loaded. An unchanged text goes on to normal signing.
    if (AntesDeAssinar) {
        QString alterado = xml;
        AntesDeAssinar(alterado, docElement, infElement);
        if (alterado != xml)
            return alterado;
    }
    ExigeXml();
    QString assinado;
    ComChave([&](const CertificadoDigital& certificado) {
        assinado = seguranca::AssinarXml(xml, {docElement, infElement, signatureId, idAttr}, certificado, SSLDgst,
                                         SSLC14NMode);
    });
    return assinado;
}

bool TDFeSSL::VerificarAssinatura(const QString& xml, QString& mensagem, const QString& docElement,
                                  const QString& infElement, const QString& idAttr)
{
    ExigeXml();
    // Verification loads no certificate, and passes no signature id.
    return seguranca::VerificarAssinaturaXml(xml, {docElement, infElement, {}, idAttr}, mensagem);
}

bool TDFeSSL::Validar(const QString& xml, const QString& arquivoSchema, QString& mensagem) const
{
    ExigeXml();
    const QFileInfo schema(arquivoSchema);
    // The validator is rooted at the schema's folder and given only the schema's file name.
    return xml::ValidadorSchema(schema.absolutePath()).Validar(xml.toUtf8(), schema.fileName(), mensagem);
}

}  // namespace tarvo
