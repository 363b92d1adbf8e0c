#pragma once

#include "engine/config/TiposConfiguracao.h"

#include <QDateTime>
#include <QString>

struct _xmlNode;

namespace tarvo::webservices {

// The authority's answer to a service-status query (retConsStatServ of every family).
struct RetornoStatusServico {
    QString versao;
    TFiscTipoAmbiente tpAmb = TFiscTipoAmbiente::taHomologacao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    QDateTime dhRecbto;
    int TMed = 0;
    QDateTime dhRetorno;
    QString xObs;

    void Limpa() { *this = {}; }
    // Reads the fields of the reply's root element.
    void Le(_xmlNode* raiz);
};

}  // namespace tarvo::webservices
