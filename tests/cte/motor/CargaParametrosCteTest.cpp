/*
 * Tests ComponentesCTe::CarregaParametros and AplicaParametros. CarregaParametros reads the
 * company's PARAMETROS_CTE row and the logo path from PARAMETROS, then writes them into the
 * engine's TConfiguracoesCTe, the DACTE printer and the folder fields of Contexto. ShellComBanco
 * supplies the database, the home folder and a recording operator, and SetUp adds company 1 in PR
 * with a CNPJ and a user name. The tests cover how values map and are trimmed, out-of-range and
 * empty values keeping earlier settings, a company with no row, a folder that cannot be created,
 * the PDF path by model and month, and parameters applied again without a new read.
 */
#include "cte/motor/ComponentesCTe.h"
#include "engine/cte/FiscCTe.h"
#include "engine/impressao/TFiscCTeDACTEClass.h"
#include "shell/ShellComBanco.h"

#include <QDir>
#include <QFile>

using namespace tarvo;

namespace {

class CargaParametrosTest : public teste::ShellComBanco {
protected:
    // The base SetUp runs first because it provides contexto() and home. The CNPJ names the
    // folders under XML and PDF, and EST_EMP sets the UF of the web services.
    void SetUp() override
    {
        ShellComBanco::SetUp();
        Contexto& ctx = contexto();
        ctx.vCodEmpresa = 1;
        ctx.vCnpjEmpresa = QStringLiteral("12ABC34501DE35");
        ctx.vCnpjEmp = ctx.vCnpjEmpresa;
        ctx.vNomeUsuario = QStringLiteral("ADMIN");
        home.executa(QStringLiteral("UPDATE EMPRESA SET EST_EMP = 'PR' WHERE COD_EMP = 1"));
    }

    // Assignments are appended raw to an UPDATE for company 1, so callers pass literal SQL
    // fragments only.
    void parametros(const QString& atribuicoes) const
    {
        home.executa(QStringLiteral("UPDATE PARAMETROS_CTE SET ") + atribuicoes + QStringLiteral(" WHERE COD_EMP = 1"));
    }

