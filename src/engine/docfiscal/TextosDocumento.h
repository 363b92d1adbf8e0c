#pragma once

#include <QString>

namespace tarvo::docfiscal {

// The XML texts of one fiscal document: as generated or read, and as signed.
class TextosDocumento {
public:
    const QString& XMLOriginal() const { return xmlOriginal_; }
    // Also sets the signed text when the XML holds a signature, clears it otherwise.
    void setXMLOriginal(const QString& xml);
    bool Assinado() const { return !xmlAssinado_.isEmpty(); }
    // Signed and validated since its XML last changed: ready to send as it is.
    bool ProntoParaEnvio() const { return validadoAssinado_; }

protected:
    // The signed text when there is one, the original otherwise.
    const QString& XmlAtual() const { return xmlAssinado_.isEmpty() ? xmlOriginal_ : xmlAssinado_; }
    const QString& XmlAssinadoGuardado() const { return xmlAssinado_; }
    // The original text just set is the signed one.
    void MarcaAssinado() { xmlAssinado_ = xmlOriginal_; }
    // The current text passed the schemas.
    void MarcaValidado() { validadoAssinado_ = Assinado(); }

private:
    QString xmlOriginal_, xmlAssinado_;
    bool validadoAssinado_ = false;
};

}  // namespace tarvo::docfiscal
