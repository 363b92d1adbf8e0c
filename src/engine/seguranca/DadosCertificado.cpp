/*
 * Fills a TDadosCertificado from an X509: serial, SHA-1 thumbprint, subject and issuer as one-line
 * text, validity in UTC and the DER in Base64. It also derives company name, CNPJ or CPF, and
 * issuing authority. Those derived fields are parsed from the text TextoDoNome produces, so they
 * rely on its "CN=value, ..." layout. When the subject's CN carries no valid document, the subject
 * alternative name is searched instead.
 */
#include "engine/seguranca/DadosCertificado.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/seguranca/OpenSSLPtr.h"

#include <openssl/x509v3.h>

#include <memory>

namespace tarvo::seguranca {

namespace {

QString Hexa(const unsigned char* dados, int tamanho)
{
    // Uppercase hex, two digits per byte.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(dados), tamanho).toHex().toUpper());
}

// The serial as its DER content octets, so a serial with the high bit set keeps its
// leading zero byte, as the platform stores list it.
QString NumeroSerie(X509* certificado)
{
    // The ASN1_INTEGER data holds only the magnitude, so a serial with bytes 0x80 0x01 reads as
    // "8001" and gets back its "00", giving "008001". An empty serial prints as "00".
    const ASN1_INTEGER* serie = X509_get0_serialNumber(certificado);
    const unsigned char* dados = ASN1_STRING_get0_data(serie);
    const int tamanho = ASN1_STRING_length(serie);
    if (tamanho == 0)
        return QStringLiteral("00");
    const QString texto = Hexa(dados, tamanho);
    return (dados[0] & 0x80) ? QStringLiteral("00") + texto : texto;
}

QString ThumbPrint(X509* certificado)
{
    unsigned char resumo[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    // SHA-1 over the DER, 20 bytes giving 40 hex digits; empty when the digest fails.
    if (!X509_digest(certificado, EVP_sha1(), resumo, &tamanho))
        return {};
    return Hexa(resumo, static_cast<int>(tamanho));
}

QString TextoDoNome(const X509_NAME* nome)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    // Without XN_FLAG_SPC_EQ the attribute is written as "CN=value" with no spaces, which ValorCN
    // relies on. XN_FLAG_SEP_CPLUS_SPC separates attributes with ", ", and XN_FLAG_FN_SN writes
    // short names such as CN and O.
    X509_NAME_print_ex(bio.get(), nome, 0,
                       XN_FLAG_SEP_CPLUS_SPC | XN_FLAG_DN_REV | XN_FLAG_FN_SN | ASN1_STRFLGS_UTF8_CONVERT);
    char* dados = nullptr;
    const long tamanho = BIO_get_mem_data(bio.get(), &dados);
    return QString::fromUtf8(dados, static_cast<qsizetype>(tamanho));
}

QString TextoDoCampo(const X509_NAME* nome, int nid)
{
    // Only the first entry with this NID is read. ASN1_STRING_to_UTF8 allocates its output, which
    // is freed after the copy into QString.
    const int indice = X509_NAME_get_index_by_NID(nome, nid, -1);
    if (indice < 0)
        return {};
    unsigned char* utf8 = nullptr;
    const int tamanho = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(nome, indice)));
    if (tamanho < 0)
        return {};
    QString texto = QString::fromUtf8(reinterpret_cast<const char*>(utf8), tamanho);
    OPENSSL_free(utf8);
    return texto;
}

QString NomeExibicao(const X509_NAME* nome)
{
    const QString comum = TextoDoCampo(nome, NID_commonName);
    // Falls back to the organisation name when the subject has no CN.
    return comum.isEmpty() ? TextoDoCampo(nome, NID_organizationName) : comum;
}

QDateTime DataHora(const ASN1_TIME* tempo)
{
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets. A time OpenSSL cannot convert
    // gives a null QDateTime.
    tm partes{};
    if (!ASN1_TIME_to_tm(tempo, &partes))
        return {};
    return QDateTime(QDate(partes.tm_year + 1900, partes.tm_mon + 1, partes.tm_mday),
                     QTime(partes.tm_hour, partes.tm_min, partes.tm_sec), Qt::UTC);
}

// The value of the subject's CN, up to the separator of the next attribute.
QString ValorCN(const QString& nome)
{
    // Takes the first "CN=" in the text. Example: "CN=EMPRESA X:12345678000199, O=..." gives
    // "EMPRESA X:12345678000199". With no comma after it, indexOf is -1 and left(-1) returns the
    // whole rest.
    const qsizetype inicio = nome.indexOf(QStringLiteral("CN="));
    if (inicio < 0)
        return {};
    const QString resto = nome.mid(inicio + 3);
    return resto.left(resto.indexOf(u','));
}

