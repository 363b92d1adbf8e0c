#pragma once

#include "engine/comum/SemEmitDoQt.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// What the CT-e window takes from an NF-e 4.00 of the goods carried.
namespace tarvo::nfe {

struct TEmitenteNFe {
    QString CNPJCPF;  // letters of an alphanumeric CNPJ kept
    QString xNome, xFant, IE;
    QString xLgr, nro, xCpl, xBairro;
    int cMun = 0;  // IBGE code
    QString xMun, UF, CEP, fone;
    int cPais = 1058;
    QString xPais;
};

struct TItemNFe {
    QString xProd;
    double qTrib = 0;
    QString uTrib;
};

struct TNotaFiscal {
    QString Id;     // "NFe" + key
    QString chave;  // the 44 characters of the key
    int serie = 0;
    int nNF = 0;
    QDateTime dhEmi;  // wall-clock time as written
    TEmitenteNFe emit;
    double vNF = 0;
    double pesoBruto = 0;  // sum of the volumes' pesoB
    double qVol = 0;       // sum of the volumes' qVol
    QList<TItemNFe> itens;
};

// Reads an NF-e (bare or inside nfeProc). Raises "XML inválido: ..." for text
// that is not XML and "Arquivo não é uma NF-e: ..." when no infNFe of the NF-e
// namespace is there.
TNotaFiscal LerNFe(const QByteArray& xml);
TNotaFiscal LerArquivoNFe(const QString& caminho);

}  // namespace tarvo::nfe
