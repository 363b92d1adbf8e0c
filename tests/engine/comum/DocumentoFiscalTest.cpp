#include "engine/comum/DocumentoFiscal.h"

#include <gtest/gtest.h>

using namespace tarvo::documento;

// Check digits worked by hand (value = ASCII - 48, weights 2..9 from the right):
//   112223330001: 1*5+1*4+2*3+2*2+2*9+3*8+3*7+3*6+0+0+0+1*2 = 102, 102 % 11 = 3 -> 8;
//                 with the 8: 120 % 11 = 10 -> 1                                  => "81"
//   12ABC34501DE: 1*5+2*4+17*3+18*2+19*9+3*8+4*7+5*6+0*5+1*4+20*3+21*2 = 459,
//                 459 % 11 = 8 -> 3; with the 3: 424 % 11 = 6 -> 5               => "35"
TEST(DocumentoFiscal, DigitosCnpj)
{
    EXPECT_EQ(DigitosCnpj("112223330001"), "81");
    EXPECT_EQ(DigitosCnpj("12ABC34501DE"), "35");
    EXPECT_EQ(DigitosCnpj("112223330002"), "62");
    EXPECT_EQ(DigitosCnpj("12abc34501DE"), "");  // lower case is not a CNPJ character
    EXPECT_EQ(DigitosCnpj("1122233300"), "");
}

TEST(DocumentoFiscal, CnpjCpfValido)
{
    struct Caso {
        const char* documento;
        bool cnpj, cpf, qualquer;
    };
    const Caso casos[] = {
        {"11222333000181", true, false, true},
        {"11.222.333/0001-81", true, false, true},
        {"11222333000182", false, false, false},  // wrong last digit
        {"12ABC34501DE35", true, false, true},
        {"12.abc.345/01de-35", true, false, true},  // cleaned and upper-cased
        {"12ABC34501DE36", false, false, false},
        {"12ABD34501DE35", false, false, false},  // letter changed, digits kept
        {"12ABC34501DE3A", false, false, false},  // check digits are numeric
        {"00000000000000", false, false, false},
        {"12345678909", false, true, true},
        {"123.456.789-09", false, true, true},
        {"12345678900", false, false, false},
        {"1234567890A", false, false, false},  // a CPF holds digits only
        {"11111111111", false, false, false},
        {"", false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.documento);
        EXPECT_EQ(CnpjValido(c.documento), c.cnpj);
        EXPECT_EQ(CpfValido(c.documento), c.cpf);
        EXPECT_EQ(CnpjCpfValido(c.documento), c.qualquer);
    }
}

TEST(DocumentoFiscal, LimpaEFormata)
{
    EXPECT_EQ(LimpaDocumento(" 12.abc.345/01de-35 "), "12ABC34501DE35");
    EXPECT_EQ(FormataCnpj("12abc34501de35"), "12.ABC.345/01DE-35");
    EXPECT_EQ(FormataCnpj("11222333000181"), "11.222.333/0001-81");
    EXPECT_EQ(FormataCpf("12345678909"), "123.456.789-09");
    EXPECT_EQ(FormataCnpjCpf("123.456.789-09"), "123.456.789-09");
    EXPECT_EQ(FormataCnpjCpf("12ABC34501DE35"), "12.ABC.345/01DE-35");
    EXPECT_EQ(FormataCnpjCpf("12-345"), "12345");
    EXPECT_EQ(RaizCnpj("12.ABC.345/01DE-35"), "12ABC345");
}

TEST(DocumentoFiscal, ChaveAcesso)
{
    // Keys of published sample documents.
    EXPECT_TRUE(ChaveAcessoValida("51160624686092000173570010000000031000000020"));
    EXPECT_TRUE(ChaveAcessoValida("41170706117473000150550010000463202612756525"));
    EXPECT_EQ(DigitoChaveAcesso("4222057527752500017855003000029248129536680"), 1);
    EXPECT_FALSE(ChaveAcessoValida("42220575277525000178550030000292481295366802"));
    // Alphanumeric issuer; digit computed separately with the same value rule.
    EXPECT_EQ(DigitoChaveAcesso("52260712ABC34501DE3557001000000123100000456"), 8);
    EXPECT_TRUE(ChaveAcessoValida("52260712ABC34501DE35570010000001231000004568"));
    // Letters belong only to the issuer's positions.
    EXPECT_FALSE(ChaveAcessoValida("5226A712ABC34501DE35570010000001231000004568"));
    EXPECT_FALSE(ChaveAcessoValida("4222057527752500017855003000029248129536680"));  // 43 characters
    EXPECT_EQ(DigitoChaveAcesso("431201"), -1);
}
