#pragma once

#include "db/DataSet.h"

#include <QString>
#include <functional>

namespace tarvo {

class TDM;

// The rules shared by the small registers of the trip module (cost centres, units, trip
// products): one row at a time read by its key, empty on opening; a new row gets the next
// code on saving; the name must not be empty; deleting needs the right "E" and a yes.
class CadastroSimples {
public:
    struct Definicao {
        QString tabela;
        QString chave;        // the code column, numbered on insert
        QString colunaBusca;  // the column the row is read by
        QString mensagemNomeVazio;
    };

    CadastroSimples(TDM& dm, Definicao definicao);

    db::DataSet& dados() { return m_dados; }
    bool temLinha() const { return m_dados.aberto() && !m_dados.vazio(); }

    void abreVazio();
    // Reads the row whose search column holds the value.
    void carrega(const QVariant& valor);
    void novo();
    bool altera();  // false when no row is loaded
    void cancela();
    bool exclui();  // right "E" and the question; false when nothing was deleted
    // Only while inserting or editing: false after the message for an empty name, or when no
    // code can be had (the message shown); `escreve` then sets the window's columns.
    bool salva(const QString& nome, const std::function<void(db::DataSet&)>& escreve);

private:
    TDM& m_dm;
    Definicao m_definicao;
    db::DataSet m_dados;
};

}  // namespace tarvo