    cte::TConfiguracoesCTe& conf() const { return cte::ComponentesCTe::de(*dm).fisc().Configuracoes; }
    QString emCasa(const QString& relativo) const { return QDir(home.pasta()).filePath(relativo); }
};

TEST_F(CargaParametrosTest, ParametrosDaEmpresaNoMotor)
{
    // The certificate serial, the password and the logo path are given surrounding spaces so the
    // trimming can be checked.
    parametros(
        QStringLiteral("TIPO_EMISSAO = 5, AMBIENTE = 1, MDFE_HAMBIENTE = 0, IMPRESSAO = 'r', "
                       "CERTIFICADO_SERIE = ' 0A1B ', SENHA = ' 1234 ', RNTRC = '12345678', CIOT = '99'"));
    home.executa(QStringLiteral("UPDATE PARAMETROS SET CAMINHO_LOGOMARCA_DANFE = ' /logo.png ' WHERE COD_EMP = 1"));
    // Ambiente is set to production first so the test can see AMBIENTE 1 change it to homologação,
    // even though MDFE_HAMBIENTE is 0.
    conf().WebServices.Ambiente = TFiscTipoAmbiente::taProducao;

    cte::ComponentesCTe::de(*dm).CarregaParametros(false);

    EXPECT_TRUE(operador.mensagens.isEmpty());
    const Contexto& ctx = contexto();
    // Each folder is home/XML/<CNPJ>/ followed by CTe or MDFe and Eventos, Inutilizadas or
    // Autorizadas. The load creates all of them plus the two PDF folders.
    const QString xml = emCasa(QStringLiteral("XML/12ABC34501DE35/"));
    EXPECT_EQ(ctx.vPastaCTeEventos, xml + QStringLiteral("CTe/Eventos/"));
    EXPECT_EQ(ctx.vPastaCTeInutilizadas, xml + QStringLiteral("CTe/Inutilizadas/"));
    EXPECT_EQ(ctx.vPastaCTeAutorizadas, xml + QStringLiteral("CTe/Autorizadas/"));
    EXPECT_EQ(ctx.vPastaMDFeEventos, xml + QStringLiteral("MDFe/Eventos/"));
    EXPECT_EQ(ctx.vPastaMDFeInutilizadas, xml + QStringLiteral("MDFe/Inutilizadas/"));
    EXPECT_EQ(ctx.vPastaMDFeAutorizadas, xml + QStringLiteral("MDFe/Autorizadas/"));
    for (const QString& pasta :
         {ctx.vPastaCTeEventos, ctx.vPastaCTeInutilizadas, ctx.vPastaCTeAutorizadas, ctx.vPastaMDFeEventos,
          ctx.vPastaMDFeInutilizadas, ctx.vPastaMDFeAutorizadas, emCasa(QStringLiteral("PDF/12ABC34501DE35/CTe")),
          emCasa(QStringLiteral("PDF/12ABC34501DE35/MDFe"))})
        EXPECT_TRUE(QDir(pasta).exists()) << qPrintable(pasta);

    EXPECT_EQ(conf().Arquivos.PathCTe, ctx.vPastaCTeAutorizadas);
    EXPECT_EQ(conf().Arquivos.PathSalvar, ctx.vPastaCTeAutorizadas);
    EXPECT_EQ(conf().Arquivos.PathEvento, ctx.vPastaCTeEventos);
    EXPECT_EQ(conf().Arquivos.PathInu, ctx.vPastaCTeInutilizadas);
    EXPECT_EQ(conf().Arquivos.PathSchemas, emCasa(QStringLiteral("SchemasCTe/")));
    // TIPO_EMISSAO 5 maps to teSVCAN.
    EXPECT_EQ(conf().Geral.FormaEmissao, TFiscTipoEmissao::teSVCAN);
    EXPECT_EQ(conf().WebServices.Ambiente, TFiscTipoAmbiente::taHomologacao) << "AMBIENTE 1, seja qual for o do MDF-e";
    EXPECT_EQ(conf().WebServices.UF(), QStringLiteral("PR"));
    EXPECT_EQ(conf().WebServices.UFCodigo(), 41);
    // Retries, interval, alert format, model and version are set by the load, not read from the
    // table.
    EXPECT_EQ(conf().WebServices.Tentativas(), 5);
    EXPECT_EQ(conf().WebServices.IntervaloTentativas(), 1000);
    EXPECT_EQ(conf().Geral.FormatoAlerta(), QStringLiteral("%TAGNIVEL%|%ID%|%TAG%|%DESCRICAO%|%MSG%"));
    EXPECT_EQ(conf().Geral.ModeloDF(), cte::TModeloCTe::moCTe);
    EXPECT_EQ(conf().Geral.VersaoDF, cte::TVersaoCTe::ve400);
    EXPECT_EQ(conf().Certificados.NumeroSerie(), QStringLiteral("0A1B"));
    EXPECT_EQ(conf().Certificados.Senha(), QStringLiteral("1234"));
    EXPECT_EQ(ctx.vRNTRC, QStringLiteral("12345678"));
    EXPECT_EQ(ctx.vCIOT, QStringLiteral("99"));

    const impressao::TFiscCTeDACTEClass& dacte = cte::ComponentesCTe::de(*dm).dacte();
    EXPECT_EQ(dacte.PathPDF(), emCasa(QStringLiteral("PDF/12ABC34501DE35/CTe/")));
    // IMPRESSAO 'r' in lower case gives landscape; 'R' gives portrait, as checked further down.
    EXPECT_EQ(dacte.TipoDACTE, cte::TpcteTipoImpressao::tiPaisagem) << "só \"R\" maiúsculo é retrato";
    EXPECT_EQ(dacte.Logo, QStringLiteral("/logo.png"));
    EXPECT_EQ(dacte.Usuario, QStringLiteral("Usuário: ADMIN"));
    EXPECT_EQ(dacte.Sistema, QStringLiteral("Sistema: Controle de Conhecimentos Veltrano Automação"));
    EXPECT_TRUE(dacte.ImprimirHoraSaida);
    EXPECT_EQ(dacte.ImprimirHoraSaida_Hora, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // The result is PathPDF, which ends in ".../CTe/", followed by "CTe/" + "202603" (yyyyMM) +
    // "/CTe".
    EXPECT_EQ(cte::ComponentesCTe::de(*dm).GetPathPDF(57, QDate(2026, 3, 14)),
              emCasa(QStringLiteral("PDF/12ABC34501DE35/CTe/CTe/202603/CTe")));

    // Passing true loads for CT-e OS. A later load with false switches back to CT-e and also picks
    // up the new IMPRESSAO.
    cte::ComponentesCTe::de(*dm).CarregaParametros(true);
    EXPECT_EQ(conf().Geral.ModeloDF(), cte::TModeloCTe::moCTeOS);
    parametros(QStringLiteral("IMPRESSAO = 'R'"));
    cte::ComponentesCTe::de(*dm).CarregaParametros(false);
    EXPECT_EQ(dacte.TipoDACTE, cte::TpcteTipoImpressao::tiRetrato);
    EXPECT_EQ(conf().Geral.ModeloDF(), cte::TModeloCTe::moCTe);
}

TEST_F(CargaParametrosTest, ValoresForaDaFaixaEVaziosMantemOsAnteriores)
{
    // Baseline: 6 gives teSVCRS, AMBIENTE 0 gives production, and the password is "primeira".
    parametros(QStringLiteral("TIPO_EMISSAO = 6, AMBIENTE = 0, SENHA = 'primeira'"));
    cte::ComponentesCTe::de(*dm).CarregaParametros(false);
    struct Caso {
        const char* atribuicoes;
    };
    // The cases give values out of range (8, 2, -1), NULL, empty and blank strings. The third case
    // leaves AMBIENTE at the NULL set by the second. Every case keeps the baseline.
    for (const Caso& caso :
         {Caso{"TIPO_EMISSAO = 8, AMBIENTE = 2, SENHA = ''"},
          Caso{"TIPO_EMISSAO = NULL, AMBIENTE = NULL, SENHA = '   '"}, Caso{"TIPO_EMISSAO = -1, SENHA = NULL"}}) {
        parametros(QString::fromLatin1(caso.atribuicoes));
        cte::ComponentesCTe::de(*dm).CarregaParametros(false);
        EXPECT_EQ(conf().Geral.FormaEmissao, TFiscTipoEmissao::teSVCRS) << caso.atribuicoes;
        EXPECT_EQ(conf().WebServices.Ambiente, TFiscTipoAmbiente::taProducao) << caso.atribuicoes;
        EXPECT_EQ(conf().Certificados.Senha(), QStringLiteral("primeira")) << caso.atribuicoes;
    }
    // 0 is in range and gives teNormal.
    parametros(QStringLiteral("TIPO_EMISSAO = 0"));
    cte::ComponentesCTe::de(*dm).CarregaParametros(false);
    EXPECT_EQ(conf().Geral.FormaEmissao, TFiscTipoEmissao::teNormal);
    EXPECT_TRUE(operador.mensagens.isEmpty());
}

TEST_F(CargaParametrosTest, EmpresaSemParametrosDeixaOMotorComoEstava)
{
    home.executa(QStringLiteral("DELETE FROM PARAMETROS_CTE WHERE COD_EMP = 1"));
    // The UF and the folder are set beforehand so the test can show the failed load changed
    // neither.
    conf().WebServices.setUF(QStringLiteral("RS"));
    contexto().vPastaCTeAutorizadas = QStringLiteral("anterior");
    cte::ComponentesCTe::de(*dm).CarregaParametros(false);
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].mensagem, QStringLiteral("Parametros não cadastrados"));
    EXPECT_EQ(operador.mensagens[0].titulo, QStringLiteral("Erro: Emissor CT-e Veltrano"));
    EXPECT_EQ(operador.mensagens[0].detalhe,
              QStringLiteral("Vá até o menu configuração para o cadastro dos parametros"));
    EXPECT_EQ(conf().WebServices.UF(), QStringLiteral("RS"));
    EXPECT_EQ(contexto().vPastaCTeAutorizadas, QStringLiteral("anterior"));
}

