/*
 * Packs a month's authorized CT-e and MDF-e files into zip archives named by year and month, and
 * prepares the mail that sends them. GerarBackup runs confere, then gera, which clears this
 * window's earlier archives from the destination and has coleta append each selected source to the
 * XML or PDF archive. Success is judged afterwards by whether either archive exists. PreparaEmail
 * reuses those archives, generating them only when neither is present, and reads the recipient
 * that LembraDestinatario stored in cnfquiral.ini.
 */
#include "backup/BackupXml.h"

#include "backup/ArquivoZip.h"
#include "comum/Caminhos.h"
#include "db/Consulta.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "shell/Interacao.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>

namespace tarvo::backup {

namespace {

const QString kTitulo = QStringLiteral("Backup XML");
const QString kIni = QStringLiteral("cnfquiral.ini");
const QString kSecaoDestinatario = QStringLiteral("PosicaoCombobox");
const QString kChaveDestinatario = QStringLiteral("FrmSendEmail.edtPara");

QString prefixo(const OpcoesBackupXml& o)
{
    // A four-digit year and a two-digit month, both zero-padded: ano 2024 and mes 3 give "202403".
    return QStringLiteral("%1%2").arg(o.ano, 4, 10, QLatin1Char('0')).arg(o.mes, 2, 10, QLatin1Char('0'));
}

// The archives this window writes: no other file of the destination is touched.
bool arquivoDaJanela(const QString& nome)
{
    // Only six digits, "_", XML or PDF and ".zip" match, so "202403_XML.zip" matches but
    // "202403_XML (1).zip" does not.
    static const QRegularExpression padrao(QStringLiteral("^\\d{6}_(XML|PDF)\\.zip$"));
    return padrao.match(nome).hasMatch();
}

QStringList arquivosZip(const QString& destino)
{
    QStringList anexos;
    const QDir dir(destino);
    // Any file whose name contains ".zip" anywhere becomes an attachment, in name order, so the
    // list is not limited to the names arquivoDaJanela matches.
    for (const QString& nome : dir.entryList(QDir::Files, QDir::Name)) {
        if (nome.contains(QStringLiteral(".zip")))
            anexos << dir.filePath(nome);
    }
    return anexos;
}

}  // namespace

BackupXml::BackupXml(TDM& dm) : m_dm(dm) {}

const QStringList& BackupXml::Meses()
{
    static const QStringList meses = {
        QStringLiteral("JANEIRO"), QStringLiteral("FEVEREIRO"), QStringLiteral("MARCO"),
        QStringLiteral("ABRIL"),   QStringLiteral("MAIO"),      QStringLiteral("JUNHO"),
        QStringLiteral("JULHO"),   QStringLiteral("AGOSTO"),    QStringLiteral("SETEMBRO"),
        QStringLiteral("OUTUBRO"), QStringLiteral("NOVEMBRO"),  QStringLiteral("DEZEMBRO")};
    return meses;
}

QString BackupXml::PastaPadrao() const
{
    // Each call creates the folder when it is missing; a mkpath failure is not reported and the
    // path is returned anyway.
    const QString pasta = comBarraFinal(m_dm.arquivoAplicacao(QStringLiteral("FISCAIS/XML")));
    QDir().mkpath(pasta);
    return pasta;
}

QString BackupXml::ArquivoXml(const OpcoesBackupXml& opcoes)
{
    return combinaCaminho(opcoes.destino, prefixo(opcoes) + QStringLiteral("_XML.zip"));
}

QString BackupXml::ArquivoPdf(const OpcoesBackupXml& opcoes)
{
    return combinaCaminho(opcoes.destino, prefixo(opcoes) + QStringLiteral("_PDF.zip"));
}

bool BackupXml::confere(const OpcoesBackupXml& opcoes)
{
    QString erro;
    // The checks run in this order and only the first failure is shown: no document type, then no
    // file kind, then a blank destination.
    if (!opcoes.cte && !opcoes.mdfe)
        erro = QStringLiteral("Nenhum tipo de XML selecionado!");
    else if (!opcoes.xml && !opcoes.pdf)
        erro = QStringLiteral("É necessário selecionar um tipo de arquivo!");
    else if (opcoes.destino.trimmed().isEmpty())
        erro = QStringLiteral("Selecione um caminho para salvar o arquivo!");
    if (erro.isEmpty())
        return true;
    m_dm.interacao().ExibeMensagem(erro, kTitulo, QStringLiteral("ERRO"));
    return false;
}

bool BackupXml::GerarBackup(const OpcoesBackupXml& opcoes)
{
    if (!confere(opcoes))
        return false;
    try {
        // Any std::exception from gera, such as a failure to create the destination, is shown and
        // the method returns false.
        gera(opcoes);
    } catch (const std::exception& e) {
        m_dm.interacao().ExibeMensagem(QString::fromStdString(e.what()), kTitulo, QStringLiteral("ERRO"));
        return false;
    }
    // No archive after a clean run means no file of the month matched, because coleta never opens
    // an archive for an empty selection.
    if (!QFileInfo::exists(ArquivoXml(opcoes)) && !QFileInfo::exists(ArquivoPdf(opcoes))) {
        m_dm.interacao().ExibeMensagem(
            QStringLiteral("A T E N Ç Ã O! Backup não gerado, não foi encontrado nenhum XML!"), kTitulo,
            QStringLiteral("INFO"));
        return false;
    }
    m_dm.interacao().ExibeMensagem(QStringLiteral("Backup Concluído!"), kTitulo, QStringLiteral("INFO"));
    return true;
}

void BackupXml::gera(const OpcoesBackupXml& opcoes)
{
    if (!QDir().mkpath(opcoes.destino))
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta %1")
                                     .arg(QDir::toNativeSeparators(opcoes.destino))
                                     .toStdString());
    // Removal must come first because coleta opens the archives in append mode: CT-e and MDF-e
    // share one archive per kind, and a rerun would otherwise add to the previous run's archives.
    removeArquivosAnteriores(opcoes.destino);
    const Contexto& ctx = contexto();
    // These are the two-digit year and the month compared against file names: ano 2024 and mes 3
    // give "2403", while the archive names use "202403".
    const QString anoMes =
        QStringLiteral("%1%2").arg(opcoes.ano % 100, 2, 10, QLatin1Char('0')).arg(opcoes.mes, 2, 10, QLatin1Char('0'));
    const QString ano = QString::number(opcoes.ano);
    // PDFs are read from the home's "PDF/<company CNPJ>" folder, with one subfolder per document
    // type named by Fonte::pdf.
    const QString pdf = m_dm.arquivoAplicacao(QStringLiteral("PDF/") + ctx.vCnpjEmp);
    struct Fonte {
        bool tipo;
        QString autorizadas;
        QString pdf;
    };
    const Fonte fontes[] = {
        {opcoes.cte, ctx.vPastaCTeAutorizadas, QStringLiteral("CTe")},
        {opcoes.mdfe, ctx.vPastaMDFeAutorizadas, QStringLiteral("MDFe")},
    };
    // Without a selected company there are no company folders to read.
    for (const Fonte& fonte : fontes) {
        if (!fonte.tipo)
            continue;
        // XML files come from the type's authorized folder, inside a subfolder named by the
        // four-digit year.
        if (opcoes.xml && !fonte.autorizadas.isEmpty())
            coleta(combinaCaminho(fonte.autorizadas, ano), ArquivoXml(opcoes), anoMes);
        if (opcoes.pdf && !ctx.vCnpjEmp.isEmpty())
            coleta(combinaCaminho(pdf, fonte.pdf), ArquivoPdf(opcoes), anoMes);
    }
}

