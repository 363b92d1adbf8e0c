/*
 * Reads the company's single row once, checks it before any line is written, and then serves it
 * column by column to the identification, address and accountant registers. le() is the only way
 * to build one, so every instance has passed verifica(). texto() trims every value and turns a
 * null or absent column into an empty string, and both the checks and the registers rely on that.
 */
#include "exportacao/sped/EmpresaSped.h"

#include "db/Consulta.h"
#include "engine/comum/DocumentoFiscal.h"
#include "engine/comum/Texto.h"
#include "exportacao/sped/EscritorEfd.h"
#include "exportacao/sped/FormatoEfd.h"
#include "exportacao/sped/RecusaSped.h"

namespace tarvo::sped {

EmpresaSped EmpresaSped::le(db::Conexao& conexao, int codEmpresa)
{
    QVariantMap linha = db::linhaUnica(
        conexao,
        QStringLiteral("SELECT RAZAO_EMP, CNPJ_EMP, EST_EMP, INSC_EMP, CODIGO_MUNICIPIO, INSCRICAO_MUNICIPAL, "
                       "PERFIL_EFD, FANTASIA_EMP, CEP_EMP, END_EMP, NUMERO_EMP, BAI_EMP, TEL_EMP, FAX_EMP, "
                       "EMAIL_CONTADOR, NOME_CONTADOR, CPF_CONTADOR, CRC_CONTADOR, CNPJ_CONTADOR, CEP_CONTADOR, "
                       "END_CONTADOR, NUMERO_CONTADOR, BAIRRO_CONTADOR, TEL_CONTADOR, FAX_CONTADOR, "
                       "CODIGO_MUNICIPIO_CONTADOR, SPED_COD_RECEITAS FROM EMPRESA WHERE COD_EMP = :COD_EMP"),
        {{QStringLiteral("COD_EMP"), codEmpresa}});
    // An empty map is taken to mean there is no company with that code.
    if (linha.isEmpty())
        throw RecusaSped(QStringLiteral("Empresa %1 não encontrada.").arg(codEmpresa));
    EmpresaSped empresa(std::move(linha));
    // The check runs before returning, so a caller never holds a company whose CNPJ or accountant
    // data would make an incomplete file.
    empresa.verifica();
    return empresa;
}

QString EmpresaSped::texto(const char* coluna) const
{
    // A null or absent column comes back empty and surrounding blanks are dropped, so a field of
    // only spaces counts as empty in verifica().
    return m_linha.value(QLatin1String(coluna)).toString().trimmed();
}

QString EmpresaSped::cnpj() const
{
    return documento::LimpaDocumento(texto("CNPJ_EMP"));
}

QString EmpresaSped::codigoReceita() const
{
    return texto("SPED_COD_RECEITAS");
}

// The accountant signs the file with the company: the file is not made with stand-in data.
void EmpresaSped::verifica() const
{
    // The missing CNPJ is refused on its own and first. The accountant's gaps are then gathered so
    // the operator sees all of them in one message, e.g. "Informe: nome, CRC.".
    if (cnpj().isEmpty())
        throw RecusaSped(QStringLiteral("CNPJ da empresa não informado no cadastro da empresa!"));
    QStringList faltam;
    if (texto("NOME_CONTADOR").isEmpty())
        faltam << QStringLiteral("nome");
    if (!documento::CpfValido(documento::LimpaDocumento(texto("CPF_CONTADOR"))))
        faltam << QStringLiteral("CPF válido");
    if (documento::LimpaDocumento(texto("CRC_CONTADOR")).isEmpty())
        faltam << QStringLiteral("CRC");
    if (texto("EMAIL_CONTADOR").isEmpty())
        faltam << QStringLiteral("e-mail");
    // The municipality must clean to exactly seven digits, so a six-digit code is listed as
    // missing.
    if (texto::soDigitos(texto("CODIGO_MUNICIPIO_CONTADOR")).size() != 7)
        faltam << QStringLiteral("código do município");
    if (!faltam.isEmpty())
        throw RecusaSped(QStringLiteral("Dados do contador incompletos no cadastro da empresa. Informe: %1.")
                             .arg(faltam.join(QStringLiteral(", "))));
}

void EmpresaSped::escreveIdentificacao(const PeriodoSped& periodo, EscritorEfd& escritor) const
{
    const QString perfil = texto("PERFIL_EFD").toUpper();
    // Any profile other than A, B or C, blank included, is written as A.
    const bool perfilValido =
        perfil == QLatin1String("A") || perfil == QLatin1String("B") || perfil == QLatin1String("C");
    // The fields follow 0000's order, and each empty QString holds the place of a field left
    // blank. The layout code depends on the period's last day, and the last field is fixed at 1.
    escritor.abertura({QStringLiteral("0000"), codigoVersaoLeiaute(periodo.fim), QStringLiteral("0"),
                       dataEfd(periodo.inicio), dataEfd(periodo.fim), texto("RAZAO_EMP"), cnpj(), QString(),
                       texto("EST_EMP"), texto::soDigitos(texto("INSC_EMP")),
                       texto::soDigitos(texto("CODIGO_MUNICIPIO")), texto::soDigitos(texto("INSCRICAO_MUNICIPAL")),
                       QString(), perfilValido ? perfil : QStringLiteral("A"), QStringLiteral("1")});
    const QString fantasia = texto("FANTASIA_EMP");
    // A blank trade name falls back to the legal name. The e-mail in 0005 is the accountant's,
    // because no company e-mail column is read.
    escritor.registro({QStringLiteral("0005"), fantasia.isEmpty() ? texto("RAZAO_EMP") : fantasia,
                       texto::soDigitos(texto("CEP_EMP")), texto("END_EMP"), texto("NUMERO_EMP"), QString(),
                       texto("BAI_EMP"), texto::soDigitos(texto("TEL_EMP")), texto::soDigitos(texto("FAX_EMP")),
                       texto("EMAIL_CONTADOR")});
    // 0100 uses the same cleaned CPF and CRC forms that verifica() checked, so what is written is
    // what was validated.
    escritor.registro({QStringLiteral("0100"), texto("NOME_CONTADOR"), documento::LimpaDocumento(texto("CPF_CONTADOR")),
                       documento::LimpaDocumento(texto("CRC_CONTADOR")),
                       documento::LimpaDocumento(texto("CNPJ_CONTADOR")), texto::soDigitos(texto("CEP_CONTADOR")),
                       texto("END_CONTADOR"), texto("NUMERO_CONTADOR"), QString(), texto("BAIRRO_CONTADOR"),
                       texto::soDigitos(texto("TEL_CONTADOR")), texto::soDigitos(texto("FAX_CONTADOR")),
                       texto("EMAIL_CONTADOR"), texto::soDigitos(texto("CODIGO_MUNICIPIO_CONTADOR"))});
}

}  // namespace tarvo::sped
