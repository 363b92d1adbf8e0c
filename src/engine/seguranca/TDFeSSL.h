#pragma once

#include "engine/config/TiposConfiguracao.h"
#include "engine/seguranca/DadosCertificado.h"
#include "engine/seguranca/RepositorioCertificados.h"
#include "engine/seguranca/SenhaEmbaralhada.h"
#include "engine/seguranca/TiposSeguranca.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QIODevice;

namespace tarvo {

namespace seguranca {
class CertificadoDigital;
}

// The security component of an engine component: certificate, XML signature, hashes,
// schema validation and the HTTPS exchange. Certificates and hashes run on OpenSSL
// (cryWinCrypt and cryOpenSSL), transport on libcurl (httpWinHttp and httpOpenSSL), XML
// on libxml2 (xsLibXml2); choosing another back end raises that it is not built in.
class TDFeSSL {
public:
    TDFeSSL();
    ~TDFeSSL();
    TDFeSSL(const TDFeSSL&) = delete;
    TDFeSSL& operator=(const TDFeSSL&) = delete;

    TSSLCryptLib SSLCryptLib() const { return cryptLib_; }
    void setSSLCryptLib(TSSLCryptLib lib);
    TSSLHttpLib SSLHttpLib() const { return httpLib_; }
    void setSSLHttpLib(TSSLHttpLib lib);
    TSSLXmlSignLib SSLXmlSignLib() const { return xmlSignLib_; }
    void setSSLXmlSignLib(TSSLXmlSignLib lib);

    // Certificate settings; changing one unloads the loaded certificate.
    const QString& NumeroSerie() const { return numeroSerie_; }
    void setNumeroSerie(const QString& numeroSerie);
    const QString& ArquivoPFX() const { return arquivoPFX_; }
    void setArquivoPFX(const QString& arquivo);
    const QByteArray& DadosPFX() const { return dadosPFX_; }
    void setDadosPFX(const QByteArray& dados);
    const QString& URLPFX() const { return urlPFX_; }
    void setURLPFX(const QString& url);
    void setSenha(const QString& senha);
    const QString& StoreName() const { return storeName_; }
    TSSLStoreLocation StoreLocation() const { return storeLocation_; }
    void setStoreLocation(TSSLStoreLocation local);
    // Folder of the personal stores (each store is a sub-folder named by StoreName).
    const QString& PastaCertificados() const { return pastaCertificados_; }
    void setPastaCertificados(const QString& pasta);
    // PKCS#11 module of the tokens and smart cards, the store of StoreLocation slSmartCard.
    const QString& ModuloPkcs11() const { return moduloPkcs11_; }
    void setModuloPkcs11(const QString& modulo);
    // Asks the PIN of a token or smart card when Senha is empty or was refused; `aviso` says
    // why the previous PIN was refused. Empty gives up. The PIN that opened the device is kept
    // in memory only, for the next time the certificate is loaded.
    std::function<QString(const QString& aviso)> PedirPin;

    TSSLType SSLType = TSSLType::LT_TLSv1_2;
    TSSLDgst SSLDgst = TSSLDgst::dgstSHA1;
    TSSLC14NMode SSLC14NMode = TSSLC14NMode::cmC14N_1_0;
    int TimeOut = 5000;  // ms
    bool TimeOutPorThread = false;
    bool UseCertificateHTTP = true;
    QString ProxyHost, ProxyPort, ProxyUser, ProxyPass;
    // PEM file of authorities trusted besides the system's (the tax authorities' chains).
    QString ArquivoCA;
    // Called before signing; when it changes the XML, that text is the result.
    std::function<void(QString& xml, const QString& docElement, const QString& infElement)> AntesDeAssinar;

    void CarregarCertificado();
    void CarregarCertificadoSeNecessario();
    void DescarregarCertificado();
    // A certificate given as Base64 DER, without key: enough to read its data and verify.
    void CarregarCertificadoPublico(const QString& der64);
    bool CertificadoCarregado() const { return certificado_ != nullptr; }

    // The configured store (StoreName under PastaCertificados) and its certificates; with
    // slSmartCard, the certificates of the devices present.
    seguranca::RepositorioCertificados Repositorio() const;
    ListaCertificados LerCertificadosStore() const;

