#pragma once

#include <QString>
#include <stdexcept>

namespace tarvo {

// Why a stored secret could not be written or read, in Portuguese; callers put what the secret
// is in front ("Não foi possível ler a senha do certificado: " + mensagem()).
class ErroSegredo : public std::runtime_error {
public:
    explicit ErroSegredo(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
    QString mensagem() const { return QString::fromStdString(what()); }
};

// Short secrets kept in the database, encrypted with AES-256-GCM under the key of secrets of
// the workstation (a local setting; every workstation of one database needs the same key).
// Stored form: "enc1:" followed by the Base64 of the 12-byte nonce, the ciphertext and the
// 16-byte tag.
class CofreSegredos {
public:
    // The key as the configuration holds it (Base64 of 32 bytes); empty when there is none.
    explicit CofreSegredos(QString chave);
    static CofreSegredos daEstacao(const QString& pastaAplicacao);

    // A new random key, in the configuration's form.
    static QString novaChave();

    // Length of the stored form of a secret of `bytes` UTF-8 bytes.
    static int tamanhoCifrado(int bytes);

    QString cifra(const QString& segredo) const;
    // A value without the prefix (written before secrets were encrypted) comes back as it is.
    QString decifra(const QString& gravado) const;

private:
    QByteArray chave() const;

    QString m_chave;
};

}  // namespace tarvo
