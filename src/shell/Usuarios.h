#pragma once

#include "db/DataSet.h"

#include <QString>

namespace tarvo {

class TDM;
class TFiscMail;

// The rules of the user register: the USUARIO rows with their group's name, the code of a
// new user, the group typed by code, the company links of the current user and the mail
// password, kept scrambled.
class CadastroUsuarios {
public:
    // The list query, without WHERE: a filter adds its own condition on one of its columns.
    static QString selectUsuarios();
    // Compared by a filter on the group's name.
    static QString expressaoNomeGrupo();
    // The company look-up's query, without WHERE: a filter compares RAZAO_EMP.
    static QString selectEmpresas();

    explicit CadastroUsuarios(TDM& dm);

    db::DataSet& usuarios() { return m_usuarios; }
    db::DataSet& vinculos() { return m_vinculos; }

    // Leaving the group box: empty or "0" clears the group; an unknown code is refused with
    // its message (false: the box must be cleared and focused again).
    bool defineGrupo(const QString& codigo);

    // Company links, managed while a saved user is shown and not being edited.
    bool podeEditarVinculos() const;
    // Starts a link to the company; false (after its message) when the company does not
    // exist or is already linked.
    bool iniciaVinculo(int codEmpresa);
    // Posts the started link; false (after its message, the link cancelled) on failure.
    bool salvaVinculo();
    // Asks and deletes the selected link; false when nothing was deleted.
    bool excluiVinculo();
    void cancelaVinculo();

    // The mail password typed into its box, stored scrambled. A password with characters the
    // scrambling cannot keep is refused with a message (false) and nothing is stored.
    bool defineSenhaEmail(const QString& digitada);
    // True when a new mail password was stored in this edit.
    bool senhaEmailAlterada() const;
    // Leaving the sender address: with a new password, offers the provider's settings.
    void remetenteDefinido(const QString& endereco);

    // "Testar Conexão": a test message from the sender address to the return address, sent
    // by the mail component with the user's settings; its events report the outcome. False
    // (after the warning) when the return address is not an address.
    bool testaConexao(TFiscMail& mail);

    // Back to the list: every pending change is dropped.
    void cancelaPendencias();

private:
    void antesGravarUsuario(db::DataSet& dados);
    void releVinculos();

    TDM& m_dm;
    db::DataSet m_usuarios;
    db::DataSet m_vinculos;
};

}  // namespace tarvo
