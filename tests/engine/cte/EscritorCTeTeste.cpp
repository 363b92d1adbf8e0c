/*
 * Runs two sample documents through the writer and then through ValidarXmlCTe against the CT-e
 * 4.00 schemas: a road CT-e and a passenger CT-e OS. AssinaturaProvisoria fills the signature
 * texts, so the Signature element the schema requires is written without real signing. The fixture
 * points the component at the schemas and uses PCN time-zone detection.
 */
#include "DocumentosExemplo.h"

#include "engine/cte/ValidacaoCTe.h"
#include "support/Ambiente.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::cte;

namespace {

QString pastaSchemas() { return QDir(teste::pastaRefData()).filePath(QStringLiteral("schemas/PL_CTe_400")); }

class Fisc : public ::testing::Test {
 protected:
  void SetUp() override {
    fisc.Configuracoes.Arquivos.PathSchemas = pastaSchemas();
    fisc.Configuracoes.WebServices.TimeZoneConf.ModoDeteccao = TTimeZoneModoDeteccao::tzPCN;
  }
  QTemporaryDir home;
  TFiscCTe fisc{home.path()};
};

}  // namespace

TEST_F(Fisc, RodoviarioPassaNoSchema) {
  Conhecimento& c = fisc.Conhecimentos.Add();
  teste::PreencheCTeRodoviario(c.CTe);
  teste::AssinaturaProvisoria(c.CTe);
  const QString xml = c.GerarXML();
  const ResultadoValidacaoCTe r = ValidarXmlCTe(xml.toUtf8(), pastaSchemas());
  EXPECT_TRUE(r.valido) << r.mensagem.toStdString() << "\n" << xml.toStdString();
  EXPECT_TRUE(c.Alertas.isEmpty()) << c.Alertas.toStdString();
}

TEST_F(Fisc, CTeOSPassaNoSchema) {
  // The model is set before Add, so the new document starts as model 67.
  fisc.Configuracoes.setModeloDF(TModeloCTe::moCTeOS);
  Conhecimento& c = fisc.Conhecimentos.Add();
  teste::PreencheCTeOS(c.CTe);
  teste::AssinaturaProvisoria(c.CTe);
  const QString xml = c.GerarXML();
  const ResultadoValidacaoCTe r = ValidarXmlCTe(xml.toUtf8(), pastaSchemas());
  EXPECT_TRUE(r.valido) << r.mensagem.toStdString() << "\n" << xml.toStdString();
}
