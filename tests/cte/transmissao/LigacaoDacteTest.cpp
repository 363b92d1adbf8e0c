/*
 * Checks how the CT-e services object and the DACTE printer are linked. With no printer attached,
 * both print calls end in the same message. Once setDACTE is called, the printer points back at
 * the same TFiscCTe and each document is shown once.
 */
#include "AmbienteCte.h"
#include "DocumentosExemplo.h"
#include "Pki.h"
#include "engine/cte/FiscCTe.h"
#include "engine/impressao/TFiscCTeDACTEClass.h"
#include "engine/webservices/ServicosCTe.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::teste;

namespace {

TEST(LigacaoDacte, ImpressaoSemDacteAvisaEComDacteImprimeCadaDocumento)
{
    QTemporaryDir pasta;
    cte::TFiscCTe fisc(pasta.path());
    webservices::TFiscCTeServicos servicos(fisc);
    PreencheCTeRodoviario(fisc.Conhecimentos.Add().CTe);
    PreencheCTeRodoviario(fisc.Conhecimentos.Add().CTe);
    EXPECT_EQ(MensagemDe([&] { servicos.Imprimir(); }), QStringLiteral("Componente DACTE não associado."));
    EXPECT_EQ(MensagemDe([&] { servicos.ImprimirEventoPDF(); }), QStringLiteral("Componente DACTE não associado."));

    impressao::TFiscCTeDACTEClass dacte(pasta.path());
    auto visualizador = std::make_shared<VisualizadorContado>();
    dacte.setVisualizador(visualizador);
    servicos.setDACTE(&dacte);
    EXPECT_EQ(dacte.FiscCTe, &fisc);
    servicos.Imprimir();
    EXPECT_EQ(visualizador->visualizacoes, 2);
    // ImprimirDocumento is a callable filled in by the link, so it is asserted before the call
    // below uses it.
    ASSERT_TRUE(servicos.ImprimirDocumento);
    servicos.ImprimirDocumento(fisc.Conhecimentos.Items(0));
    EXPECT_EQ(visualizador->visualizacoes, 3);
}

}  // namespace
