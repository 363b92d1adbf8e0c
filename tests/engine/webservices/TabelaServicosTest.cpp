/*
 * Exercises the table that maps a section, a service name and a requested version to a URL. Some
 * cases use the embedded table, reached through a component's ws.Tabela(). Others load small
 * INI-style texts with Carregar under the resource name kRecurso. The cases cover section naming
 * from family, UF and environment, case-insensitive lookup, Usar= redirections followed in chains,
 * errors for circular and dangling redirections, and picking the highest listed version not above
 * the one asked. The last case checks that an INI file on disk takes the place of the embedded
 * resource.
 */
#include "ApoioWebServices.h"
#include "Pki.h"

#include "engine/webservices/TabelaServicos.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tarvo::teste {
namespace {

using webservices::ServicoResolvido;
using webservices::TabelaServicos;

// Every error message quotes this resource name, as the expected texts of the circular and
// missing-section cases show.
const QString kRecurso = QStringLiteral("FiscCTeServicos");

// Builds a table from literal text and returns it by value, so each test holds a table of its own.
TabelaServicos Tabela(const QString& texto)
{
    TabelaServicos t;
    t.Carregar(texto, kRecurso);
    return t;
}

TEST(TabelaServicos, RecursoEmbutidoTemAsAutorizadorasEAsUfs)
{
    ComponenteCTe c;
    const TabelaServicos& t = c.ws.Tabela();
    // Asking for version 4.0 yields the V4 URL, the version as the table key writes it ("4.00"),
    // and the section that answered.
    const ServicoResolvido sp = t.Servico(QStringLiteral("CTe_SP_H"), QStringLiteral("CTeStatusServico"), 4.0);
    EXPECT_EQ(sp.url, QStringLiteral("https://homologacao.nfe.fazenda.sp.gov.br/CTeWS/WS/CTeStatusServicoV4.asmx"));
    EXPECT_EQ(sp.versao, QStringLiteral("4.00"));
    EXPECT_EQ(sp.secao, QStringLiteral("CTe_SP_H"));
    // Every UF of both environments leads to an authorizer with a reception URL, for every family.
    const QStringList ufs =
        QStringLiteral("AC AL AM AP BA CE DF ES GO MA MG MS MT PA PB PE PI PR RJ RN RO RR RS SC SE SP TO").split(u' ');
    // 27 UFs times 2 families times 2 environments gives 108 sections checked. CT-e OS is looked
    // up by its reception service and CT-e by the synchronous one.
    for (const QString& familia : {QStringLiteral("CTe"), QStringLiteral("CTeOS")})
        for (const QString& uf : ufs)
            for (bool producao : {true, false}) {
                const QString secao = TabelaServicos::NomeSecao(familia, uf, producao);
                const QString servico =
                    familia == u"CTeOS" ? QStringLiteral("CTeRecepcaoOS") : QStringLiteral("CTeRecepcaoSinc");
                EXPECT_TRUE(t.Servico(secao, servico, 4.0).url.startsWith(QStringLiteral("https://")))
                    << secao.toStdString();
                // The QR code and consultation keys must resolve too, so Chave follows the same
                // redirections as Servico.
                EXPECT_FALSE(t.Chave(secao, QStringLiteral("URL-QRCode")).isEmpty()) << secao.toStdString();
                EXPECT_FALSE(t.Chave(secao, QStringLiteral("URL-ConsultaCTe")).isEmpty()) << secao.toStdString();
            }
    // The component's configuration exposes the loaded table as lines in Params, which must not be
    // empty.
    EXPECT_FALSE(c.fisc.Configuracoes.WebServices.Params.isEmpty());
}

TEST(TabelaServicos, RedirecionamentoParaSvrsEEmCadeia)
{
    ComponenteCTe c;
    const TabelaServicos& t = c.ws.Tabela();
    // The event URL for this section comes from CTe_SVRS_P, and secao reports that final section
    // rather than the one asked.
    const ServicoResolvido ac = t.Servico(QStringLiteral("CTe_AC_P"), QStringLiteral("RecepcaoEvento"), 4.0);
    EXPECT_EQ(ac.url, QStringLiteral("https://cte.svrs.rs.gov.br/ws/CTeRecepcaoEventoV4/CTeRecepcaoEventoV4.asmx"));
    EXPECT_EQ(ac.secao, QStringLiteral("CTe_SVRS_P"));
    // CTeOS_PE_H -> CTe_PE_H -> CTe_SP_H (SEFAZ Virtual de SP)
    const ServicoResolvido pe = t.Servico(QStringLiteral("CTeOS_PE_H"), QStringLiteral("CTeRecepcaoOS"), 4.0);
    EXPECT_EQ(pe.url, QStringLiteral("https://homologacao.nfe.fazenda.sp.gov.br/CTeWS/WS/CTeRecepcaoOSV4.asmx"));
    // GetURLQRCode and GetURLConsulta take a number and an environment and resolve the QR code and
    // consultation keys through the same redirections.
    EXPECT_EQ(c.ws.GetURLQRCode(26, TFiscTipoAmbiente::taProducao),
              QStringLiteral("https://nfe.fazenda.sp.gov.br/CTeConsulta/qrCode"));
    EXPECT_EQ(c.ws.GetURLQRCode(43, TFiscTipoAmbiente::taHomologacao),
              QStringLiteral("https://dfe-portal.svrs.rs.gov.br/cte/qrCode"));
    EXPECT_TRUE(c.ws.GetURLConsulta(35, TFiscTipoAmbiente::taProducao).startsWith(QStringLiteral("https://www.cte")));
}

TEST(TabelaServicos, NomesDeSecaoEChavesSemDistincaoDeCaixa)
{
    // A lowercase section and key still match the mixed-case names asked, and the suffix "_4.00"
    // matches the requested 4.0.
    const TabelaServicos t = Tabela(QStringLiteral("[cte_sp_h]\nctestatusservico_4.00 = https://a/status\n"));
    EXPECT_EQ(t.Servico(QStringLiteral("CTe_SP_H"), QStringLiteral("CTeStatusServico"), 4.0).url,
              QStringLiteral("https://a/status"));
    // NomeSecao joins family, UF and P for production (H otherwise) with underscores; "CTeOS",
    // "MG" and true give CTeOS_MG_P.
    EXPECT_EQ(TabelaServicos::NomeSecao(QStringLiteral("CTeOS"), QStringLiteral("MG"), true),
              QStringLiteral("CTeOS_MG_P"));
    // An empty family or UF raises, and MensagemDe captures the raised message text.
    EXPECT_EQ(MensagemDe([] { TabelaServicos::NomeSecao({}, QStringLiteral("SP"), true); }),
              QStringLiteral("ModeloDFe não pode ser vazio"));
    EXPECT_EQ(MensagemDe([] { TabelaServicos::NomeSecao(QStringLiteral("CTe"), {}, true); }),
              QStringLiteral("UF não pode ser vazia"));
}

TEST(TabelaServicos, RedirecionamentoCircular)
{
    // AA redirects to BB and BB back to AA. The error names the section where the lookup started,
    // through Servico as well as through Chave.
    const TabelaServicos t = Tabela(QStringLiteral("[CTe_AA_P]\nUsar=CTe_BB_P\n[CTe_BB_P]\nUsar=CTe_AA_P\n"));
    EXPECT_EQ(
        MensagemDe([&] { t.Servico(QStringLiteral("CTe_AA_P"), QStringLiteral("CTeStatusServico"), 4.0); }),
        QStringLiteral("Redirecionamento circular detectado: Sessão \"CTe_AA_P\" no arquivo \"FiscCTeServicos\""));
    EXPECT_EQ(
        MensagemDe([&] { t.Chave(QStringLiteral("CTe_BB_P"), QStringLiteral("URL-QRCode")); }),
        QStringLiteral("Redirecionamento circular detectado: Sessão \"CTe_BB_P\" no arquivo \"FiscCTeServicos\""));
}

TEST(TabelaServicos, SecaoAusenteESecaoSemUrlNemRedirecionamento)
{
    // AA points at a section that does not exist, while BB exists but has neither the service
    // asked nor a Usar= key. Each case fails with its own message.
    const TabelaServicos t = Tabela(QStringLiteral("[CTe_AA_H]\nUsar=CTe_ZZ_H\n[CTe_BB_H]\nURL-QRCode=https://q\n"));
    EXPECT_EQ(MensagemDe([&] { t.Servico(QStringLiteral("CTe_AA_H"), QStringLiteral("CTeStatusServico"), 4.0); }),
              QStringLiteral("Sessão \"CTe_ZZ_H\", não encontrada no arquivo \"FiscCTeServicos\""));
    EXPECT_EQ(MensagemDe([&] { t.Servico(QStringLiteral("CTe_BB_H"), QStringLiteral("CTeStatusServico"), 4.0); }),
              QStringLiteral("URL para o serviço \"CTeStatusServico\" não encontrada na sessão \"CTe_BB_H\" no "
                             "arquivo \"FiscCTeServicos\""));
}

TEST(TabelaServicos, VersaoMaisAltaAteAPedida)
{
    // CTeRecepcao is listed at 1.00, 3.00 and 4.10. Asking 4.0 skips 4.10 as too high and returns
    // 3.00, asking 4.1 gets 4.10, and asking 2.0 falls to 1.00. CTeRecepcaoSinc_4.00 shares the
    // prefix but is another service and is never picked.
    const TabelaServicos t = Tabela(QStringLiteral(
        "[CTe_AA_P]\nCTeRecepcao_1.00=https://v1\nCTeRecepcao_3.00=https://v3\nCTeRecepcao_4.10=https://v41\n"
        "CTeRecepcaoSinc_4.00=https://sinc\nCTeConsultaProtocolo=https://semversao\n"));
    const ServicoResolvido r = t.Servico(QStringLiteral("CTe_AA_P"), QStringLiteral("CTeRecepcao"), 4.0);
    EXPECT_EQ(r.url, QStringLiteral("https://v3"));
    EXPECT_EQ(r.versao, QStringLiteral("3.00"));
    EXPECT_EQ(t.Servico(QStringLiteral("CTe_AA_P"), QStringLiteral("CTeRecepcao"), 4.1).url,
              QStringLiteral("https://v41"));
    EXPECT_EQ(t.Servico(QStringLiteral("CTe_AA_P"), QStringLiteral("CTeRecepcao"), 2.0).url,
              QStringLiteral("https://v1"));
    // The key without a version serves any version.
    EXPECT_EQ(t.Servico(QStringLiteral("CTe_AA_P"), QStringLiteral("CTeConsultaProtocolo"), 4.0).url,
              QStringLiteral("https://semversao"));
}

TEST(TabelaServicos, VersaoSoNaSecaoRedirecionada)
{
    // 4.00 asked, only 3.00 present, after a redirection.
    const TabelaServicos t =
        Tabela(QStringLiteral("[CTe_XX_H]\nUsar=CTe_YY_H\n[CTe_YY_H]\nCTeStatusServico_3.00=https://tres\n"));
    // The version search runs in the section reached after the redirection, and versao and secao
    // describe that section.
    const ServicoResolvido r = t.Servico(QStringLiteral("CTe_XX_H"), QStringLiteral("CTeStatusServico"), 4.0);
    EXPECT_EQ(r.url, QStringLiteral("https://tres"));
    EXPECT_EQ(r.versao, QStringLiteral("3.00"));
    EXPECT_EQ(r.secao, QStringLiteral("CTe_YY_H"));
}

TEST(TabelaServicos, ArquivoIniServicosSubstituiORecurso)
{
    // QTemporaryDir removes the folder and the file in it when the test ends.
    QTemporaryDir pasta;
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("FiscCTeServicos.ini"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[CTe_SP_H]\nCTeStatusServico_4.00=https://arquivo/status\n");
    f.close();
    // Given the file path, the component reads the table from disk instead of the embedded
    // resource, and Params then starts with the file's first line.
    ComponenteCTe c(arquivo);
    EXPECT_EQ(c.ws.LerServicoDeParams(QStringLiteral("CTe"), QStringLiteral("SP"), TFiscTipoAmbiente::taHomologacao,
                                      QStringLiteral("CTeStatusServico"), 4.0)
                  .url,
              QStringLiteral("https://arquivo/status"));
    EXPECT_EQ(c.fisc.Configuracoes.WebServices.Params.value(0), QStringLiteral("[CTe_SP_H]"));
}

}  // namespace
}  // namespace tarvo::teste