TEST_F(CargaParametrosTest, PastaQueNaoPodeSerCriadaParaACargaENaoOResto)
{
    // A plain file in place of the company's XML folder keeps the folder from being created.
    QDir().mkpath(emCasa(QStringLiteral("XML")));
    QFile bloqueio(emCasa(QStringLiteral("XML/12ABC34501DE35")));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    conf().WebServices.setUF(QStringLiteral("RS"));
    // ve300 is set first so that seeing ve400 afterwards proves the version was set again despite
    // the failure.
    conf().Geral.VersaoDF = cte::TVersaoCTe::ve300;

    cte::ComponentesCTe::de(*dm).CarregaParametros(false);

    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].mensagem, QStringLiteral("Erro ao carregar Parâmetros"));
    EXPECT_EQ(operador.mensagens[0].tipo, QStringLiteral("ERRO"));
    EXPECT_TRUE(operador.mensagens[0].detalhe.contains(QStringLiteral("12ABC34501DE35")))
        << qPrintable(operador.mensagens[0].detalhe);
    EXPECT_EQ(conf().WebServices.UF(), QStringLiteral("RS")) << "os passos depois da falha não rodam";
    // The detail names the CNPJ folder, and the UF that stays RS shows the load stopped at the
    // folder step.
    EXPECT_EQ(conf().Geral.VersaoDF, cte::TVersaoCTe::ve400) << "a versão é refeita depois da proteção";
}

