#pragma once

#include "db/DataSet.h"

namespace tarvo::cte {

// The correction rows (CTE_CCE) of one CT-e, newest first, with DESC_STATUS ("NAO ENVIADO" or
// "ENVIADO"). A new row takes SEQ = the CT-e's largest + 1 and the CT-e's codes; a sent row
// (STATUS 1) cannot be changed: posting a change to it is refused.
class LinhasCartaCorrecao : public db::DataSet {
    Q_OBJECT
public:
    LinhasCartaCorrecao(db::Conexao& conexao, int codCte, int codEmp, QObject* parent = nullptr);

    int codCte() const { return m_codCte; }
    int codEmp() const { return m_codEmp; }

    // The current row was sent (as stored, whatever is being typed).
    bool enviada() const;
    bool enviadaNaLinha(int linha) const;
    // The next SEQ of the CT-e.
    int proximaSequencia() const;

private:
    db::Conexao& m_conexao;
    int m_codCte;
    int m_codEmp;
};

}  // namespace tarvo::cte
