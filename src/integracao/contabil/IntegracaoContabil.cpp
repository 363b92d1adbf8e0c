/*
 * Sends the current company's documents and correction letters to the accounting server through a
 * SessaoContabil and a ServidorContabil. abreSessao reads the settings and turns a password that
 * cannot be read into an error message. enviaDocumento and enviaCarta call the server with the
 * session's token. gravaId writes the returned id into the family's table under the current
 * company. Failures go to the daily log as pending documents, and a log that cannot be written is
 * ignored. The free functions build a fresh HTTPS server and integration for each delivery, so
 * nothing is kept between calls.
 */
#include "integracao/contabil/IntegracaoContabil.h"

#include "db/Consulta.h"
#include "db/Transacao.h"
#include "integracao/contabil/ListaContabil.h"
#include "integracao/contabil/ServidorContabilHttp.h"
#include "integracao/contabil/SessaoContabil.h"
#include "shell/CofreSegredos.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "shell/Interacao.h"

#include <QFile>

namespace tarvo::contabil {

namespace {

}  // namespace

IntegracaoContabil::IntegracaoContabil(TDM& dm, Interacao& interacao, ServidorContabil& servidor)
    : m_dm(dm), m_interacao(interacao), m_servidor(servidor)
{
}

std::optional<SessaoContabil> IntegracaoContabil::abreSessao()
{
    // Only ErroSegredo is caught; any other exception from reading the settings reaches the
    // caller.
    try {
        return std::optional<SessaoContabil>(std::in_place, m_dm.pastaAplicacao(), contexto().vCodEmpresa, m_servidor);
    } catch (const ErroSegredo& e) {
        erro(QStringLiteral("Não foi possível ler a senha do servidor contábil: ") + e.mensagem());
        return std::nullopt;
    }
}

int IntegracaoContabil::xmlservidorAPi(bool, dfe::FamiliaDocumento familia, const dfe::DocumentoContabil& documento)
{
    std::optional<SessaoContabil> sessao = abreSessao();
    if (!sessao || !sessao->configuracao().ativa())
        return 0;
    // Checked before the kind, so a missing XML is reported and logged even when the active kind
    // only looks documents up.
    if (documento.arquivoXml.isEmpty() || !QFile::exists(documento.arquivoXml)) {
        erro(QStringLiteral("Arquivo XML não enviado para o servidor contábil!"));
        registraPendencia(documento.chave, QStringLiteral("arquivo XML não encontrado"));
        return 0;
    }
    if (!sessao->configuracao().enviaDocumentos())
        return 0;
    const RespostaContabil resposta = enviaDocumento(*sessao, documento);
    if (!resposta.ok) {
        erro(QStringLiteral("Erro ao gravar documento no servidor de integração contábil, erro: ") + resposta.mensagem);
        registraPendencia(documento.chave, resposta.mensagem);
        return 0;
    }
    if (!gravaId(familia, documento.cod, resposta.id)) {
        erro(QStringLiteral("Não foi possível atualizar o código de integração contábil!"));
        return 0;
    }
    return 1;
}

void IntegracaoContabil::EnviaCartaCorrecao(bool mostraMensagem, const dfe::CartaCorrecaoContabil& carta)
{
    std::optional<SessaoContabil> sessao = abreSessao();
    // Exits silently without a session, when the kind does not receive documents, or when the
    // event file is missing. Only a refused letter is logged.
    if (!sessao || !sessao->configuracao().enviaDocumentos() || carta.arquivoEvento.isEmpty() ||
        !QFile::exists(carta.arquivoEvento))
        return;
    const RespostaContabil resposta = enviaCarta(*sessao, carta);
    if (resposta.ok)
        return;
    registraPendencia(carta.chave, QStringLiteral("carta de correção %1: %2").arg(carta.sequencia, resposta.mensagem));
    if (mostraMensagem)
        erro(QStringLiteral("Erro ao enviar o CCe: ") + resposta.mensagem);
}

RespostaContabil IntegracaoContabil::enviaDocumento(SessaoContabil& sessao, const dfe::DocumentoContabil& documento)
{
    return sessao.comToken([&](const ConfiguracaoContabil& c) {
        return sessao.servidor().AddOrUpdateNota(c, documento, contexto().vCnpjEmp);
    });
}

RespostaContabil IntegracaoContabil::enviaCarta(SessaoContabil& sessao, const dfe::CartaCorrecaoContabil& carta)
{
    return sessao.comToken([&](const ConfiguracaoContabil& c) {
        return sessao.servidor().AddCceTv(c, carta, contexto().vCodEmpresa, contexto().vCnpjEmpresa);
    });
}

bool IntegracaoContabil::gravaId(dfe::FamiliaDocumento familia, int cod, qint64 id)
{
    const DadosFamilia dados = dadosDa(familia);
    const QString& tabela = dados.tabela;
    // A read-write transaction: any std::exception inside it rolls back, is logged with the table
    // and code, and gives false instead of propagating.
    db::Transacao transacao(m_dm.Conec());
    try {
        transacao.inicia();
        db::Consulta consulta(transacao);
        // Table and code column come from dadosDa, the same ones the list reads, so the id lands
        // on the row that was listed.
        consulta.prepara(QStringLiteral("UPDATE %1 SET ID_INTEG_ONVIO = :id WHERE %2 = :cod AND COD_EMP = :empresa")
                             .arg(tabela, dados.colunaCod));
        consulta.defineParametros({{QStringLiteral("id"), id},
                                   {QStringLiteral("cod"), cod},
                                   {QStringLiteral("empresa"), contexto().vCodEmpresa}});
        consulta.executa();
        transacao.commit();
        return true;
    } catch (const std::exception& e) {
        transacao.rollback();
        registra(QStringLiteral("Integração contábil: id %1 não gravado em %2 %3: %4")
                     .arg(id)
                     .arg(tabela)
                     .arg(cod)
                     .arg(QString::fromUtf8(e.what())));
        return false;
    }
}

void IntegracaoContabil::registraPendencia(const QString& chave, const QString& motivo)
{
    registra(QStringLiteral("Integração contábil: documento %1 pendente: %2").arg(chave, motivo));
}

void IntegracaoContabil::registra(const QString& texto)
{
    try {
        m_dm.GravaLogTxt(texto);
    } catch (const std::exception&) {
        // A log that cannot be written does not stop the delivery's caller.
    }
}

void IntegracaoContabil::erro(const QString& mensagem)
{
    m_interacao.ExibeMensagem(mensagem, kTituloContabil, QStringLiteral("ERRO"));
}

int EntregaContabilidade(TDM& dm, Interacao& interacao, dfe::FamiliaDocumento familia,
                         const dfe::DocumentoContabil& documento)
{
    ServidorContabilHttp servidor;
    // mostraMensagem is passed as true.
    return IntegracaoContabil(dm, interacao, servidor).xmlservidorAPi(true, familia, documento);
}

void EntregaCartaCorrecao(TDM& dm, Interacao& interacao, bool mostraMensagem, const dfe::CartaCorrecaoContabil& carta)
{
    ServidorContabilHttp servidor;
    IntegracaoContabil(dm, interacao, servidor).EnviaCartaCorrecao(mostraMensagem, carta);
}

}  // namespace tarvo::contabil
