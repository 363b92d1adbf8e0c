#pragma once

#include "engine/seguranca/DadosCertificado.h"

#include <QByteArray>
#include <QString>

namespace tarvo::seguranca {

// The user's personal certificate store: a folder holding each imported certificate as
// its PKCS#12 file (the key never leaves it) beside its public certificate, so listing
// needs no password. Both files are named by the certificate's thumbprint.
class RepositorioCertificados {
public:
    explicit RepositorioCertificados(QString pasta);

    // The folder of the current user's stores, under the user's data folder; each store
    // is a sub-folder named by the store's name ("My" is the personal one).
    static QString PastaBasePadrao();

    const QString& pasta() const { return pasta_; }

    // Every certificate of the store; a store that was never written to is empty.
    // Raises "Erro ao abrir o repositório de certificados: " + folder when it cannot be read.
    ListaCertificados Listar() const;

    // Checks the PKCS#12 data with its password and stores it; a wrong password or invalid
    // data raise the PKCS#12 messages and store nothing.
    TDadosCertificado Importar(const QByteArray& dadosPfx, const QString& senha);
    TDadosCertificado ImportarArquivo(const QString& arquivoPfx, const QString& senha);

    // The PKCS#12 data of the first certificate whose serial text equals the given one
    // exactly; raises "Certificado Série: "<serial>", não encontrado!" when there is none.
    QByteArray DadosPfx(const QString& numeroSerie) const;

private:
    struct Entrada {
        QString arquivoPfx;
        TDadosCertificado dados;
    };
    QList<Entrada> Entradas() const;

    QString pasta_;
};

// The bytes of a file; raises "Arquivo: " + path + " não encontrado" when it cannot be read.
QByteArray LerArquivo(const QString& caminho);

}  // namespace tarvo::seguranca
