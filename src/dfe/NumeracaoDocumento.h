#pragma once

#include <QString>
#include <memory>

namespace tarvo {
class TDM;
class Interacao;
}  // namespace tarvo
namespace tarvo::db {
class Conexao;
}

namespace tarvo::dfe {

// Where a document family keeps its numbering and what it tells the operator. The names are
// the program's own (never the operator's text): they go into the SQL as they are.
struct RegraNumeracao {
    QString tabelaParametros;  // one row per company: the series and the next number
    QString colunaSerie;
    QString colunaProximo;
    QString tabelaDocumento;  // the documents: COD, COD_EMP, and series and number columns
    QString colunaSerieDocumento;
    QString colunaNumeroDocumento;
    QString tituloSemParametros;
    QString detalheSemParametros;
    QString mensagemDuplicado;  // %1: the number
    QString tituloDuplicado;
    QString mensagemPulo;  // %1: the last number, %2: the next one
    QString tituloPulo;
};

// Gives a document of the current company the next number of its series. The parameters row
// is read with its lock on a connection of its own and both rows change in one transaction,
// each update conditional on what was read: a number is never taken without its document, and
// a second workstation numbering at the same moment fails at once instead of sharing it.
class NumeracaoDocumento {
public:
    NumeracaoDocumento(TDM& dm, Interacao& interacao, RegraNumeracao regra);
    ~NumeracaoDocumento();

    // False when a check stopped it with its own message. True otherwise, also when a
    // collision rolled it back: the caller reads the row again to see whether it got a number.
    bool numera(int cod);

private:
    db::Conexao& conexao();

    TDM& m_dm;
    Interacao& m_interacao;
    RegraNumeracao m_regra;
    std::unique_ptr<db::Conexao> m_conexao;
};

}  // namespace tarvo::dfe