void BackupXml::removeArquivosAnteriores(const QString& destino)
{
    QDir dir(destino);
    for (const QString& nome : dir.entryList(QDir::Files)) {
        if (!arquivoDaJanela(nome))
            continue;
        QFile arquivo(dir.filePath(nome));
        // A file that cannot be removed is reported and the loop goes on, so coleta would then
        // append to it.
        if (!arquivo.remove())
            m_dm.interacao().ExibeMensagem(QStringLiteral("Erro ao deletar arquivo: ") + arquivo.errorString(), kTitulo,
                                           QStringLiteral("INFO"));
    }
}

void BackupXml::coleta(const QString& origem, const QString& arquivo, const QString& anoMes)
{
    // A missing source folder is skipped silently and counts as having no files.
    if (!QDir(origem).exists())
        return;
    QStringList arquivos;
    QDirIterator it(origem, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        // The file name without its folder must hold anoMes at indexes 2 to 5, so a name
        // "35240312..." yields "2403". Files at any subfolder depth are considered.
        if (it.fileName().mid(2, 4) == anoMes)
            arquivos << caminho;
    }
    if (arquivos.isEmpty())
        return;
    // Sorting the full paths gives the entries a fixed order whatever order the directory
    // iteration returns.
    arquivos.sort();
    ArquivoZip zip(arquivo, ArquivoZip::Modo::Acrescenta);
    for (const QString& caminho : arquivos)
        zip.adicionaArquivo(caminho, QFileInfo(caminho).fileName());
    zip.fecha();
}

std::optional<EmailBackupXml> BackupXml::PreparaEmail(const OpcoesBackupXml& opcoes)
{
    // Existing archives are reused as they are. Generation runs only when both are absent, and if
    // it fails it has already shown its message.
    if (!QFileInfo::exists(ArquivoXml(opcoes)) && !QFileInfo::exists(ArquivoPdf(opcoes))) {
        if (!GerarBackup(opcoes))
            return std::nullopt;
    }
    const QStringList anexos = arquivosZip(opcoes.destino);
    if (anexos.isEmpty())
        return std::nullopt;
    const QVariantMap empresa =
        db::linhaUnica(m_dm.Conec(), QStringLiteral("select * from empresa where cod_emp=:cod_emp"),
                       {{QStringLiteral("cod_emp"), contexto().vCodEmpresa}});
    // The company row comes from the selected company code, and RAZAO_EMP and CNPJ_EMP are trimmed
    // before use.
    const QString razao = empresa.value(QStringLiteral("RAZAO_EMP")).toString().trimmed();
    EmailBackupXml email;
    email.para = m_dm.LeIni(kIni, kSecaoDestinatario, kChaveDestinatario);
    email.assunto = QStringLiteral("Envio de XML - ") + razao;
    // QStringList::value returns an empty string for an index outside 0..11, so a month outside
    // 1..12 leaves the month name blank instead of failing.
    email.mensagem = QStringLiteral("Segue em anexo o backup do XML referente ao mes de ") +
                     Meses().value(opcoes.mes - 1) + QLatin1Char('/') + QString::number(opcoes.ano) +
                     QStringLiteral(". Empresa: ") + razao + QStringLiteral(" CNPJ: ") +
                     empresa.value(QStringLiteral("CNPJ_EMP")).toString().trimmed();
    email.anexos = anexos;
    return email;
}

void BackupXml::LembraDestinatario(const QString& para)
{
    // The recipient is trimmed and stored under the same file, section and key that PreparaEmail
    // reads; in GravaIni's arguments the value comes before the key.
    m_dm.GravaIni(kIni, kSecaoDestinatario, para.trimmed(), kChaveDestinatario);
}

}  // namespace tarvo::backup
