#pragma once

#include <QDateTime>
#include <QString>

namespace tarvo::dfe {

enum class FamiliaDocumento { CTe, CTeOS, MDFe };

// What the accounting hand-off receives of a document or event: status 0 authorized,
// 1 cancelled, 3 closed; `tipo` names the kind of file ("cte", "mdfe", ...).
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

// What the accounting hand-off receives of a registered correction letter.
struct CartaCorrecaoContabil {
    int serie = 0;
    QString chave;
    int numero = 0;
    QString dataHoraEvento;  // dd/MM/yyyy HH:mm:ss
    QString sequencia;
    QString correcao;
    QString arquivoEvento;
};

// The accounting integration of every family: the families' hand-offs pass their documents and
// correction letters here. A failed delivery never stops the workflow that called it: the
// document stays pending (no integration id) and is re-sent from the integration's window.
class ContabilidadeDocumento {
public:
    virtual ~ContabilidadeDocumento() = default;
    // 1 when the server took the document and its id was stored in the family's row, else 0.
    virtual int xmlservidorAPi(bool mostraMensagem, FamiliaDocumento familia, const DocumentoContabil& documento) = 0;
    // Errors are shown only with `mostraMensagem`.
    virtual void EnviaCartaCorrecao(bool mostraMensagem, const CartaCorrecaoContabil& carta) = 0;
};

// The hand-offs to the integrations after a document of any family is authorized or
// cancelled. A family's workflows call them; the integrations decide what each family gets.
class IntegracoesDocumento {
public:
    virtual ~IntegracoesDocumento() = default;
    // Passes the document to ContabilidadeDocumento::xmlservidorAPi.
    virtual void EntregaContabilidade(FamiliaDocumento familia, const DocumentoContabil& documento) = 0;
    // The automatic interchange file (CONEMB for a CT-e) of a document just authorized.
    virtual void GeraEdiAutomatico(FamiliaDocumento familia, int cod) = 0;
};

}  // namespace tarvo::dfe
