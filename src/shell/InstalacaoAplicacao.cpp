/*
 * Installs or updates the application in a folder. executa creates the folders, writes
 * versaoCTE.txt, sets an embedded database path when none is configured, creates the key of
 * secrets once, and copies the CT-e and MDF-e schemas and the correction-letter script. It then
 * creates or migrates the database and imports the reference tables. Failures are thrown as
 * std::runtime_error through falha, or as the database's own exceptions, and stop every later
 * step. A database created in this run is deleted again when any step of its creation throws.
 */
#include "shell/InstalacaoAplicacao.h"

#include "comum/ArquivoIni.h"
#include "comum/Caminhos.h"
#include "db/Conexao.h"
#include "db/ErroBanco.h"
#include "db/ImportacaoReferencia.h"
#include "shell/CofreSegredos.h"
#include "shell/ConfiguracaoLocal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace tarvo {

namespace {

[[noreturn]] void falha(const QString& mensagem)
{
    throw std::runtime_error(mensagem.toStdString());
}

void copiaArquivo(const QString& origem, const QString& destino)
{
    // QFile::copy does not overwrite, so the destination is removed first. The copy then gets
    // owner read and write and read for everyone else.
    QFile::remove(destino);
    if (!QFile::copy(origem, destino))
        falha(QStringLiteral("Não foi possível copiar %1 para %2.").arg(origem, destino));
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

void apagaBanco(db::Conexao& conexao)
{
    try {
        // Connects only when needed, since the drop needs a live connection.
        if (!conexao.conectada())
            conexao.conecta();
        conexao.apagaBanco();
    } catch (const db::ErroBanco&) {
        // When the drop fails on an embedded database, the file is removed directly. On a server
        // the error is swallowed.
        if (conexao.parametros().servidor.trimmed().isEmpty())
            QFile::remove(conexao.parametros().caminhoBanco);
    }
}

void validaAdministrador(const Administrador& adm)
{
    // The name's length is counted after trimming; the password is taken as typed, 1 to 6
    // characters.
    if (adm.nome.trimmed().isEmpty() || adm.nome.trimmed().size() > 10)
        falha(QStringLiteral("O nome do administrador deve ter de 1 a 10 caracteres."));
    if (adm.senha.isEmpty() || adm.senha.size() > 6)
        falha(QStringLiteral("A senha do administrador deve ter de 1 a 6 caracteres."));
}

}  // namespace

InstalacaoAplicacao::InstalacaoAplicacao(QString pastaAplicacao, QString pastaRefData)
    : m_pasta(std::move(pastaAplicacao)), m_refData(std::move(pastaRefData))
{
}

db::VersaoBanco InstalacaoAplicacao::versaoPrograma()
{
    // The same version pair is written to versaoCTE.txt and passed to create and migrate.
    return {TARVO_VERSAO, TARVO_RELEASE};
}

void InstalacaoAplicacao::executa(const PedeAdministrador& pedeAdministrador, const Progresso& progresso)
{
    criaPastas();
    gravaVersao();
    configuraBancoLocal();
    if (criaChaveSegredos())
        progresso(
            QStringLiteral("Chave de segredos criada em cnfquiral.ini (estações que compartilham um banco "
                           "precisam da mesma chave)"));
    progresso(QStringLiteral("Instalando os schemas"));
    instalaSchemas(m_refData + QStringLiteral("/schemas/PL_CTe_400"),
                   combinaCaminho(m_pasta, QStringLiteral("SchemasCTe")));
    instalaSchemas(m_refData + QStringLiteral("/schemas/PL_MDFe_300"),
                   combinaCaminho(m_pasta, QStringLiteral("SchemasMDFe")));
    instalaScriptCatalogo();
    criaBanco(pedeAdministrador, progresso);
}

void InstalacaoAplicacao::criaPastas() const
{
    // "" stands for the application folder itself. mkpath succeeds for folders that already exist,
    // so a reinstall passes this step.
    for (const char* nome : {"", "Log", "Report", "SchemasCTe", "SchemasMDFe", "Database", "XML", "PDF", "SCRIPTS"})
        if (!QDir().mkpath(combinaCaminho(m_pasta, QString::fromLatin1(nome))))
            falha(QStringLiteral("Não foi possível criar a pasta %1.")
                      .arg(combinaCaminho(m_pasta, QString::fromLatin1(nome))));
}

void InstalacaoAplicacao::gravaVersao() const
{
    ArquivoIni versao(combinaCaminho(m_pasta, QStringLiteral("versaoCTE.txt")));
    versao.grava(QStringLiteral("Controle"), QStringLiteral("versao"), QString::number(versaoPrograma().versao));
    versao.grava(QStringLiteral("Controle"), QStringLiteral("Release"), QString::number(versaoPrograma().release));
}

void InstalacaoAplicacao::configuraBancoLocal() const
{
    ConfiguracaoLocal local = ConfiguracaoLocal::le(m_pasta);
    // An existing CaminhoBanco is kept as it is, with its server and password.
    if (!local.caminhoBanco.trimmed().isEmpty())
        return;
    local.servidor.clear();
    local.caminhoBanco = combinaCaminho(m_pasta, QStringLiteral("Database/BANCO.GDB"));
    // The password is cleared so grava writes no SenhaBanco.
    local.senhaBanco.clear();
    local.grava(m_pasta);
}

// An existing key is never replaced: the secrets already stored were encrypted under it.
bool InstalacaoAplicacao::criaChaveSegredos() const
{
    // Any non-empty key counts as existing; the false result keeps executa from reporting a new
    // key.
    if (!ConfiguracaoLocal::le(m_pasta).chaveSegredos.isEmpty())
        return false;
    ConfiguracaoLocal::gravaChaveSegredos(m_pasta, CofreSegredos::novaChave());
    return true;
}

void InstalacaoAplicacao::instalaSchemas(const QString& origem, const QString& destino) const
{
    const QDir pasta(origem);
    // Only *.xsd files directly in the folder are taken, not subfolders; none at all is a failure.
    const QStringList arquivos = pasta.entryList({QStringLiteral("*.xsd")}, QDir::Files);
    if (arquivos.isEmpty())
        falha(QStringLiteral("Schemas não encontrados em %1.").arg(origem));
    for (const QString& arquivo : arquivos)
        copiaArquivo(pasta.filePath(arquivo), combinaCaminho(destino, arquivo));
}

void InstalacaoAplicacao::instalaScriptCatalogo() const
{
    copiaArquivo(QStringLiteral(":/scripts/CartaCorrecao.sql"),
                 combinaCaminho(m_pasta, QStringLiteral("SCRIPTS/CartaCorrecao.sql")));
}

bool InstalacaoAplicacao::bancoExiste(db::Conexao& conexao) const
{
    const db::ParametrosConexao& parametros = conexao.parametros();
    // For an embedded database, existence is the file's existence, and no connection is made.
    if (parametros.servidor.trimmed().isEmpty())
        return QFileInfo::exists(parametros.caminhoBanco);
    try {
        conexao.conecta();
        return true;
    } catch (const db::ErroBanco& erroConexao) {
        // On a server a missing file and an unreachable server look alike: try to create the
        // database, and report the connection error when that fails too.
        try {
            db::Conexao::criaBanco(parametros);
        } catch (const db::ErroBanco&) {
            throw erroConexao;
        }
        // Creation succeeded, so the database exists but is empty; false makes criaBanco fill it.
        return false;
    }
}

void InstalacaoAplicacao::criaBanco(const PedeAdministrador& pedeAdministrador, const Progresso& progresso) const
{
    const db::ParametrosConexao parametros = ConfiguracaoLocal::le(m_pasta).conexao();
    const bool embarcado = parametros.servidor.trimmed().isEmpty();
    db::Conexao conexao(parametros);
    if (!bancoExiste(conexao)) {
        progresso(QStringLiteral("Criando o banco de dados ") + parametros.nomeBanco());
        // On a server bancoExiste has already created the database. Only the embedded case creates
        // the folder and the file here.
        if (embarcado) {
            QDir().mkpath(QFileInfo(parametros.caminhoBanco).absolutePath());
            db::Conexao::criaBanco(parametros);
        }
        try {
            // The administrator is asked for after the database exists, so a refusal or invalid
            // input deletes it again.
            const Administrador adm = pedeAdministrador();
            validaAdministrador(adm);
            conexao.conecta();
            db::EstruturaBanco(conexao).cria(versaoPrograma());
            // The administrator becomes user 1 of group 1, with the name trimmed and upper-cased,
            // and is linked to company 1.
            conexao.executa(
                QStringLiteral("INSERT INTO USUARIO (COD_USU, NOME_USU, SENHA_USU, COD_GRUPO, OPERADOR_CAIXA) "
                               "VALUES (1, :nome, :senha, 1, 'S')"),
                {{QStringLiteral("nome"), adm.nome.trimmed().toUpper()}, {QStringLiteral("senha"), adm.senha}});
            conexao.executa(QStringLiteral("INSERT INTO EMPRESA_USUARIO (COD_USU, COD_EMP) VALUES (1, 1)"));
        } catch (...) {
            // A half-made database would pass for a good one at the next start.
            apagaBanco(conexao);
            throw;
        }
    } else {
        conexao.conecta();
        // An existing database is migrated to the program's version; the count is reported only
        // when something was applied.
        const int migracoes = db::EstruturaBanco(conexao).migra(versaoPrograma());
        if (migracoes > 0)
            progresso(QStringLiteral("Migrações aplicadas: %1").arg(migracoes));
    }
    progresso(QStringLiteral("Importando as tabelas de referência"));
    // The import runs for new and existing databases alike. Counts are reported only when at least
    // one row of any kind came in.
    const db::ResultadoImportacao importados =
        db::importaTabelasReferencia(conexao, m_refData + QStringLiteral("/data"));
    if (importados.municipios + importados.paises + importados.cfops > 0)
        progresso(QStringLiteral("Municípios: %1, países: %2, CFOP: %3")
                      .arg(importados.municipios)
                      .arg(importados.paises)
                      .arg(importados.cfops));
}

}  // namespace tarvo
