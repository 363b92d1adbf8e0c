#pragma once

#include "cte/ListasCte.h"
#include "db/DataSet.h"

#include <QObject>
#include <QVariantMap>

namespace tarvo {
class TDM;
}

namespace tarvo::cte {

struct StatusCte;

// The parties of a CT-e typed by client code.
enum class ParteCte { Remetente, Destinatario, Expedidor, Recebedor, Tomador, LocalEntrega };
QString colunaParte(ParteCte parte);  // COD_REMETENTE, ...

// The CT-e register of the current company: the list (the grid's columns, the parties' names and
// the status columns), the CT-e being edited read whole by its key, the defaults of a new CT-e,
// the rules of saving, changing and deleting, the party codes, the calculations of ICMS, IBS/CBS
// and of the price from its components, and the dependent lists.
class CadastroCte : public QObject {
    Q_OBJECT
public:
    explicit CadastroCte(TDM& dm, QObject* parent = nullptr);

    // The list's rows, read as the grid scrolls; nothing is written through it.
    db::DataSet& lista() { return m_lista; }
    // The CT-e of the edit page: one row with every column, written on its key.
    db::DataSet& cte() { return m_cte; }
    ListasCte& listas() { return m_listas; }
    TDM& dm() { return m_dm; }

    // Every CT-e of the company, newest first.
    void abre();
    // Reads the company's CT-e `codigo` into cte(); a null code leaves it empty, for a new one.
    void abreCte(const QVariant& codigo);
    // Reads the list again on its current row, and the CT-e unless it is being edited.
    void atualiza();
    // The CT-es whose column holds the text (the joined names for the party columns); the
    // status column filters nothing and an empty text lists every CT-e.
    void filtra(const QString& campo, const QString& texto);
    // The expression a filter on a list column compares.
    static QString expressaoFiltro(const QString& campo);

    // The refusals of the actions on the list's current CT-e (after their message); deleting a
    // CT-e being inserted is always allowed.
    bool podeAlterar();
    bool podeAbrir();  // opening it from the list
    bool podeExcluir();

    // A client code typed in a party field: empty or "0" clears the party; an active client
    // becomes the party; another code is refused with the party's message and cleared.
    bool validaParte(ParteCte parte, const QString& codigo);
    // The client last found by validaParte (COD_CLI, NOME_CLI, GERACONEMB).
    const QVariantMap& ultimoCliente() const { return m_ultimoCliente; }

    bool simplesNacional() const;
    bool utilizaSeguro();

    // "Calcula ICMS": only while the CT-e is being edited or inserted.
    void CalculaIcms();
    // "Calcular IBS/CBS".
    void CalcularIbsCbs();
    // VALOR_PRESTACAO from the price components other than "OUTROS", then the ICMS.
    void AtualizaValorPrestacao();

    void InsereMotorista(int codigo);
    void InsereVeiculo(int codigo);

    // "origin / destination" of a route of the company; empty for none.
    QString rotuloRota(const QVariant& codigo);

    // Series, number and date of an NF-e row from its key: every one when `substitui` (the key
    // was typed), else those still empty (an imported NF-e brings its own).
    void derivaDaChave(db::DataSet& nota, bool substitui);

    // Opens or closes the dependent lists for the current CT-e.
    void abreLista(ListaCte& lista);

private:
    void aoNovoRegistro(db::DataSet& dados);
    void antesGravar(db::DataSet& dados);
    void antesExcluir(db::DataSet& dados);
    bool permiteExclusao(const StatusCte& status);
    void validaNFe(db::DataSet& nota);
    void validaServico(db::DataSet& servico);
    void insereNaLista(ListaCte& lista, const QString& coluna, int codigo);
    QVariant parametroCte(const QString& coluna);
    QString condicaoClientes(const QString& colunaCodigo, const QString& padrao);

    TDM& m_dm;
    db::DataSet m_lista;
    db::DataSet m_cte;
    ListasCte m_listas;
    QVariantMap m_ultimoCliente;
};

}  // namespace tarvo::cte
