#pragma once

#include "cte/transmissao/RecursosCte.h"

#include <QVariantMap>

namespace tarvo::cte {

class LeituraBanco;

// Outcome of sending one CT-e; JaAutorizado: the authority holds this key authorized already.
enum class ResultadoEnvioCte { NaoEnviado, Rejeitado, JaAutorizado, Transmitido, Autorizado };

// The CT-e functions: the assembly of the engine document from the stored rows, its preview
// and the send of one numbered CT-e.
class TdmFuncoesCte {
public:
    explicit TdmFuncoesCte(RecursosCte recursos) : m_r(recursos) {}

    // Builds the document of CT-e `Cod` of the current company into the engine's collection
    // (cleared first). Writes ENVIO_DATA/ENVIO_HORA when still empty. False (after its message)
    // when a check fails; the collection then holds no document.
    bool PreencheDadosCte(int Cod);
    // The assembled, unsigned document on the DACTE preview.
    void Previsualizar(int Cod);
    // Assembles, signs, validates, sends and records one numbered CT-e.
    ResultadoEnvioCte EnviarCte(int Cod);

    // What an authorization gives, once per CT-e: the processed file (and its copy), the DACTE and
    // its PDF, the accounting hand-off, the e-mail to the payer and the automatic CONEMB. `linha`
    // is the CTE row; `documento` holds the authority's protocol.
    void EntregaAutorizado(const QVariantMap& linha, Conhecimento& documento);

    // The copy of a document's XML in the company's extra folder (PASTA_BASE), when one is set; a
    // failure is shown and does not stop the caller.
    void copiaPastaBase(Conhecimento& documento);

    // The CT-e row as the last assembly read it.
    const QVariantMap& QCTe() const { return m_cte; }

private:
    bool leCte(LeituraBanco& leitura, int Cod);
    void gravaDataEnvio();
    void gravaColunas(const QVariantMap& colunas);

    RecursosCte m_r;
    QVariantMap m_cte;
    QVariantMap m_empresa;
};

}  // namespace tarvo::cte
