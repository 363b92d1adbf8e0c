/*
 * Sends one queued message file as an email and leaves an answer file beside it. The account file
 * is read and deleted before the message itself is read, so the credentials never outlive the
 * attempt, even when reading fails. A TFiscMail is filled from both files, and a local event loop
 * blocks until the mail reports completion or an exception. The message file is then removed, and
 * the outcome is written atomically as an Ok or Erro answer file.
 */
#include "EnvioMensagem.h"

#include "comum/Caminhos.h"
#include "email/externo/ArquivosEnvioExterno.h"
#include "engine/email/TFiscMail.h"

#include <QEventLoop>
#include <QFile>
#include <QSaveFile>

#include <stdexcept>

namespace tarvo::email {

namespace {

ContaEnvioExterno leERemoveConta(const QString& caminhoMensagem)
{
    const QString caminho = contaDaMensagem(caminhoMensagem);
    // The account file is deleted on both the normal and the throwing path, and any exception is
    // rethrown to the caller.
    try {
        ContaEnvioExterno conta = leConta(caminho);
        QFile::remove(caminho);
        return conta;
    } catch (...) {
        QFile::remove(caminho);
        throw;
    }
}

// Empty when sent, else the error.
QString envia(const QString& caminhoMensagem)
{
    const ContaEnvioExterno conta = leERemoveConta(caminhoMensagem);
    const MensagemEnvioExterno arquivo = leMensagem(caminhoMensagem);
    TFiscMail mail;
    mail.Servidor = conta.servidor;
    mail.Mensagem.Remetente = conta.remetente;
    mail.Mensagem.NomeRemetente = conta.nomeRemetente;
    mail.AdicionarDestinatario(arquivo.destino);
    mail.Mensagem.Assunto = arquivo.assunto;
    mail.Mensagem.CorpoHtml = arquivo.corpoEmail;
    for (const QString& anexo : arquivo.arquivos)
        mail.AdicionarAnexo(anexo);

    // Only the Concluido status or an exception ends the wait; other progress statuses are
    // ignored, and erro stays empty on success.
    QEventLoop espera;
    QString erro;
    QObject::connect(&mail, &TFiscMail::MailProcess, &espera, [&espera](TFiscMail*, TStatusEmail status) {
        if (status == TStatusEmail::Concluido)
            espera.quit();
    });
    QObject::connect(&mail, &TFiscMail::MailException, &espera, [&](TFiscMail*, const QString& falha) {
        erro = falha;
        espera.quit();
    });
    mail.Enviar();
    espera.exec();
    return erro;
}

// Written whole under a temporary name, so that a waiting program never reads half of it.
void gravaResposta(const QString& caminho, const QString& texto)
{
    QSaveFile arquivo(caminho);
    if (arquivo.open(QIODevice::WriteOnly)) {
        arquivo.write(texto.toUtf8());
        arquivo.commit();
    }
}

}  // namespace

bool enviaMensagemDaFila(const QString& pasta, const QString& relativa)
{
    const QString caminho = combinaCaminho(pasta, relativa);
    QString erro;
    // Exceptions derived from std::exception become the error text, so an Erro answer is still
    // written.
    try {
        erro = envia(caminho);
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    }
    // The message file is removed whether or not sending succeeded.
    QFile::remove(caminho);
    if (erro.isEmpty())
        gravaResposta(respostaOkDaMensagem(caminho), QStringLiteral("Enviado com Sucesso !"));
    else
        gravaResposta(respostaErroDaMensagem(caminho), erro);
    return erro.isEmpty();
}

}  // namespace tarvo::email
