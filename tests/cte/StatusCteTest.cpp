/*
 * Tests AtualizaStatusCte on two CTE rows that share COD 5, one for company 1 and one for company
 * 2, with company 1 in the context.
 */
#include "cte/StatusCte.h"
#include "shell/ShellComBanco.h"

using namespace tarvo;

namespace {

using StatusCteTest = teste::ShellComBanco;

TEST_F(StatusCteTest, MarcaAColunaEAJustificativaSoDaEmpresa)
{
    contexto().vCodEmpresa = 1;
    home.executa(QStringLiteral("INSERT INTO CTE (COD, COD_EMP, MODELO, SERIE, NUMERO) VALUES (5, 1, 57, 1, 120)"));
    home.executa(QStringLiteral("INSERT INTO CTE (COD, COD_EMP, MODELO, SERIE, NUMERO) VALUES (5, 2, 57, 1, 300)"));

    // A justification text sets the column to S and stores the text in JUSTIFICA_CANCEL.
    cte::AtualizaStatusCte(*dm, 5, QStringLiteral("ENVIO_STATUS_CANCELADO"), QStringLiteral("INUTILIZADA"));
    EXPECT_EQ(home.valor(QStringLiteral("SELECT ENVIO_STATUS_CANCELADO || JUSTIFICA_CANCEL FROM CTE "
                                        "WHERE COD = 5 AND COD_EMP = 1"))
                  .toString(),
              QStringLiteral("SINUTILIZADA"));
    // The text NULL also sets the column to S and keeps the earlier justification.
    cte::AtualizaStatusCte(*dm, 5, QStringLiteral("ENVIO_STATUS_TRANSMITIDA"), QStringLiteral("NULL"));
    EXPECT_EQ(home.valor(QStringLiteral("SELECT ENVIO_STATUS_TRANSMITIDA || JUSTIFICA_CANCEL FROM CTE "
                                        "WHERE COD = 5 AND COD_EMP = 1"))
                  .toString(),
              QStringLiteral("SINUTILIZADA"));
    // Company 2's row keeps its null.
    EXPECT_TRUE(
        home.valor(QStringLiteral("SELECT ENVIO_STATUS_CANCELADO FROM CTE WHERE COD = 5 AND COD_EMP = 2")).isNull())
        << "a outra empresa não muda";
    // An unknown column name throws.
    EXPECT_THROW(cte::AtualizaStatusCte(*dm, 5, QStringLiteral("NAO_EXISTE"), QStringLiteral("NULL")), std::exception);
}

}  // namespace
