/*
 * Splits an NF-e key at fixed positions; for example, positions 3 to 6 holding 2305 give 1 May
 * 2023.
 */
#include "cte/ChaveNFe.h"

namespace tarvo::cte {

DadosChaveNFe dadosDaChaveNFe(const QString& chave)
{
    DadosChaveNFe dados;
    dados.serie = chave.mid(22, 3);
    dados.numero = chave.mid(25, 9);
    bool anoOk = false;
    bool mesOk = false;
    const int ano = chave.mid(2, 2).toInt(&anoOk);
    const int mes = chave.mid(4, 2).toInt(&mesOk);
    if (anoOk && mesOk)
        dados.data = QDate(2000 + ano, mes, 1);
    return dados;
}

}  // namespace tarvo::cte
