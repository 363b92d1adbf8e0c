/*
 * Runs the send of one stored CT-e. It reads the CT-e's row, turns it into a StatusCte and walks
 * the checks in a fixed order; each check may stop with a message or hand over to Corrige. A row
 * without a number is first checked by ConferenciaCte, then numbered through a NumeracaoDocumento
 * that this object builds once and keeps, and then read again. The send itself goes through
 * TdmFuncoesCte, and a reply saying the key is already authorized also leads to Corrige.
 */
#include "cte/transmissao/EnvioCte.h"

#include "cte/EstadoCte.h"
#include "cte/transmissao/ConferenciaCte.h"
#include "cte/transmissao/RegistroCte.h"
#include "dfe/NumeracaoDocumento.h"
#include "db/Consulta.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "shell/Interacao.h"

namespace tarvo::cte {

namespace {

const QString kEmissor = QStringLiteral("Emissor de CTe");

// Adapts a row map to the column reader that StatusCte::de takes; a column absent from the row
// reads as an invalid QVariant.
StatusCte statusDe(const QVariantMap& linha)
{
    return StatusCte::de([&linha](const QString& coluna) { return linha.value(coluna); });
}

}  // namespace

EnvioCte::EnvioCte(RecursosCte recursos) : m_r(recursos), m_funcoes(recursos) {}

EnvioCte::~EnvioCte() = default;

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
    // Checked before the CFOP, so a keyed row that lost its emitted status can be repaired even
    // with an empty CFOP.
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
    // A transmitted row only gets here with a CFOP filled in; it is never sent again, only offered
    // the repair.
    if (status.transmitido()) {
        if (interacao.ExibeMensagem(QStringLiteral("CT-e Já Transmitido deseja Corrigir?"), kEmissor,
                                    QStringLiteral("PERGUNTA")))
            Corrige(cod);
        return;
    }
    if (!status.temNumero()) {
        if (!ConferenciaCte(m_r.dm.Conec(), contexto().vCodEmpresa).confere(cod, interacao) || !numera(cod))
            return;
        // The row is read again because numera writes the number to the database, and only the
        // stored row proves the number took.
        linha = leRegistroCte(m_r.dm.Conec(), cod);
        if (!statusDe(linha).temNumero()) {
            interacao.ExibeMensagem(
                QStringLiteral("Houve um erro ao gerar a numeraçao!\r\nFavor clicar em enviar novamente"),
                QStringLiteral("Geraçao de Numeração"), QStringLiteral("ERRO"));
            return;
        }
    }

    // The key was authorized by an earlier send whose reply was lost: the consult brings its
    // protocol.
    if (m_funcoes.EnviarCte(cod) == ResultadoEnvioCte::JaAutorizado)
        Corrige(cod);
}

bool EnvioCte::numera(int cod)
{
    // Built on first use and reused for later sends through this object.
    if (!m_numeracao) {
        m_numeracao = std::make_unique<dfe::NumeracaoDocumento>(
            m_r.dm, m_r.interacao,
            dfe::RegraNumeracao{
                QStringLiteral("PARAMETROS_CTE"), QStringLiteral("SERIE"), QStringLiteral("NUMERO_INICIAL"),
                QStringLiteral("CTE"), QStringLiteral("SERIE"), QStringLiteral("NUMERO"),
                QStringLiteral("Quorvia - Erros"), QStringLiteral("Cadastre os parametros em configurações do CTe"),
                QStringLiteral("Já existe CTe com o número %1.\rFavor revisar o número da CTe no cadastro da empresa."),
                QStringLiteral("CTe"),
                QStringLiteral("Atenção! Existe um pulo de sequência no CTe!\rÚltimo número: %1"
                               "       Número Atual: %2\rDeseja continuar com essa emissão de Cte?"),
                QStringLiteral("Cte")});
    }
    return m_numeracao->numera(cod);
}

}  // namespace tarvo::cte
