#include "cte/transmissao/EnvioCte.h"

#include "cte/EstadoCte.h"
#include "cte/transmissao/RegistroCte.h"
#include "db/Conexao.h"
#include "db/Consulta.h"
#include "db/Transacao.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "shell/Interacao.h"

namespace tarvo::cte {

namespace {

const QString kEmissor = QStringLiteral("Emissor de CTe");

StatusCte statusDe(const QVariantMap& linha)
{
    return StatusCte::de([&linha](const QString& coluna) { return linha.value(coluna); });
}

}  // namespace

EnvioCte::EnvioCte(RecursosCte recursos) : m_r(recursos), m_funcoes(recursos) {}

EnvioCte::~EnvioCte() = default;

db::Conexao& EnvioCte::conexaoNumeracao()
{
    if (!m_numeracao) {
        m_numeracao = std::make_unique<db::Conexao>(m_r.dm.Conec().parametros());
        m_numeracao->conecta();
    }
    return *m_numeracao;
}

void EnvioCte::Enviar(int cod)
{
    Interacao& interacao = m_r.interacao;
    QVariantMap linha = leRegistroCte(m_r.dm.Conec(), cod);
    StatusCte status = statusDe(linha);
    // An invalidated number is never sent.
    if (status.inutilizado()) {
        interacao.ExibeMensagem(QStringLiteral("Númeraçao está inutilizada"), QStringLiteral("Emissão de CTe"),
                                QStringLiteral("INFO"));
        return;
    }
    if (!status.transmitido() && status.temChave()) {
        if (interacao.ExibeMensagem(
                QStringLiteral("CT-e Já tem chave mas está sem o status de emitido, deseja Corrigir?"), kEmissor,
                QStringLiteral("PERGUNTA")))
            Corrige(cod);
        return;
    }
    if (linha.value(QStringLiteral("CFOP")).toString().trimmed().isEmpty()) {
        interacao.ExibeMensagem(QStringLiteral("CFOP não informado!"), kEmissor, QStringLiteral("ERRO"));
        return;
    }
    if (status.transmitido()) {
        if (interacao.ExibeMensagem(QStringLiteral("CT-e Já Transmitido deseja Corrigir?"), kEmissor,
                                    QStringLiteral("PERGUNTA")))
            Corrige(cod);
        return;
    }
    if (!status.temNumero()) {
        if (!numera(cod))
            return;
        linha = leRegistroCte(m_r.dm.Conec(), cod);
        if (!statusDe(linha).temNumero()) {
            interacao.ExibeMensagem(
                QStringLiteral("Houve um erro ao gerar a numeraçao!\r\nFavor clicar em enviar novamente"),
                QStringLiteral("Geraçao de Numeração"), QStringLiteral("ERRO"));
            return;
        }
    }

    const ResultadoEnvioCte resultado = m_funcoes.EnviarCte(cod);
    // The key was authorized by an earlier send whose reply was lost: the consult brings its
    // protocol.
    if (resultado == ResultadoEnvioCte::JaAutorizado)
        Corrige(cod);
    const StatusCte depois = statusDe(leRegistroCte(m_r.dm.Conec(), cod));
    if (depois.transmitido() && depois.temChave())
        m_r.integracoes.GeraConembAutomatico(cod);
}

bool EnvioCte::numera(int cod)
{
    Interacao& interacao = m_r.interacao;
    const int empresa = contexto().vCodEmpresa;
    // Rolled back when left active: nothing is kept of a numbering that did not finish.
    db::Transacao transacao(conexaoNumeracao());
    try {
        transacao.reinicia();
        db::Consulta parametros(transacao);
        // Read with its lock: another workstation numbering now makes this one fail at once instead
        // of reading a number that is about to be taken.
        parametros.prepara(
            QStringLiteral("SELECT SERIE, NUMERO_INICIAL FROM PARAMETROS_CTE WHERE COD_EMP = :emp WITH LOCK"));
        parametros.defineParametro(QStringLiteral("emp"), empresa);
        parametros.executa();
        if (!parametros.proximo()) {
            interacao.ExibeMensagem(QStringLiteral("Parametros não cadastrados"), QStringLiteral("Quorvia - Erros"),
                                    QStringLiteral("ERRO"),
                                    QStringLiteral("Cadastre os parametros em configurações do CTe"));
            return false;
        }
        const int serie = parametros.valor(QStringLiteral("SERIE")).toInt();
        const int numero = parametros.valor(QStringLiteral("NUMERO_INICIAL")).toInt();
        parametros.fecha();

        if (m_r.dm.ExisteNumero(QStringLiteral("CTE"), QStringLiteral("NUMERO"), numero, serie)) {
            interacao.ExibeMensagem(QStringLiteral("Já existe CTe com o número %1.\rFavor revisar o número da CTe no "
                                                   "cadastro da empresa.")
                                        .arg(numero),
                                    QStringLiteral("CTe"), QStringLiteral("INFO"));
            return false;
        }
        const int ultimo = m_r.dm.UltimoNumero(QStringLiteral("CTE"), QStringLiteral("NUMERO"), serie);
        if (numero != ultimo + 1 &&
            !interacao.ExibeMensagem(
                QStringLiteral("Atenção! Existe um pulo de sequência no CTe!\rÚltimo número: %1"
                               "       Número Atual: %2\rDeseja continuar com essa emissão de Cte?")
                    .arg(ultimo)
                    .arg(numero),
                QStringLiteral("Cte"), QStringLiteral("PERGUNTA")))
            return false;

        // Both rows change together or not at all: a number is taken only with its CT-e. The
        // conditions refuse a parameters row or a CT-e that another workstation changed since
        // the reading.
        db::Consulta proximo(transacao);
        proximo.prepara(
            QStringLiteral("UPDATE PARAMETROS_CTE SET NUMERO_INICIAL = :novo WHERE COD_EMP = :emp AND "
                           "NUMERO_INICIAL = :lido AND SERIE = :serie"));
        proximo.defineParametros({{QStringLiteral("novo"), numero + 1},
                                  {QStringLiteral("emp"), empresa},
                                  {QStringLiteral("lido"), numero},
                                  {QStringLiteral("serie"), serie}});
        proximo.executa();
        const bool parametrosAtualizados = proximo.linhasAfetadas() == 1;
        db::Consulta cte(transacao);
        cte.prepara(
            QStringLiteral("UPDATE CTE SET SERIE = :serie, NUMERO = :numero WHERE COD = :cod AND COD_EMP = :emp "
                           "AND NUMERO IS NULL"));
        cte.defineParametros({{QStringLiteral("serie"), serie},
                              {QStringLiteral("numero"), numero},
                              {QStringLiteral("cod"), cod},
                              {QStringLiteral("emp"), empresa}});
        cte.executa();
        if (parametrosAtualizados && cte.linhasAfetadas() == 1)
            transacao.commit();
    } catch (const std::exception&) {
        // A collision with another workstation ends in the numbering message of the caller.
    }
    return true;
}

}  // namespace tarvo::cte
