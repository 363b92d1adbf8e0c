#pragma once

#include "cte/transmissao/EnvioCte.h"

#include <QVariantMap>

namespace tarvo::cte {

// The actions of the CT-e list on the selected CT-e besides sending: those that talk to the tax
// authority or close a number, and those that need only the stored authorized document.
class AcoesCte {
public:
    explicit AcoesCte(RecursosCte recursos) : m_r(recursos), m_envio(recursos), m_funcoes(recursos) {}

    void Cancelar(int cod);
    void Inutilizar(int cod);
    void ConsultarCte(int cod);
    void DownloadXml(int cod);
    void ConsultaWS();

    void Imprimir(int cod);
    void SalvarPdf(int cod);
    void SalvarXml(int cod);
    void Visualizar(int cod);
    // The XML and PDF files of the selected CT-e, in one archive, in the e-mail window addressed
    // to the payer of the first; `cod` is the current row.
    void Email(int cod, const QList<int>& selecionados);

    // The connection-settings advice shown on Windows when the authority did not answer.
    static const QString kAvisoConexao;

private:
    // What the operator is told when the authority did not answer: on Windows the advice about
    // its internet options; elsewhere, where that panel does not exist, the cause of the failure.
    QString avisoConexao() const;

    // The checks of the document actions, then the authorized XML loaded into the engine (the
    // DACTE marked cancelled for a cancelled CT-e). False after the refusal's message.
    bool carregaAutorizado(const QVariantMap& linha);

    RecursosCte m_r;
    EnvioCte m_envio;
    TdmFuncoesCte m_funcoes;
};

}  // namespace tarvo::cte
