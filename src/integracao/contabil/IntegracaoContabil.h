#pragma once

#include "dfe/IntegracoesDocumento.h"
#include "integracao/contabil/ServidorContabil.h"

#include <optional>

namespace tarvo {
class TDM;
class Interacao;
}  // namespace tarvo

namespace tarvo::contabil {

class SessaoContabil;

// Caption of the integration's messages.
inline const QString kTituloContabil = QStringLiteral("Integração Contábil");

// The deliveries of the current company's documents and correction letters to the accounting
// server, and the integration id written back to the document's row of that company.
class IntegracaoContabil : public dfe::ContabilidadeDocumento {
public:
    IntegracaoContabil(TDM& dm, Interacao& interacao, ServidorContabil& servidor);

    int xmlservidorAPi(bool mostraMensagem, dfe::FamiliaDocumento familia,
                       const dfe::DocumentoContabil& documento) override;
    void EnviaCartaCorrecao(bool mostraMensagem, const dfe::CartaCorrecaoContabil& carta) override;

    // The company's session; empty (after the message) when its password cannot be read.
    std::optional<SessaoContabil> abreSessao();

    // AddOrUpdateNota with the session's token; the answer's id is not stored yet.
    RespostaContabil enviaDocumento(SessaoContabil& sessao, const dfe::DocumentoContabil& documento);
    // AddCceTv of a letter, with the session's token.
    RespostaContabil enviaCarta(SessaoContabil& sessao, const dfe::CartaCorrecaoContabil& carta);
    // The id in the family's row of the current company; false when the database refused it.
    bool gravaId(dfe::FamiliaDocumento familia, int cod, qint64 id);
    // A delivery that failed, in the daily log: the document stays pending.
    void registraPendencia(const QString& chave, const QString& motivo);

    TDM& dm() { return m_dm; }
    Interacao& interacao() { return m_interacao; }

private:
    void erro(const QString& mensagem);
    void registra(const QString& texto);

    TDM& m_dm;
    Interacao& m_interacao;
    ServidorContabil& m_servidor;
};

// The hand-offs of every family with the HTTPS client: what a family's
// IntegracoesDocumento::EntregaContabilidade and its correction letter call.
int EntregaContabilidade(TDM& dm, Interacao& interacao, dfe::FamiliaDocumento familia,
                         const dfe::DocumentoContabil& documento);
void EntregaCartaCorrecao(TDM& dm, Interacao& interacao, bool mostraMensagem, const dfe::CartaCorrecaoContabil& carta);

}  // namespace tarvo::contabil
