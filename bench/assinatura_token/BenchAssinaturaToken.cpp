/*
 * Times the signing of one road CT-e with the company certificate, held either in a PKCS#11 token
 * or in the PFX that the component's test configuration sets. Both benchmarks share one
 * environment, built on first use by Preparado(): a generated test PKI in a temporary folder,
 * exported through TARVO_TEST_PKI, and the token made after it. Assina builds the component and
 * loads the certificate before timing, so each iteration measures only the signing call.
 */
#include "DocumentosExemplo.h"
#include "Pki.h"
#include "TokenTeste.h"

#include "engine/cte/FiscCTe.h"

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace tarvo;

namespace {

// The test PKI and the token made from it, once for the run.
struct Ambiente {
    QTemporaryDir pki;
    std::unique_ptr<teste::TokenTeste> token;
    Ambiente()
    {
        // The folder is filled by the script first, then exported through the variable, and only
        // then is the token constructed, so anything made afterwards in the process sees the
        // finished PKI.
        QProcess::execute(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral(TARVO_FONTES "/tests/pki/gera_pki.py"), pki.path()});
        qputenv("TARVO_TEST_PKI", pki.path().toUtf8());
        token = std::make_unique<teste::TokenTeste>();
    }
};

const Ambiente& Preparado()
{
    // A function-local static: built on the first call, kept for the whole run and destroyed at
    // exit, when the temporary folder is removed.
    static const Ambiente ambiente;
    return ambiente;
}

// The CT-e of a component signed again on each iteration, with the certificate `configura` sets.
void Assina(benchmark::State& estado, const std::function<void(cte::TFiscCTe&)>& configura)
{
    QTemporaryDir home;
    cte::TFiscCTe fisc(home.path());
    teste::ConfiguraComponente(fisc);
    configura(fisc);
    teste::PreencheCTeRodoviario(fisc.Conhecimentos.Add().CTe);
    fisc.SSL.CarregarCertificado();
    for (auto _ : estado)
        fisc.Conhecimentos.Assinar();
}

void AssinarCTeNoToken(benchmark::State& estado)
{
    // A token that reported an error skips this benchmark with that text instead of signing.
    if (!Preparado().token->erro().isEmpty()) {
        estado.SkipWithError(Preparado().token->erro().toStdString().c_str());
        return;
    }
    Assina(estado, [](cte::TFiscCTe& fisc) {
        TCertificadosConf& certificados = fisc.Configuracoes.Certificados;
        // Clears the PFX file so the certificate is sought by the serial number of "empresa" in
        // the smart-card store, through the test module, with the token PIN as password.
        certificados.setArquivoPFX({});
        certificados.setSenha(QLatin1String(teste::TokenTeste::kPin));
        certificados.setNumeroSerie(teste::SeriePki(QStringLiteral("empresa")));
        fisc.SSL.setStoreLocation(TSSLStoreLocation::slSmartCard);
        fisc.SSL.setModuloPkcs11(teste::TokenTeste::Modulo());
    });
}

void AssinarCTeComPkcs12(benchmark::State& estado)
{
    // Called only for its side effects: the PKI exists and TARVO_TEST_PKI is set before the
    // component configures its PFX certificate.
    Preparado();
    Assina(estado, [](cte::TFiscCTe&) {});
}

}  // namespace

BENCHMARK(AssinarCTeNoToken)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(AssinarCTeComPkcs12)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
