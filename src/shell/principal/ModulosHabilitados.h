#pragma once

namespace tarvo {

namespace db {
class Conexao;
}

// Which issuing modules a company may use: CT-e and MDF-e while its initial CT-e number is
// above 0, CT-e OS while its CT-e OS number is. A company without parameters has none.
struct ModulosHabilitados {
    bool cte = false;
    bool mdfe = false;
    bool cteos = false;

    static ModulosHabilitados le(db::Conexao& conexao, int codEmpresa);
};

}  // namespace tarvo