TEST_F(CargaParametrosTest, PastaDoPdfPorModeloEMes)
{
    cte::ComponentesCTe& componentes = cte::ComponentesCTe::de(*dm);
    // With PathPDF "/pdf", model 57 gives the CTe subfolder and 67 gives CTeOS, each followed by
    // yyyyMM and the model name again.
    componentes.dacte().setPathPDF(QStringLiteral("/pdf"));
    EXPECT_EQ(componentes.GetPathPDF(57, QDate(2026, 3, 14)), QStringLiteral("/pdf/CTe/202603/CTe"));
    EXPECT_EQ(componentes.GetPathPDF(67, QDate(2026, 11, 1)), QStringLiteral("/pdf/CTeOS/202611/CTeOS"));
}

}  // namespace

// Before each operation the parameters read for the company are applied again without a new
// read (a print's changes are undone); another company, or a company edited, reads them anew.
TEST_F(CargaParametrosTest, OperacaoAplicaOQueFoiLidoParaAEmpresa)
{
    cte::ComponentesCTe& componentes = cte::ComponentesCTe::de(*dm);
    // TIPO_EMISSAO 7 is read and cached as teSVCSP. The table is then changed to 0 without reading
    // it again.
    parametros(QStringLiteral("TIPO_EMISSAO = 7"));
    componentes.CarregaParametros(false);
    parametros(QStringLiteral("TIPO_EMISSAO = 0"));
    componentes.dacte().Cancelada = true;
    // AplicaParametros(true) applies the cached 7, sets the model to CT-e OS and clears the
    // Cancelada flag set on the DACTE.
    componentes.AplicaParametros(true);
    EXPECT_EQ(conf().Geral.FormaEmissao, TFiscTipoEmissao::teSVCSP);
    EXPECT_EQ(conf().Geral.ModeloDF(), cte::TModeloCTe::moCTeOS);
    EXPECT_FALSE(componentes.dacte().Cancelada);

    // A new CarregaParametros picks up the 0 now in the table.
    componentes.CarregaParametros(false);
    EXPECT_EQ(conf().Geral.FormaEmissao, TFiscTipoEmissao::teNormal);

    // Company 2 has no PARAMETROS_CTE row, so the new read it triggers ends with the
    // missing-parameters message.
    contexto().vCodEmpresa = 2;
    componentes.AplicaParametros(false);
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].mensagem, QStringLiteral("Parametros não cadastrados"));
}
