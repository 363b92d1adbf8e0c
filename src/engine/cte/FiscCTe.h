#pragma once

#include "engine/cte/ConfiguracoesCTe.h"
#include "engine/cte/TCTe.h"
#include "engine/seguranca/TDFeSSL.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace tarvo::cte {

// Engine failure concerning a CT-e.
class EFiscCTeException : public EFiscException {
public:
    using EFiscException::EFiscException;
};

class TFiscCTe;

// One document of the collection with its XML texts and the results of the
// last generation, validation and business-rule check.
class Conhecimento {
public:
    explicit Conhecimento(TFiscCTe& fisc);

    TCTe CTe;
    QString NomeArq;
    // The PDF last written for this document by the DACTE.
    QString NomeArqPDF;
    QString Alertas;
    QString ErroValidacao, ErroValidacaoCompleto, ErroRegrasdeNegocios;

    const QString& XMLOriginal() const { return xmlOriginal_; }
    // Also sets XMLAssinado when the text holds a signature, clears it otherwise.
    void setXMLOriginal(const QString& xml);
    // The signed XML; reading it signs the document when it is still empty.
    const QString& XMLAssinado();
    bool Assinado() const { return !xmlAssinado_.isEmpty(); }
    // Loads an XML text into the model.
    void setXML(const QString& xml) { LerXML(xml); }

    bool Confirmado() const { return CTe.procCTe.cStat == 100 || CTe.procCTe.cStat == 150; }
    bool Processado() const { return Confirmado(); }
    bool Cancelado() const;
    int cStat() const { return CTe.procCTe.cStat; }
    QString Msg() const { return CTe.procCTe.xMotivo; }
    // The 44 characters of the key in infCte.Id.
    QString NumID() const;

    QString GerarXML();
    // Generates, signs (the component's signer), reads the signature back, adds
    // the QR code and generates again.
    void Assinar();
    // Modal block, then the whole document, against the official schemas.
    void Validar();
    // Signed and validated since its XML last changed: ready to send as it is.
    bool ProntoParaEnvio() const { return validadoAssinado_; }
    bool ValidarRegrasdeNegocios();
    bool GravarXML(const QString& nomeArquivo = {}, const QString& pasta = {});
    void LerXML(const QString& xml);
    // key + "-cte.xml"; raises "ID Inválido. Impossível Salvar XML" without a key.
    QString CalcularNomeArquivo() const;

private:
    QString XmlParaValidar();
    TFiscCTe& fisc_;
    QString xmlOriginal_, xmlAssinado_;
    bool validadoAssinado_ = false;
};

// The documents of the component, operated in index order.
class TConhecimentos {
public:
    explicit TConhecimentos(TFiscCTe* owner);

    Conhecimento& Add();
    Conhecimento& Insert(int indice);
    void Clear() { itens_.clear(); }
    int Count() const { return int(itens_.size()); }
    Conhecimento& Items(int indice) { return *itens_.at(std::size_t(indice)); }
    Conhecimento& operator[](int indice) { return Items(indice); }

    void GerarCTe();
    void Assinar();
    void Validar();
    bool VerificarAssinatura(QString& erros);
    bool ValidarRegrasdeNegocios(QString& erros);
    bool LoadFromFile(const QString& caminho, bool gerarCTe = false);
    bool LoadFromString(const QString& xml, bool gerarCTe = false);
    bool GravarXML(const QString& caminhoArquivo = {});

private:
    TFiscCTe* fisc_;
    std::vector<std::unique_ptr<Conhecimento>> itens_;
};

// The CT-e component: configuration, documents, its security object and the
// hooks through which signing and the QR code are done (by default with SSL).
class TFiscCTe {
public:
    // pastaBase: the application's folder (default of every path setting).
    explicit TFiscCTe(const QString& pastaBase);
    TFiscCTe(const TFiscCTe&) = delete;
    TFiscCTe& operator=(const TFiscCTe&) = delete;

    TConfiguracoesCTe Configuracoes;
    // Certificate, signature and HTTPS; the certificate settings are forwarded to it.
    TDFeSSL SSL;
    TConhecimentos Conhecimentos;

    // Signs a document: (XML, document element, signed element) -> signed XML.
    std::function<QString(const QString&, const QString&, const QString&)> Assinador;
    // Checks the signature of a document's XML (document element given); false with the reason.
    std::function<bool(const QString&, const QString&, QString&)> VerificadorAssinatura;
    // Before signing: by default the certificate's company root against the issuer's;
    // the application may install its own. Raises to stop.
    std::function<void(const TCTe&)> AntesDeAssinar;
    // The QR-code text of a signed document; empty leaves it out. By default built
    // from UrlQRCode, when the service table has given it.
    std::function<QString(const TCTe&)> GeradorQRCode;
    // The "URL-QRCode" entry of the service table for a UF code and environment.
    std::function<QString(int, TFiscTipoAmbiente)> UrlQRCode;

    // Log of the component: an error while saving arrives as "ERRO: " + message;
    // setting `tratado` keeps it from being raised (the save then returns false).
    std::function<void(const QString& mensagem, bool& tratado)> OnGerarLog;

    // Saves an XML file under the configured folders (see tarvo::Gravar).
    bool Gravar(const QString& nomeArquivo, const QString& conteudo, const QString& pasta = {}) const;
};

}  // namespace tarvo::cte
