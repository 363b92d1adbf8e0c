/*
 * Keeps the lines and the progress value shown while a backup or restore runs, and calls aoMudar
 * after each change. linhaDoServico scans a fixed table of stages, in table order, matching each
 * stage's phrases against the service line. The phrases cover both the backup's "writing" wording
 * and the restore's "restoring" wording, so one table serves both directions.
 */
#include "backup/HistoricoBackup.h"

namespace tarvo::backup {

namespace {

// A stage holds the phrases that trigger it, the history lines it appends, and whether it may be
// appended only once.
struct Estagio {
    QStringList frases;
    QStringList linhas;  // added together, one step
    bool umaVez;
};

// Firebird 3 says "starting transaction" where older servers said "started transaction".
const QList<Estagio>& estagios()
{
    // The stages with umaVez false (domains and indexes) add their lines again for every service
    // line that matches them.
    static const QList<Estagio> tabela = {
        {{QStringLiteral("writing domains"), QStringLiteral("started transaction"),
          QStringLiteral("starting transaction")},
         {QStringLiteral("Domínios...")},
         false},
        {{QStringLiteral("writing shadow files"), QStringLiteral("restoring domain")},
         {QStringLiteral("Arquivos Ocultos...")},
         true},
        {{QStringLiteral("writing tables"), QStringLiteral("restoring table")}, {QStringLiteral("Tabelas...")}, true},
        {{QStringLiteral("writing functions"), QStringLiteral("restoring function")},
         {QStringLiteral("Funções...")},
         true},
        {{QStringLiteral("writing types"), QStringLiteral("restoring type")}, {QStringLiteral("Tipos...")}, true},
        {{QStringLiteral("writing filters"), QStringLiteral("restoring filter")}, {QStringLiteral("Filtros...")}, true},
        {{QStringLiteral("writing id generators"), QStringLiteral("restoring generator")},
         {QStringLiteral("Geradores...")},
         true},
        {{QStringLiteral("writing stored procedures"), QStringLiteral("restoring stored procedure")},
         {QStringLiteral("Procedimentos...")},
         true},
        {{QStringLiteral("writing exceptions"), QStringLiteral("restoring exception")},
         {QStringLiteral("Exceções...")},
         true},
        {{QStringLiteral("writing Character Sets"), QStringLiteral("restoring Character")},
         {QStringLiteral("Tipo de Caracteres...")},
         true},
        {{QStringLiteral("writing Collations"), QStringLiteral("restoring data for table")},
         {QStringLiteral("Collations..."), QStringLiteral("Registros...")},
         true},
        {{QStringLiteral("writing triggers"), QStringLiteral("restoring trigger")},
         {QStringLiteral("Gatilhos...")},
         true},
        {{QStringLiteral("writing trigger messages"), QStringLiteral("restoring trigger message")},
         {QStringLiteral("Mensagens...")},
         true},
        {{QStringLiteral("writing table constraints"), QStringLiteral("restoring table constraints")},
         {QStringLiteral("Chaves...")},
         true},
        {{QStringLiteral("restoring privilege")}, {QStringLiteral("Privilégios...")}, true},
        {{QStringLiteral("writing referential constraints"), QStringLiteral("restoring referential")},
         {QStringLiteral("Referências...")},
         true},
        {{QStringLiteral("writing check constraints"), QStringLiteral("restoring check constraint")},
         {QStringLiteral("Verificações...")},
         true},
        {{QStringLiteral("creating indexes")}, {QStringLiteral("Índices...")}, false},
        {{QStringLiteral("writing SQL roles"), QStringLiteral("restoring SQL role")},
         {QStringLiteral("Páginas...")},
         true},
    };
    return tabela;
}

bool contemFrase(const QString& linha, const QStringList& frases)
{
    for (const QString& frase : frases) {
        // This is a substring match that ignores case, so "Restoring Table X" matches "restoring
        // table".
        if (linha.contains(frase, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

}  // namespace

void HistoricoBackup::limpa()
{
    // History and progress are cleared together, followed by a single notification.
    m_linhas.clear();
    m_progresso = 0;
    mudou();
}

void HistoricoBackup::adiciona(const QString& linha)
{
    m_linhas << linha;
    mudou();
}

void HistoricoBackup::defineProgresso(int valor)
{
    // The value is clamped to 0..kMaximoProgresso, so 20 becomes 17 and -1 becomes 0.
    m_progresso = qBound(0, valor, kMaximoProgresso);
    mudou();
}

void HistoricoBackup::linhaDoServico(const QString& linha)
{
    for (const Estagio& estagio : estagios()) {
        if (!contemFrase(linha, estagio.frases))
            continue;
        // The one-step pair is decided on its last line.
        if (estagio.umaVez && m_linhas.contains(estagio.linhas.last()))
            continue;
        // One service line can match several stages, and each match appends that stage's lines and
        // advances progress by one.
        m_linhas << estagio.linhas;
        avanca();
    }
    // The notification goes out even when no stage matched, so every service line triggers a
    // repaint.
    mudou();
}

void HistoricoBackup::avanca()
{
    // Progress stops at kMaximoProgresso however many stages match.
    m_progresso = qMin(m_progresso + 1, kMaximoProgresso);
}

void HistoricoBackup::mudou()
{
    // An unset callback is skipped, so the class works without a window.
    if (aoMudar)
        aoMudar();
}

}  // namespace tarvo::backup
