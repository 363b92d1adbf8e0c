/*
 * Keeps one TFiscMail in the data module and fills it from the current company's PARAMETROS row.
 */
#include "email/ComponenteEmail.h"

#include "db/Consulta.h"
#include "engine/email/MensagemEmail.h"
#include "engine/email/TFiscMail.h"
#include "shell/Contexto.h"
#include "shell/DM.h"

namespace tarvo::email {

TFiscMail& EnviaEmail(TDM& dm)
{
    // The factory lambda is handed to the data module; later calls get the same component back.
    return dm.componente<TFiscMail>([] { return std::make_unique<TFiscMail>(); });
}

void ConfigurarEmail(TDM& dm)
{
    const QVariantMap p = db::linhaUnica(
        dm.Conec(),
        QStringLiteral("SELECT P.COD_EMP, P.SMTP_TIPO, P.SMTP_HOST, P.SMTP_PORTA, P.SMTP_EMAIL, P.SMTP_NOME, "
                       "P.SMTP_USUARIO, P.SMTP_SENHA, P.SMTP_AUT, P.SMTP_ASSUNTO, P.SMTP_MEN FROM PARAMETROS P "
                       "WHERE P.COD_EMP=:COD_EMP"),
        {{QStringLiteral("COD_EMP"), contexto().vCodEmpresa}});
    // The row is read before the component is touched, so a failing query leaves the component as
    // it was.
    TFiscMail& mail = EnviaEmail(dm);
    mail.Limpar();
    mail.Servidor.Host = p.value(QStringLiteral("SMTP_HOST")).toString();
    mail.Servidor.Usuario = p.value(QStringLiteral("SMTP_USUARIO")).toString();
    mail.Servidor.Senha = p.value(QStringLiteral("SMTP_SENHA")).toString();
    mail.Mensagem.Assunto = p.value(QStringLiteral("SMTP_ASSUNTO")).toString();
    // The port is kept as text, and the security type is set from the integer SMTP_TIPO through
    // DefineTipoSeguranca.
    mail.Servidor.Porta = p.value(QStringLiteral("SMTP_PORTA")).toString();
    mail.Mensagem.Remetente = p.value(QStringLiteral("SMTP_EMAIL")).toString();
    mail.Mensagem.NomeRemetente = p.value(QStringLiteral("SMTP_NOME")).toString();
    // The stored message text is wrapped into an HTML page that becomes the body.
    mail.Mensagem.CorpoHtml = PaginaHtmlEmail(p.value(QStringLiteral("SMTP_MEN")).toString());
    mail.Servidor.DefineTipoSeguranca(p.value(QStringLiteral("SMTP_TIPO")).toInt());
}

}  // namespace tarvo::email
