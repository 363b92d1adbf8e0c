#pragma once

#include <QString>

namespace tarvo {

// Process-wide values: the logged-in user, the selected company and its folders.
struct Contexto {
    int vCodUsuario = 0;
    QString vNomeUsuario;
    QString vNomeGrupo;

    int vCodEmpresa = 0;
    int vTipoEmpresa = 0;
    QString vCnpjEmpresa;  // as stored
    QString vCnpjEmp;      // without punctuation; letters of a CNPJ are kept
    QString vRazaoEmpresa;
    QString vUFEmpresa;
    QString vPastaBase;

    QString vRNTRC;
    QString vCIOT;
    QString vPastaCTeEventos;
    QString vPastaCTeInutilizadas;
    QString vPastaCTeAutorizadas;
    QString vPastaMDFeEventos;
    QString vPastaMDFeInutilizadas;
    QString vPastaMDFeAutorizadas;

    int vAnoAtual = 0;
    bool vReformaFiscal = false;
    QString vPastaLog;
    QString vArquivoLog;
};

Contexto& contexto();

}  // namespace tarvo
