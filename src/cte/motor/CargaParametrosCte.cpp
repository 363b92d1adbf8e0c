/*
 * Reads the selected company's CT-e parameter row and derives the PDF folder, certificate password
 * and PKCS#11 module from it. It then pushes all of this into the shared engine, web services and
 * DACTE. `CarregaParametros` always re-reads; `AplicaParametros` reuses the last successful read
 * when the company has not changed. Both apply through `aplicaMostrandoErro`, which shows failures
 * to the operator and re-pins layout 4.00.
 */
#include "cte/motor/ComponentesCTe.h"

#include "comum/Caminhos.h"
#include "db/Consulta.h"
#include "engine/cte/FiscCTe.h"
#include "engine/impressao/TFiscCTeDACTEClass.h"
#include "engine/seguranca/DispositivoPkcs11.h"
#include "shell/CofreSegredos.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "shell/ExecutaNaInterface.h"
#include "shell/Interacao.h"
#include "shell/empresa/ModuloPkcs11.h"
#include "shell/empresa/PastasEmpresa.h"
#include "shell/empresa/SenhaCertificado.h"

#include <QDate>
#include <functional>
#include <stdexcept>

namespace tarvo::cte {

namespace {

// Title of every message this file shows to the operator.
const QString kTitulo = QStringLiteral("Erro: Emissor CT-e Veltrano");
const QString kFormatoAlerta = QStringLiteral("%TAGNIVEL%|%ID%|%TAG%|%DESCRICAO%|%MSG%");
const QString kSistema = QStringLiteral("Sistema: Controle de Conhecimentos Veltrano Automação");

// Gives a folder path that ends with a separator, e.g. for the schema folder below the application
// folder.
QString pasta(const QString& base, const QString& relativo)
{
    return comBarraFinal(combinaCaminho(base, relativo));
}

// 0..7 as stored; anything else keeps the current form.
void defineFormaEmissao(TGeralConf& geral, const QVariant& tipo)
{
    // `ok` rejects non-numeric text, so "3" selects form 3 while "", "X" or "9" leave the current
    // form.
    bool ok = false;
    const int codigo = tipo.toInt(&ok);
    if (tipo.isValid() && ok && codigo >= 0 && codigo <= 7)
        geral.FormaEmissao = static_cast<TFiscTipoEmissao>(codigo);
}

// 0 production, 1 homologation; anything else keeps the current environment.
void defineServicos(TWebServicesConf& servicos, const QVariant& ambiente, const QString& uf)
{
    // The waiting, retry interval and retry count are reset on every apply, whatever the row
    // holds.
    servicos.AguardarConsultaRet = 0;
    servicos.AjustaAguardaConsultaRet = false;
    // `toInt()` of an invalid variant is 0, so the `isValid` checks keep a missing AMBIENTE from
    // silently selecting production.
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
    // The date is taken at apply time, so the DACTE prints the day of the last apply, not the day
    // of printing.
    dacte.ImprimirHoraSaida_Hora = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    dacte.Logo = p.value(QStringLiteral("CAMINHO_LOGOMARCA_DANFE")).toString().trimmed();
    dacte.MostraPreview = true;
    dacte.Sistema = kSistema;
    dacte.Site.clear();
    // Only an exact "R" gives portrait; any other value, including empty or lowercase, gives
    // landscape.
    dacte.TipoDACTE = p.value(QStringLiteral("IMPRESSAO")).toString() == QLatin1String("R")
                          ? TpcteTipoImpressao::tiRetrato
                          : TpcteTipoImpressao::tiPaisagem;
    dacte.Usuario = QStringLiteral("Usuário: ") + contexto().vNomeUsuario;
    // A print of a cancelled CT-e sets `Cancelada` on this shared DACTE. Resetting it here,
    // together with the protocol, keeps that mark off later prints.
    dacte.Cancelada = false;
    dacte.Protocolo.clear();
}

QString senhaCertificado(TDM& dm, const QVariantMap& p)
{
    // The password is decrypted with the workstation's vault. A vault error is shown, and the
    // empty result makes `defineCertificado` keep the previous password.
    try {
        return empresa::DecifraSenhaCertificado(CofreSegredos::daEstacao(dm.pastaAplicacao()),
                                                p.value(QStringLiteral("SENHA")).toString())
            .trimmed();
    } catch (const ErroSegredo& e) {
        dm.interacao().ExibeMensagem(e.mensagem(), kTitulo, QStringLiteral("ERRO"));
    }
    return {};
}

// A password that cannot be read, like an empty one, leaves the previous password in place.
void defineCertificado(TCertificadosConf& certificados, const QVariantMap& p, const QString& senha)
{
    certificados.setNumeroSerie(p.value(QStringLiteral("CERTIFICADO_SERIE")).toString().trimmed());
    if (!senha.isEmpty())
        certificados.setSenha(senha);
}

// The PIN of a token or smart card, asked of the operator on the interface thread (sends run
// on a worker thread behind the status window) and waited for.
QString pedePin(TDM& dm, const QString& aviso)
{
    QString pin;
    // The lambda writes `pin` by reference, which works because the call waits for the interface
    // thread to finish.
    naInterface([&] {
        if (!aviso.isEmpty())
            dm.interacao().ExibeMensagem(aviso, kTitulo, QStringLiteral("ERRO"));
        pin = dm.interacao().PedeSenha();
    });
    return pin;
}

// A certificate on a token or smart card: the workstation's module, and the PIN asked of the
// operator when the engine needs it (kept by the engine in memory only).
void defineDispositivo(TDFeSSL& ssl, const QVariantMap& p, const QString& modulo, TDM& dm)
{
    // Only the device marker in CERTIFICADO_CAMINHO selects the smart-card store; any other path
    // uses the current user's store.
    const bool noDispositivo =
        p.value(QStringLiteral("CERTIFICADO_CAMINHO")).toString().trimmed() == seguranca::kLocalDispositivo;
    ssl.setStoreLocation(noDispositivo ? TSSLStoreLocation::slSmartCard : TSSLStoreLocation::slCurrentUser);
    ssl.setModuloPkcs11(modulo);
    // The engine calls this callback whenever it needs a PIN. The callback holds the data module
    // by reference, and the components live inside that same data module.
    ssl.PedirPin = [&dm](const QString& aviso) { return pedePin(dm, aviso); };
}

}  // namespace

// Applies one read of the parameters to the components. Folders and context values come first and
// the certificate comes last, so a throw midway leaves the earlier settings applied.
void ComponentesCTe::aplica(const ParametrosLidos& lidos, bool CTEOS)
{
    const QVariantMap& p = lidos.linha;
    Contexto& ctx = contexto();
    TConfiguracoesCTe& conf = m_fisc->Configuracoes;

    m_dacte->setPathPDF(lidos.pastaPdf);

    // The CT-e folders come from the context, not from the row; authorized CT-es are both read
    // from and saved to the same folder.
    conf.Arquivos.PathCTe = ctx.vPastaCTeAutorizadas;
    conf.Arquivos.PathSalvar = ctx.vPastaCTeAutorizadas;
    conf.Arquivos.PathEvento = ctx.vPastaCTeEventos;
    conf.Arquivos.PathInu = ctx.vPastaCTeInutilizadas;

    defineFormaEmissao(conf.Geral, p.value(QStringLiteral("TIPO_EMISSAO")));
    conf.Arquivos.PathSchemas = pasta(m_dm.pastaAplicacao(), QStringLiteral("SchemasCTe"));
    defineServicos(conf.WebServices, p.value(QStringLiteral("AMBIENTE")),
                   p.value(QStringLiteral("EST_EMP")).toString().trimmed());
    conf.Geral.setFormatoAlerta(kFormatoAlerta);
    defineDacte(*m_dacte, p);

    // RNTRC and CIOT go into the shared context, not into the engine, for later use outside these
    // components.
    ctx.vRNTRC = p.value(QStringLiteral("RNTRC")).toString();
    ctx.vCIOT = p.value(QStringLiteral("CIOT")).toString();

    // With CTEOS the model is the CT-e OS; otherwise it is the ordinary CT-e.
    conf.setModeloDF(CTEOS ? TModeloCTe::moCTeOS : TModeloCTe::moCTe);
    conf.Geral.VersaoDF = TVersaoCTe::ve400;
    defineDispositivo(m_fisc->SSL, p, lidos.moduloPkcs11, m_dm);
    defineCertificado(conf.Certificados, p, lidos.senha);
}

// Only `std::exception` is caught; the message shows the generic text plus `what()` as detail.
void ComponentesCTe::aplicaMostrandoErro(const std::function<void()>& passo)
{
    try {
        passo();
    } catch (const std::exception& e) {
        m_dm.interacao().ExibeMensagem(QStringLiteral("Erro ao carregar Parâmetros"), kTitulo, QStringLiteral("ERRO"),
                                       QString::fromUtf8(e.what()));
    }
    // This runs even after a failure, so the engine never keeps a layout version other than 4.00.
    m_fisc->Configuracoes.Geral.VersaoDF = TVersaoCTe::ve400;
}

void ComponentesCTe::AplicaParametros(bool CTEOS)
{
    // The cached read is reused only when it exists and belongs to the selected company. After a
    // failed load the cache is empty, so the next call re-reads.
    if (m_lidos && m_lidos->empresa == contexto().vCodEmpresa)
        aplicaMostrandoErro([&] { aplica(*m_lidos, CTEOS); });
    else
        CarregaParametros(CTEOS);
}

void ComponentesCTe::CarregaParametros(bool CTEOS)
{
    TDM& dm = m_dm;
    // The cache is dropped first and set again only after `aplica` succeeds, so a failed load
    // never leaves a stale read.
    m_lidos.reset();
    // The company join brings the state (EST_EMP), and the left join brings the logo path, which
    // is empty when the company has no general-parameters row.
    const QVariantMap parametros =
        db::linhaUnica(dm.Conec(),
                       QStringLiteral("select p.*, e.est_emp, p2.caminho_logomarca_danfe from parametros_cte p "
                                      "inner join EMPRESA e on ( e.cod_emp = p.cod_emp ) "
                                      "left outer join parametros p2 on ( p2.cod_emp = p.cod_emp ) "
                                      "where p.cod_emp=:cod_emp"),
                       {{QStringLiteral("cod_emp"), contexto().vCodEmpresa}});
    // When no row exists the components are left untouched, and the cache stays empty.
    if (parametros.isEmpty()) {
        dm.interacao().ExibeMensagem(QStringLiteral("Parametros não cadastrados"), kTitulo, QStringLiteral("ERRO"),
                                     QStringLiteral("Vá até o menu configuração para o cadastro dos parametros"));
        return;
    }
    aplicaMostrandoErro([&] {
        auto lidos = std::make_unique<ParametrosLidos>();
        lidos->empresa = contexto().vCodEmpresa;
        lidos->linha = parametros;
        // Creates the company's folders as a side effect; the PDF folder is their "CTe" subfolder.
        lidos->pastaPdf = combinaCaminho(empresa::CriaPastasEmpresa(dm), QStringLiteral("CTe"));
        // When the password cannot be read, the loading continues after the message.
        lidos->senha = senhaCertificado(dm, parametros);
        lidos->moduloPkcs11 = empresa::ModuloPkcs11(dm);
        aplica(*lidos, CTEOS);
        m_lidos = std::move(lidos);
    });
}

}  // namespace tarvo::cte
