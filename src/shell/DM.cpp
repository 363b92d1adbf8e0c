/*
 * Cria builds, in this order, the connection, three transactions and the column catalogue on it,
 * the reform switch, the daily log and the SEG_RESP correction. Every later method uses those
 * objects, so none may be called before Cria returns true. INI files are always named relative to
 * the application folder. Column names that reach SQL text pass through the catalogue's
 * exigeColuna, while values go in as bound parameters.
 */
#include "shell/DM.h"

#include "comum/ArquivoIni.h"
#include "comum/Caminhos.h"
#include "db/Consulta.h"
#include "db/ErroBanco.h"
#include "db/ScriptSql.h"
#include "shell/AbortoSilencioso.h"
#include "shell/ConfiguracaoLocal.h"
#include "shell/Contexto.h"
#include "shell/Interacao.h"

#include <QFileInfo>

namespace tarvo {

TDM::TDM(const QString& pastaAplicacao, Interacao& interacao)
    : m_pastaAplicacao(comBarraFinal(pastaAplicacao)), m_interacao(interacao)
{
}

TDM::~TDM()
{
    // Popping from the back ends components in reverse order of creation. The destructor body runs
    // before the members are destroyed, so every component ends while the connection still exists.
    while (!m_componentes.empty())
        m_componentes.pop_back();
}

QString TDM::arquivoAplicacao(const QString& nome) const
{
    return m_pastaAplicacao + nome;
}

bool TDM::Cria()
{
    Contexto& ctx = contexto();
    // Cleared first so the flag stays false when the connection fails and Cria returns early.
    ctx.vReformaFiscal = false;
    ctx.vAnoAtual = QDate::currentDate().year();

    const ConfiguracaoLocal local = ConfiguracaoLocal::le(m_pastaAplicacao);
    m_conec = std::make_unique<db::Conexao>(local.conexao());
    try {
        m_conec->conecta();
    } catch (const db::ErroBanco& e) {
        m_interacao.ExibeMensagem(QStringLiteral("Erro ao conectar na base de dados!"),
                                  QStringLiteral("Erro: Emissor CT-e Veltrano"), QStringLiteral("ERRO"),
                                  e.detalheServidor() + QStringLiteral("\r\n") + local.conexao().nomeBanco());
        return false;
    }
    // The transactions and the catalogue are bound to a connected Conexao, so they are made only
    // after conecta succeeded.
    m_trPrinc = std::make_unique<db::Transacao>(*m_conec);
    m_trPrinc2 = std::make_unique<db::Transacao>(*m_conec);
    m_trAux = std::make_unique<db::Transacao>(*m_conec);
    m_catalogo = std::make_unique<db::CatalogoBanco>(*m_conec);

    ajustaReformaFiscal();

    // The log is dated today; its folder and file name go into the context before the folder is
    // created.
    m_log = std::make_unique<LogDiario>(m_pastaAplicacao, QDate::currentDate());
    ctx.vPastaLog = m_log->pasta();
    ctx.vArquivoLog = m_log->nomeArquivo();
    m_log->criaPasta();

    // Last, because it needs both the connection and m_trPrinc.
    corrigeSegResp();
    return true;
}

void TDM::ajustaReformaFiscal()
{
    const QString arquivo = QStringLiteral("cnfquiral.ini");
    const QString secao = QStringLiteral("REFORMA_FISCAL");
    // Only "1" turns the calculation on. Any other value, a missing key included, turns it off
    // and, unless it is "0", is rewritten as "0". GravaIni takes the value before the key name.
    const QString ativar = LeIni(arquivo, secao, QStringLiteral("ATIVARCALCULO")).trimmed();
    contexto().vReformaFiscal = ativar == QLatin1String("1");
    if (ativar != QLatin1String("1") && ativar != QLatin1String("0"))
        GravaIni(arquivo, secao, QStringLiteral("0"), QStringLiteral("ATIVARCALCULO"));
    // An empty ANOCALCULO is filled with the current year; an existing one is never changed.
    if (LeIni(arquivo, secao, QStringLiteral("ANOCALCULO")).trimmed().isEmpty())
        GravaIni(arquivo, secao, QString::number(QDate::currentDate().year()), QStringLiteral("ANOCALCULO"));
}

void TDM::corrigeSegResp()
{
    // Reads the declared type of MDFE_NEW.SEG_RESP from the Firebird system tables, mapping the
    // type codes 7, 8, 14 and 37 to names. Only the TIPO_ATUAL column is taken.
    const QVariant tipo = db::valorUnico(
        *m_conec,
        QStringLiteral("SELECT f.RDB$FIELD_NAME AS NOME_CAMPO,\n"
                       "CASE f.RDB$FIELD_TYPE WHEN 7 THEN 'SMALLINT' WHEN 8 THEN 'INTEGER' WHEN 14 THEN 'CHAR'\n"
                       "WHEN 37 THEN 'VARCHAR' ELSE 'OUTRO_TIPO' END AS TIPO_ATUAL\n"
                       "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON rf.RDB$FIELD_SOURCE = f.RDB$FIELD_NAME\n"
                       "WHERE rf.RDB$RELATION_NAME = :tabela AND rf.RDB$FIELD_NAME = :campo"),
        {{QStringLiteral("tabela"), QStringLiteral("MDFE_NEW")}, {QStringLiteral("campo"), QStringLiteral("SEG_RESP")}},
        QStringLiteral("TIPO_ATUAL"));
    // No matching row gives an empty string and also returns, so the correction runs only when the
    // column is still INTEGER.
    if (tipo.toString().trimmed() != QLatin1String("INTEGER"))
        return;
    // The column is dropped and added again as VARCHAR(1), so its earlier values are not kept. The
    // transaction restarts before each statement and commits after the second.
    m_trPrinc->reinicia();
    db::Consulta sqls(*m_trPrinc);
    sqls.prepara(QStringLiteral("ALTER TABLE MDFE_NEW DROP SEG_RESP"));
    sqls.executa();
    m_trPrinc->reinicia();
    sqls.prepara(QStringLiteral("ALTER TABLE MDFE_NEW ADD SEG_RESP VARCHAR(1)"));
    sqls.executa();
    m_trPrinc->commit();
}

bool TDM::VerificaVersao()
{
    const QString arquivo = arquivoAplicacao(QStringLiteral("versaoCTE.txt"));
    if (!QFileInfo::exists(arquivo)) {
        m_interacao.ExibeMensagem(QStringLiteral("Arquivo versaoCTE.txt não encontrado!\rFavor reinstalar o sistema."),
                                  QStringLiteral("CTE - Versão não encontrada"), QStringLiteral("ERRO"));
        return false;
    }
    // The file is written as well as read: Produto=CTE is set before versao and Release are read.
    ArquivoIni versao(arquivo);
    versao.grava(QStringLiteral("Controle"), QStringLiteral("Produto"), QStringLiteral("CTE"));
    // The program's version is "versao.Release"; for example versao 4 and Release 12 give "4.12".
    // It is compared as text with NUM_VERSAO||'.'||NUM_RELEASE of the row with the highest
    // IDVERSAO.
    const QString programa = versao.le(QStringLiteral("Controle"), QStringLiteral("versao")).trimmed() +
                             QLatin1Char('.') +
                             versao.le(QStringLiteral("Controle"), QStringLiteral("Release")).trimmed();

    m_trPrinc->reinicia();
    db::Consulta consulta(*m_trPrinc);
    consulta.prepara(
        QStringLiteral("SELECT FIRST 1 NUM_VERSAO||'.'||NUM_RELEASE NUM_RELEASE FROM VERSAO ORDER BY IDVERSAO DESC"));
    consulta.executa();
    // An empty VERSAO table gives an empty string, which never equals the program's version
    // because that holds at least the dot.
    const QString servidor = consulta.proximo() ? consulta.valor(0).toString().trimmed() : QString();
    consulta.fecha();
    m_trPrinc->commit();

    if (servidor != programa) {
        m_interacao.ExibeMensagem(QStringLiteral("Versão do CTE difere da versão do SERVIDOR!\rVersão do CTE: ") +
                                      programa + QStringLiteral("\rVersão do Servidor: ") + servidor,
                                  QStringLiteral("CTE - Versão"), QStringLiteral("ERRO"));
        return false;
    }
    return true;
}

void TDM::AtualizaCatalogoCorrecao()
{
    // The script is read from the embedded resource and run straight on the connection; a failing
    // statement does not stop the rest.
    db::executaScriptIgnorandoErros(*m_conec, db::leScript(QStringLiteral(":/scripts/CartaCorrecao.sql")));
}

QString TDM::LeIni(const QString& sArqIni, const QString& sSecao, const QString& sVariavel) const
{
    return ArquivoIni(arquivoAplicacao(sArqIni)).le(sSecao, sVariavel);
}

void TDM::GravaIni(const QString& sArqIni, const QString& sSecao, const QString& sValor, const QString& sVariavel) const
{
    ArquivoIni(arquivoAplicacao(sArqIni)).grava(sSecao, sVariavel, sValor);
}

void TDM::GravaLogTxt(const QString& Msg) const
{
    // Needs the log made by Cria.
    m_log->grava(Msg);
}

QString TDM::RetornaStringTabela(const QString& CampoRetorno, const QString& tabela, const QString& Campochave1,
                                 const QString& ValorChave1, const QString& campoChave2, const QString& ValorChave2)
{
    try {
        // Both column names are checked against the catalogue. The table name is only trimmed and
        // upper-cased.
        QString sql = QStringLiteral("SELECT ") + m_catalogo->exigeColuna(tabela, CampoRetorno) +
                      QStringLiteral(" FROM ") + tabela.trimmed().toUpper() + QStringLiteral(" WHERE ") +
                      m_catalogo->exigeColuna(tabela, Campochave1) + QStringLiteral(" = :cod");
        QVariantMap parametros{{QStringLiteral("cod"), ValorChave1}};
        // The second condition is added only for a non-empty campoChave2. Both key values are
        // bound as :cod and :cod2.
        if (!campoChave2.isEmpty()) {
            sql += QStringLiteral("\n and ") + m_catalogo->exigeColuna(tabela, campoChave2) + QStringLiteral(" =:cod2");
            parametros[QStringLiteral("cod2")] = ValorChave2;
        }
        return db::valorUnico(*m_conec, sql, parametros).toString();
    } catch (const db::ErroBanco& e) {
        // Any db::ErroBanco shows the table, first key column and value with the database's
        // message as detail. AbortoSilencioso then unwinds the caller's whole operation instead of
        // returning a value.
        m_interacao.ExibeMensagem(QStringLiteral("Houve um erro ao buscar dados obrigatórios, Tabela! \r") + tabela +
                                      QStringLiteral(" / Campo: ") + Campochave1 + QStringLiteral(" / Valor: ") +
                                      ValorChave1,
                                  QStringLiteral("Erro"), QStringLiteral("ERRO"), e.mensagem());
        throw AbortoSilencioso();
    }
}

QVariant TDM::iif(bool Expressao, const QVariant& CondTrue, const QVariant& CondFalse)
{
    return Expressao ? CondTrue : CondFalse;
}

QString TDM::GeraNomeCampo(const QString& Str, const QStringList& Prefix)
{
    for (const QString& prefixo : Prefix) {
        // Empty prefixes are skipped and the first matching prefix decides.
        if (!prefixo.isEmpty() && Str.startsWith(prefixo)) {
            QString resultado = Str;
            // Only the first underscore becomes a dot: "EMP_COD_X" with the prefix "EMP" gives
            // "EMP.COD_X".
            resultado[resultado.indexOf(QLatin1Char('_'))] = QLatin1Char('.');
            return resultado;
        }
    }
    return Str;
}

int TDM::BuscaUltimoCodigo(const QString& tabela, const QString& coluna, const QString& filtro1, const QVariant& valor1,
                           const QString& filtro2, const QVariant& valor2)
{
    try {
        QString sql =
            QStringLiteral("SELECT MAX(%1) FROM %2").arg(m_catalogo->exigeColuna(tabela, coluna), tabela.toUpper());
        QVariantMap parametros;
        QStringList condicoes;
        // Each filter is added only when its column name is non-empty; with neither, the whole
        // table is scanned.
        if (!filtro1.isEmpty()) {
            condicoes << m_catalogo->exigeColuna(tabela, filtro1) + QStringLiteral(" = :f1");
            parametros[QStringLiteral("f1")] = valor1;
        }
        if (!filtro2.isEmpty()) {
            condicoes << m_catalogo->exigeColuna(tabela, filtro2) + QStringLiteral(" = :f2");
            parametros[QStringLiteral("f2")] = valor2;
        }
        if (!condicoes.isEmpty())
            sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
        // With no matching rows MAX is NULL, read as 0, so the result is 1; a largest value of 41
        // gives 42. Any db::ErroBanco gives 0, which CodigoNovo reports.
        return db::valorUnico(*m_conec, sql, parametros).toInt() + 1;
    } catch (const db::ErroBanco&) {
        return 0;
    }
}

int TDM::UltimoNumero(const QString& tabela, const QString& coluna, int serie)
{
    // Scoped to the company selected in the context and to the given series. Unlike
    // BuscaUltimoCodigo, nothing is added, and database errors are not caught here.
    const QString sql = QStringLiteral("SELECT MAX(%1) FROM %2 WHERE COD_EMP = :emp AND SERIE = :serie")
                            .arg(m_catalogo->exigeColuna(tabela, coluna), tabela.toUpper());
    return db::valorUnico(*m_conec, sql,
                          {{QStringLiteral("emp"), contexto().vCodEmpresa}, {QStringLiteral("serie"), serie}})
        .toInt();
}

bool TDM::ExisteNumero(const QString& tabela, const QString& coluna, int valor, int serie)
{
    const QString campo = m_catalogo->exigeColuna(tabela, coluna);
    // %1 is used twice, as the selected column and in the comparison with :valor, both from the
    // checked column name.
    const QString sql =
        QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE COD_EMP = :emp AND SERIE = :serie AND %1 = :valor")
            .arg(campo, tabela.toUpper());
    return db::valorUnico(*m_conec, sql,
                          {{QStringLiteral("emp"), contexto().vCodEmpresa},
                           {QStringLiteral("serie"), serie},
                           {QStringLiteral("valor"), valor}})
        .isValid();
}

}  // namespace tarvo
