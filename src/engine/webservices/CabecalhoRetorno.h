#pragma once

#include "engine/config/TiposConfiguracao.h"

#include <QDateTime>
#include <QString>

struct _xmlNode;

namespace tarvo::webservices {

// The fields every reply of the authorities opens with (status, reception, receipt, situation,
// events, invalidation, of every family). A field the reply lacks stays empty.
struct CabecalhoRetorno {
    QString versao;
    TFiscTipoAmbiente tpAmb = TFiscTipoAmbiente::taHomologacao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    QDateTime dhRecbto;

    void LimpaCabecalho() { *this = CabecalhoRetorno{}; }
    // Reads the children of `no` that hold the fields, and its "versao" attribute.
    void LeCabecalho(_xmlNode* no);
};

}  // namespace tarvo::webservices
