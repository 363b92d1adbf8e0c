/*
 * Offers completaEmpresaSped, which fills company 1 of a temporary home with the company
 * identification, address and accountant data that EFD generation checks. SpedComBanco calls it in
 * SetUp, and tests call it again to undo changes they made to company 1.
 */
#pragma once

#include "support/HomeTemporaria.h"

namespace tarvo::teste {

// Company 1 of a home with the identification and the accountant's data the EFD file needs.
inline void completaEmpresaSped(const HomeTemporaria& home)
{
    // A single UPDATE keyed on COD_EMP = 1, so it changes nothing in a home that has no company 1.
    home.executa(QStringLiteral(
        "UPDATE EMPRESA SET RAZAO_EMP = 'TRANSPORTES EXEMPLO LTDA', FANTASIA_EMP = 'TRANSPORTES EXEMPLO', "
        "CNPJ_EMP = '11222333000181', EST_EMP = 'SP', INSC_EMP = '110.042.490.114', CODIGO_MUNICIPIO = '3550308', "
        "PERFIL_EFD = 'C', CEP_EMP = '01001-000', END_EMP = 'RUA EXEMPLO', NUMERO_EMP = '100', "
        "BAI_EMP = 'CENTRO', TEL_EMP = '(11)3333-4444', EMAIL_CONTADOR = 'contador@example.com', "
        "NOME_CONTADOR = 'CONTADOR EXEMPLO', CPF_CONTADOR = '123.456.789-09', CRC_CONTADOR = '1SP123456/O-5', "
        "CEP_CONTADOR = '01001-000', END_CONTADOR = 'RUA EXEMPLO', NUMERO_CONTADOR = '200', "
        "BAIRRO_CONTADOR = 'CENTRO', TEL_CONTADOR = '1133335555', CODIGO_MUNICIPIO_CONTADOR = '3550308', "
        "SPED_COD_RECEITAS = '046-2' WHERE COD_EMP = 1"));
}

}  // namespace tarvo::teste
