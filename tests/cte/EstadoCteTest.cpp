/*
 * Tests the CT-e state derived from a StatusCte, the icons the list draws for it and the actions
 * each state allows, all without a database. One further test reads the status from a CTE row. The
 * status() helper sets fields one by one, so each case shows only the marks it fills.
 */
#include "cte/EstadoCte.h"
#include "shell/ShellComBanco.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::cte;

namespace {

using Icones = std::vector<IconePosicionado>;

// One row of the table: a name printed on failure, the status, the expected state, and the icons
// in drawing order, each with the number it carries.
struct Caso {
    const char* nome;
    StatusCte status;
    EstadoCte estado;
    Icones icones;
};

// Arguments follow the cycle: number, key, transmitted, received and protocol. The cancelled mark,
// justification and e-mail mark default to empty.
StatusCte status(QVariant numero, QString chave, QString transmitida, QString recebido, QString protocolo,
                 QString cancelado = {}, QString justificativa = {}, QString email = {})
{
    StatusCte s;
    s.numero = numero;
    s.chave = chave;
    s.statusTransmitida = transmitida;
    s.statusRecebido = recebido;
    s.protocolo = protocolo;
    s.statusCancelado = cancelado;
    s.justificativa = justificativa;
    s.statusEmail = email;
    return s;
}

// A nonblank key. The blank-key case uses two spaces, which the table expects to count as no key.
const QString chave = QStringLiteral("35210612345678000195570010000012341000012342");

// Each state of the cycle with the icons the list draws for it.
TEST(EstadoCte, EstadosEIconesDaLista)
{
    // Marks are compared loosely: 'S ' with a trailing space still counts as transmitted.
    // Transmitted without a protocol adds the alert icon, and authorized with the e-mail mark adds
    // the e-mail icon. The cancelled mark yields Cancelado when there is a key and Inutilizado
    // when there is none.
    const std::vector<Caso> casos{
        {"sem numero", status({}, {}, {}, {}, {}), EstadoCte::SemNumero, {{IconeStatus::Pare, 5}}},
        {"numerado", status(12, {}, QStringLiteral("N"), {}, {}), EstadoCte::Numerado, {{IconeStatus::Pare, 5}}},
        // The key decides, whatever the received mark holds.
        {"numerado recebido sem chave",
         status(12, QStringLiteral("  "), {}, QStringLiteral("S"), {}),
         EstadoCte::Numerado,
         {{IconeStatus::Pare, 5}}},
        {"chave sem status", status(12, chave, {}, {}, {}), EstadoCte::ChaveSemStatus, {{IconeStatus::Pare, 5}}},
        {"transmitido sem protocolo",
         status(12, chave, QStringLiteral("S "), {}, {}),
         EstadoCte::Transmitido,
         {{IconeStatus::Transmitido, 5}, {IconeStatus::Alerta, 77}}},
        {"autorizado",
         status(12, chave, QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("135210000001")),
         EstadoCte::Autorizado,
         {{IconeStatus::Transmitido, 5}}},
        {"autorizado enviado por e-mail",
         status(12, chave, QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("1352"), {}, {},
                QStringLiteral("S")),
         EstadoCte::Autorizado,
         {{IconeStatus::Transmitido, 5}, {IconeStatus::Email, 23}}},
        {"cancelado",
         status(12, chave, QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("1352"), QStringLiteral("S"),
                QStringLiteral("erro de digitacao no valor")),
         EstadoCte::Cancelado,
         {{IconeStatus::Transmitido, 5}, {IconeStatus::Cancelado, 41}}},
        {"inutilizado",
         status(12, {}, {}, {}, {}, QStringLiteral("S"), QStringLiteral("INUTILIZADA")),
         EstadoCte::Inutilizado,
         {{IconeStatus::Cancelado, 41}}},
        // The justification alone does not invalidate.
        {"justificativa sem marca",
         status(12, {}, {}, {}, {}, QStringLiteral("N"), QStringLiteral("INUTILIZADA")),
         EstadoCte::Numerado,
         {{IconeStatus::Pare, 5}}},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(estadoCte(caso.status), caso.estado) << caso.nome;
        EXPECT_EQ(iconesStatus(caso.status), caso.icones) << caso.nome;
    }
}

// Exclusion is allowed only before numbering, and change only until transmission. Sending is
// refused once transmitted or invalidated. Invalidation is allowed for a numbered CT-e but not a
// second time, and cancelling needs authorization, not just transmission.
TEST(EstadoCte, AcoesPermitidasPorEstado)
{
    const StatusCte semNumero = status({}, {}, {}, {}, {});
    const StatusCte numerado = status(3, {}, {}, {}, {});
    const StatusCte transmitido = status(3, chave, QStringLiteral("S"), {}, {});
    const StatusCte autorizado = status(3, chave, QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("1"));
    const StatusCte inutilizado = status(3, {}, {}, {}, {}, QStringLiteral("S"), JustificativaInutilizada);

    EXPECT_TRUE(podeExcluir(semNumero));
    for (const StatusCte& s : {numerado, transmitido, autorizado, inutilizado})
        EXPECT_FALSE(podeExcluir(s));

    EXPECT_TRUE(podeAlterar(semNumero));
    EXPECT_TRUE(podeAlterar(numerado));
    EXPECT_FALSE(podeAlterar(transmitido));
    EXPECT_FALSE(podeAlterar(autorizado));
    EXPECT_FALSE(podeAlterar(inutilizado));

    EXPECT_TRUE(podeEnviar(semNumero));
    EXPECT_TRUE(podeEnviar(numerado));
    EXPECT_FALSE(podeEnviar(inutilizado));
    EXPECT_FALSE(podeEnviar(transmitido));

    EXPECT_TRUE(podeInutilizar(numerado));
    EXPECT_FALSE(podeInutilizar(inutilizado));
    EXPECT_TRUE(podeCancelar(autorizado));
    EXPECT_FALSE(podeCancelar(transmitido));
}

class EstadoCteBancoTest : public teste::ShellComBanco {};

TEST_F(EstadoCteBancoTest, LeOStatusDaLinhaDaEmpresa)
{
    // Inserts a row with a key, the transmitted mark and an empty protocol, which reads back as
    // Transmitido.
    home.executa(QStringLiteral(
                     "INSERT INTO CTE (COD, COD_EMP, MODELO, NUMERO, ENVIO_CHAVE, ENVIO_STATUS_TRANSMITIDA, PROTOCOLO) "
                     "VALUES (1, 1, 0, 7, :chave, 'S', '')"),
                 {{QStringLiteral("chave"), chave}});
    EXPECT_EQ(estadoCte(StatusCte::doBanco(dm->Conec(), 1, 1)), EstadoCte::Transmitido);
    // With 2 as the last argument no inserted row matches, and the read throws instead of
    // returning an empty status.
    EXPECT_ANY_THROW(StatusCte::doBanco(dm->Conec(), 1, 2));
}

}  // namespace
