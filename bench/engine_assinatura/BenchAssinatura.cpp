/*
 * Times an XML-DSig signature of an unsigned road CT-e with the test PFX, against the bare
 * RSA-SHA1 signature of a 600-byte text with the same private key, so the gap between them is the
 * XML work. main prints the local `openssl speed rsa2048` figure before the benchmarks run, as a
 * reference for the raw RSA cost. The test PKI is generated once into a temporary folder that
 * lives until exit.
 */
#include "DocumentosExemplo.h"

#include "engine/cte/FiscCTe.h"
#include "engine/seguranca/TDFeSSL.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>

using namespace tarvo;

namespace {

// The test PKI, made once for the run.
const QTemporaryDir& Pki()
{
    static const QTemporaryDir pasta = [] {
        QTemporaryDir p;
        QProcess::execute(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral(TARVO_FONTES "/tests/pki/gera_pki.py"), p.path()});
        return p;
    }();
    return pasta;
}

QString XmlCTe()
{
    // The component's home is removed on return; only the generated text is kept.
    QTemporaryDir home;
    cte::TFiscCTe fisc(home.path());
    cte::Conhecimento& doc = fisc.Conhecimentos.Add();
    teste::PreencheCTeRodoviario(doc.CTe);
    return doc.GerarXML();
}

void AssinarCTe(benchmark::State& estado)
{
    TDFeSSL ssl;
    ssl.setArquivoPFX(QDir(Pki().path()).filePath(QStringLiteral("empresa.pfx")));
    ssl.setSenha(QStringLiteral("1234"));
    ssl.CarregarCertificado();
    const QString xml = XmlCTe();
    estado.counters["bytes"] = static_cast<double>(xml.toUtf8().size());
    // The certificate is loaded and the XML generated before the loop, so only Assinar of the
    // infCte element is timed.
    for (auto _ : estado)
        benchmark::DoNotOptimize(ssl.Assinar(xml, QStringLiteral("CTe"), QStringLiteral("infCte")));
}

// The bare RSA-SHA1 signature of a SignedInfo-sized text with the same key.
void AssinaturaRsa(benchmark::State& estado)
{
    FILE* arquivo =
        std::fopen(QDir(Pki().path()).filePath(QStringLiteral("empresa.key")).toLocal8Bit().constData(), "r");
    EVP_PKEY* chave = PEM_read_PrivateKey(arquivo, nullptr, nullptr, nullptr);
    std::fclose(arquivo);
    const QByteArray dados(600, 'x');
    unsigned char assinatura[512];
    for (auto _ : estado) {
        // A fresh digest context for each signature, freed in the same pass.
        EVP_MD_CTX* contexto = EVP_MD_CTX_new();
        // Reset on each pass, since EVP_DigestSign reads the buffer's capacity from it and writes
        // back the signature's length; 512 bytes hold the signature of a key of up to 4096 bits.
        size_t tamanho = sizeof assinatura;
        EVP_DigestSignInit(contexto, nullptr, EVP_sha1(), nullptr, chave);
        EVP_DigestSign(contexto, assinatura, &tamanho, reinterpret_cast<const unsigned char*>(dados.constData()),
                       static_cast<size_t>(dados.size()));
        EVP_MD_CTX_free(contexto);
    }
    EVP_PKEY_free(chave);
}

// `openssl speed rsa2048` on this machine now: milliseconds per private-key signature.
void InformaOpensslSpeed()
{
    QProcess speed;
    speed.start(QStringLiteral("openssl"),
                {QStringLiteral("speed"), QStringLiteral("-seconds"), QStringLiteral("3"), QStringLiteral("rsa2048")});
    // Waits at most 120,000 ms for the three-second run.
    speed.waitForFinished(120000);
    const QString saida = QString::fromUtf8(speed.readAllStandardOutput());
    const QRegularExpressionMatch linha =
        QRegularExpression(QStringLiteral("rsa 2048 bits\\s+([0-9.]+)s\\s+([0-9.]+)s\\s+([0-9.]+)")).match(saida);
    // The third number on the "rsa 2048 bits" line is signatures per second, so 2000 sign/s prints
    // 0.500 ms.
    if (linha.hasMatch())
        std::printf("openssl speed rsa2048: %s sign/s = %.3f ms per signature\n", qPrintable(linha.captured(3)),
                    1000.0 / linha.captured(3).toDouble());
    else
        std::printf("openssl speed rsa2048: no result\n%s\n", qPrintable(saida));
}

}  // namespace

BENCHMARK(AssinarCTe)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(AssinaturaRsa)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    InformaOpensslSpeed();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
