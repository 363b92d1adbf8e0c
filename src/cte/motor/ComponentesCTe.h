#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace tarvo {
class TDM;
}
namespace tarvo::webservices {
class TFiscCTeServicos;
}
namespace tarvo::impressao {
class TFiscCTeDACTEClass;
}

namespace tarvo::cte {

class TFiscCTe;

// The CT-e (and CT-e OS) engine of the program: the document component, its web services and
// the DACTE printer linked to both, with the load of the company's parameters into them. One
// lives in the main data module for as long as the connection does.
class ComponentesCTe {
public:
    explicit ComponentesCTe(TDM& dm);
    ~ComponentesCTe();

    // The data module's components, made on first use.
    static ComponentesCTe& de(TDM& dm);

    TFiscCTe& fisc() { return *m_fisc; }
    webservices::TFiscCTeServicos& servicos() { return *m_servicos; }
    impressao::TFiscCTeDACTEClass& dacte() { return *m_dacte; }

    // The selected company's issuing parameters read again from the database (creating the
    // company's folders) and applied to the components (model 67 with CTEOS, else 57). Errors
    // are shown to the operator; what was applied before the failing step stays applied.
    // Runs when a company is chosen or edited.
    void CarregaParametros(bool CTEOS);

    // The same parameters applied before an operation: read only when the selected company is
    // not the one last read, applied every time (they also reset what a print changed).
    void AplicaParametros(bool CTEOS);

    // Folder of a document's PDF (model 57 or 67) below the DACTE's PDF folder.
    QString GetPathPDF(int Modelo, const QDate& Data) const;

private:
    // The company's row and what was derived from it when it was last read.
    struct ParametrosLidos {
        int empresa = 0;
        QVariantMap linha;
        QString pastaPdf;
        QString senha;
        QString moduloPkcs11;  // the workstation's, from its INI
    };
    void aplica(const ParametrosLidos& lidos, bool CTEOS);
    void aplicaMostrandoErro(const std::function<void()>& passo);

    TDM& m_dm;
    std::unique_ptr<ParametrosLidos> m_lidos;
    std::unique_ptr<TFiscCTe> m_fisc;
    std::unique_ptr<webservices::TFiscCTeServicos> m_servicos;
    std::unique_ptr<impressao::TFiscCTeDACTEClass> m_dacte;
};

}  // namespace tarvo::cte
