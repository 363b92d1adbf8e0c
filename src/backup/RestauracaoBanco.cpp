/*
 * Restores the database from a backup archive. After the user's group, a confirmation and the
 * absence of other attachments are checked, the .bck file is extracted to a temporary folder, the
 * connection is closed and the backup is restored into a new file beside the current database.
 * That copy is opened and its row counts are compared with the archive's counts file before it
 * replaces the database, either by renaming on this machine or by a second restore on a remote
 * server. Every failure path reconnects, removes the temporary folder and reports whether the
 * database may already have changed.
 */
#include "backup/RestauracaoBanco.h"

#include "backup/ArquivoZip.h"
#include "backup/ListaBackups.h"
#include "backup/PastasBackup.h"
#include "backup/ServicoFirebird.h"
#include "comum/ArquivoIni.h"
#include "db/Conexao.h"
#include "db/Consulta.h"
#include "db/ErroBanco.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "shell/Interacao.h"

#include <QDir>
#include <QFile>

namespace tarvo::backup {

namespace {

const QString kTitulo = QStringLiteral("Backup da Base de Dados");

[[noreturn]] void falha(const QString& texto)
{
    // Failures in this file are raised as std::runtime_error, so the catch in RestauraArquivo
    // shows their text.
    throw std::runtime_error(texto.toStdString());
}

// The database file on this machine's disk: embedded, or on a server of this machine.
bool arquivoLocal(const db::ParametrosConexao& p)
{
    const QString host = p.servidor.trimmed().toLower();
    // Only an empty host or a loopback name counts as local, and the file must also be visible
    // from this machine; a server named by this machine's own hostname is treated as remote.
    const bool local = host.isEmpty() || host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") ||
                       host == QLatin1String("::1");
    return local && QFileInfo::exists(p.caminhoBanco.trimmed());
}

// The new file beside the database, in the server's own path style.
QString caminhoAoLado(const QString& caminhoBanco, const QString& carimbo)
{
    const QString caminho = caminhoBanco.trimmed();
    // Whichever of "/" or "\" comes last wins, so both path styles work; with neither, barra is -1
    // and the whole text is the name. "C:\Dados\BASE.FDB" with stamp X gives
    // "C:\Dados\BASE_restaurado_X.FDB", and a name with no dot, or one starting with a dot, gets
    // the suffix at its end.
    const qsizetype barra = qMax(caminho.lastIndexOf(QLatin1Char('/')), caminho.lastIndexOf(QLatin1Char('\\')));
    const QString nome = caminho.mid(barra + 1);
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    const QString base = ponto > 0 ? nome.left(ponto) : nome;
    const QString extensao = ponto > 0 ? nome.mid(ponto) : QString();
    return caminho.left(barra + 1) + base + QStringLiteral("_restaurado_") + carimbo + extensao;
}

QString identificador(const QString& nome)
{
    QString copia = nome;
    // Inner quotes are doubled and the name is wrapped in quotes, so a"b becomes "a""b" and the
    // table name stays one quoted identifier in the COUNT query.
    return QLatin1Char('"') + copia.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// A failure after the database was already being replaced: it may not be as it was.
class ErroSubstituicao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace

RestauracaoBanco::RestauracaoBanco(TDM& dm, Linha linha) : m_dm(dm), m_linha(std::move(linha)) {}

bool RestauracaoBanco::Restaura(int cod, const QDateTime& momento)
{
    QString arquivo;
    try {
        // A database error during the lookup is treated like a missing row and gets the same
        // generic message.
        arquivo = ArquivoDoItem(m_dm, cod);
    } catch (const db::ErroBanco&) {
    }
    if (arquivo.isEmpty()) {
        m_dm.interacao().ExibeMensagem(QStringLiteral("Erro na restauração"), QStringLiteral("Orventa - ERRO"),
                                       QStringLiteral("ERRO"));
        return false;
    }
    return RestauraArquivo(arquivo, momento);
}

bool RestauracaoBanco::RestauraArquivo(const QString& arquivo, const QDateTime& momento)
{
    Interacao& interacao = m_dm.interacao();
    // Nothing is touched until the group check, the confirmation and the attachment query have all
    // passed, in that order.
    if (!permitida())
        return false;
    if (!interacao.ExibeMensagem(QStringLiteral("Esta prestes a restaurar os dados deste arquivo! Continuar?"),
                                 QStringLiteral("Atenção"), QStringLiteral("PERGUNTA")))
        return false;
    const QStringList estacoes = outrasEstacoes();
    if (!estacoes.isEmpty()) {
        interacao.ExibeMensagem(QStringLiteral("Há outras estações conectadas à base de dados. Feche o sistema nelas "
                                               "antes de restaurar o backup."),
                                kTitulo, QStringLiteral("ERRO"), estacoes.join(QStringLiteral("\r\n")));
        return false;
    }

    m_linha(QStringLiteral("### RESTAURANDO ###"));
    m_linha(QString());
    const QString temporaria = m_dm.arquivoAplicacao(QStringLiteral("Temp_Tarvo"));
    // Leftovers from a previous run are removed first, so the fixed TarvoBKP.bck name cannot pick
    // up an old file.
    QDir(temporaria).removeRecursively();
    try {
        if (!QDir().mkpath(temporaria))
            falha(QStringLiteral("Não foi possível criar a pasta %1").arg(QDir::toNativeSeparators(temporaria)));
        // The stamp includes seconds, so two restores in the same minute get distinct file names.
        executa(arquivo, temporaria, momento.toString(QStringLiteral("ddMMyyyy_HHmmss")));
    } catch (const std::exception& e) {
        const auto* banco = dynamic_cast<const db::ErroBanco*>(&e);
        // Database errors carry their own message and server detail; other exceptions supply only
        // what().
        const QString motivo = banco ? banco->mensagem() : QString::fromStdString(e.what());
        // Reconnecting comes before the cleanup and the message, so the program is attached again
        // whichever stage failed.
        reconecta();
        QDir(temporaria).removeRecursively();
        m_linha(motivo);
        // Only ErroSubstituicao drops the statement that the database was not changed, because it
        // is raised once replacement has begun.
        const bool substituindo = dynamic_cast<const ErroSubstituicao*>(&e) != nullptr;
        interacao.ExibeMensagem(QStringLiteral("Erro na restauração: ") + motivo +
                                    (substituindo ? QString() : QStringLiteral("\rA base de dados não foi alterada.")),
                                QStringLiteral("Orventa - ERRO"), QStringLiteral("ERRO"),
                                banco ? banco->detalheServidor() : QString());
        return false;
    }
    m_linha(QString());
    m_linha(QStringLiteral("### FIM DO RESTAURAR ###"));
    QDir(temporaria).removeRecursively();
    interacao.ExibeMensagem(QStringLiteral("Fim da restauração!"), QStringLiteral("Informação"),
                            QStringLiteral("INFO"));
    return true;
}

bool RestauracaoBanco::permitida()
{
    const QVariant super = db::valorUnico(
        m_dm.Conec(),
        QStringLiteral("SELECT G.SUPER_GRUPO FROM USUARIO U JOIN GRUPO_USUARIO G ON G.COD_GRUPO = U.COD_GRUPO "
                       "WHERE U.COD_USU = :usuario"),
        {{QStringLiteral("usuario"), contexto().vCodUsuario}});
    // Only a group whose SUPER_GRUPO trims to "S" may restore.
    if (super.toString().trimmed() == QLatin1String("S"))
        return true;
    m_dm.interacao().ExibeMensagem(
        QStringLiteral("Somente um usuário de um grupo super pode restaurar a base de dados."), kTitulo,
        QStringLiteral("ERRO"));
    return false;
}

QStringList RestauracaoBanco::outrasEstacoes()
{
    // The query runs in its own read-only transaction, which is committed at the end.
    db::Transacao transacao(m_dm.Conec(), db::Transacao::Modo::SomenteLeitura);
    transacao.inicia();
    db::Consulta consulta(transacao);
    consulta.prepara(
        QStringLiteral("SELECT MON$REMOTE_ADDRESS, MON$REMOTE_HOST, MON$REMOTE_PROCESS FROM MON$ATTACHMENTS "
                       "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"));
    consulta.executa();
    QStringList estacoes;
    while (consulta.proximo()) {
        QStringList partes;
        for (int i = 0; i < 3; ++i) {
            const QString valor = consulta.valor(i).toString().trimmed();
            if (!valor.isEmpty())
                partes << valor;
        }
        // Each row shows its non-empty address, host and process joined by " - "; a row with all
        // three empty becomes "estação local".
        estacoes << (partes.isEmpty() ? QStringLiteral("estação local") : partes.join(QStringLiteral(" - ")));
    }
    consulta.fecha();
    transacao.commit();
    return estacoes;
}

void RestauracaoBanco::executa(const QString& arquivo, const QString& pastaTemporaria, const QString& carimbo)
{
    QString bck;
    QString contagens;
    {
        // The archive is opened inside this block so that it is closed before the restore starts.
        ArquivoZip zip(arquivo, ArquivoZip::Modo::Le);
        const QStringList entradas = zip.entradas();
        for (const QString& entrada : entradas) {
            // The first .bck entry at the archive's top level is used, and entries inside
            // subfolders are skipped.
            if (entrada.endsWith(QStringLiteral(".bck"), Qt::CaseInsensitive) && !entrada.contains(QLatin1Char('/'))) {
                // A name of our own: the archive's entry names never lead anywhere.
                bck = QDir(pastaTemporaria).filePath(QStringLiteral("TarvoBKP.bck"));
                zip.extrai(entrada, bck);
                break;
            }
        }
        if (bck.isEmpty())
            falha(QStringLiteral("o arquivo %1 não contém um backup da base de dados")
                      .arg(QDir::toNativeSeparators(arquivo)));
        // The counts file is optional; without it, confere only checks that the new database
        // opens.
        if (entradas.contains(kArquivoContagens)) {
            contagens = QDir(pastaTemporaria).filePath(kArquivoContagens);
            zip.extrai(kArquivoContagens, contagens);
        }
    }

    // The connection is closed only after extraction succeeded, so a bad archive fails before the
    // session is detached.
    desconecta();
    m_linha(QStringLiteral("-> RESTAURANDO BASE DE DADOS"));
    m_linha(QString());
    const db::ParametrosConexao parametros = m_dm.Conec().parametros();
    const QString caminhoNovo = caminhoAoLado(parametros.caminhoBanco, carimbo);
    try {
        QFile entrada(bck);
        if (!entrada.open(QIODevice::ReadOnly))
            falha(QStringLiteral("não foi possível ler %1").arg(QDir::toNativeSeparators(bck)));
        // The restore writes to a new file, never over the current database, so any failure up to
        // this point leaves the database unchanged.
        ServicoFirebird(parametros).restaura(entrada, caminhoNovo, m_linha);
        confere(caminhoNovo, contagens);
    } catch (...) {
        // Any failure, of any type, removes the partial copy before the exception is rethrown.
        removeNovo(caminhoNovo);
        throw;
    }
    // Replacement runs only after the copy has been checked.
    colocaNoLugar(caminhoNovo, bck, carimbo);
}

// The restored database opens and each table holds the rows the backup wrote.
void RestauracaoBanco::confere(const QString& caminhoNovo, const QString& contagens)
{
    db::ParametrosConexao p = m_dm.Conec().parametros();
    p.caminhoBanco = caminhoNovo;
    db::Conexao novo(p);
    // Connecting to the new file is what proves it opens, and this check runs even when there are
    // no counts.
    novo.conecta();
    if (contagens.isEmpty())
        return;
    const ArquivoIni ini(contagens);
    const QString secao = QStringLiteral("Registros");
    // Each key in section Registros is a table name, and its value is the number of rows the
    // backup wrote.
    for (const QString& tabela : ini.chaves(secao)) {
        const QVariant existe =
            db::valorUnico(novo, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :nome"),
                           {{QStringLiteral("nome"), tabela}});
        const qint64 esperado = ini.le(secao, tabela).toLongLong();
        // A table missing from RDB$RELATIONS counts as -1, so it always mismatches, and the
        // message shows it as 0 rows.
        const qint64 lidos =
            existe.isValid()
                ? db::valorUnico(novo, QStringLiteral("SELECT COUNT(*) FROM ") + identificador(tabela)).toLongLong()
                : -1;
        if (lidos != esperado)
            falha(QStringLiteral("a base restaurada não confere com o backup (tabela %1: %2 registros, o backup "
                                 "gravou %3)")
                      .arg(tabela)
                      .arg(qMax<qint64>(lidos, 0))
                      .arg(esperado));
    }
}

void RestauracaoBanco::colocaNoLugar(const QString& caminhoNovo, const QString& bck, const QString& carimbo)
{
    const db::ParametrosConexao parametros = m_dm.Conec().parametros();
    const QString atual = parametros.caminhoBanco.trimmed();
    if (arquivoLocal(parametros)) {
        // The old file is kept under ".anterior_<stamp>" until the new one opens, so each step can
        // be undone.
        const QString anterior = atual + QStringLiteral(".anterior_") + carimbo;
        if (!QFile::rename(atual, anterior)) {
            removeNovo(caminhoNovo);
            falha(QStringLiteral("não foi possível renomear %1").arg(QDir::toNativeSeparators(atual)));
        }
        if (!QFile::rename(caminhoNovo, atual)) {
            // The old file is put back under its name before the failure is reported.
            QFile::rename(anterior, atual);
            removeNovo(caminhoNovo);
            falha(QStringLiteral("não foi possível colocar a base restaurada no lugar de %1")
                      .arg(QDir::toNativeSeparators(atual)));
        }
        try {
            m_dm.Conec().conecta();
        } catch (const db::ErroBanco&) {
            // If the restored database will not open, it is deleted and the old file renamed back;
            // the plain database error then propagates, and its message says the database was not
            // altered.
            QFile::remove(atual);
            QFile::rename(anterior, atual);
            throw;
        }
        // The previous file is deleted only after the connection succeeds.
        QFile::remove(anterior);
        return;
    }
    // A remote server's files are out of reach: the checked backup is restored once more, now
    // over the database, and the checked copy goes once the database opens.
    try {
        QFile entrada(bck);
        if (!entrada.open(QIODevice::ReadOnly))
            falha(QStringLiteral("não foi possível ler %1").arg(QDir::toNativeSeparators(bck)));
        // This second restore writes over the current database, so any failure from here on is
        // wrapped in ErroSubstituicao together with the path of the checked copy, which is not
        // removed.
        ServicoFirebird(parametros).restaura(entrada, atual, m_linha, true);
        m_dm.Conec().conecta();
    } catch (const db::ErroBanco& e) {
        throw ErroSubstituicao((e.mensagem() + QStringLiteral(" (") + e.detalheServidor() +
                                QStringLiteral(")\rA base restaurada e conferida está em ") + caminhoNovo)
                                   .toStdString());
    } catch (const std::exception& e) {
        throw ErroSubstituicao((QString::fromStdString(e.what()) +
                                QStringLiteral("\rA base restaurada e conferida está em ") + caminhoNovo)
                                   .toStdString());
    }
    // The checked copy is dropped only after the database opens.
    removeNovo(caminhoNovo);
}

void RestauracaoBanco::removeNovo(const QString& caminhoNovo)
{
    db::ParametrosConexao p = m_dm.Conec().parametros();
    p.caminhoBanco = caminhoNovo;
    // A local file is deleted directly, while a remote one is dropped by attaching to it through
    // the server.
    if (arquivoLocal(p)) {
        QFile::remove(caminhoNovo);
        return;
    }
    try {
        db::Conexao novo(p);
        novo.conecta();
        novo.apagaBanco();
    } catch (const db::ErroBanco&) {
        // Never created, or already gone.
    }
}

void RestauracaoBanco::desconecta()
{
    // Each of the three shared transactions that is still active is committed before the
    // connection is closed.
    for (db::Transacao* transacao : {&m_dm.TRPrinc(), &m_dm.TRPrinc2(), &m_dm.TRAux()}) {
        if (transacao->ativa())
            transacao->commit();
    }
    m_dm.Conec().desconecta();
}

void RestauracaoBanco::reconecta()
{
    try {
        m_dm.Conec().conecta();
    } catch (const db::ErroBanco& e) {
        // A reconnect failure is only logged, so the original error remains the one shown to the
        // user.
        m_linha(e.mensagem());
    }
}

}  // namespace tarvo::backup
