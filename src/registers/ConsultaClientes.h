#pragma once

#include "registers/PesquisaSql.h"

namespace tarvo {

class TDM;

// The client look-up's search: active clients only, by code, by name (anywhere in it) or by
// CPF/CNPJ (typed with or without punctuation, compared as stored: formatted). The typed text
// reaches the database only as a parameter.
class ConsultaClientes {
public:
    enum class Modo { Codigo = 0, Nome = 1, CnpjCpf = 2 };

    static PesquisaSql pesquisa(Modo modo, const QString& texto);

    // The search choice remembered in cnfquiral.ini (0 when missing or not a number).
    static int modoLembrado(const TDM& dm);
    static void lembraModo(const TDM& dm, int modo);
};

}  // namespace tarvo
