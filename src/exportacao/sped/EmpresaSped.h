#pragma once

#include "exportacao/sped/PeriodoSped.h"

#include <QVariantMap>

namespace tarvo::db {
class Conexao;
}

namespace tarvo::sped {

class EscritorEfd;

// The company's row as the file needs it: identification (0000, 0005), accountant (0100) and
// the state's revenue code of the assessment.
class EmpresaSped {
public:
    // Throws RecusaSped when the company is missing, has no CNPJ or lacks the accountant's data.
    static EmpresaSped le(db::Conexao& conexao, int codEmpresa);

    // The CNPJ without punctuation, letters kept.
    QString cnpj() const;
    QString codigoReceita() const;

    void escreveIdentificacao(const PeriodoSped& periodo, EscritorEfd& escritor) const;

private:
    explicit EmpresaSped(QVariantMap linha) : m_linha(std::move(linha)) {}
    QString texto(const char* coluna) const;
    void verifica() const;

    QVariantMap m_linha;
};

}  // namespace tarvo::sped
