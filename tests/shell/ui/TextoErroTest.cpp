#include "shell/ui/TextoErro.h"

#include <gtest/gtest.h>
#include <stdexcept>

using tarvo::ui::textoDoErro;

// Without a chosen certificate the operator learns where to choose one, not the engine's
// setting names; other errors keep their own text.
TEST(TextoErro, CertificadoAusenteDizOndeEscolher)
{
    const QString texto =
        textoDoErro(std::runtime_error("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Config › Configurações da empresa › Certificado")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("DadosPFX")));
    EXPECT_EQ(textoDoErro(std::runtime_error("Falha ao ler o arquivo")), QStringLiteral("Falha ao ler o arquivo"));
}
