#pragma once

#include "integracao/contabil/ConfiguracaoContabil.h"
#include "integracao/contabil/IntegracaoContabil.h"
#include "integracao/contabil/ServidorContabilHttp.h"
#include "shell/ShellComBanco.h"
#include "support/ServidorLocal.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>

namespace tarvo::teste {

// Company 1 of a home made by the set-up, its XML folders in a temporary folder, and the
// accounting test peer (servidor_contabil.py over HTTPS with the test PKI) with the options given.
class ContabilComBanco : public ShellComBanco {
protected:
    void SetUp() override;

    // Starts the peer; `opcoes` are added to its command line.
    void iniciaServidor(const QStringList& opcoes = {});
    // The settings file of company 1: the peer's address, its user and password, the test CA.
    contabil::ConfiguracaoContabil configuracao(const QString& tipo = contabil::kTipoOnvio) const;
    void configura(const QString& tipo = contabil::kTipoOnvio);
    // The peer's estado.json.
    QJsonObject estado() const;

    // A 44-digit key of company 1's CT-e `numero`.
    static QString chave(int numero, int modelo = 57);
    // An authorized CT-e row of a company with its processed XML in the year's folder; the path.
    QString cteAutorizado(int cod, int codEmpresa, int numero, int ano = 0);
    QVariant idIntegracao(const QString& tabela, const QString& colunaCod, int cod, int codEmpresa) const;
    QString cteXml(const QString& chave) const;

    QTemporaryDir pastas;
    std::unique_ptr<ServidorLocal> servidor;
    QString pastaServidor;
    contabil::ServidorContabilHttp http{10000};
    std::unique_ptr<contabil::IntegracaoContabil> integracao;
};

}  // namespace tarvo::teste
