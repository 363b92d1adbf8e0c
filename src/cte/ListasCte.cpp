/*
 * Defines the sixteen dependent lists of a CT-e from small definition builders. Some tables are
 * shared by several lists that differ only in a fixed column value, and some lists read joined or
 * computed columns through a custom select. `todas` hands every list to code that must open, close
 * or check them together.
 */
#include "cte/ListasCte.h"

namespace tarvo::cte {

namespace {
// Only the table name: the default select, no filter, and the default sequence message.
ListaCte::Definicao tabela(const char* nome)
{
    return {QString::fromLatin1(nome)};
}

// A list restricted to rows where `campo` equals `valor`; new rows receive that value.
ListaCte::Definicao filtrada(const char* nome, const char* campo, int valor)
{
    ListaCte::Definicao d{QString::fromLatin1(nome)};
    d.filtroCampo = QString::fromLatin1(campo);
    d.filtroValor = valor;
    return d;
}

// A custom select, e.g. to read display columns from another table; it must use alias L and leave
// out WHERE and ORDER BY.
ListaCte::Definicao comSelect(const char* nome, const QString& select)
{
    ListaCte::Definicao d{QString::fromLatin1(nome)};
    d.select = select;
    return d;
}

// Differs from `tabela` only in the capital S of the sequence message.
ListaCte::Definicao comMensagem(const char* nome)
{
    ListaCte::Definicao d{QString::fromLatin1(nome)};
    d.mensagemSequencia = QStringLiteral("Erro ao buscar Sequencia");
    return d;
}
}  // namespace

// The members are initialised in declaration order. CTE_NOTAS is split three ways by NF_TIPO and
// CTE_DOC_ANT two ways by ELETRONICO. In the insurance select, a RESPONSAVEL outside 0 to 5 gives
// a NULL RESPONSAVEL_TEXTO, since the CASE has no ELSE. The vehicle and driver joins are LEFT
// JOINs, so a row whose vehicle or employee is missing still shows, with null joined columns.
ListasCte::ListasCte(TDM& dm)
    : notasFiscais(dm, filtrada("CTE_NOTAS", "NF_TIPO", 0)),
      nfes(dm, filtrada("CTE_NOTAS", "NF_TIPO", 1)),
      outrosDocumentos(dm, filtrada("CTE_NOTAS", "NF_TIPO", 2)),
      carga(dm, tabela("CTE_CARGA")),
      seguro(dm, comSelect("CTE_SEGURO",
                           QStringLiteral("SELECT L.*, CASE L.RESPONSAVEL WHEN 0 THEN 'Remetente' WHEN 1 THEN "
                                          "'Expedidor' WHEN 2 THEN 'Recebedor' WHEN 3 THEN 'Destinatário' WHEN 4 "
                                          "THEN 'Emitente' WHEN 5 THEN 'Tomador' END RESPONSAVEL_TEXTO "
                                          "FROM CTE_SEGURO L"))),
      perigosos(dm, tabela("CTE_PERIGOSOS")),
      veiculosNovos(dm, tabela("CTE_VEICULOS_NOVOS")),
      servicos(dm, comMensagem("CTE_SERVICOS")),
      obsContribuinte(dm, tabela("CTE_OBS_CONT")),
      obsFisco(dm, tabela("CTE_OBS_FISCO")),
      veiculos(dm, comSelect("CTE_VEICULOS",
                             QStringLiteral("SELECT L.*, V.RENAVAM, V.PLACA FROM CTE_VEICULOS L LEFT JOIN VEICULOS V "
                                            "ON V.COD = L.COD_VEICULO AND V.COD_EMP = L.COD_EMP"))),
      motoristas(dm, comSelect("CTE_MOTORISTAS",
                               QStringLiteral("SELECT L.*, F.NOME_FUN, F.CPF_FUN FROM CTE_MOTORISTAS L LEFT JOIN "
                                              "FUNCIONARIO F ON F.COD_FUN = L.COD_FUNCIONARIO"))),
      valePedagio(dm, tabela("CTE_VALE_PEDAGIO")),
      balsas(dm, comMensagem("CTE_BALSAS")),
      docAnterioresEletronicos(dm, filtrada("CTE_DOC_ANT", "ELETRONICO", 1)),
      docAnterioresPapel(dm, filtrada("CTE_DOC_ANT", "ELETRONICO", 0))
{
}

// Points at the members themselves, in declaration order; the pointers are valid only while this
// object lives.
std::vector<ListaCte*> ListasCte::todas()
{
    return {&notasFiscais,      &nfes,          &outrosDocumentos, &carga,           &seguro,
            &perigosos,         &veiculosNovos, &servicos,         &obsContribuinte, &obsFisco,
            &veiculos,          &motoristas,    &valePedagio,      &balsas,          &docAnterioresEletronicos,
            &docAnterioresPapel};
}

}  // namespace tarvo::cte