    const TDadosCertificado& GetDadosCertificado();
    QString GetCertCNPJ() { return GetDadosCertificado().CNPJ; }
    QString GetCertRazaoSocial() { return GetDadosCertificado().RazaoSocial; }
    QDateTime GetCertDataVenc() { return GetDadosCertificado().DataVenc; }
    QString GetCertCertificadora() { return GetDadosCertificado().Certificadora; }
    TSSLTipoCertificado GetCertTipo() { return GetDadosCertificado().Tipo; }

    void ValidarCNPJCertificado(const QString& cnpjDocumento);

    QString Assinar(const QString& xml, const QString& docElement, const QString& infElement,
                    const QString& signatureId = {}, const QString& idAttr = QStringLiteral("Id"));
    bool VerificarAssinatura(const QString& xml, QString& mensagem, const QString& docElement,
                             const QString& infElement, const QString& idAttr = QStringLiteral("Id"));

    // Validates against the schema file (compiled once per process and kept); false with the
    // validator's messages.
    bool Validar(const QString& xml, const QString& arquivoSchema, QString& mensagem) const;

    // Digest of the data, or with `assinar` the RSA signature of it made with the certificate.
    QByteArray CalcHash(const QByteArray& dados, TSSLDgst digest, TSSLHashOutput saida, bool assinar = false);
    QByteArray CalcHash(QIODevice* stream, TSSLDgst digest, TSSLHashOutput saida, bool assinar = false);
    QByteArray CalcHashArquivo(const QString& arquivo, TSSLDgst digest, TSSLHashOutput saida, bool assinar = false);
    // `hash` in raw bytes: the digest, or with `assinado` the signature to check with the certificate.
    bool ValidarHash(const QByteArray& dados, TSSLDgst digest, const QByteArray& hash, bool assinado = false);
    QByteArray CalcHMAC(const QByteArray& dados, const QByteArray& chave, TSSLDgst digest, TSSLHashOutput saida);

    // POST (GET when the text is empty) over HTTPS; raises "Erro Interno: ..." with the
    // response text at its end when the exchange fails.
    QString Enviar(const QString& conteudo, const QString& url, bool validarCodigoHttp = true,
                   const QString& autorizacao = {}, const QString& mimeType = {}, const QString& soapAction = {});
    int HTTPResultCode() const { return httpResultCode_; }
    int InternalErrorCode() const { return internalErrorCode_; }
    // Why the last exchange (or the check before it) failed, for the operator: the detail that
    // goes beside the message raised; empty after a success.
    QString CausaUltimaFalha() const;

    // The end of validity ("dd/MM/yyyy") of a certificate that is past it, else empty; the
    // cause is kept for CausaUltimaFalha, as that of a certificate that cannot be loaded.
    QString CertificadoExpiradoEm();

private:
    template <typename T>
    void AlteraCertificado(T& campo, const T& valor);
    void ExigeCriptografia() const;
    void ExigeXml() const;
    const seguranca::CertificadoDigital& CertificadoComChave();
    void CarregarDoDispositivo();
    // Runs a private-key operation; a device that stopped answering unloads the certificate
    // and raises the removed-device message instead of the operation's.
    void ComChave(const std::function<void(const seguranca::CertificadoDigital&)>& operacao);
    bool DispositivoPerdido();
    QByteArray DadosDaFonte();
    // ArquivoCA, else the installation's chain when it exists.
    QString ArquivoConfianca() const;
    void DefineCausa(const QString& causa);

    TSSLCryptLib cryptLib_ = TSSLCryptLib::cryWinCrypt;
    TSSLHttpLib httpLib_ = TSSLHttpLib::httpWinHttp;
    TSSLXmlSignLib xmlSignLib_ = TSSLXmlSignLib::xsLibXml2;
    QString numeroSerie_, arquivoPFX_, urlPFX_;
    QByteArray dadosPFX_;
    seguranca::SenhaEmbaralhada senha_;
    seguranca::SenhaEmbaralhada pinDispositivo_;
    QString storeName_ = QStringLiteral("My");
    TSSLStoreLocation storeLocation_ = TSSLStoreLocation::slCurrentUser;
    QString pastaCertificados_;
    QString moduloPkcs11_;

    std::shared_ptr<const seguranca::CertificadoDigital> certificado_;
    TDadosCertificado dadosCertificado_;

    std::shared_ptr<std::mutex> travaEnvio_ = std::make_shared<std::mutex>();
    std::atomic<int> httpResultCode_ = 0;
    std::atomic<int> internalErrorCode_ = 0;
    mutable std::mutex travaCausa_;
    QString causaUltimaFalha_;
};

}  // namespace tarvo
