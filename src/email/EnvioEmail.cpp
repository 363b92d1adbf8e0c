/*
 * Builds and sends the company's document mail. `prepara` reads the subject and message from the
 * company's PARAMETROS row, and each send calls `ConfigurarEmail` again before `usaExterno` reads
 * the sender and host of the component that `EnviaEmail` returns. When both are Google's, the
 * message goes to `EnvioEmailExterno`, which uses its own fixed subject and body. Otherwise it is
 * loaded into that component and `Enviar` is called. `EnviaCteAutorizado` builds a different
 * attachment list for each route and hands both to `EnviaDocumentos`.
 */
#include "email/EnvioEmail.h"

#include "comum/Caminhos.h"
#include "db/Consulta.h"
#include "email/ComponenteEmail.h"
#include "email/EnvioEmailExterno.h"
#include "email/RegrasEmail.h"
#include "engine/email/TFiscMail.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "shell/Interacao.h"

#include <QFile>
#include <QFileInfo>

namespace tarvo::email {

namespace {
const QString kTitulo = QStringLiteral("Email CTe");
}

EnvioEmail::EnvioEmail(TDM& dm, EnvioEmailExterno& externo) : m_dm(dm), m_externo(externo) {}

EmailDocumentos EnvioEmail::prepara(const QString& destinatario, const QStringList& anexos)
{
    ConfigurarEmail(m_dm);
    // The row is looked up by the selected company's code; a column that is absent from the map
    // gives an empty subject or message.
    const QVariantMap p = db::linhaUnica(
        m_dm.Conec(), QStringLiteral("SELECT SMTP_ASSUNTO, SMTP_MEN FROM PARAMETROS WHERE COD_EMP = :COD_EMP"),
        {{QStringLiteral("COD_EMP"), contexto().vCodEmpresa}});
    EmailDocumentos email;
    email.para = destinatario;
    email.assunto = p.value(QStringLiteral("SMTP_ASSUNTO")).toString();
    email.mensagem = p.value(QStringLiteral("SMTP_MEN")).toString();
    email.anexos = anexos;
    return email;
}

bool EnvioEmail::usaExterno() const
{
    const TFiscMail& mail = EnviaEmail(m_dm);
    return usaEnvioExterno(mail.Mensagem.Remetente, mail.Servidor.Host);
}

void EnvioEmail::entregaExterno(const QString& destinatario, const QStringList& anexos)
{
    const TFiscMail& mail = EnviaEmail(m_dm);
    m_externo.EnviaEmailExterno({mail.Servidor, mail.Mensagem.Remetente, mail.Mensagem.NomeRemetente}, destinatario,
                                anexos, false);
}

void EnvioEmail::envia(const EmailDocumentos& email)
{
    ConfigurarEmail(m_dm);
    // The external route ignores `assunto`, `mensagem` and `enviarPdfs` and sends only the address
    // and the attachments.
    if (usaExterno()) {
        if (email.para.trimmed().isEmpty()) {
            m_dm.interacao().ExibeMensagem(QStringLiteral("Preenchimento do destinatário Obrigatório !"), kTitulo,
                                           QStringLiteral("INFO"));
            return;
        }
        // This may install the shipped sender or open the download window; if the sender is still
        // absent, the operator gets a message and nothing is sent.
        if (m_externo.garanteRemetente())
            entregaExterno(email.para, email.anexos);
        else
            m_dm.interacao().ExibeMensagem(QStringLiteral("Arquivo Veltrano_Send_Email.exe não encontrado."), kTitulo,
                                           QStringLiteral("INFO"));
        return;
    }
    TFiscMail& mail = EnviaEmail(m_dm);
    mail.Mensagem.Assunto = email.assunto;
    mail.Mensagem.CorpoHtml = PaginaHtmlEmail(email.mensagem);
    mail.AdicionarDestinatario(email.para);
    // With `enviarPdfs` false, "nota.PDF" is left out because its lower-cased suffix contains
    // "pdf", while "nota.xml" is still attached.
    for (const QString& anexo : email.anexos)
        if (email.enviarPdfs || !QFileInfo(anexo).suffix().toLower().contains(QLatin1String("pdf")))
            mail.AdicionarAnexo(anexo);
    mail.Enviar();
}

void EnvioEmail::EnviaDocumentos(const QString& destinatario, const QStringList& anexosExterno,
                                 const QStringList& anexosComponente)
{
    ConfigurarEmail(m_dm);
    if (usaExterno()) {
        m_externo.garanteRemetente();
        entregaExterno(destinatario, anexosExterno);
        return;
    }
    TFiscMail& mail = EnviaEmail(m_dm);
    mail.AdicionarDestinatario(destinatario);
    for (const QString& anexo : anexosComponente)
        mail.AdicionarAnexo(anexo);
    mail.Enviar();
}

void EnvioEmail::EnviaCteAutorizado(const QString& destinatario, const QString& chave, const QString& arquivoXml,
                                    const QString& pastaPdf)
{
    // A payer without an address is skipped silently, with no message.
    if (destinatario.trimmed().isEmpty())
        return;
    const QString nomePdf = chave + QStringLiteral("-cte.pdf");
    // For chave "X", the file looked for is "X-cte.pdf" in the given folder. If it exists the list
    // is {xml, pdf}, otherwise just {xml}.
    const auto comPdf = [&](const QString& pasta) {
        const QString pdf = combinaCaminho(pasta, nomePdf);
        return QFile::exists(pdf) ? QStringList{arquivoXml, pdf} : QStringList{arquivoXml};
    };
    EnviaDocumentos(destinatario, comPdf(QFileInfo(arquivoXml).absolutePath()), comPdf(pastaPdf));
}

}  // namespace tarvo::email
