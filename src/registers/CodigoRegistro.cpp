/*
 * Helpers shared by the registers: giving a new row its code, storing a CPF/CNPJ punctuated, and
 * listing the state abbreviations.
 */
#include "registers/CodigoRegistro.h"

#include "db/DataSet.h"
#include "engine/comum/DocumentoFiscal.h"
#include "engine/comum/UnidadesFederacao.h"
#include "shell/AbortoSilencioso.h"
#include "shell/DM.h"
#include "shell/Interacao.h"

#include <QStringList>

namespace tarvo {

void DefineCodigoNovo(TDM& dm, db::DataSet& dados, const QString& tabela, const QString& coluna, const QString& detalhe,
                      const QString& filtro, const QVariant& valorFiltro)
{
    const int codigo = dm.BuscaUltimoCodigo(tabela, coluna, filtro, valorFiltro);
    // A result of 0 is taken as a failed read of the highest code, so code 0 is never assigned.
    if (codigo == 0) {
        dm.interacao().ExibeMensagem(QStringLiteral("Erro ao Buscar ultimo código"), QStringLiteral("Quorvia - Erros"),
                                     QStringLiteral("ERRO"), detalhe);
        // Thrown after the message is shown, so callers need not show another one; the save that
        // called this is abandoned.
        throw AbortoSilencioso();
    }
    dados.defineValor(coluna, codigo);
}

QVariant DocumentoPontuado(const QVariant& valor)
{
    const QString limpo = documento::LimpaDocumento(valor.toString());
    // 11 digits is a CPF and 14 a CNPJ. For example "12.345" has 5 digits and is returned
    // untouched, punctuation included.
    if (limpo.size() != 11 && limpo.size() != 14)
        return valor;
    return documento::FormataCnpjCpf(limpo);
}

QStringList SiglasUF()
{
    QStringList siglas;
    // Walks the IBGE state codes 11 to 53 and keeps the ones SiglaUF knows; codes in that range
    // without a state give an empty string and are skipped.
    for (int codigo = 11; codigo <= 53; ++codigo)
        if (const QString sigla = uf::SiglaUF(codigo); !sigla.isEmpty())
            siglas << sigla;
    siglas.sort();
    return siglas;
}

}  // namespace tarvo
