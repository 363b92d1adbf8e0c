#pragma once

#include "db/DataSet.h"

#include <QString>

namespace tarvo {

class TDM;

// The next free code of a register's key column (largest + 1); 0 after the message
// "Erro ao Buscar ultimo código" with the given detail.
int CodigoNovo(TDM& dm, const QString& tabela, const QString& coluna, const QString& detalhe);

// The rules of the group register: it shows only the group created in it (it opens empty),
// and changes or deletes that group after it was saved.
class CadastroGrupos {
public:
    // The look-up's query, without WHERE: a filter compares NOME_GRUPO.
    static QString selectGrupos();

    explicit CadastroGrupos(TDM& dm);

    db::DataSet& grupos() { return m_grupos; }

    // Each checks the operator's right first; false (after the message) when refused.
    bool novo();
    bool altera();
    // False (after its message) for an empty name or when no code can be obtained.
    bool salva(const QString& nome, bool superGrupo);
    void cancela();
    // Right "E", then the question; false when nothing was deleted.
    bool exclui();

private:
    bool temDireito(const QString& tipo);

    TDM& m_dm;
    db::DataSet m_grupos;
};

}  // namespace tarvo
