/*
 * Edits the mail columns of the current company's PARAMETROS row and tests them. abre must run
 * first: it loads the row, or starts an insert when none exists. enderecoInformado, salva and
 * fecha then work on that dataset, and testaEnvio sends a test with what is on screen, saved or
 * not. A change of SMTP_EMAIL is copied into SMTP_USUARIO as it happens.
 */
#include "email/ConfiguracaoEmail.h"

#include "email/ComponenteEmail.h"
#include "email/EnvioEmailExterno.h"
#include "email/RegrasEmail.h"
#include "engine/email/TFiscMail.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "shell/InicioAplicacao.h"
#include "shell/Interacao.h"

namespace tarvo::email {

namespace {
const QString kEmail = QStringLiteral("SMTP_EMAIL");
}

ConfiguracaoEmail::ConfiguracaoEmail(TDM& dm, EnvioEmailExterno& externo)
    : m_dm(dm), m_externo(externo), m_parametros(dm.Conec())
{
    m_parametros.defineSql(QStringLiteral(
        "SELECT COD_EMP, SMTP_TIPO, SMTP_HOST, SMTP_PORTA, SMTP_EMAIL, SMTP_NOME, SMTP_USUARIO, SMTP_SENHA, SMTP_AUT, "
        "SMTP_ASSUNTO, SMTP_MEN FROM PARAMETROS WHERE COD_EMP = :COD_EMP"));
    // Writes go back to PARAMETROS, keyed by COD_EMP.
    m_parametros.defineTabelaAtualizacao(QStringLiteral("PARAMETROS"), {QStringLiteral("COD_EMP")});
    QObject::connect(&m_parametros, &db::DataSet::valorMudou, &m_parametros, [this](const QString& campo) {
        if (campo == kEmail)
            m_parametros.defineValor(QStringLiteral("SMTP_USUARIO"), m_parametros.valor(kEmail));
    });
}

void ConfiguracaoEmail::abre()
{
    m_parametros.defineParametro(QStringLiteral("COD_EMP"), contexto().vCodEmpresa);
    m_parametros.abre();
    // A company with no row gets a new one to edit; its COD_EMP is set only in salva.
    if (m_parametros.vazio())
        m_parametros.insere();
}

void ConfiguracaoEmail::enderecoInformado()
{
    if (!m_dm.interacao().ExibeMensagem(QStringLiteral("Carregar configuração padrão?"),
                                        QStringLiteral("Configuração de Email"), QStringLiteral("PERGUNTA")))
        return;
    if (!m_parametros.editando())
        m_parametros.edita();
    // Port, type and authentication are always replaced by the rule for the address; the host is
    // replaced only when the rule gives one.
    const ConfiguracaoPadraoSmtp padrao = configuracaoPadraoSmtp(texto("SMTP_EMAIL"));
    m_parametros.defineValor(QStringLiteral("SMTP_PORTA"), padrao.porta);
    m_parametros.defineValor(QStringLiteral("SMTP_TIPO"), padrao.tipo);
    m_parametros.defineValor(QStringLiteral("SMTP_AUT"), padrao.autenticacao);
    if (!padrao.host.isEmpty())
        m_parametros.defineValor(QStringLiteral("SMTP_HOST"), padrao.host);
}

void ConfiguracaoEmail::salva()
{
    // With nothing pending, nothing is written.
    if (!m_parametros.editando())
        return;
    m_parametros.defineValor(QStringLiteral("COD_EMP"), contexto().vCodEmpresa);
    m_parametros.grava();
}

void ConfiguracaoEmail::fecha()
{
    // Pending edits are discarded before closing, so leaving without salva keeps the stored row as
    // it was.
    m_parametros.cancela();
    m_parametros.fecha();
}

QString ConfiguracaoEmail::texto(const char* campo) const
{
    return m_parametros.valor(QLatin1String(campo)).toString();
}

ContaEnvioExterno ConfiguracaoEmail::contaNaTela() const
{
    ContaEnvioExterno conta;
    // Starts from the component's current server so that settings not on screen carry over, then
    // overrides them with the screen's fields.
    conta.servidor = EnviaEmail(m_dm).Servidor;
    conta.servidor.Host = texto("SMTP_HOST");
    conta.servidor.Usuario = texto("SMTP_USUARIO");
    conta.servidor.Senha = texto("SMTP_SENHA");
    conta.servidor.Porta = texto("SMTP_PORTA");
    conta.servidor.DefineTipoSeguranca(m_parametros.valor(QStringLiteral("SMTP_TIPO")).toInt());
    conta.remetente = texto("SMTP_EMAIL");
    conta.nomeRemetente = texto("SMTP_NOME");
    return conta;
}

bool ConfiguracaoEmail::testaEnvio(const QString& retorno)
{
    // The only check of the return address is an @: fulano is refused with a message and false.
    if (!retorno.contains(QLatin1Char('@'))) {
        m_dm.interacao().ExibeMensagem(QStringLiteral("Email de retorno inválido"), tituloAplicacao(),
                                       QStringLiteral("INFO"));
        return false;
    }
    m_externo.garanteRemetente();
    const ContaEnvioExterno conta = contaNaTela();
    // A Gmail sender goes through the external sender instead of the component.
    if (enderecoGmail(conta.remetente)) {
        m_externo.EnviaEmailExterno(conta, retorno, {}, true);
        return true;
    }
    // Other senders reuse the shared component, so after a test it holds the screen's account
    // until it is configured again; an exception from Enviar leaves this method.
    TFiscMail& mail = EnviaEmail(m_dm);
    mail.Limpar();
    mail.Servidor = conta.servidor;
    mail.Mensagem.Remetente = conta.remetente;
    mail.Mensagem.NomeRemetente = conta.nomeRemetente;
    mail.Mensagem.Assunto = QStringLiteral("Teste de Conexao");
    mail.AdicionarDestinatario(retorno);
    mail.Mensagem.CorpoTexto = QStringLiteral("Mensagem de teste de conexao recebida com sucesso!");
    mail.Enviar();
    return true;
}

}  // namespace tarvo::email
