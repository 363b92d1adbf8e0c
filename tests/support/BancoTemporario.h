#pragma once

#include "db/Conexao.h"

#include <QTemporaryDir>
#include <memory>

namespace tarvo::teste {

// A fresh, empty embedded database in a temporary folder, removed at the end.
class BancoTemporario {
public:
    BancoTemporario();

    db::ParametrosConexao parametros() const { return m_parametros; }
    QString pasta() const { return m_pasta.path(); }
    db::Conexao& conexao() { return *m_conexao; }

private:
    QTemporaryDir m_pasta;
    db::ParametrosConexao m_parametros;
    std::unique_ptr<db::Conexao> m_conexao;
};

}  // namespace tarvo::teste
