/*
 * Makes the database backup into a .qvz archive and reports to the operator and a HistoricoBackup.
 * FazerBackup checks or creates the folder, runs executa() and turns each exception into an error
 * message and a history line. executa() backs up the database to a .bck file, writes the row
 * counts gathered from the service's output into an INI file, and packs both with the XML folder
 * into a ".parcial" archive. It then renames that archive to its final name. ArquivosTemporarios
 * removes every intermediate file if a step throws.
 */
#include "backup/BackupBanco.h"

#include "backup/ArquivoZip.h"
#include "backup/BackupCliente.h"
#include "backup/HistoricoBackup.h"
#include "backup/PastasBackup.h"
#include "backup/ServicoFirebird.h"
#include "comum/ArquivoIni.h"
#include "comum/Caminhos.h"
#include "db/ErroBanco.h"
#include "shell/DM.h"
#include "shell/Interacao.h"

#include <QDir>
#include <QFile>

namespace tarvo::backup {

namespace {

const QString kTitulo = QStringLiteral("Backup da Base de Dados");

// Removes the files it holds when the backup does not reach its end.
class ArquivosTemporarios {
public:
    // On success the files were already removed or renamed, so this finds nothing. On an exception
    // it deletes the .bck, the counts file and the partial archive.
    ~ArquivosTemporarios()
    {
        for (const QString& arquivo : m_arquivos)
            QFile::remove(arquivo);
    }
    const QString& adiciona(const QString& arquivo)
    {
        m_arquivos << arquivo;
        return m_arquivos.last();
    }

private:
    QStringList m_arquivos;
};

}  // namespace

BackupBanco::BackupBanco(TDM& dm, HistoricoBackup& historico) : m_dm(dm), m_historico(historico) {}

QString BackupBanco::FazerBackup(const QString& pasta, const QDateTime& momento)
{
    // The history shows only the current run.
    m_historico.limpa();
    if (!QDir(pasta).exists()) {
        // The "\r" is the line break between the two sentences of the question. A "no" leaves the
        // backup undone and says so.
        if (!m_dm.interacao().ExibeMensagem(QStringLiteral("Pasta selecionada inexistente!\rCriar a pasta?"), kTitulo,
                                            QStringLiteral("PERGUNTA"))) {
            m_dm.interacao().ExibeMensagem(QStringLiteral("Backup não executado!"), kTitulo, QStringLiteral("INFO"));
            return {};
        }
        if (!QDir().mkpath(pasta)) {
            m_dm.interacao().ExibeMensagem(
                QStringLiteral("Não foi possível criar a pasta %1").arg(QDir::toNativeSeparators(pasta)), kTitulo,
                QStringLiteral("ERRO"));
            return {};
        }
    }
    try {
        // Every failure after this point is reported here, with the database error's server detail
        // when there is one.
        const QString arquivo = executa(pasta, momento);
        m_dm.interacao().ExibeMensagem(QStringLiteral("Backup Concluído"), kTitulo, QStringLiteral("INFO"));
        return arquivo;
    } catch (const db::ErroBanco& e) {
        m_historico.adiciona(e.mensagem());
        m_dm.interacao().ExibeMensagem(e.mensagem(), kTitulo, QStringLiteral("ERRO"), e.detalheServidor());
    } catch (const std::exception& e) {
        m_historico.adiciona(QString::fromStdString(e.what()));
        m_dm.interacao().ExibeMensagem(QString::fromStdString(e.what()), kTitulo, QStringLiteral("ERRO"));
    }
    return {};
}

QString BackupBanco::executa(const QString& pasta, const QDateTime& momento)
{
    const QString carimbo = CarimboBackup(momento);
    ArquivosTemporarios temporarios;
    m_historico.adiciona(QStringLiteral("--> INICIO DO BACKUP"));
    m_historico.adiciona(QStringLiteral("--> BACKUP BASE DE DADOS"));
    m_historico.defineProgresso(1);

    const QString bck =
        temporarios.adiciona(combinaCaminho(pasta, QStringLiteral("TarvoBKP_") + carimbo + QStringLiteral(".bck")));
    // The counts are reset so a second backup with the same object does not add to the first one's
    // counts.
    m_contagens = {};
    const auto linha = [this](const QString& texto) { linhaDoServico(texto); };
    const db::ParametrosConexao& parametros = m_dm.Conec().parametros();
    // An empty server name uses ServicoFirebird. A named server uses BackupCliente, which runs
    // gbak. Both feed each output line to linhaDoServico.
    if (parametros.servidor.trimmed().isEmpty())
        ServicoFirebird(parametros).backup(bck, linha);
    else
        BackupCliente(parametros).backup(bck, linha);
    m_historico.adiciona(QStringLiteral("--> BASE OK"));

    const QString contagens = temporarios.adiciona(combinaCaminho(pasta, kArquivoContagens));
    // The counts file is removed first so the INI holds only this run's counts.
    QFile::remove(contagens);
    {
        ArquivoIni ini(contagens);
        for (auto it = m_contagens.contagens().cbegin(); it != m_contagens.contagens().cend(); ++it)
            ini.grava(QStringLiteral("Registros"), it.key(), QString::number(it.value()));
    }

    m_historico.adiciona(QStringLiteral("--> Compactando..."));
    const QString destino = ArquivoBackup(pasta, carimbo);
    // The archive is built under ".parcial", so the final name only ever holds a complete archive.
    const QString parcial = temporarios.adiciona(destino + QStringLiteral(".parcial"));
    {
        ArquivoZip zip(parcial, ArquivoZip::Modo::Cria);
        zip.adicionaArquivo(bck, QFileInfo(bck).fileName());
        zip.adicionaArquivo(contagens, kArquivoContagens);
        const QString xml = m_dm.arquivoAplicacao(QStringLiteral("XML"));
        if (QDir(xml).exists()) {
            m_historico.adiciona(QStringLiteral("--> INICIO BACKUP DO XML"));
            m_historico.adiciona(QStringLiteral("Compactando a pasta ") + QDir::toNativeSeparators(xml));
            zip.adicionaPasta(xml, QStringLiteral("XML/"));
        }
        // The .bck and counts files are read now, when the archive is written, which is why they
        // are deleted only afterwards.
        zip.fecha();
    }
    // QFile::rename does not overwrite, so an archive left under the same name is removed first.
    QFile::remove(destino);
    if (!QFile::rename(parcial, destino))
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1")
                                     .arg(QDir::toNativeSeparators(destino))
                                     .toStdString());
    m_historico.adiciona(QStringLiteral("--> Compactado para ") + QDir::toNativeSeparators(destino));

    m_historico.adiciona(QStringLiteral("--> Deletando arquivos"));
    QFile::remove(bck);
    QFile::remove(contagens);
    m_historico.adiciona(QStringLiteral("--> Arquivos Deletados"));
    m_historico.adiciona(QStringLiteral("--> FIM DO BACKUP"));
    m_historico.defineProgresso(HistoricoBackup::kMaximoProgresso);
    return destino;
}

// Each line from the backup service feeds both the row counts and the visible history.
void BackupBanco::linhaDoServico(const QString& linha)
{
    m_contagens.linha(linha);
    m_historico.linhaDoServico(linha);
}

}  // namespace tarvo::backup
