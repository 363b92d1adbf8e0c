/*
 * Tests schema validation against the CT-e 4.00 schema folder from the reference data. A minimal
 * status request must pass. Altering one element's value must fail with an error naming that
 * element. Malformed XML must fail with the "XML inválido: " prefix. A missing folder and a
 * missing schema file each give their own message, and one validator shared by four threads must
 * give the expected result on every call.
 */
#include "engine/xml/ValidadorSchema.h"
#include "support/Ambiente.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <atomic>
#include <thread>
#include <vector>

using namespace tarvo;

namespace {

// Schema folder inside the reference data directory that the test support provides.
QString pastaCTe()
{
    return QDir(teste::pastaRefData()).filePath(QStringLiteral("schemas/PL_CTe_400"));
}

// Smallest status request the tests treat as valid. The other cases alter copies of it.
const QByteArray kConsulta =
    "<consStatServCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF>"
    "<xServ>STATUS</xServ></consStatServCTe>";

}  // namespace

TEST(ValidadorSchema, ValidoEInvalido)
{
    const xml::ValidadorSchema v(pastaCTe());
    QString erro;
    EXPECT_TRUE(v.Validar(kConsulta, QStringLiteral("consStatServCTe_v4.00.xsd"), erro)) << erro.toStdString();
    QByteArray errado = kConsulta;
    // The test expects this substituted value to be rejected by the schema, with the error text
    // mentioning the element.
    errado.replace("<tpAmb>2</tpAmb>", "<tpAmb>3</tpAmb>");
    EXPECT_FALSE(v.Validar(errado, QStringLiteral("consStatServCTe_v4.00.xsd"), erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("tpAmb"))) << erro.toStdString();
    // The b tag is never closed, so parsing fails before any schema check.
    EXPECT_FALSE(v.Validar("<a><b></a>", QStringLiteral("consStatServCTe_v4.00.xsd"), erro));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("XML inválido: "))) << erro.toStdString();
}

TEST(ValidadorSchema, PastaOuArquivoAusente)
{
    QTemporaryDir vazia;
    QString erro;
    // With no schema in the folder, the folder error is returned whatever schema name is asked
    // for. The message puts CR LF before the path.
    EXPECT_FALSE(xml::ValidadorSchema(vazia.path()).Validar(kConsulta, QStringLiteral("x.xsd"), erro));
    EXPECT_EQ(erro, QStringLiteral("Nenhum arquivo de Schema encontrado na pasta: \r\n") + vazia.path());
    EXPECT_FALSE(xml::ValidadorSchema(pastaCTe()).Validar(kConsulta, QStringLiteral("naoexiste_v4.00.xsd"), erro));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Arquivo de Schema não encontrado: ")));
}

// Several threads validating at once share the compiled schemas.
TEST(ValidadorSchema, VariasThreads)
{
    const xml::ValidadorSchema v(pastaCTe());
    std::atomic<int> falhas{0};
    std::vector<std::thread> threads;
    // Four threads run 20 validations each and alternate valid and invalid input, so 80 results
    // are checked. Odd threads name the schema directly. Even threads reach the same file through
    // the parent folder, which checks that both spellings resolve to one schema.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                QString erro;
                const bool valido = i % 2 == 0;
                QByteArray xml = kConsulta;
                if (!valido)
                    xml.replace("STATUS", "OUTRO");
                const QString schema = t % 2 ? QStringLiteral("consStatServCTe_v4.00.xsd")
                                             : QStringLiteral("../PL_CTe_400/consStatServCTe_v4.00.xsd");
                // Each result that differs from the expectation is counted in an atomic, so the
                // threads can update it concurrently.
                if (v.Validar(xml, schema, erro) != valido)
                    ++falhas;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(falhas, 0);
}
