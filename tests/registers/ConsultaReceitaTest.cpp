/*
 * Exercises the CNPJ query against the Federal Revenue through a local HTTP server started by
 * ServidorReceitaTeste. It covers fetching the captcha image, then querying within the session the
 * captcha opened, and the messages for a wrong captcha, an unknown CNPJ, a missing session and a
 * missing server. It also checks that pages without a company are rejected. Finally it checks how
 * DadosDaEmpresa turns a result into the company record, keeping the phone and municipality code
 * as digits.
 */
#include "registers/ConsultaReceita.h"
#include "registers/ServidorReceitaTeste.h"
#include "shell/ShellComBanco.h"

#include <gtest/gtest.h>

using namespace tarvo;

namespace {

// Runs the action and returns the message of the ErroConsultaReceita it throws, or "(sem erro)"
// when nothing is thrown, so each failure compares as one string. Other exception types are not
// caught here.
QString erroDe(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const ErroConsultaReceita& erro) {
        return erro.mensagem();
    }
    return QStringLiteral("(sem erro)");
}

TEST(ConsultaCnpjReceita, CaptchaEConsultaNaMesmaSessao)
{
    teste::ServidorReceitaTeste servidor;
    ConsultaCnpjReceita consulta(servidor.url() + QStringLiteral("/"));
    // The captcha arrives as raw PNG bytes, recognised by the PNG signature at their start.
    EXPECT_TRUE(consulta.Captcha().startsWith("\x89PNG"));

    // Each refusal from the service comes back prefixed with "A Receita Federal recusou a
    // consulta: ".
    EXPECT_EQ(erroDe([&] { consulta.Consulta(QStringLiteral("12.345.678/0001-95"), QStringLiteral("XYZ")); }),
              QStringLiteral("A Receita Federal recusou a consulta: Os caracteres da imagem não foram preenchidos "
                             "corretamente."));
    EXPECT_EQ(erroDe([&] { consulta.Consulta(QStringLiteral("11.222.333/0001-81"), QStringLiteral("ABCD")); }),
              QStringLiteral("A Receita Federal recusou a consulta: Esta inscrição no CNPJ não existe."));

    // The captcha answer goes in as " ABCD " with the surrounding spaces, and the query still
    // succeeds.
    const ResultadoReceita r =
        consulta.Consulta(QStringLiteral("12.345.678/0001-95"), QStringLiteral(" abcd ").toUpper());
    // The CNPJ comes back as 14 digits with no punctuation, even though it was asked with dots,
    // slash and dash.
    EXPECT_EQ(r.CNPJ, QStringLiteral("12345678000195"));
    EXPECT_EQ(r.RazaoSocial, QStringLiteral("TRANSPORTES ÁGUIA & FILHOS LTDA"));
    EXPECT_EQ(r.Fantasia, QStringLiteral("ÁGUIA LOG"));
    EXPECT_EQ(r.Endereco, QStringLiteral("AV PAULISTA"));
    EXPECT_EQ(r.Numero, QStringLiteral("1000"));
    EXPECT_EQ(r.CEP, QStringLiteral("01310-100"));
    EXPECT_EQ(r.Bairro, QStringLiteral("BELA VISTA"));
    EXPECT_EQ(r.Cidade, QStringLiteral("SAO PAULO"));
    EXPECT_EQ(r.UF, QStringLiteral("SP"));
    EXPECT_EQ(r.Telefone, QStringLiteral("(11) 3333-4444"));
}

// The query belongs to the captcha's session: without it (or with the server gone) it fails
// with a clear message.
TEST(ConsultaCnpjReceita, FalhasDaComunicacao)
{
    QString url;
    {
        teste::ServidorReceitaTeste servidor;
        url = servidor.url();
        // No Captcha() call comes before this query, so there is no session and the server answers
        // HTTP 400.
        ConsultaCnpjReceita semSessao(url);
        EXPECT_EQ(erroDe([&] { semSessao.Consulta(QStringLiteral("12345678000195"), QStringLiteral("ABCD")); }),
                  QStringLiteral("A Receita Federal recusou a requisição (HTTP 400)."));
    }
    // Built after the server is gone, so even fetching the captcha fails with the communication
    // message.
    ConsultaCnpjReceita semServidor(url, 2000);
    EXPECT_TRUE(
        erroDe([&] { semServidor.Captcha(); }).startsWith(QStringLiteral("Falha na comunicação com a Receita")));
}

TEST(LeResultadoReceita, PaginasQueNaoTrazemAEmpresa)
{
    // An unrelated page and an empty body both give the same message.
    EXPECT_EQ(
        erroDe([] { LeResultadoReceita("<html><body><h1>Servi&ccedil;o indispon&iacute;vel</h1></body></html>"); }),
        QStringLiteral("A Receita Federal não devolveu os dados da empresa."));
    EXPECT_EQ(erroDe([] { LeResultadoReceita({}); }),
              QStringLiteral("A Receita Federal não devolveu os dados da empresa."));
}

class DadosDaEmpresaTest : public teste::ShellComBanco {};

TEST_F(DadosDaEmpresaTest, TelefoneEMunicipioEmDigitos)
{
    ResultadoReceita r;
    r.RazaoSocial = QStringLiteral("EMPRESA");
    // A CNPJ with letters is copied unchanged into CNPJ_CLI.
    r.CNPJ = QStringLiteral("12ABC34501DE35");
    // With two phones, the digits of both are joined and cut to 13: 1133334444 plus the first
    // three digits of the second phone, 115.
    r.Telefone = QStringLiteral("(11) 3333-4444 / (11) 5555-6666");
    r.Cidade = QStringLiteral("SAO PAULO");
    r.UF = QStringLiteral("SP");
    TDadosEmpresa dados = DadosDaEmpresa(*dm, r);
    EXPECT_TRUE(dados.Localizado);
    EXPECT_EQ(dados.TEL_EMP, QStringLiteral("1133334444115"));
    // With no CodigoIBGE, the code is looked up from the city and state names.
    EXPECT_EQ(dados.CODIGO_MUNICIPIO, QStringLiteral("3550308"));
    EXPECT_EQ(dados.CNPJ_CLI, QStringLiteral("12ABC34501DE35"));

    // A given IBGE code takes precedence over the city and is reduced to digits, so "33.045-57"
    // becomes "3304557".
    r.CodigoIBGE = QStringLiteral("33.045-57");
    EXPECT_EQ(DadosDaEmpresa(*dm, r).CODIGO_MUNICIPIO, QStringLiteral("3304557"));
    r.CodigoIBGE.clear();
    r.Cidade = QStringLiteral("CIDADE QUE NAO EXISTE");
    // An unknown city with no IBGE code leaves the municipality code empty instead of failing.
    EXPECT_TRUE(DadosDaEmpresa(*dm, r).CODIGO_MUNICIPIO.isEmpty());
}

}  // namespace
