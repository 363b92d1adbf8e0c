#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A SoftHSM2 token made for one test, in a folder of its own: SOFTHSM2_CONF points at it
// while the object lives. The module reads that setting when it is loaded, so the token
// must exist before the test opens anything on the module.
namespace tarvo::teste {

class TokenTeste {
public:
    static constexpr const char* kPin = "4321";

    // A token holding the keys and certificates of the test PKI named ("empresa", "outra");
    // with `inicializado` false, only the empty slot SoftHSM2 always offers.
    explicit TokenTeste(const QStringList& certificados = {QStringLiteral("empresa")}, bool inicializado = true);
    ~TokenTeste();
    TokenTeste(const TokenTeste&) = delete;
    TokenTeste& operator=(const TokenTeste&) = delete;

    // Empty when the token is ready, else what failed.
    const QString& erro() const { return erro_; }
    // The folder the token's files live in.
    QString pastaTokens() const;

    static QString Modulo();

private:
    bool Executa(const QString& programa, const QStringList& argumentos);

    QTemporaryDir pasta_;
    QByteArray confAnterior_;
    QString erro_;
};

// The serial text of a certificate of the test PKI, as the engine writes it.
QString SeriePki(const QString& nome);

}  // namespace tarvo::teste
