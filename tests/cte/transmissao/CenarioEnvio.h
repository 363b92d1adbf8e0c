#pragma once

#include "AmbienteCte.h"
#include "ApoioWebServices.h"
#include "cte/transmissao/AcoesCte.h"
#include "cte/transmissao/EnvioCte.h"

#include <gtest/gtest.h>

namespace tarvo::teste {

// A company issuing in series 1 from a number no other test of this simulator uses, its CT-e
// services, and what the tests read back.
class CenarioEnvio : public ::testing::Test {
protected:
    explicit CenarioEnvio(const QString& servicos = {}) : ambiente(servicos) { proximoNumero(); }

    // Makes NUMERO_INICIAL a fresh number, with a stored CT-e holding the one before, so that no
    // gap question is asked.
    int proximoNumero();
    int numeroInicial() const;
    QVariantMap linha(int cod) const { return fabrica.linha(cod); }
    QString coluna(int cod, const char* nome) const { return linha(cod).value(QString::fromLatin1(nome)).toString(); }
    // The messages shown so far, as "text|caption|kind".
    QStringList mensagens() const;
    // The authorized file of a key in the current year's folder.
    QString arquivoAutorizado(const QString& chave) const;
    // The processed cancellation event of a key in the event folder of the current year.
    QString arquivoCancelamento(const QString& chave) const;
    // Sends a CT-e and expects it authorized; its key.
    QString autoriza(int cod);
    // The row back to "key without status", as after a crash between writing the key and
    // recording the reply.
    void perdeStatus(int cod);

    AmbienteCte ambiente;
    FabricaCte fabrica{ambiente.home};
    cte::EnvioCte envio{ambiente.recursos()};
    cte::AcoesCte acoes{ambiente.recursos()};
};

// `xmllint --schema` of a file against an official CT-e schema; empty when it validates.
QString ValidaComXmllint(const QString& arquivo, const QString& esquema);

// A processed event file that exists, validates against procEventoCTe and whose signature
// `xmlsec1` verifies.
::testing::AssertionResult EventoProcessadoValido(const QString& arquivo);

}  // namespace tarvo::teste
