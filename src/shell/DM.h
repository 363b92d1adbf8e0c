#pragma once

#include "db/CatalogoBanco.h"
#include "db/Conexao.h"
#include "db/Transacao.h"
#include "shell/LogDiario.h"

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <mutex>
#include <typeindex>
#include <utility>
#include <vector>

namespace tarvo {

class Interacao;

// The main data module: the database connection and its transactions, the local INI
// files, the daily log and the small shared operations the rest of the program calls. The
// subsystems keep their own components (engine objects, mail) here, so that they live as long
// as the connection does.
class TDM {
public:
    TDM(const QString& pastaAplicacao, Interacao& interacao);
    ~TDM();

    // Creation: reads the database location, connects, fixes the local switches, prepares
    // the log and corrects old columns. False when the database could not be reached (the
    // error was shown; the process must end).
    bool Cria();

    // Compares versaoCTE.txt with the database's latest VERSAO row; false (after the
    // message) when the program must end.
    bool VerificaVersao();

    // Seeds the correction-letter catalogue: every statement of the script, errors ignored.
    void AtualizaCatalogoCorrecao();

    const QString& pastaAplicacao() const { return m_pastaAplicacao; }
    QString arquivoAplicacao(const QString& nome) const;
    Interacao& interacao() { return m_interacao; }

    db::Conexao& Conec() { return *m_conec; }
    db::Transacao& TRPrinc() { return *m_trPrinc; }
    db::Transacao& TRPrinc2() { return *m_trPrinc2; }
    db::Transacao& TRAux() { return *m_trAux; }

    QString LeIni(const QString& sArqIni, const QString& sSecao, const QString& sVariavel) const;
    void GravaIni(const QString& sArqIni, const QString& sSecao, const QString& sValor, const QString& sVariavel) const;
    void GravaLogTxt(const QString& Msg) const;

    QString RetornaStringTabela(const QString& CampoRetorno, const QString& tabela, const QString& Campochave1,
                                const QString& ValorChave1, const QString& campoChave2 = {},
                                const QString& ValorChave2 = {});
    static QVariant iif(bool Expressao, const QVariant& CondTrue, const QVariant& CondFalse);
    static QString GeraNomeCampo(const QString& Str, const QStringList& Prefix);

    // Largest value of `coluna` among the rows matching up to two filters, plus one; 0 when
    // it cannot be read.
    int BuscaUltimoCodigo(const QString& tabela, const QString& coluna, const QString& filtro1 = {},
                          const QVariant& valor1 = {}, const QString& filtro2 = {}, const QVariant& valor2 = {});
    int UltimoNumero(const QString& tabela, const QString& coluna, int serie);
    bool ExisteNumero(const QString& tabela, const QString& coluna, int valor, int serie);
    // The columns the database has, for checking a column name before it goes into SQL.
    db::CatalogoBanco& catalogo() { return *m_catalogo; }

    const LogDiario& log() const { return *m_log; }

    // The component of type T that a subsystem keeps here: made by `cria` on first use, then
    // the same object until the data module ends (components end before the connection, the
    // last made first).
    template <typename T, typename Cria>
    T& componente(Cria&& cria)
    {
        std::lock_guard<std::mutex> trava(m_travaComponentes);
        const std::type_index tipo(typeid(T));
        for (const auto& [chave, objeto] : m_componentes) {
            if (chave == tipo)
                return *static_cast<T*>(objeto.get());
        }
        std::shared_ptr<T> novo(cria());
        m_componentes.emplace_back(tipo, novo);
        return *novo;
    }

private:
    void conecta();
    void ajustaReformaFiscal();
    void corrigeSegResp();

    QString m_pastaAplicacao;
    Interacao& m_interacao;
    std::unique_ptr<db::Conexao> m_conec;
    std::unique_ptr<db::Transacao> m_trPrinc;
    std::unique_ptr<db::Transacao> m_trPrinc2;
    std::unique_ptr<db::Transacao> m_trAux;
    std::unique_ptr<db::CatalogoBanco> m_catalogo;
    std::unique_ptr<LogDiario> m_log;
    std::mutex m_travaComponentes;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> m_componentes;
};

}  // namespace tarvo
