#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace tarvo {
class TDM;
}

namespace tarvo::empresa {

// One company of the selection list.
struct EmpresaListada {
    int COD_EMP = 0;
    QString RAZAO_EMP;
    int TIPO_EMP = 0;
    QString CNPJ_EMP;
    QString EST_EMP;
    QString CAMINHO_FOTO_EMP;
};

// The company selection: the companies the logged-in user may work for, the search over them,
// the choice that makes one the selected company, and the administrator's password that a
// new company needs.
class SelecaoEmpresa {
public:
    explicit SelecaoEmpresa(TDM& dm) : m_dm(dm) {}

    // The user's companies by code. An error is shown ("Erro ao buscar empresa!") and the rows
    // read until then are returned.
    QList<EmpresaListada> Lista();

    // A company by code, whoever is logged in (a command line names its company); nothing when
    // no such company exists.
    std::optional<EmpresaListada> PorCodigo(int codigo);

    // The placeholder company of a fresh database: the user's only company, named "EMPRESA TESTE".
    static bool SoEmpresaProvisoria(const QList<EmpresaListada>& empresas);

    // Whether the code, the name or the CNPJ contains the text; every company for an empty text.
    static bool AtendeFiltro(const EmpresaListada& empresa, const QString& texto);

    // Makes the company the selected one: the context values, the updater's Update.INI (a
    // failure is shown, the company stays selected) and the company's base folder.
    void Entrar(const EmpresaListada& empresa);

    // The typed password equals the administrator password of the local settings.
    bool SenhaAdministradorConfere(const QString& senha) const;

private:
    TDM& m_dm;
};

}  // namespace tarvo::empresa
