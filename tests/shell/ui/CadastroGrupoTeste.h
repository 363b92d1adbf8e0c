#pragma once

#include "db/Conexao.h"
#include "shell/ui/TfrmCadNovo.h"

namespace tarvo::teste {

// A small register over GRUPO_USUARIO built the way the program's registers are: the base
// window, a DataSet with its defaults, the grid columns, the filter query and two bound
// widgets ("edtNome" and the "SIM"/"NÃO" combo "cbSuper").
class CadastroGrupoTeste : public ui::TfrmCadNovo {
    Q_OBJECT
public:
    CadastroGrupoTeste(db::Conexao& conexao, Interacao& interacao, VerificaAcesso acesso, bool abre = true);

    using ui::TfrmCadNovo::Filtrar;
};

}  // namespace tarvo::teste
