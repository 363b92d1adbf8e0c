#pragma once

#include "engine/docfiscal/ColecaoDocumentos.h"
#include "engine/docfiscal/TextosDocumento.h"
#include "engine/mdfe/ConfiguracoesMDFe.h"
#include "engine/mdfe/TMDFe.h"
#include "engine/seguranca/TDFeSSL.h"

#include <QString>

#include <functional>

namespace tarvo::impressao {
class TFiscMDFeDAMDFeClass;
}

namespace tarvo::mdfe {

// Engine failure concerning an MDF-e.
class EFiscMDFeException : public EFiscException {
public:
    using EFiscException::EFiscException;
};

class TFiscMDFe;

// One manifest of the collection with its XML texts and the results of the last
// generation, validation and business-rule check.
class TManifesto : public docfiscal::TextosDocumento {
public:
    explicit TManifesto(TFiscMDFe& fisc);

    TMDFe MDFe;
    QString NomeArq;
    QString Alertas;
    QString ErroValidacao, ErroValidacaoCompleto, ErroRegrasdeNegocios;

    // The signed XML; reading it signs the manifest when it is still empty.
    const QString& XMLAssinado();

    bool Confirmado() const { return MDFe.procMDFe.cStat == 100; }
    bool Processado() const { return Confirmado(); }
    bool Cancelado() const { return MDFe.procMDFe.cStat == 101; }
    int cStat() const { return MDFe.procMDFe.cStat; }
    QString Msg() const { return MDFe.procMDFe.xMotivo; }
    // The 44 characters of the key in infMDFe.Id.
    QString NumID() const;

    // Refuses first what the layout cannot carry (see ProblemasDoManifesto) and a CNPJ with
    // letters while the installed schemas do not accept one.
    QString GerarXML();
    // Generates, signs (the component's signer), reads the signature back, adds the QR code
    // and generates again.
    void Assinar();
    // Modal block, then the whole manifest, against the official schemas.
    void Validar();
    bool ValidarRegrasdeNegocios();
    bool VerificarAssinatura(QString& erro);
    bool GravarXML(const QString& nomeArquivo = {}, const QString& pasta = {});
    void LerXML(const QString& xml);
    // key + "-mdfe.xml"; raises "ID Inválido. Impossível Salvar XML" without a key.
    QString CalcularNomeArquivo() const;
    // Contingency: true when the manifest was issued offline more than 168 hours ago
    // (the authority no longer accepts it).
    bool ForaDoPrazoContingencia(const QDateTime& agora) const;

private:
    QString XmlParaValidar();
    TFiscMDFe& fisc_;
};

// The manifests of the component, operated in index order.
class TManifestos : public docfiscal::ColecaoDocumentos<TFiscMDFe, TManifesto, EFiscMDFeException> {
public:
    explicit TManifestos(TFiscMDFe& dono);
};

// The MDF-e component: configuration, manifests, its security object and the hooks through
// which signing and the QR code are done (by default with SSL).
class TFiscMDFe {
public:
    // pastaBase: the application's folder (default of every path setting).
    explicit TFiscMDFe(const QString& pastaBase);
    TFiscMDFe(const TFiscMDFe&) = delete;
    TFiscMDFe& operator=(const TFiscMDFe&) = delete;

    TConfiguracoesMDFe Configuracoes;
    TDFeSSL SSL;
    TManifestos Manifestos;

    // Signs a document: (XML, document element, signed element) -> signed XML.
    std::function<QString(const QString&, const QString&, const QString&)> Assinador;
    // Checks the signature of a manifest's XML; false with the reason.
    std::function<bool(const QString&, QString&)> VerificadorAssinatura;
    // Before signing: by default the certificate's company root against the issuer's.
    std::function<void(const TMDFe&)> AntesDeAssinar;
    // The QR-code text of a signed manifest; by default built from UrlQRCode.
    std::function<QString(const TMDFe&)> GeradorQRCode;
    // The "URL-QRCode" entry of the service table for a UF code and environment.
    std::function<QString(int, TFiscTipoAmbiente)> UrlQRCode;
    // Base64 of the RSA-SHA1 signature of a text with the certificate (the QR code's sign).
    std::function<QString(const QString&)> AssinaTexto;

    // Log of the component: an error while saving arrives as "ERRO: " + message;
    // setting `tratado` keeps it from being raised (the save then returns false).
    docfiscal::GeraLog OnGerarLog;

    // Saves an XML file under the configured folders (see tarvo::Gravar).
    bool Gravar(const QString& nomeArquivo, const QString& conteudo, const QString& pasta = {}) const;

    // The DAMDFE that prints the loaded manifests and the events; linking it points it at
    // this component.
    impressao::TFiscMDFeDAMDFeClass* DAMDFE() const { return damdfe_; }
    void setDAMDFE(impressao::TFiscMDFeDAMDFeClass* damdfe);
    // The linked DAMDFE; "Componente DAMDFE não associado." without one.
    impressao::TFiscMDFeDAMDFeClass& DAMDFELigado() const;
    // The DAMDFE of every loaded manifest (preview or printer), and their PDFs.
    void ImprimirDAMDFe();
    void ImprimirDAMDFePDF();

private:
    impressao::TFiscMDFeDAMDFeClass* damdfe_ = nullptr;
};

// The QR-code text of a manifest: url + "?" (when it has none) + "chMDFe=" + key + "&tpAmb=" +
// environment; in contingency also "&sign=" and the Base64 RSA-SHA1 signature of the key.
QString MontaQRCodeMDFe(const QString& url, const QString& chave, TFiscTipoAmbiente ambiente, TFiscTipoEmissao tpEmis,
                        const std::function<QString(const QString&)>& assinaChave);

}  // namespace tarvo::mdfe
