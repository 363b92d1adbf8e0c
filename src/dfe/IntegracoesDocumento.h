#pragma once

#include <QDateTime>
#include <QString>

namespace tarvo::dfe {

enum class FamiliaDocumento { CTe, CTeOS, MDFe };

// What the accounting hand-off receives of a document or event: status 0 authorized,
// 1 cancelled; `tipo` names the kind of file ("cte", "mdfe", ...).
struct DocumentoContabil {
    int cod = 0;
    QString arquivoXml;
    QDateTime dhEmi;
    int modelo = 0;
    int numero = 0;
    int status = 0;
    int serie = 0;
    QString chave;
    QString tipo;
};

// The hand-offs to the integrations after a document of any family is authorized or
// cancelled. A family's workflows call them; the integrations decide what each family gets.
class IntegracoesDocumento {
public:
    virtual ~IntegracoesDocumento() = default;
    virtual void EntregaContabilidade(FamiliaDocumento familia, const DocumentoContabil& documento) = 0;
    // The automatic interchange file (CONEMB for a CT-e) of a document just authorized.
    virtual void GeraEdiAutomatico(FamiliaDocumento familia, int cod) = 0;
};

}  // namespace tarvo::dfe
