/*
 * Numbers one document of a family, using the tables and columns named in its RegraNumeracao.
 * numera reads the company's series and next number with that row locked. It refuses a number that
 * a document already holds and asks before a gap. It then moves the next number on and writes the
 * series and number into the document, all in one transaction that is committed only when each
 * update changes exactly one row. The connection is made once per object from the data module's
 * parameters and is reused by later calls.
 */
#include "dfe/NumeracaoDocumento.h"

#include "db/Conexao.h"
#include "db/Consulta.h"
#include "db/Transacao.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "shell/Interacao.h"

namespace tarvo::dfe {

NumeracaoDocumento::NumeracaoDocumento(TDM& dm, Interacao& interacao, RegraNumeracao regra)
    : m_dm(dm), m_interacao(interacao), m_regra(std::move(regra))
{
}

NumeracaoDocumento::~NumeracaoDocumento() = default;

// Opened lazily: the first call copies the data module's connection parameters into a connection
// owned by this object, so the lock and the transaction run apart from the data module's own
// connection.
db::Conexao& NumeracaoDocumento::conexao()
{
    if (!m_conexao) {
        m_conexao = std::make_unique<db::Conexao>(m_dm.Conec().parametros());
        m_conexao->conecta();
    }
    return *m_conexao;
}

bool NumeracaoDocumento::numera(int cod)
{
    const RegraNumeracao& r = m_regra;
    const int empresa = contexto().vCodEmpresa;
    // Rolled back when left active: nothing is kept of a numbering that did not finish.
    db::Transacao transacao(conexao());
    try {
        transacao.reinicia();
        db::Consulta parametros(transacao);
        parametros.prepara(QStringLiteral("SELECT %1, %2 FROM %3 WHERE COD_EMP = :emp WITH LOCK")
                               .arg(r.colunaSerie, r.colunaProximo, r.tabelaParametros));
        parametros.defineParametro(QStringLiteral("emp"), empresa);
        parametros.executa();
        // No parameters row for the company: numera stops with its message and returns false, with
        // nothing written.
        if (!parametros.proximo()) {
            m_interacao.ExibeMensagem(QStringLiteral("Parametros não cadastrados"), r.tituloSemParametros,
                                      QStringLiteral("ERRO"), r.detalheSemParametros);
            return false;
        }
        const int serie = parametros.valor(r.colunaSerie).toInt();
        const int numero = parametros.valor(r.colunaProximo).toInt();
        parametros.fecha();

        // A document that already holds this number in this series stops the numbering, e.g. next
        // number 57 when 57 is already stored.
        if (m_dm.ExisteNumero(r.tabelaDocumento, r.colunaNumeroDocumento, numero, serie)) {
            m_interacao.ExibeMensagem(r.mensagemDuplicado.arg(numero), r.tituloDuplicado, QStringLiteral("INFO"));
            return false;
        }
        const int ultimo = m_dm.UltimoNumero(r.tabelaDocumento, r.colunaNumeroDocumento, serie);
        // A gap or a step back asks first: last 41 and next 43 shows mensagemPulo with 41 and 43,
        // and any answer but yes returns false.
        if (numero != ultimo + 1 && !m_interacao.ExibeMensagem(r.mensagemPulo.arg(ultimo).arg(numero), r.tituloPulo,
                                                               QStringLiteral("PERGUNTA")))
            return false;

        db::Consulta proximo(transacao);
        // Moves the next number on only if the row still holds the number and series that were
        // read, so exactly one affected row means no one changed it in between.
        proximo.prepara(QStringLiteral("UPDATE %1 SET %2 = :novo WHERE COD_EMP = :emp AND %2 = :lido AND %3 = :serie")
                            .arg(r.tabelaParametros, r.colunaProximo, r.colunaSerie));
        proximo.defineParametros({{QStringLiteral("novo"), numero + 1},
                                  {QStringLiteral("emp"), empresa},
                                  {QStringLiteral("lido"), numero},
                                  {QStringLiteral("serie"), serie}});
        proximo.executa();
        const bool parametrosAtualizados = proximo.linhasAfetadas() == 1;
        db::Consulta documento(transacao);
        // Only a document with no number yet is written; a document already numbered, or one that
        // is missing, affects no row.
        documento.prepara(QStringLiteral("UPDATE %1 SET %2 = :serie, %3 = :numero WHERE COD = :cod AND COD_EMP = :emp "
                                         "AND %3 IS NULL")
                              .arg(r.tabelaDocumento, r.colunaSerieDocumento, r.colunaNumeroDocumento));
        documento.defineParametros({{QStringLiteral("serie"), serie},
                                    {QStringLiteral("numero"), numero},
                                    {QStringLiteral("cod"), cod},
                                    {QStringLiteral("emp"), empresa}});
        documento.executa();
        // Both counts must be one; a counter moved by someone else or an already numbered document
        // leaves the commit out.
        if (parametrosAtualizados && documento.linhasAfetadas() == 1)
            transacao.commit();
    } catch (const std::exception&) {
        // A collision with another workstation ends in the numbering message of the caller.
    }
    return true;
}

}  // namespace tarvo::dfe
