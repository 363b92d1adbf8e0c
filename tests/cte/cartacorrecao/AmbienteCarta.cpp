/*
 * Sets up a company for the correction-letter tests. The constructor loads the company's
 * parameters into the engine, and autoriza sends a new CT-e to the simulator and stores a matching
 * CTE row. correcao writes a CTE_CCE row directly, without STATUS or DH_ENV, as an unsent
 * correction.
 */
#include "AmbienteCarta.h"

#include "ApoioWebServices.h"
#include "cte/motor/ComponentesCTe.h"
#include "engine/cte/FiscCTe.h"
#include "engine/impressao/TFiscCTeDACTEClass.h"
#include "engine/webservices/ServicosCTe.h"
#include "shell/Contexto.h"

#include <gtest/gtest.h>

namespace tarvo::teste {

AmbienteCarta::AmbienteCarta()
{
    cte::ComponentesCTe::de(*dm).CarregaParametros(false);
}

CteAutorizado AmbienteCarta::autoriza()
{
    cte::TFiscCTe& fisc = cte::ComponentesCTe::de(*dm).fisc();
    // Clearing first leaves the new document as the only one in the list when it is sent.
    fisc.Conhecimentos.Clear();
    cte::Conhecimento& doc = NovoCTe(fisc);
    EXPECT_TRUE(cte::ComponentesCTe::de(*dm).servicos().Enviar(1));
    CteAutorizado autorizado;
    autorizado.chave = doc.NumID();
    autorizado.arquivo = doc.NomeArq;
    // The next code for company 1, which is 1 when the company has no rows.
    autorizado.cod = home.valor(QStringLiteral("SELECT COALESCE(MAX(COD), 0) + 1 FROM CTE WHERE COD_EMP = 1")).toInt();
    // Stores transmitted and received marks S with the key and the simulator's series and number,
    // so the row reads as authorized.
    home.executa(QStringLiteral("INSERT INTO CTE (COD, COD_EMP, MODELO, SERIE, NUMERO, DH_EMI, ENVIO_CHAVE, "
                                "ENVIO_STATUS_TRANSMITIDA, ENVIO_STATUS_RECEBIDO) "
                                "VALUES (:cod, 1, 0, :serie, :numero, :dh, :chave, 'S', 'S')"),
                 {{QStringLiteral("cod"), autorizado.cod},
                  {QStringLiteral("serie"), doc.CTe.ide.serie},
                  {QStringLiteral("numero"), doc.CTe.ide.nCT},
                  {QStringLiteral("dh"), QDateTime::currentDateTime()},
                  {QStringLiteral("chave"), autorizado.chave}});
    // doc refers into the list, so all of its fields are read before this clear, which leaves the
    // list empty for later steps.
    fisc.Conhecimentos.Clear();
    return autorizado;
}

void AmbienteCarta::correcao(int cod, int seq, const QString& grupo, const QString& campo, const QString& valor,
                             const QVariant& numero)
{
    // NUMERO is null when the caller gives no item number.
    home.executa(QStringLiteral("INSERT INTO CTE_CCE (COD, COD_EMP, SEQ, GRUPO, CAMPO, VALOR, NUMERO) "
                                "VALUES (:cod, 1, :seq, :grupo, :campo, :valor, :numero)"),
                 {{QStringLiteral("cod"), cod},
                  {QStringLiteral("seq"), seq},
                  {QStringLiteral("grupo"), grupo},
                  {QStringLiteral("campo"), campo},
                  {QStringLiteral("valor"), valor},
                  {QStringLiteral("numero"), numero}});
}

QString AmbienteCarta::pastaEventos() const
{
    return contexto().vPastaCTeEventos;
}

}  // namespace tarvo::teste
