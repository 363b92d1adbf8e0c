/*
 * Keeps the token cycle for one company. The constructor reads the settings once.
 * ValidaGeraTokenIni keeps the stored token unless renewal is forced or the token is missing,
 * unreadable or within 60 seconds of expiry; otherwise it asks the server, writes the new token
 * with gravaToken and reads the settings file again. comToken runs each operation after that check
 * and retries it at most once after a 401.
 */
#include "integracao/contabil/SessaoContabil.h"

namespace tarvo::contabil {

namespace {

// A token this close to its expiry is renewed before use.
constexpr int kMargemValidadeSeg = 60;

}  // namespace

SessaoContabil::SessaoContabil(const QString& pastaAplicacao, int codEmpresa, ServidorContabil& servidor)
    : m_pastaAplicacao(pastaAplicacao),
      m_codEmpresa(codEmpresa),
      m_servidor(servidor),
      m_configuracao(leConfiguracao(pastaAplicacao, codEmpresa))
{
}

RespostaContabil SessaoContabil::ValidaGeraTokenIni(bool forcar)
{
    const QDateTime validade = m_configuracao.validadeToken();
    // For example, with a validity of 10:00:30 and a current time of 09:59:45, now plus 60 seconds
    // is 10:00:45, which is not earlier, so the token is renewed.
    if (!forcar && !m_configuracao.TOKEN.isEmpty() && validade.isValid() &&
        QDateTime::currentDateTime().addSecs(kMargemValidadeSeg) < validade)
        return {true, 0, {}, false};
    TokenContabil token;
    RespostaContabil resposta = m_servidor.GeraToken(m_configuracao, token);
    if (!resposta.ok) {
        resposta.mensagem = QStringLiteral("não foi possível obter o token de acesso: ") + resposta.mensagem;
        return resposta;
    }
    gravaToken(m_pastaAplicacao, m_codEmpresa, token.valor, token.validade);
    // Operations read TOKEN from `m_configuracao`, so without this reload the retry in comToken
    // would send the old token again.
    m_configuracao = leConfiguracao(m_pastaAplicacao, m_codEmpresa);
    return resposta;
}

RespostaContabil SessaoContabil::comToken(const std::function<RespostaContabil(const ConfiguracaoContabil&)>& operacao)
{
    RespostaContabil token = ValidaGeraTokenIni();
    if (!token.ok)
        return token;
    RespostaContabil resposta = operacao(m_configuracao);
    if (!resposta.tokenRecusado)
        return resposta;
    // A forced renewal is used because the stored token may still look valid locally even though
    // the server refused it.
    token = ValidaGeraTokenIni(true);
    return token.ok ? operacao(m_configuracao) : token;
}

}  // namespace tarvo::contabil
