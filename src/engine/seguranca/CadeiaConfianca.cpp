/*
 * Imports certificate-authority certificates into a PEM chain file and keeps the path of the
 * installed chain. The input may be DER, PEM, PKCS#7 or a ZIP of such files. AdicionaCertificados
 * picks a reader from the data, and the ZIP reader passes each entry back to it. ImportaCadeia
 * merges the authority certificates into the destination, skips those already there, counts the
 * others as refused, and writes only when something was added. A mutex guards the process-wide
 * path that DefineCadeiaInstalacao sets and CadeiaInstalacao reads.
 */
#include "engine/seguranca/CadeiaConfianca.h"

#include "engine/comum/ErroFiscal.h"
#include "engine/seguranca/OpenSSLPtr.h"
#include "engine/seguranca/RepositorioCertificados.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs7.h>
#include <openssl/x509v3.h>
#include <zip.h>

#include <algorithm>
#include <mutex>

namespace tarvo::seguranca {

namespace {

std::mutex& travaInstalacao()
{
    static std::mutex trava;
    return trava;
}

QString& cadeiaInstalacao()
{
    static QString arquivo;
    return arquivo;
}

using Pkcs7Ptr = std::unique_ptr<PKCS7, LiberaOpenSSL<PKCS7_free>>;
using ListaX509 = std::vector<X509Ptr>;

void AdicionaDoPkcs7(PKCS7* p7, ListaX509& lista)
{
    // Only signed-data PKCS#7 carries a certificate list; any other type, or none, adds nothing.
    if (!p7 || OBJ_obj2nid(p7->type) != NID_pkcs7_signed || !p7->d.sign || !p7->d.sign->cert)
        return;
    STACK_OF(X509)* certs = p7->d.sign->cert;
    for (int i = 0; i < sk_X509_num(certs); ++i) {
        X509* c = sk_X509_value(certs, i);
        // The stack belongs to p7, which the caller frees, so each certificate takes its own
        // reference before the list takes ownership.
        X509_up_ref(c);
        lista.emplace_back(c);
    }
}

BioPtr Leitor(const QByteArray& dados)
{
    return BioPtr(BIO_new_mem_buf(dados.constData(), static_cast<int>(dados.size())));
}

void AdicionaDoPem(const QByteArray& dados, ListaX509& lista)
{
    // A PEM PKCS#7 block is read through its own reader, and the certificate blocks are then read
    // from the start through a fresh one.
    if (dados.contains("-----BEGIN PKCS7-----")) {
        BioPtr bio = Leitor(dados);
        AdicionaDoPkcs7(Pkcs7Ptr(PEM_read_bio_PKCS7(bio.get(), nullptr, nullptr, nullptr)).get(), lista);
    }
    BioPtr bio = Leitor(dados);
    // Reading stops at the first failure, normally the end of the input, which leaves an error on
    // the OpenSSL queue; the callers clear it.
    while (X509* c = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr))
        lista.emplace_back(c);
}

void AdicionaDoDer(const QByteArray& dados, ListaX509& lista)
{
    const auto* p = reinterpret_cast<const unsigned char*>(dados.constData());
    // A single DER certificate is tried first. d2i advances p, so p is reset before the retry as
    // DER PKCS#7.
    if (X509* c = d2i_X509(nullptr, &p, static_cast<long>(dados.size()))) {
        lista.emplace_back(c);
        return;
    }
    p = reinterpret_cast<const unsigned char*>(dados.constData());
    AdicionaDoPkcs7(Pkcs7Ptr(d2i_PKCS7(nullptr, &p, static_cast<long>(dados.size()))).get(), lista);
}

// Declared ahead because the ZIP reader and AdicionaCertificados call each other.
void AdicionaDoZip(const QByteArray& dados, ListaX509& lista);

void AdicionaCertificados(const QByteArray& dados, ListaX509& lista)
{
    // The ZIP local-file signature selects the ZIP reader and any PEM marker selects the PEM
    // reader; everything else is tried as DER.
    if (dados.startsWith("PK\x03\x04"))
        AdicionaDoZip(dados, lista);
    else if (dados.contains("-----BEGIN "))
        AdicionaDoPem(dados, lista);
    else
        AdicionaDoDer(dados, lista);
    // Failed parses are expected while trying formats, so the OpenSSL error queue is emptied and
    // they do not show up in later error reports.
    ERR_clear_error();
}

void AdicionaDoZip(const QByteArray& dados, ListaX509& lista)
{
    zip_error_t erro;
    zip_error_init(&erro);
    // The freep argument is 0, so the archive does not take the bytes. dados outlives the archive,
    // which is closed before return.
    zip_source_t* fonte =
        zip_source_buffer_create(dados.constData(), static_cast<zip_uint64_t>(dados.size()), 0, &erro);
    zip_t* zip = fonte ? zip_open_from_source(fonte, ZIP_RDONLY, &erro) : nullptr;
    if (!zip) {
        // The source is freed here only because the archive did not open; once the archive is
        // open, zip_close releases it.
        if (fonte)
            zip_source_free(fonte);
        zip_error_fini(&erro);
        return;
    }
    const zip_int64_t total = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < total; ++i) {
        zip_stat_t info;
        // Entries that cannot be examined, that have no size, or whose name ends in '/' are
        // skipped. An entry that reads short is skipped as well.
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &info) != 0 || !(info.valid & ZIP_STAT_SIZE) ||
            QByteArray(info.name).endsWith('/'))
            continue;
        zip_file_t* arquivo = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        if (!arquivo)
            continue;
        QByteArray conteudo(static_cast<qsizetype>(info.size), Qt::Uninitialized);
        const zip_int64_t lidos = zip_fread(arquivo, conteudo.data(), info.size);
        zip_fclose(arquivo);
        // A ZIP inside the ZIP is not opened: the chain is published one level deep.
        if (lidos == static_cast<zip_int64_t>(info.size) && !conteudo.startsWith("PK\x03\x04"))
            AdicionaCertificados(conteudo, lista);
    }
    zip_close(zip);
    zip_error_fini(&erro);
}

