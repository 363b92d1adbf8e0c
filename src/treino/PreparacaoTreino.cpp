/*
 * Turns a folder into a training home in a fixed order. First the folder is claimed with a marker
 * set to N. Next the ordinary installation runs on every call. Only while the marker is not S are
 * the authority, trust file, certificate store and demo rows created, after which the marker
 * becomes S. A failure in that one-time part leaves the marker at N, so the next run repeats it.
 */
#include "treino/PreparacaoTreino.h"

#include "db/Conexao.h"
#include "engine/seguranca/CadeiaConfianca.h"
#include "engine/seguranca/RepositorioCertificados.h"
#include "shell/CofreSegredos.h"
#include "shell/ConfiguracaoLocal.h"
#include "shell/empresa/SenhaCertificado.h"
#include "treino/DadosTreino.h"
#include "treino/HomeTreino.h"
#include "treino/PkiTreino.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>

#include <stdexcept>

namespace tarvo::treino {

namespace {

const QString kSecao = QStringLiteral("Treinamento/");
// Key Treinamento/Preparado in treinamento.ini, holding N until the one-time preparation ends and
// S after it.
const QString kPreparado = kSecao + QStringLiteral("Preparado");

[[noreturn]] void falha(const QString& mensagem)
{
    throw std::runtime_error(mensagem.toStdString());
}

// The demo certificate's password: made here, kept only encrypted in the database.
QString senhaAleatoria()
{
    QByteArray bytes(18, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    // URL-safe Base64 without padding keeps the password to ASCII letters, digits, '-' and '_'.
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

}  // namespace

PreparacaoTreino::PreparacaoTreino(QString pastaAplicacao, QString pastaRefData)
    : m_pasta(QDir(pastaAplicacao).absolutePath()), m_refData(std::move(pastaRefData))
{
}

void PreparacaoTreino::exigePastaDeTreino() const
{
    const PastasTreino pastas(m_pasta);
    // An existing marker means this folder was already claimed, even if an earlier run stopped
    // halfway.
    if (QFileInfo::exists(pastas.marca))
        return;
    const QDir pasta(m_pasta);
    // A missing or empty folder may be claimed; anything else, a real home included, is refused
    // before any write.
    if (pasta.exists() && !pasta.isEmpty())
        falha(QStringLiteral("A pasta %1 já existe e não é de treinamento: o treinamento usa uma pasta só dele "
                             "(informe outra em --home).")
                  .arg(m_pasta));
    if (!QDir().mkpath(QFileInfo(pastas.marca).path()))
        falha(QStringLiteral("Não foi possível criar a pasta %1.").arg(QFileInfo(pastas.marca).path()));
    QSettings marca(pastas.marca, QSettings::IniFormat);
    marca.setValue(kPreparado, QStringLiteral("N"));
    marca.sync();
    if (marca.status() != QSettings::NoError)
        falha(QStringLiteral("Não foi possível gravar %1.").arg(pastas.marca));
}

void PreparacaoTreino::executa(const InstalacaoAplicacao::PedeAdministrador& pedeAdministrador,
                               const InstalacaoAplicacao::Progresso& progresso)
{
    exigePastaDeTreino();
    // Runs before the marker check so an already prepared home still gets the current version's
    // set-up.
    InstalacaoAplicacao(m_pasta, m_refData).executa(pedeAdministrador, progresso);
    QSettings marca(PastasTreino(m_pasta).marca, QSettings::IniFormat);
    if (marca.value(kPreparado).toString() == QLatin1String("S"))
        return;
    preparaPrimeiraVez(progresso);
    marca.setValue(kPreparado, QStringLiteral("S"));
    marca.sync();
}

void PreparacaoTreino::preparaPrimeiraVez(const InstalacaoAplicacao::Progresso& progresso) const
{
    const PastasTreino pastas(m_pasta);
    progresso(QStringLiteral("Criando a autoridade certificadora do treinamento"));
    const QString senha = senhaAleatoria();
    // The password lives only in this call: it protects empresa.pfx, opens it for the store below
    // and is then stored encrypted with the workstation's secrets.
    GeraPkiTreino(pastas.pki, {RazaoSocialTreino(), CnpjTreino()}, senha);

    // Only this home trusts the training authority.
    const QString cadeia = seguranca::ArquivoCadeiaInstalacao(m_pasta);
    QDir().mkpath(QFileInfo(cadeia).path());
    seguranca::ImportaCadeia(QDir(pastas.pki).filePath(QStringLiteral("ca.pem")), cadeia);

    // The training program's own store: the user's real store never sees the demo certificate.
    seguranca::RepositorioCertificados repositorio(
        QDir(pastas.usuario).filePath(QStringLiteral("tarvo/certificados/My")));
    const TDadosCertificado certificado =
        repositorio.ImportarArquivo(QDir(pastas.pki).filePath(QStringLiteral("empresa.pfx")), senha);

    progresso(QStringLiteral("Cadastrando a transportadora, clientes, motoristas e veículos de demonstração"));
    db::Conexao conexao(ConfiguracaoLocal::le(m_pasta).conexao());
    conexao.conecta();
    // The rows need the serial number the store reports for the imported certificate, so the
    // database comes last.
    GravaDadosTreino(conexao, certificado.NumeroSerie,
                     empresa::CifraSenhaCertificado(CofreSegredos::daEstacao(m_pasta), senha));
}

}  // namespace tarvo::treino
