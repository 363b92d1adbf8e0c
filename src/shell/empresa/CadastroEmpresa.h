#pragma once

#include "db/DataSet.h"

#include <QList>
#include <QString>
#include <optional>

namespace tarvo {
class TDM;
}

namespace tarvo::empresa {

// The boxes of steps 2 and 3 of the wizard, loaded from and saved to PARAMETROS_CTE.
struct ParametrosCadastro {
    QString Certificado;
    bool CertificadoNoDispositivo = false;  // on a token or smart card, not in the personal store
    QString Senha;
    QString RNTRC;
    QString CIOT;
    int SerieCte = 1;
    int NumeroCte = 0;
    int SerieMdfe = 1;
    int NumeroMdfe = 0;
    int Ambiente = 1;  // 0 production, 1 homologation
    QString LocalBase;
    int SerieCteOs = 1;
    int NumeroCteOs = 0;
    QString RegEstadual;
    QString TAF;
    QString Observacao;
    bool UtilizaSeguro = false;
};

struct Municipio {
    QString codigo;
    QString descricao;
    QString uf;
};

// The step-1 box a validation failure sends the operator to.
enum class CampoEmpresa { Nenhum, Cnpj, Razao, Endereco, Numero, Bairro, Cidade };

// The company registration: the EMPRESA row in edit (or insert) state, the issuing parameters
// of steps 2 and 3, the validation of step 1 and the saves of "Concluir", each with its own
// error message. A row still being edited when the registration ends is cancelled.
class CadastroEmpresa {
public:
    // CodigoEmpresa 0 registers a new company.
    CadastroEmpresa(TDM& dm, int CodigoEmpresa);
    ~CadastroEmpresa();
    CadastroEmpresa(const CadastroEmpresa&) = delete;
    CadastroEmpresa& operator=(const CadastroEmpresa&) = delete;

    int CodigoEmpresa() const { return m_codigoEmpresa; }
    db::DataSet& Empresa() { return m_empresa; }
    const QList<Municipio>& Municipios() const { return m_municipios; }
    ParametrosCadastro Parametros;

    // The application's "XMLs" folder, proposed as the company's base folder.
    QString PastaBasePadrao() const;

    // Checks step 1 in its order; a failure is shown ("Faltam Dados") and names the box.
    CampoEmpresa ValidaPasso1();

    // Saves the company, its PARAMETROS row when missing, its issuing parameters and every
    // user's access to every company, stopping at the first failure (shown). What was saved
    // before the failure stays saved.
    bool Concluir();

private:
    void resetaParametros();
    void carregaParametros();
    void preencheMunicipio();
    bool executaProtegido(const QString& mensagem, const std::function<void()>& passo);
    void gravaEmpresa();
    void gravaParametros();
    void gravaParametrosCte();
    QString senhaGravada() const;
    void concedeEmpresasAosUsuarios();

    TDM& m_dm;
    int m_codigoEmpresa;
    db::DataSet m_empresa;
    QList<Municipio> m_municipios;
    std::optional<QString> m_senhaIlegivel;
};

}  // namespace tarvo::empresa
