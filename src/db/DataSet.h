#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace tarvo::db {

class Conexao;
class Consulta;
class Transacao;

// The rows of one query held in memory, a current row, and the states of a register
// window: closed, browsing, inserting, editing. Posting generates the INSERT, UPDATE or
// DELETE of the update table on its key columns and commits it at once. Hooks let each
// window add its defaults (aoNovoRegistro), checks (antesGravar: throw to refuse) and
// follow-up (aposGravar).
class DataSet : public QObject {
    Q_OBJECT
public:
    enum class Estado { Fechado, Navegando, Inserindo, Editando };

    explicit DataSet(Conexao& conexao, QObject* parent = nullptr);
    ~DataSet() override;

    // Rows read as they are needed: opening reads the first `bloco` rows and keeps the query
    // open; buscaMais reads the next block (a grid asks for it while scrolling). 0 reads
    // every row at once.
    void defineBuscaPorDemanda(int bloco) { m_bloco = bloco; }
    bool temMaisLinhas() const { return m_cursor != nullptr; }
    void buscaMais();

    void defineSql(const QString& select);
    void defineTabelaAtualizacao(const QString& tabela, const QStringList& chaves);
    // The key columns of a data set that only reads, for atualiza.
    void defineChaves(const QStringList& chaves);
    void defineParametro(const QString& nome, const QVariant& valor);

    void abre();
    void fecha();
    void atualiza();  // reopens and returns to the row with the same key when it still exists
    // Reopens and goes to the row whose columns hold these values; read on demand, it is looked
    // for among as many rows as were read before and one block more. The first row when none.
    void atualiza(const QVariantMap& chave);

    Estado estado() const { return m_estado; }
    bool aberto() const { return m_estado != Estado::Fechado; }
    bool editando() const { return m_estado == Estado::Inserindo || m_estado == Estado::Editando; }
    int quantidade() const { return int(m_linhas.size()); }
    bool vazio() const { return m_linhas.empty(); }
    int linhaAtual() const { return m_atual; }

    void primeiro();
    void ultimo();
    bool proximo();
    bool anterior();
    void irPara(int linha);
    bool localiza(const QString& campo, const QVariant& valor);

    const QStringList& campos() const { return m_campos; }
    bool temCampo(const QString& campo) const;
    QVariant valor(const QString& campo) const;
    QVariant valorNaLinha(int linha, const QString& campo) const;
    void defineValor(const QString& campo, const QVariant& valor);

    void insere();
    void edita();
    void grava();
    void cancela();
    void exclui();

    std::function<void(DataSet&)> aoNovoRegistro;
    std::function<void(DataSet&)> antesGravar;
    std::function<void(DataSet&)> aposGravar;
    std::function<void(DataSet&)> antesExcluir;

signals:
    void estadoMudou(tarvo::db::DataSet::Estado estado);
    void registroMudou();
    void valorMudou(const QString& campo);
    void linhasAcrescentadas(int primeira, int ultima);  // by buscaMais

private:
    using Linha = std::vector<QVariant>;

    int indiceCampo(const QString& campo) const;
    void mudaEstado(Estado estado);
    void exigeAberto() const;
    void exigeTabela() const;
    QString condicaoChave(QVariantMap& parametros, const Linha& linha) const;
    void executaAtualizacao(const QString& sql, const QVariantMap& parametros, bool exigeLinha);
    void gravaInclusao();
    void gravaAlteracao();
    void leLinhas(int maximo);
    void reabre(const QVariantMap& chave, int limite);
    void fechaCursor();

    Conexao& m_conexao;
    QString m_sql;
    QVariantMap m_parametros;
    QString m_tabela;
    QStringList m_chaves;
    QStringList m_campos;
    std::vector<bool> m_atualizavel;
    std::vector<Linha> m_linhas;
    Linha m_buffer;
    int m_atual = -1;
    Estado m_estado = Estado::Fechado;
    int m_bloco = 0;
    std::unique_ptr<Transacao> m_leitura;
    std::unique_ptr<Consulta> m_cursor;
};

}  // namespace tarvo::db
