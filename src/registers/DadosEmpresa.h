#pragma once

#include <QString>

namespace tarvo {

// What the Federal Revenue's CNPJ query gives the client register.
struct TDadosEmpresa {
    bool Localizado = false;
    QString RAZAO_EMP;
    QString END_EMP;
    QString NUMERO_EMP;
    QString CEP_EMP;
    QString FANTASIA_EMP;
    QString CNPJ_CLI;
    QString TEL_EMP;
    QString CODIGO_MUNICIPIO;
    QString BAI_EMP;
};

}  // namespace tarvo
