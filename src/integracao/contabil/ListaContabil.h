#pragma once

#include "dfe/IntegracoesDocumento.h"

#include <QString>

namespace tarvo::contabil {

// The documents of a family issued by the company in a period, newest code first, with the
// parameters dtini, dtfim and empresa. Columns: STATUS ("ENVIADO", "Cancelada", "TRANSITO",
// "ENCERRADA", "CANCELADA" or "Indefinido"), STATUS_INUTILIZADO, DH_EMISSAO, HORA_SAIDA_NF,
// DATA_EMISSAO_NF, SERIE_NOTA, NUMERO_NOTA_NF, TOTAL, CHAVE, PROTOCOLO, ID_INTEG_ONVIO, COD_NF.
QString sqlListaContabil(dfe::FamiliaDocumento familia);

// A family's model code, kind of file, table and key column: 57 "cte" CTE.COD, 67 "cteos"
// CTE_OS.COD, 58 "mdfe" MDFE_NEW.CODIGO.
struct DadosFamilia {
    int modelo;
    QString tipo;
    QString tabela;
    QString colunaCod;
};
DadosFamilia dadosDa(dfe::FamiliaDocumento familia);

// The file a row of the list is delivered with and its status code (0 authorized, 1 cancelled,
// 3 closed), looked for in the year's folder, else the previous year's; empty when the row's
// status has no file or the file is missing.
struct ArquivoDaLinha {
    QString caminho;
    int status = 0;
};
ArquivoDaLinha arquivoDaLinha(dfe::FamiliaDocumento familia, const QString& statusLinha, const QString& chave);

// The processed correction-letter event of a CT-e or CT-e OS, in the current year's folder.
QString arquivoCartaCorrecao(const QString& chave, int seq);

}  // namespace tarvo::contabil
