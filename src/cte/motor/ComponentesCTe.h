#pragma once

#include <QDate>
#include <QString>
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

    // The selected company's issuing parameters into the components (model 67 with CTEOS,
    // else 57), creating the company's folders. Errors are shown to the operator; what was
    // applied before the failing step stays applied.
    void CarregaParametros(bool CTEOS);

    // Folder of a document's PDF (model 57 or 67) below the DACTE's PDF folder.
    QString GetPathPDF(int Modelo, const QDate& Data) const;

private:
    TDM& m_dm;
    std::unique_ptr<TFiscCTe> m_fisc;
    std::unique_ptr<webservices::TFiscCTeServicos> m_servicos;
    std::unique_ptr<impressao::TFiscCTeDACTEClass> m_dacte;
};

}  // namespace tarvo::cte
