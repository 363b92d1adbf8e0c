#pragma once

#include "db/Consulta.h"

#include <QHash>

namespace tarvo::sped {

// The current row of an executed query by column name, the names looked up once: a long pass
// reads every column of every row.
class ColunasConsulta {
public:
    explicit ColunasConsulta(const db::Consulta& consulta) : m_consulta(consulta)
    {
        for (int i = 0; i < consulta.colunas(); ++i)
            m_indices.insert(consulta.nomeColuna(i), i);
    }

    QVariant valor(const QString& nome) const
    {
        const auto indice = m_indices.constFind(nome);
        return indice == m_indices.cend() ? m_consulta.valor(nome) : m_consulta.valor(*indice);
    }

private:
    const db::Consulta& m_consulta;
    QHash<QString, int> m_indices;
};

}  // namespace tarvo::sped
