#include "ManifestosExemplo.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/webservices/LeituraXml.h"
#include "engine/webservices/TDFeWebService.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::mdfe;

namespace {

// A CT-e key with a random numeric code, as real keys have (sequential keys would compress far
// better than real ones).
QString chaveCTe(int numero, QRandomGenerator& aleatorio)
{
    const QString base = teste::ChaveDocumento(57, numero).left(35) +
                         QStringLiteral("%1").arg(aleatorio.bounded(99999999), 8, 10, QChar(u'0'));
    return base + QString::number(documento::DigitoChaveAcesso(base));
}

// The manifest of a carrier with `quantidade` CT-e keys in one unloading municipality, signed
// with the company's test certificate.
class Manifesto {
public:
    explicit Manifesto(int quantidade)
    {
        teste::ConfiguraComponenteMDFe(fisc);
        teste::PreencheMDFeRodoviario(m.MDFe);
        QList<TDocTransportado>& ctes = m.MDFe.infDoc.infMunDescarga[0].infCTe;
        ctes.clear();
        QRandomGenerator aleatorio(58);
        for (int i = 1; i <= quantidade; ++i)
            ctes.append({chaveCTe(i, aleatorio), {}, false, {}, {}});
        m.MDFe.tot.qCTe = quantidade;
        m.Assinar();
        m.Validar();  // compiles the schemas
    }
    QTemporaryDir home;
    TFiscMDFe fisc{home.path()};
    TManifesto& m = fisc.Manifestos.Add();
};

// Generate + sign + validate; counters: the reception message (gzip + Base64) in characters
// and its share of the 2,097,152-character limit.
void GerarAssinarValidar(benchmark::State& estado)
{
    Manifesto d(int(estado.range(0)));
    for (auto _ : estado) {
        d.m.Assinar();
        d.m.Validar();
    }
    const QString documento = webservices::CortaElemento(d.m.XMLAssinado(), QStringLiteral("MDFe"));
    const qsizetype mensagem = webservices::CompactaGZip(documento.toUtf8()).toBase64().size();
    estado.counters["xml_caracteres"] = double(documento.size());
    estado.counters["mensagem_caracteres"] = double(mensagem);
    estado.counters["fracao_do_limite"] = double(mensagem) / 2097152.0;
}

}  // namespace

BENCHMARK(GerarAssinarValidar)
    ->Arg(1)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
