/*
 * Drives the accounting list screen. Filtrar chooses the document family and opens the dataset
 * with that family's SQL, period and current company; every other action works on that dataset's
 * current row or on all its rows. Each send action first gets a session from sessaoParaLista. The
 * rows then go through enviaLinha, which finds the row's XML, hands it to IntegracaoContabil,
 * sends correction letters for authorised non-MDFe documents, and stores the returned id or logs
 * the document as pending. After sending, the list is re-read and the cursor is put back on the
 * same COD_NF. m_familia must match the SQL the list was opened with, so Filtrar must precede any
 * send.
 */
#include "integracao/contabil/GerenciaContabil.h"

#include "db/Consulta.h"
#include "db/Transacao.h"
#include "integracao/contabil/IntegracaoContabil.h"
#include "integracao/contabil/ListaContabil.h"
#include "integracao/contabil/SessaoContabil.h"
#include "shell/Acesso.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "shell/Interacao.h"

namespace tarvo::contabil {

namespace {

// The alias sqlListaContabil gives every family's code column, so rows are found the same way
// whatever the family.
const QString kCod = QStringLiteral("COD_NF");

}  // namespace

// The dataset is only bound to the connection here; it has no SQL until Filtrar.
GerenciaContabil::GerenciaContabil(IntegracaoContabil& integracao)
    : m_integracao(integracao), m_lista(integracao.dm().Conec())
{
}

void GerenciaContabil::Filtrar(dfe::FamiliaDocumento familia, const QDate& inicio, const QDate& fim)
{
    // Stored before the list reopens because enviaLinha and enviaCartas choose file names and
    // tables from it.
    m_familia = familia;
    m_lista.fecha();
    m_lista.defineSql(sqlListaContabil(familia));
    m_lista.defineParametro(QStringLiteral("dtini"), inicio);
    m_lista.defineParametro(QStringLiteral("dtfim"), fim);
    m_lista.defineParametro(QStringLiteral("empresa"), contexto().vCodEmpresa);
    m_lista.abre();
}

void GerenciaContabil::AtualizarDados()
{
    // Before the first Filtrar there is nothing to re-read. An empty list passes 0, which
    // releLista takes as "no row to find again".
    if (m_lista.aberto())
        releLista(m_lista.vazio() ? 0 : m_lista.valor(kCod).toInt());
}

std::optional<ConfiguracaoContabil> GerenciaContabil::configuracao()
{
    // A password that cannot be read gives no session; abreSessao has already shown the error.
    std::optional<SessaoContabil> sessao = m_integracao.abreSessao();
    return sessao ? std::optional<ConfiguracaoContabil>(sessao->configuracao()) : std::nullopt;
}

void GerenciaContabil::Desativar()
{
    // Only the kind is changed, to "0", so ativa() turns false while address, user, password and
    // token stay in the file.
    gravaTipo(m_integracao.dm().pastaAplicacao(), contexto().vCodEmpresa, kTipoDesativado);
}

void GerenciaContabil::Configurar(const ConfiguracaoContabil& configuracao)
{
    gravaConexao(m_integracao.dm().pastaAplicacao(), contexto().vCodEmpresa, configuracao);
}

std::optional<SessaoContabil> GerenciaContabil::sessaoParaLista()
{
    // The checks run in this order: password readable, integration active, list has rows. Only the
    // first failing check shows its message.
    std::optional<SessaoContabil> sessao = m_integracao.abreSessao();
    if (!sessao)
        return std::nullopt;
    if (!sessao->configuracao().ativa()) {
        mensagem(
            QStringLiteral("Não foi configurado o servidor de integração contábil, por favor clique em configurar!"),
            QStringLiteral("INFO"));
        return std::nullopt;
    }
    if (!m_lista.aberto() || m_lista.vazio()) {
        mensagem(QStringLiteral("Erro: Nenhuma CT-e foi selecionada para o envio!"), QStringLiteral("ERRO"));
        return std::nullopt;
    }
    return sessao;
}

void GerenciaContabil::ConsultaDocumento()
{
    std::optional<SessaoContabil> sessao = sessaoParaLista();
    if (!sessao)
        return;
    ServidorContabil& servidor = sessao->servidor();
    // The kind that receives documents is looked up by the integration id stored on the row. The
    // other active kind is looked up by access key.
    if (sessao->configuracao().enviaDocumentos()) {
        const qint64 id = m_lista.valor(QStringLiteral("ID_INTEG_ONVIO")).toLongLong();
        // An id of zero or less means the row was never sent, so no request is made.
        if (id <= 0) {
            mensagem(QStringLiteral("Documento não enviado para ONVIO."), QStringLiteral("INFO"));
            return;
        }
        const RespostaContabil r =
            sessao->comToken([&](const ConfiguracaoContabil& c) { return servidor.ConsultaIntegraApiTidHTTP(c, id); });
        mensagem(r.mensagem, r.ok ? QStringLiteral("INFO") : QStringLiteral("ERRO"));
        return;
    }
    const QString chave = m_lista.valor(QStringLiteral("CHAVE")).toString().trimmed();
    // A blank key ends the look-up silently.
    if (chave.isEmpty())
        return;
    const RespostaContabil r =
        sessao->comToken([&](const ConfiguracaoContabil& c) { return servidor.GetNotaChave(c, chave); });
    if (r.ok)
        mensagem(QStringLiteral("Documento encontrado no servidor contábil, id: %1").arg(r.id), QStringLiteral("INFO"));
    else
        mensagem(QStringLiteral("Documento não encontrado no servidor contábil ! ") + r.mensagem,
                 QStringLiteral("ERRO"));
}

void GerenciaContabil::ReenviarSelecionado()
{
    std::optional<SessaoContabil> sessao = sessaoParaLista();
    if (!sessao)
        return;
    // Read before sending because releLista re-reads the dataset and loses the cursor.
    const int cod = m_lista.valor(kCod).toInt();
    const Envio envio = enviaLinha(*sessao, m_lista.linhaAtual());
    switch (envio.resultado) {
        case Resultado::SemArquivo:
            mensagem(QStringLiteral("Arquivo XML não encontrado!"), QStringLiteral("ERRO"));
            break;
        case Resultado::ErroBanco:
            mensagem(QStringLiteral("Não foi possível atualizar o código de integração contábil!"),
                     QStringLiteral("ERRO"));
            break;
        case Resultado::Enviado:
            mensagem(QStringLiteral("Documento enviado ao servidor, id: %1").arg(envio.id), QStringLiteral("INFO"));
            break;
        case Resultado::Recusado:
            mensagem(QStringLiteral("Erro ao gravar documento no servidor, erro: ") + envio.mensagem,
                     QStringLiteral("ERRO"));
            break;
        // The settings do not send documents; enviaLinha found the file but made no request, so
        // nothing is shown.
        case Resultado::NaoEnvia:
            break;
    }
    releLista(cod);
}

void GerenciaContabil::EnviarTodos()
{
    std::optional<SessaoContabil> sessao = sessaoParaLista();
    if (!sessao)
        return;
    // The right is checked only after the session checks, so an inactive setup reports that first.
    if (!Acesso(m_integracao.dm(), kFuncaoEnviarTodos, QStringLiteral("A"))) {
        mensagem(MensagemSemPermissao, QStringLiteral("ERRO"));
        return;
    }
    const int cod = m_lista.valor(kCod).toInt();
    // quantidade is re-read on every pass. On the last loaded row, buscaMais loads more rows, so
    // the loop goes on. For example, with 50 rows loaded and more waiting, sending row 49 fetches
    // the next batch and the loop continues at 50. Individual results are not shown; failures are
    // only logged as pending.
    for (int linha = 0; linha < m_lista.quantidade(); ++linha) {
        enviaLinha(*sessao, linha);
        if (linha + 1 == m_lista.quantidade() && m_lista.temMaisLinhas())
            m_lista.buscaMais();
    }
    releLista(cod);
    mensagem(QStringLiteral("Processo de envio finalizado!"), QStringLiteral("INFO"));
}

GerenciaContabil::Envio GerenciaContabil::enviaLinha(SessaoContabil& sessao, int linha)
{
    // Reads the given row by index rather than the cursor, which lets EnviarTodos walk the rows
    // without moving it.
    const auto campo = [&](const char* nome) { return m_lista.valorNaLinha(linha, QString::fromLatin1(nome)); };
    const QString chave = campo("CHAVE").toString().trimmed();
    const ArquivoDaLinha arquivo = arquivoDaLinha(m_familia, campo("STATUS").toString(), chave);
    // The file is checked before the kind, so a missing XML is reported even when the settings do
    // not send documents.
    if (arquivo.caminho.isEmpty())
        return {Resultado::SemArquivo, 0, {}};
    // A default Envio is NaoEnvia.
    if (!sessao.configuracao().enviaDocumentos())
        return {};
    const int cod = campo("COD_NF").toInt();
    const DadosFamilia familia = dadosDa(m_familia);
    const dfe::DocumentoContabil documento{cod,
                                           arquivo.caminho,
                                           campo("DH_EMISSAO").toDateTime(),
                                           familia.modelo,
                                           campo("NUMERO_NOTA_NF").toInt(),
                                           arquivo.status,
                                           campo("SERIE_NOTA").toInt(),
                                           chave,
                                           familia.tipo};
    const RespostaContabil resposta = m_integracao.enviaDocumento(sessao, documento);
    // Status 0 is the authorised document. Its letters are sent before the document's answer is
    // checked, so they go out even when the document was refused.
    if (arquivo.status == 0 && m_familia != dfe::FamiliaDocumento::MDFe)
        enviaCartas(sessao, linha);
    if (!resposta.ok) {
        m_integracao.registraPendencia(chave, resposta.mensagem);
        return {Resultado::Recusado, 0, resposta.mensagem};
    }
    // The returned id is kept in the result even when the database refused it, so the caller can
    // show it.
    if (!m_integracao.gravaId(m_familia, cod, resposta.id))
        return {Resultado::ErroBanco, resposta.id, {}};
    return {Resultado::Enviado, resposta.id, {}};
}

void GerenciaContabil::enviaCartas(SessaoContabil& sessao, int linha)
{
    const QString chave = m_lista.valorNaLinha(linha, QStringLiteral("CHAVE")).toString().trimmed();
    // Only reached for CTe and CTeOS; every family other than CTe reads CTE_OS_CCE.
    const QString tabela =
        m_familia == dfe::FamiliaDocumento::CTe ? QStringLiteral("CTE_CCE") : QStringLiteral("CTE_OS_CCE");
    // A read-only transaction keeps the letter query on one snapshot while the letters are sent.
    db::Transacao transacao(m_integracao.dm().Conec(), db::Transacao::Modo::SomenteLeitura);
    transacao.inicia();
    db::Consulta cartas(transacao);
    // Newest letter first, by descending sequence.
    cartas.prepara(QStringLiteral("SELECT SEQ, VALOR, DH_ENV FROM %1 WHERE COD = :cod AND COD_EMP = :empresa "
                                  "ORDER BY SEQ DESC")
                       .arg(tabela));
    cartas.defineParametros({{QStringLiteral("cod"), m_lista.valorNaLinha(linha, kCod)},
                             {QStringLiteral("empresa"), contexto().vCodEmpresa}});
    cartas.executa();
    while (cartas.proximo()) {
        const int seq = cartas.valor(0).toInt();
        const QString arquivo = arquivoCartaCorrecao(chave, seq);
        // A letter whose event file is absent is skipped without logging.
        if (arquivo.isEmpty())
            continue;
        const dfe::CartaCorrecaoContabil carta{
            m_lista.valorNaLinha(linha, QStringLiteral("SERIE_NOTA")).toInt(),
            chave,
            m_lista.valorNaLinha(linha, QStringLiteral("NUMERO_NOTA_NF")).toInt(),
            cartas.valor(2).toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
            QString::number(seq),
            cartas.valor(1).toString(),
            arquivo};
        const RespostaContabil r = m_integracao.enviaCarta(sessao, carta);
        // A refused letter is logged as pending and the loop carries on with the rest.
        if (!r.ok)
            m_integracao.registraPendencia(chave, QStringLiteral("carta de correção %1: %2").arg(seq).arg(r.mensagem));
    }
    transacao.commit();
}

void GerenciaContabil::mensagem(const QString& texto, const QString& tipo)
{
    // Every message of this screen goes through the integration's Interacao under the same
    // caption.
    m_integracao.interacao().ExibeMensagem(texto, kTituloContabil, tipo);
}

void GerenciaContabil::releLista(int codAtual)
{
    // atualiza re-runs the query. localiza puts the cursor back on the row with that code, if the
    // row still exists.
    m_lista.atualiza();
    if (codAtual != 0)
        m_lista.localiza(kCod, codAtual);
}

}  // namespace tarvo::contabil