QString TextoAsn1(const ASN1_TYPE* valor)
{
    // String types are read byte for byte as Latin-1. Any other type gives an empty text, which
    // then fails the document checks and is skipped.
    switch (valor->type) {
        case V_ASN1_OCTET_STRING:
        case V_ASN1_PRINTABLESTRING:
        case V_ASN1_UTF8STRING:
        case V_ASN1_IA5STRING:
        case V_ASN1_T61STRING:
        case V_ASN1_VISIBLESTRING:
            return QString::fromLatin1(reinterpret_cast<const char*>(ASN1_STRING_get0_data(valor->value.asn1_string)),
                                       ASN1_STRING_length(valor->value.asn1_string));
        default:
            return {};
    }
}

void LiberaNomesGerais(GENERAL_NAMES* nomes)
{
    GENERAL_NAMES_free(nomes);
}

}  // namespace

QString RazaoSocialDoSujeito(const QString& subjectName)
{
    const QString cn = ValorCN(subjectName);
    // Without ':' indexOf is -1, and left returns the whole CN.
    return cn.left(cn.indexOf(u':'));
}

QString CnpjDoSujeito(const QString& subjectName)
{
    const QString cn = ValorCN(subjectName);
    const qsizetype doisPontos = cn.indexOf(u':');
    if (doisPontos < 0)
        return {};
    // At most 14 characters after ':' are cleaned and kept only if they validate as CNPJ or CPF.
    // For "EMPRESA X:12345678000199" those are the 14 digits, kept only if valid; otherwise empty.
    const QString documento = documento::LimpaDocumento(cn.mid(doisPontos + 1, 14));
    return documento::CnpjValido(documento) || documento::CpfValido(documento) ? documento : QString();
}

QString CertificadoraDoEmissor(const QString& issuerName)
{
    const QString cn = ValorCN(issuerName);
    // The issuer CN up to "RFB", trimmed; without "RFB" the whole CN.
    return cn.left(cn.indexOf(QStringLiteral("RFB"))).trimmed();
}

QString CnpjCpfDoNomeAlternativo(X509* certificado)
{
    // The custom deleter frees the decoded stack and its entries on every return.
    std::unique_ptr<GENERAL_NAMES, LiberaOpenSSL<LiberaNomesGerais>> nomes(
        static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(certificado, NID_subject_alt_name, nullptr, nullptr)));
    if (!nomes)
        return {};
    // Natural person's data: birth date (8), CPF (11), NIS, RG, issuing body.
    constexpr int kInicioCpf = 8;
    QString cpf;
    char oid[64];
    // A valid CNPJ returns at once. A CPF is only remembered, so a later CNPJ still wins, and when
    // several CPFs appear the last valid one is returned.
    for (int i = 0; i < sk_GENERAL_NAME_num(nomes.get()); ++i) {
        const GENERAL_NAME* nome = sk_GENERAL_NAME_value(nomes.get(), i);
        if (nome->type != GEN_OTHERNAME)
            continue;
        // The final 1 asks for the dotted numeric form, so the comparisons below do not depend on
        // OpenSSL knowing a name for the OID.
        OBJ_obj2txt(oid, sizeof oid, nome->d.otherName->type_id, 1);
        const QString valor = TextoAsn1(nome->d.otherName->value);
        if (qstrcmp(oid, "2.16.76.1.3.3") == 0) {
            const QString cnpj = documento::LimpaDocumento(valor);
            if (documento::CnpjValido(cnpj))
                return cnpj;
        } else if (qstrcmp(oid, "2.16.76.1.3.1") == 0) {
            // Skips the 8 characters of the birth date and takes the next 11.
            const QString candidato = valor.mid(kInicioCpf, 11);
            if (documento::CpfValido(candidato))
                cpf = candidato;
        }
    }
    return cpf;
}

TDadosCertificado LerDadosCertificado(X509* certificado, TSSLTipoCertificado tipo)
{
    TDadosCertificado dados;
    dados.NumeroSerie = NumeroSerie(certificado);
    dados.ThumbPrint = ThumbPrint(certificado);
    dados.SubjectName = TextoDoNome(X509_get_subject_name(certificado));
    dados.NomeExibicao = NomeExibicao(X509_get_subject_name(certificado));
    // SubjectName must be filled before RazaoSocial and CNPJ, which are parsed from it. The
    // alternative-name search runs only when the CN yielded no valid document.
    dados.RazaoSocial = RazaoSocialDoSujeito(dados.SubjectName);
    dados.CNPJ = CnpjDoSujeito(dados.SubjectName);
    if (dados.CNPJ.isEmpty())
        dados.CNPJ = CnpjCpfDoNomeAlternativo(certificado);
    dados.IssuerName = TextoDoNome(X509_get_issuer_name(certificado));
    dados.Certificadora = CertificadoraDoEmissor(dados.IssuerName);
    dados.DataVenc = DataHora(X509_get0_notAfter(certificado));
    dados.DataInicioValidade = DataHora(X509_get0_notBefore(certificado));
    dados.Tipo = tipo;
    dados.DER64base = QString::fromLatin1(DerDoCertificado(certificado).toBase64());
    return dados;
}

}  // namespace tarvo::seguranca
