/*
 * Declares the HTTP implementation of ServidorContabil. Each instance holds one time-out, which is
 * used for every request it sends.
 */
#pragma once

#include "integracao/contabil/ServidorContabil.h"

namespace tarvo::contabil {

// The accounting server over HTTPS with JSON bodies (docs/integracao-contabil.md).
class ServidorContabilHttp : public ServidorContabil {
public:
    // The default of 30000 ms is 30 seconds for each request.
    explicit ServidorContabilHttp(int timeOutMs = 30000) : m_timeOutMs(timeOutMs) {}
    RespostaContabil GeraToken(const ConfiguracaoContabil& configuracao, TokenContabil& token) override;
    RespostaContabil AddOrUpdateNota(const ConfiguracaoContabil& configuracao, const dfe::DocumentoContabil& documento,
                                     const QString& cnpj) override;
    RespostaContabil AddCceTv(const ConfiguracaoContabil& configuracao, const dfe::CartaCorrecaoContabil& carta,
                              int codEmpresa, const QString& cnpj) override;
    RespostaContabil GetNotaChave(const ConfiguracaoContabil& configuracao, const QString& chave) override;
    RespostaContabil ConsultaIntegraApiTidHTTP(const ConfiguracaoContabil& configuracao, qint64 id) override;

private:
    // Copied into OpcoesHttp::timeOutMs for every exchange, including the token request.
    int m_timeOutMs;
};

}  // namespace tarvo::contabil
