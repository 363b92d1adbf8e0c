#pragma once

#include "db/CatalogoBanco.h"
#include "db/Conexao.h"
#include "db/Transacao.h"
#include "shell/LogDiario.h"

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace tarvo {

class Interacao;
class TFiscMail;
namespace cte {
class TFiscCTe;
}
namespace webservices {
class TFiscCTeServicos;
}
namespace impressao {
class TFiscCTeDACTEClass;
}

// The main data module: the database connection and its transactions, the local INI
// files, the daily log, the small shared operations the rest of the program calls and the
// fiscal-document engine components, which live as long as the module.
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

    // Folder of a document's PDF below the DACTE's PDF folder.
    QString GetPathPDF(int Modelo, const QDate& Data) const;

    // Largest value of `coluna` among the rows matching up to two filters, plus one; 0 when
    // it cannot be read.
    int BuscaUltimoCodigo(const QString& tabela, const QString& coluna, const QString& filtro1 = {},
                          const QVariant& valor1 = {}, const QString& filtro2 = {}, const QVariant& valor2 = {});
    int UltimoNumero(const QString& tabela, const QString& coluna, int serie);
    bool ExisteNumero(const QString& tabela, const QString& coluna, int valor, int serie);
    void AtualizaStatusCte(int codigo, const QString& coluna, const QString& status);

    const LogDiario& log() const { return *m_log; }

    // The selected company's issuing parameters into the engine components (model 67 with
    // CTEOS, else 57), and its mail settings into the mail component.
    void CarregaParametros(bool CTEOS);
    void ConfigurarEmail();

    // The CT-e (and CT-e OS) engine, its web services, the DACTE printer linked to it and the
    // mail component.
    cte::TFiscCTe& CTe() { return *m_cte; }
    webservices::TFiscCTeServicos& CTeServicos() { return *m_cteServicos; }
    impressao::TFiscCTeDACTEClass& DACQR() { return *m_dacqr; }
    TFiscMail& EnviaEmail() { return *m_enviaEmail; }

private:
    void conecta();
    void ajustaReformaFiscal();
    void corrigeSegResp();
    void configuraComponentes();

    QString m_pastaAplicacao;
    Interacao& m_interacao;
    std::unique_ptr<db::Conexao> m_conec;
    std::unique_ptr<db::Transacao> m_trPrinc;
    std::unique_ptr<db::Transacao> m_trPrinc2;
    std::unique_ptr<db::Transacao> m_trAux;
    std::unique_ptr<db::CatalogoBanco> m_catalogo;
    std::unique_ptr<LogDiario> m_log;
    std::unique_ptr<cte::TFiscCTe> m_cte;
    std::unique_ptr<webservices::TFiscCTeServicos> m_cteServicos;
    std::unique_ptr<impressao::TFiscCTeDACTEClass> m_dacqr;
    std::unique_ptr<TFiscMail> m_enviaEmail;
};

}  // namespace tarvo
