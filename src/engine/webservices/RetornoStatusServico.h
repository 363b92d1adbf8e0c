#pragma once

#include "engine/webservices/CabecalhoRetorno.h"

namespace tarvo::webservices {

// The authority's answer to a service-status query (retConsStatServ of every family).
struct RetornoStatusServico : CabecalhoRetorno {
    int TMed = 0;
    QDateTime dhRetorno;
    QString xObs;

    void Limpa() { *this = {}; }
    // Reads the fields of the reply's root element.
    void Le(_xmlNode* raiz);
};

}  // namespace tarvo::webservices
