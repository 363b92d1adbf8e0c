#pragma once

#include "engine/cte/ConfiguracoesCTe.h"
#include "engine/cte/EscritorCTe.h"
#include "engine/cte/TCTe.h"
#include "engine/docfiscal/ColecaoDocumentos.h"
#include "engine/docfiscal/TextosDocumento.h"
#include "engine/seguranca/TDFeSSL.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tarvo::cte {

// Engine failure concerning a CT-e.
class EFiscCTeException : public EFiscException {
public:
    using EFiscException::EFiscException;
};

class TFiscCTe;

// One document of the collection with its XML texts and the results of the
// last generation, validation and business-rule check.
class Conhecimento : public docfiscal::TextosDocumento {
public:
    explicit Conhecimento(TFiscCTe& fisc);

    TCTe CTe;
    QString NomeArq;
    // The PDF last written for this document by the DACTE.
    QString NomeArqPDF;
    QString Alertas;
    QString ErroValidacao, ErroValidacaoCompleto, ErroRegrasdeNegocios;

    // The signed XML; reading it signs the document when it is still empty.
    const QString& XMLAssinado();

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
    bool ValidarRegrasdeNegocios();
    // The component's signature check; false with the reason (also kept in ErroValidacao).
    bool VerificarAssinatura(QString& erro);
    bool GravarXML(const QString& nomeArquivo = {}, const QString& pasta = {});
    void LerXML(const QString& xml);
    // key + "-cte.xml"; raises "ID Inválido. Impossível Salvar XML" without a key.
    QString CalcularNomeArquivo() const;

private:
    OpcoesEscritaCTe OpcoesEscrita() const;
    QString XmlParaValidar();
    TFiscCTe& fisc_;
};

// The documents of the component, operated in index order.
class TConhecimentos : public docfiscal::ColecaoDocumentos<TFiscCTe, Conhecimento, EFiscCTeException> {
public:
    explicit TConhecimentos(TFiscCTe& dono);

    void GerarCTe() { GerarXML(); }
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
    docfiscal::GeraLog OnGerarLog;

    // Saves an XML file under the configured folders (see tarvo::Gravar).
    bool Gravar(const QString& nomeArquivo, const QString& conteudo, const QString& pasta = {}) const;
};

}  // namespace tarvo::cte
