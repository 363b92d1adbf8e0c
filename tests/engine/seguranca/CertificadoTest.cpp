/*
 * Tests reading certificate data from the test PKI and related helpers. Fields from
 * LerDadosCertificado are compared with what the openssl command line reports for the same
 * certificate. Separate tests cover parsing the subject and issuer text, the document in the
 * ICP-Brasil alternative name, PKCS#12 loading errors and legacy ciphers, and
 * ValidarCNPJCertificado's comparison of document and certificate CNPJ.
 */
#include "Pki.h"

#include "engine/comum/ErroFiscal.h"
#include "engine/seguranca/CertificadoDigital.h"
#include "engine/seguranca/DadosCertificado.h"
#include "engine/seguranca/ValidacaoCnpjCertificado.h"
#include "support/Ambiente.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvo::teste {
namespace {

using seguranca::CertificadoDigital;
using seguranca::LerDadosCertificado;

// What `openssl x509` reports of a PKI certificate, for comparison.
struct DadosOpenssl {
    QString serie;
    QString sha1;
};

// Runs openssl x509 on a PEM file and picks out the serial number and SHA-1 fingerprint from its
// output lines.
DadosOpenssl LeComOpenssl(const QString& pem)
{
    const ResultadoProcesso r = Openssl({"x509", "-noout", "-serial", "-fingerprint", "-sha1", "-in", pem});
    DadosOpenssl dados;
    for (const QString& linha : r.saida.split(u'\n')) {
        if (linha.startsWith(QStringLiteral("serial=")))
            dados.serie = linha.mid(7).trimmed();
        // openssl prints the magnitude; the store's text keeps the DER sign byte.
        if (dados.serie.size() > 0 && dados.serie.at(0) >= u'8')
            dados.serie.prepend(QStringLiteral("00"));
        if (linha.contains(QStringLiteral("Fingerprint=")))
            dados.sha1 = linha.section(u'=', 1).remove(u':').trimmed();
    }
    return dados;
}

// Strips the BEGIN/END lines and all newlines from a PEM file, leaving the base64 DER body that
// DER64base is compared with.
QString CorpoPem(const QString& pem)
{
    QString corpo = QString::fromLatin1(LerArquivoTeste(pem));
    corpo.remove(QRegularExpression(QStringLiteral("-----[A-Z ]+-----")));
    return corpo.remove(u'\n');
}

struct CasoPki {
    const char* nome;
    const char* razaoSocial;
    const char* cnpj;
};

class DadosDaPki : public ::testing::TestWithParam<CasoPki> {};

// Loads each PKI certificate from PKCS#12 with its key and reads its data as type A1. Each field
// is then compared with the case's expected names and with openssl's serial, fingerprint and PEM
// body.
TEST_P(DadosDaPki, LidosDoPkcs12ConferemComOpenssl)
{
    const CasoPki caso = GetParam();
    const QString nome = QString::fromLatin1(caso.nome);
    const CertificadoDigital certificado = CertificadoPki(nome);
    ASSERT_TRUE(certificado.temChave());
    const TDadosCertificado dados = LerDadosCertificado(certificado.x509(), TSSLTipoCertificado::tpcA1);
    const QString pem = ArquivoPki(nome + QStringLiteral(".pem"));
    const DadosOpenssl openssl = LeComOpenssl(pem);

    EXPECT_EQ(dados.RazaoSocial, QString::fromUtf8(caso.razaoSocial));
    EXPECT_EQ(dados.CNPJ, QString::fromLatin1(caso.cnpj));
    EXPECT_EQ(dados.Certificadora, QStringLiteral("AC TARVO TESTE"));
    EXPECT_TRUE(dados.SubjectName.startsWith(QStringLiteral("CN=") + QString::fromUtf8(caso.razaoSocial)));
    EXPECT_EQ(dados.NumeroSerie, openssl.serie);
    EXPECT_EQ(dados.ThumbPrint, openssl.sha1);
    EXPECT_EQ(dados.DER64base, CorpoPem(pem));
    EXPECT_EQ(dados.Tipo, TSSLTipoCertificado::tpcA1);
    // The expiry date must be in the future for every certificate except "expirada", whose expiry
    // must already be past.
    EXPECT_EQ(dados.DataVenc > QDateTime::currentDateTimeUtc(), nome != QStringLiteral("expirada"))
        << nome.toStdString();
    EXPECT_LT(dados.DataInicioValidade, dados.DataVenc);
}

// The last argument names each run after the case's nome, so failures show which certificate
// broke.
INSTANTIATE_TEST_SUITE_P(Pki, DadosDaPki,
                         ::testing::Values(CasoPki{"empresa", "EMPRESA TESTE LTDA", "11222333000181"},
                                           CasoPki{"filial", "EMPRESA TESTE LTDA FILIAL", "11222333000262"},
                                           CasoPki{"alfanumerica", "TRANSPORTES ALFA LTDA", "12ABC34501DE35"},
                                           CasoPki{"expirada", "EMPRESA TESTE LTDA", "11222333000181"},
                                           CasoPki{"pessoa", "PESSOA TESTE", "12345678909"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// Reads the CNPJ or CPF from the certificate's alternative name. "servidor" must yield an empty
// string.
TEST(DadosCertificado, DocumentoDoNomeAlternativoIcpBrasil)
{
    const struct {
        const char* nome;
        const char* documento;
    } casos[] = {
        {"empresa", "11222333000181"}, {"alfanumerica", "12ABC34501DE35"}, {"pessoa", "12345678909"}, {"servidor", ""}};
    for (const auto& caso : casos) {
        const CertificadoDigital certificado = CertificadoPki(QString::fromLatin1(caso.nome));
        EXPECT_EQ(seguranca::CnpjCpfDoNomeAlternativo(certificado.x509()), QString::fromLatin1(caso.documento))
            << caso.nome;
    }
}

// From these cases, the company name is the CN text before ':', and the document is the text after
// it only if its check digits are valid. A subject without CN gives two empty strings.
TEST(DadosCertificado, DerivacoesDoTextoDoSujeitoEDoEmissor)
{
    const struct {
        const char* sujeito;
        const char* razaoSocial;
        const char* cnpj;
    } casos[] = {
        {"CN=EMPRESA X LTDA:11222333000181, OU=AC, O=ICP-Brasil, C=BR", "EMPRESA X LTDA", "11222333000181"},
        {"CN=ALFA LTDA:12ABC34501DE35, C=BR", "ALFA LTDA", "12ABC34501DE35"},
        {"CN=PESSOA:12345678909, OU=Presencial", "PESSOA", "12345678909"},
        {"CN=EMPRESA:11222333000182, C=BR", "EMPRESA", ""},  // wrong check digit
        {"CN=SEM DOCUMENTO, O=ICP-Brasil", "SEM DOCUMENTO", ""},
        {"O=Sem nome comum", "", ""},
    };
    for (const auto& caso : casos) {
        const QString sujeito = QString::fromLatin1(caso.sujeito);
        EXPECT_EQ(seguranca::RazaoSocialDoSujeito(sujeito), QString::fromLatin1(caso.razaoSocial)) << caso.sujeito;
        EXPECT_EQ(seguranca::CnpjDoSujeito(sujeito), QString::fromLatin1(caso.cnpj)) << caso.sujeito;
    }
    // The expected issuer name drops the trailing "RFB v5" from this CN, while the test PKI's CN
    // is kept whole.
    EXPECT_EQ(seguranca::CertificadoraDoEmissor(QStringLiteral("CN=AC SERASA RFB v5, OU=Secretaria, O=ICP-Brasil")),
              QStringLiteral("AC SERASA"));
    EXPECT_EQ(seguranca::CertificadoraDoEmissor(QStringLiteral("CN=AC TARVO TESTE, O=ICP-Brasil")),
              QStringLiteral("AC TARVO TESTE"));
}

// A certificate whose CN has no document (so the SAN supplies it, here as a UTF8String)
// and whose serial has the high bit set (kept with its leading zero byte).
TEST(DadosCertificado, SerieComBitAltoEDocumentoSoNoNomeAlternativo)
{
    // A self-signed certificate is generated here for this test alone, and the folder is deleted
    // at the end of the test.
    QTemporaryDir pasta;
    const QString pem = pasta.filePath(QStringLiteral("c.pem"));
    const ResultadoProcesso r =
        Openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", pasta.filePath("c.key"), "-out", pem,
                 "-days", "10", "-set_serial", "0x80FF01", "-subj", "/C=BR/O=ICP-Brasil/CN=TRANSPORTES SEM CNPJ",
                 "-addext", "subjectAltName=otherName:2.16.76.1.3.3;UTF8:99888777000100"});
    ASSERT_EQ(r.codigo, 0) << r.saida.toStdString();
    const TDadosCertificado dados =
        LerDadosCertificado(CertificadoDigital::DePem(LerArquivoTeste(pem)).x509(), TSSLTipoCertificado::tpcA1);
    EXPECT_EQ(dados.NumeroSerie, QStringLiteral("0080FF01"));
    EXPECT_EQ(dados.RazaoSocial, QStringLiteral("TRANSPORTES SEM CNPJ"));
    // With no document in the CN, the display name equals the company name.
    EXPECT_EQ(dados.NomeExibicao, QStringLiteral("TRANSPORTES SEM CNPJ"));
    EXPECT_EQ(dados.CNPJ, QStringLiteral("99888777000100"));
}

TEST(CertificadoDigital, Pkcs12RecusadoComAMensagemDoCaso)
{
    QTemporaryDir pasta;
    // An export with -nokeys gives a valid PKCS#12 file that holds no private key.
    const QString soCertificado = pasta.filePath(QStringLiteral("sem_chave.pfx"));
    const ResultadoProcesso r = Openssl({"pkcs12", "-export", "-nokeys", "-in", ArquivoPki("empresa.pem"), "-out",
                                         soCertificado, "-passout", "pass:" + senhaPfx()});
    ASSERT_EQ(r.codigo, 0) << r.saida.toStdString();

    const QByteArray pfx = LerArquivoTeste(ArquivoPki(QStringLiteral("empresa.pfx")));
    const struct {
        QByteArray dados;
        QString senha;
        const char* mensagem;
    } casos[] = {
        {pfx, QStringLiteral("errada"), "PFXDataToCertContextWinApi: Senha informada está errada"},
        {pfx, QString(), "PFXDataToCertContextWinApi: Senha informada está errada"},
        {LerArquivoTeste(ArquivoPki(QStringLiteral("empresa.pem"))), senhaPfx(),
         "PFXDataToCertContextWinApi: DadosPFX informado não são válidos"},
        {pfx.left(pfx.size() / 2), senhaPfx(), "PFXDataToCertContextWinApi: DadosPFX informado não são válidos"},
        {QByteArray(), senhaPfx(), "PFXDataToCertContextWinApi: DadosPFX informado não são válidos"},
        {LerArquivoTeste(soCertificado), senhaPfx(),
         "PFXDataToCertContextWinApi: Falha ao localizar o Certificado com a Chave Privada."},
    };
    // Each case must throw exactly this message, not just a message with this prefix.
    for (const auto& caso : casos)
        EXPECT_EQ(MensagemDe([&] { CertificadoDigital::DePkcs12(caso.dados, caso.senha); }),
                  QString::fromUtf8(caso.mensagem));
}

// Files from Windows and from the certifying authorities still use RC2/3DES.
TEST(CertificadoDigital, Pkcs12ComCifraLegadaCarrega)
{
    QTemporaryDir pasta;
    const QString legado = pasta.filePath(QStringLiteral("legado.pfx"));
    // -legacy makes openssl write the file with the older ciphers the comment above mentions.
    const ResultadoProcesso r = Openssl({"pkcs12", "-export", "-legacy", "-in", ArquivoPki("empresa.pem"), "-inkey",
                                         ArquivoPki("empresa.key"), "-out", legado, "-passout", "pass:" + senhaPfx()});
    ASSERT_EQ(r.codigo, 0) << r.saida.toStdString();
    const CertificadoDigital certificado = CertificadoDigital::DePkcs12(LerArquivoTeste(legado), senhaPfx());
    EXPECT_TRUE(certificado.temChave());
    EXPECT_EQ(LerDadosCertificado(certificado.x509(), TSSLTipoCertificado::tpcA1).CNPJ,
              QStringLiteral("11222333000181"));
}

// An empty expected message marks a pair that must pass. From the cases, documents sharing the
// first eight characters of the certificate CNPJ pass, a CPF on either side is not compared, and
// an invalid document CNPJ is reported in its formatted form.
TEST(ValidarCNPJCertificado, RaizDaEmpresaDecide)
{
    const QString diferente = QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
    const struct {
        const char* documento;
        const char* certificado;
        QString mensagem;
    } casos[] = {
        {"11222333000181", "11222333000181", {}},
        {"11222333000262", "11222333000181", {}},      // branch of the same company
        {"11.222.333/0002-62", "11222333000181", {}},  // punctuation is not part of it
        {"12ABC34501DE35", "12ABC34501DE35", {}},      // letters are kept
        {"12345678909", "11222333000181", {}},         // CPF issuer: not compared
        {"99888777000100", "12345678909", {}},         // e-CPF certificate: not compared
        {"99888777000100", "11222333000181", diferente},
        {"12ABC34501DE35", "11222333000181", diferente},
        {"12ABD34501DE35", "12ABC34501DE35", QStringLiteral("Erro CNPJ Documento: CNPJ 12.ABD.345/01DE-35 inválido")},
        {"11222333000182", "11222333000181", QStringLiteral("Erro CNPJ Documento: CNPJ 11.222.333/0001-82 inválido")},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(MensagemDe([&] {
                      seguranca::ValidarCNPJCertificado(QString::fromLatin1(caso.documento),
                                                        QString::fromLatin1(caso.certificado));
                  }),
                  caso.mensagem)
            << caso.documento << " x " << caso.certificado;
}

}  // namespace
}  // namespace tarvo::teste