bool EhAutoridade(X509* certificado)
{
    // ImportaCadeia refuses any certificate whose extension flags lack EXFLAG_CA.
    return (X509_get_extension_flags(certificado) & EXFLAG_CA) != 0;
}

QByteArray Pem(X509* certificado)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(bio.get(), certificado);
    char* dados = nullptr;
    const long tamanho = BIO_get_mem_data(bio.get(), &dados);
    // The bytes are copied out of the memory BIO before it is freed.
    return QByteArray(dados, tamanho);
}

QString Assunto(X509* certificado)
{
    char texto[512] = {};
    // Names longer than the buffer are cut to fit. This one-line form goes into the "# " line
    // written above each block.
    X509_NAME_oneline(X509_get_subject_name(certificado), texto, sizeof texto);
    return QString::fromUtf8(texto);
}

QString Plural(int n, const char* singular, const char* plural)
{
    // For example, Plural(2, "recusado", "recusados") gives "2 recusados".
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? singular : plural));
}

}  // namespace

QString ArquivoCadeiaInstalacao(const QString& pastaAplicacao)
{
    return QDir(pastaAplicacao).filePath(QStringLiteral("Certificados/cadeia-sefaz.pem"));
}

void DefineCadeiaInstalacao(const QString& arquivo)
{
    const std::lock_guard trava(travaInstalacao());
    cadeiaInstalacao() = arquivo;
}

QString CadeiaInstalacao()
{
    const std::lock_guard trava(travaInstalacao());
    return cadeiaInstalacao();
}

ResultadoImportacaoCadeia ImportaCadeia(const QString& origem, const QString& destino)
{
    ListaX509 novos;
    AdicionaCertificados(LerArquivo(origem), novos);
    if (novos.empty())
        throw EFiscException(QStringLiteral("O arquivo %1 não contém certificados (DER, PEM, PKCS#7 ou ZIP).")
                                 .arg(QDir::toNativeSeparators(origem)));

    QByteArray conteudo;
    ListaX509 presentes;
    // An existing chain is both the text that new blocks are appended to and the set checked for
    // duplicates.
    if (QFileInfo::exists(destino)) {
        conteudo = LerArquivo(destino);
        AdicionaDoPem(conteudo, presentes);
        ERR_clear_error();
    }
    ResultadoImportacaoCadeia resultado;
    for (X509Ptr& certificado : novos) {
        if (!EhAutoridade(certificado.get())) {
            ++resultado.recusados;
            continue;
        }
        // X509_cmp compares whole certificates. Each certificate added joins presentes, so one
        // listed twice in the input counts once as added and once as already present.
        const bool jaTem = std::any_of(presentes.begin(), presentes.end(),
                                       [&](const X509Ptr& p) { return X509_cmp(p.get(), certificado.get()) == 0; });
        if (jaTem) {
            ++resultado.jaPresentes;
            continue;
        }
        // Makes each new block start on its own line when the existing file has no final newline.
        if (!conteudo.isEmpty() && !conteudo.endsWith('\n'))
            conteudo += '\n';
        conteudo += "# " + Assunto(certificado.get()).toUtf8() + '\n' + Pem(certificado.get());
        presentes.push_back(std::move(certificado));
        ++resultado.adicionados;
    }
    // Fails when every certificate was refused. An input made only of certificates already present
    // succeeds without writing.
    if (resultado.adicionados + resultado.jaPresentes == 0)
        throw EFiscException(
            QStringLiteral("O arquivo %1 não contém certificado de autoridade certificadora: nada foi instalado.")
                .arg(QDir::toNativeSeparators(origem)));
    if (resultado.adicionados == 0)
        return resultado;

    QDir().mkpath(QFileInfo(destino).absolutePath());
    // QSaveFile writes to a temporary file and replaces the destination only on commit, so a
    // failed write leaves the old chain in place.
    QSaveFile arquivo(destino);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudo) != conteudo.size() || !arquivo.commit())
        throw EFiscException(QStringLiteral("Erro ao gravar a cadeia de certificados em %1: %2")
                                 .arg(QDir::toNativeSeparators(destino), arquivo.errorString()));
    return resultado;
}

QString DescreveImportacao(const ResultadoImportacaoCadeia& r)
{
    // With 1 added, 1 already present and 1 refused, the text is "1 certificado adicionado, 1 já
    // presente, 1 recusado (não é de autoridade certificadora)." The added count is always shown,
    // and the other two only when above zero.
    QString texto = Plural(r.adicionados, "certificado adicionado", "certificados adicionados");
    if (r.jaPresentes > 0)
        texto += QStringLiteral(", ") + Plural(r.jaPresentes, "já presente", "já presentes");
    if (r.recusados > 0)
        texto += QStringLiteral(", ") + Plural(r.recusados, "recusado", "recusados") +
                 QStringLiteral(" (não é de autoridade certificadora)");
    return texto + QLatin1Char('.');
}

}  // namespace tarvo::seguranca
