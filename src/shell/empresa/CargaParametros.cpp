/*
 * Applies a company's stored settings to the engine parts held by TDM. CarregaParametros reads the
 * PARAMETROS_CTE row joined to its company's state and logo. aplica then creates the company
 * folders and records them in the shared Contexto. It also sets files, web services, DACTE
 * printing, model, version and certificate. Failures come back as messages rather than exceptions.
 * ConfigurarEmail fills the mail component from the same company's PARAMETROS row. Both functions
 * key on contexto().vCodEmpresa, so a company must be selected before either is called.
 */
#include "shell/empresa/CargaParametros.h"

#include "comum/Caminhos.h"
#include "db/Consulta.h"
#include "engine/cte/FiscCTe.h"
#include "engine/email/TFiscMail.h"
#include "engine/impressao/TFiscCTeDACTEClass.h"
#include "shell/CofreSegredos.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "shell/Interacao.h"
#include "shell/empresa/SenhaCertificado.h"

#include <QDate>
#include <QDir>
#include <stdexcept>

namespace tarvo::empresa {

namespace {

const QString kTitulo = QStringLiteral("Erro: Emissor CT-e Veltrano");
const QString kFormatoAlerta = QStringLiteral("%TAGNIVEL%|%ID%|%TAG%|%DESCRICAO%|%MSG%");
const QString kSistema = QStringLiteral("Sistema: Controle de Conhecimentos Veltrano Automação");

// Joins the two parts and adds a trailing separator. The folders stored in Contexto all carry that
// separator, but pdfCTe does not.
QString pasta(const QString& base, const QString& relativo)
{
    return comBarraFinal(combinaCaminho(base, relativo));
}

// mkpath also creates missing parent folders, and a folder that already exists is no failure. Any
// other failure throws with the native path, stopping the folders still to come.
void criaPasta(const QString& caminho)
{
    if (!QDir().mkpath(caminho))
        throw std::runtime_error(
            QStringLiteral("Não foi possível criar a pasta %1").arg(QDir::toNativeSeparators(caminho)).toStdString());
}

// The company's folders under the application home. The stored CNPJ names the folders only
// through its letters and digits, so no stored text can lead outside the home.
void definePastas(TDM& dm, QString& pdfCTe)
{
    // Contexto is updated before any folder is created, so a creation failure still leaves the new
    // paths in place. The layout is XML/<CNPJ>/CTe or MDFe subfolders, plus PDF/<CNPJ>/CTe and
    // PDF/<CNPJ>/MDFe. The MDFe PDF folder is created but not recorded.
    Contexto& ctx = contexto();
    const QString xml = pasta(dm.pastaAplicacao(), QStringLiteral("XML/") + ctx.vCnpjEmp);
    const QString pdf = pasta(dm.pastaAplicacao(), QStringLiteral("PDF/") + ctx.vCnpjEmp);
    ctx.vPastaCTeEventos = pasta(xml, QStringLiteral("CTe/Eventos"));
    ctx.vPastaCTeInutilizadas = pasta(xml, QStringLiteral("CTe/Inutilizadas"));
    ctx.vPastaCTeAutorizadas = pasta(xml, QStringLiteral("CTe/Autorizadas"));
    ctx.vPastaMDFeEventos = pasta(xml, QStringLiteral("MDFe/Eventos"));
    ctx.vPastaMDFeInutilizadas = pasta(xml, QStringLiteral("MDFe/Inutilizadas"));
    ctx.vPastaMDFeAutorizadas = pasta(xml, QStringLiteral("MDFe/Autorizadas"));
    pdfCTe = combinaCaminho(pdf, QStringLiteral("CTe"));
    for (const QString& caminho :
         {ctx.vPastaCTeEventos, ctx.vPastaCTeInutilizadas, ctx.vPastaCTeAutorizadas, pdfCTe, ctx.vPastaMDFeEventos,
          ctx.vPastaMDFeInutilizadas, ctx.vPastaMDFeAutorizadas, combinaCaminho(pdf, QStringLiteral("MDFe"))})
        criaPasta(caminho);
}

// 0..7 as stored; anything else keeps the current form.
void defineFormaEmissao(TGeralConf& geral, const QVariant& tipo)
{
    // For example, "3" sets form 3, while "9", "x" or NULL change nothing.
    bool ok = false;
    const int codigo = tipo.toInt(&ok);
    if (tipo.isValid() && ok && codigo >= 0 && codigo <= 7)
        geral.FormaEmissao = static_cast<TFiscTipoEmissao>(codigo);
}

// 0 production, 1 homologation; anything else keeps the current environment.
void defineServicos(TWebServicesConf& servicos, const QVariant& ambiente, const QString& uf)
{
    // Five attempts with no interval between them. Everything here is set on every call; only
    // Ambiente depends on the row.
    servicos.AguardarConsultaRet = 0;
    servicos.AjustaAguardaConsultaRet = false;
    if (ambiente.isValid() && ambiente.toInt() == 0)
        servicos.Ambiente = TFiscTipoAmbiente::taProducao;
    else if (ambiente.isValid() && ambiente.toInt() == 1)
        servicos.Ambiente = TFiscTipoAmbiente::taHomologacao;
    servicos.setIntervaloTentativas(0);
    servicos.setTentativas(5);
    servicos.setUF(uf);
    servicos.Visualizar = false;
}

void defineDacte(impressao::TFiscCTeDACTEClass& dacte, const QVariantMap& p)
{
    dacte.ExpandeLogoMarca = false;
    dacte.ImprimirHoraSaida = true;
    // Receives today's date as dd/MM/yyyy, not a time.
    dacte.ImprimirHoraSaida_Hora = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Comes from the left-joined PARAMETROS row; without that row the logo is empty.
    dacte.Logo = p.value(QStringLiteral("CAMINHO_LOGOMARCA_DANFE")).toString().trimmed();
    dacte.MostraPreview = true;
    dacte.Sistema = kSistema;
    dacte.Site.clear();
    // Portrait only for an exact "R"; NULL or any other text prints landscape.
    dacte.TipoDACTE = p.value(QStringLiteral("IMPRESSAO")).toString() == QLatin1String("R")
                          ? cte::TpcteTipoImpressao::tiRetrato
                          : cte::TpcteTipoImpressao::tiPaisagem;
    dacte.Usuario = QStringLiteral("Usuário: ") + contexto().vNomeUsuario;
    dacte.Cancelada = false;
    dacte.Protocolo.clear();
}

// A password that cannot be read, like an empty one, leaves the previous password in place.
void defineCertificado(TDM& dm, TCertificadosConf& certificados, const QVariantMap& p)
{
    // The serial is always replaced, even by an empty text.
    certificados.setNumeroSerie(p.value(QStringLiteral("CERTIFICADO_SERIE")).toString().trimmed());
    QString senha;
    try {
        senha = DecifraSenhaCertificado(CofreSegredos::daEstacao(dm.pastaAplicacao()),
                                        p.value(QStringLiteral("SENHA")).toString())
                    .trimmed();
    } catch (const ErroSegredo& e) {
        dm.interacao().ExibeMensagem(e.mensagem(), kTitulo, QStringLiteral("ERRO"));
    }
    // An empty stored password and a decryption failure both arrive here with senha empty.
    if (!senha.isEmpty())
        certificados.setSenha(senha);
}

void aplica(TDM& dm, const QVariantMap& p, bool CTEOS)
{
    Contexto& ctx = contexto();
    cte::TConfiguracoesCTe& conf = dm.CTe().Configuracoes;

    QString pdfCTe;
    // Folders come first, so a creation failure throws before any engine setting below is touched.
    // Contexto, however, already holds the new paths.
    definePastas(dm, pdfCTe);
    dm.DACQR().setPathPDF(pdfCTe);

    conf.Arquivos.PathCTe = ctx.vPastaCTeAutorizadas;
    conf.Arquivos.PathSalvar = ctx.vPastaCTeAutorizadas;
    conf.Arquivos.PathEvento = ctx.vPastaCTeEventos;
    conf.Arquivos.PathInu = ctx.vPastaCTeInutilizadas;

    defineFormaEmissao(conf.Geral, p.value(QStringLiteral("TIPO_EMISSAO")));
    // The schemas come from the application folder, not from the company's folders.
    conf.Arquivos.PathSchemas = pasta(dm.pastaAplicacao(), QStringLiteral("SchemasCTe"));
    defineServicos(conf.WebServices, p.value(QStringLiteral("AMBIENTE")),
                   p.value(QStringLiteral("EST_EMP")).toString().trimmed());
    conf.Geral.setFormatoAlerta(kFormatoAlerta);
    defineDacte(dm.DACQR(), p);

    ctx.vRNTRC = p.value(QStringLiteral("RNTRC")).toString();
    ctx.vCIOT = p.value(QStringLiteral("CIOT")).toString();

    conf.setModeloDF(CTEOS ? cte::TModeloCTe::moCTeOS : cte::TModeloCTe::moCTe);
    conf.Geral.VersaoDF = cte::TVersaoCTe::ve400;
    // Set last, so a throw in any earlier step leaves the previous certificate serial and password
    // in place.
    defineCertificado(dm, conf.Certificados, p);
}

}  // namespace

void CarregaParametros(TDM& dm, bool CTEOS)
{
    // The inner join drops a parameter row whose EMPRESA row is missing, which then reads as not
    // registered. The left join keeps the row when PARAMETROS is missing, with a NULL logo.
    const QVariantMap parametros =
        db::linhaUnica(dm.Conec(),
                       QStringLiteral("select p.*, e.est_emp, p2.caminho_logomarca_danfe from parametros_cte p "
                                      "inner join EMPRESA e on ( e.cod_emp = p.cod_emp ) "
                                      "left outer join parametros p2 on ( p2.cod_emp = p.cod_emp ) "
                                      "where p.cod_emp=:cod_emp"),
                       {{QStringLiteral("cod_emp"), contexto().vCodEmpresa}});
    if (parametros.isEmpty()) {
        dm.interacao().ExibeMensagem(QStringLiteral("Parametros não cadastrados"), kTitulo, QStringLiteral("ERRO"),
                                     QStringLiteral("Vá até o menu configuração para o cadastro dos parametros"));
        return;
    }
    // Only std::exception becomes a message; whatever aplica applied before the throw stays
    // applied.
    try {
        aplica(dm, parametros, CTEOS);
    } catch (const std::exception& e) {
        dm.interacao().ExibeMensagem(QStringLiteral("Erro ao carregar Parâmetros"), kTitulo, QStringLiteral("ERRO"),
                                     QString::fromUtf8(e.what()));
    }
    // Set again outside the try, so the version is 4.00 even when aplica threw before reaching it.
    dm.CTe().Configuracoes.Geral.VersaoDF = cte::TVersaoCTe::ve400;
}

void ConfigurarEmail(TDM& dm)
{
    // With no PARAMETROS row the map is empty: every text field becomes empty and the security
    // type becomes 0.
    const QVariantMap p = db::linhaUnica(
        dm.Conec(),
        QStringLiteral("SELECT P.COD_EMP, P.SMTP_TIPO, P.SMTP_HOST, P.SMTP_PORTA, P.SMTP_EMAIL, P.SMTP_NOME, "
                       "P.SMTP_USUARIO, P.SMTP_SENHA, P.SMTP_AUT, P.SMTP_ASSUNTO, P.SMTP_MEN FROM PARAMETROS P "
                       "WHERE P.COD_EMP=:COD_EMP"),
        {{QStringLiteral("COD_EMP"), contexto().vCodEmpresa}});
    TFiscMail& mail = dm.EnviaEmail();
    mail.Limpar();
    mail.Servidor.Host = p.value(QStringLiteral("SMTP_HOST")).toString();
    mail.Servidor.Usuario = p.value(QStringLiteral("SMTP_USUARIO")).toString();
    // Applied exactly as read from PARAMETROS, without the vault decryption used for the
    // certificate password.
    mail.Servidor.Senha = p.value(QStringLiteral("SMTP_SENHA")).toString();
    mail.Mensagem.Assunto = p.value(QStringLiteral("SMTP_ASSUNTO")).toString();
    mail.Servidor.Porta = p.value(QStringLiteral("SMTP_PORTA")).toString();
    mail.Mensagem.Remetente = p.value(QStringLiteral("SMTP_EMAIL")).toString();
    mail.Mensagem.NomeRemetente = p.value(QStringLiteral("SMTP_NOME")).toString();
    mail.Mensagem.CorpoHtml = PaginaHtmlEmail(p.value(QStringLiteral("SMTP_MEN")).toString());
    mail.Servidor.DefineTipoSeguranca(p.value(QStringLiteral("SMTP_TIPO")).toInt());
}

}  // namespace tarvo::empresa
