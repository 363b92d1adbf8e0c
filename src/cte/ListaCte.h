#pragma once

#include "db/DataSet.h"

#include <QObject>
#include <QVariant>
#include <functional>

namespace tarvo {
class TDM;
}

namespace tarvo::cte {

// One dependent list of a CT-e: the rows of a table keyed by (COD_CTE, COD_EMP, ORDEM) that
// belong to one CT-e of the current company. A new row gets its owner's keys and the next
// ORDEM just before it is first stored; when that number cannot be read the operator is told
// and the pending row is cancelled.
class ListaCte : public QObject {
    Q_OBJECT
public:
    struct Definicao {
        QString tabela;
        // The select without WHERE and ORDER BY; the table's alias is "L".
        QString select = {};
        // A further fixed condition on the rows, and the value it gives a new row.
        QString filtroCampo = {};
        QVariant filtroValor = {};
        QString mensagemSequencia = QStringLiteral("Erro ao buscar sequencia");
    };

    ListaCte(TDM& dm, Definicao definicao, QObject* parent = nullptr);

    db::DataSet& dados() { return m_dados; }
    const QString& tabela() const { return m_definicao.tabela; }

    // Opens the rows of the CT-e; without a code the list stays closed.
    void abre(const QVariant& codCte);
    void fecha() { m_dados.fecha(); }
    bool aberta() const { return m_dados.aberto(); }
    const QVariant& codCte() const { return m_codCte; }

    // The message of a next ORDEM that cannot be read.
    void defineMensagemSequencia(const QString& mensagem) { m_definicao.mensagemSequencia = mensagem; }
    const QString& mensagemSequencia() const { return m_definicao.mensagemSequencia; }

    // Deletes the current row after the operator confirms; `perguntar` false deletes at once.
    void exclui(bool perguntar = true);

    // Checks of a row about to be stored, before its ORDEM is given: throw to refuse.
    std::function<void(db::DataSet&)> validacao;
    // After a row was stored or deleted.
    std::function<void()> aposMudanca;

private:
    void antesGravar(db::DataSet& dados);

    TDM& m_dm;
    Definicao m_definicao;
    db::DataSet m_dados;
    QVariant m_codCte;
};

}  // namespace tarvo::cte
