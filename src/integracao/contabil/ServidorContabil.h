#pragma once

#include "dfe/IntegracoesDocumento.h"
#include "integracao/contabil/ConfiguracaoContabil.h"

#include <QDateTime>
#include <QString>

namespace tarvo::contabil {

// An answer of the accounting server: the integration id when it took the request, otherwise
// why not. `tokenRecusado` marks a refused (expired or revoked) access token.
struct RespostaContabil {
    bool ok = false;
    qint64 id = 0;
    QString mensagem;
    bool tokenRecusado = false;
};

struct TokenContabil {
    QString valor;
    QDateTime validade;
};

// The accounting server's operations; where it is and how to sign in come from the settings,
// the token from the settings file.
class ServidorContabil {
public:
    virtual ~ServidorContabil() = default;
    virtual RespostaContabil GeraToken(const ConfiguracaoContabil& configuracao, TokenContabil& token) = 0;
    // A document of the company with that CNPJ (without punctuation).
    virtual RespostaContabil AddOrUpdateNota(const ConfiguracaoContabil& configuracao,
                                             const dfe::DocumentoContabil& documento, const QString& cnpj) = 0;
    // A correction letter of the company with that code and CNPJ (as stored).
    virtual RespostaContabil AddCceTv(const ConfiguracaoContabil& configuracao, const dfe::CartaCorrecaoContabil& carta,
                                      int codEmpresa, const QString& cnpj) = 0;
    // The id of the document with that key.
    virtual RespostaContabil GetNotaChave(const ConfiguracaoContabil& configuracao, const QString& chave) = 0;
    // The server's account of the document with that id, in `mensagem`.
    virtual RespostaContabil ConsultaIntegraApiTidHTTP(const ConfiguracaoContabil& configuracao, qint64 id) = 0;
};

}  // namespace tarvo::contabil
