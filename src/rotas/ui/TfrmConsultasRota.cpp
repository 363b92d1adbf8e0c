/*
 * Defines the two lookup dialogs of the route editor as data: each definition is built once, on
 * first use, and then shared by every dialog of its kind. The dialogs only pass the database
 * connection, the interaction and their definition to TfrmConsNovos, which runs the query and
 * reports the chosen row through escolhido.
 */
#include "rotas/ui/TfrmConsultasRota.h"

#include "rotas/CadastroRotas.h"
#include "rotas/CadastroSiglas.h"
#include "shell/DM.h"

namespace tarvo::ui {

const DefinicaoConsulta& consultas::siglas()
{
    // Built once on first call and then returned by reference, so every abbreviation dialog shares
    // the same definition.
    static const DefinicaoConsulta d{
        .objeto = QStringLiteral("frmConsSigla"),
        .titulo = QStringLiteral("Consulta Siglas"),
        .colunas = {{QStringLiteral("SIGLA"), QStringLiteral(" Sigla")},
                    {QStringLiteral("DESCRICAO"), QStringLiteral(" Descrição")},
                    {QStringLiteral("ENDERECO"), QStringLiteral(" Endereço")}},
        .consulta = {tarvo::rotas::CadastroSiglas::selectSiglas(), tarvo::rotas::CadastroSiglas::condicaoEmpresa(),
                     QStringLiteral("SIGLA")},
        .daEmpresa = true,
        .alvos = {},
    };
    return d;
}

const DefinicaoConsulta& consultas::rotas()
{
    static const DefinicaoConsulta d{
        .objeto = QStringLiteral("frmConsRota"),
        .titulo = QStringLiteral("Consulta de Rotas"),
        .colunas = {{QStringLiteral("COD"), QStringLiteral(" Código "), QStringLiteral("CAST(R.COD AS VARCHAR(11))")},
                    {QStringLiteral("SIGLA_ORIGEM"), QStringLiteral(" Sigla Origem"), QStringLiteral("R.SIGLA_ORIGEM")},
                    {QStringLiteral("ORIGEM"), QStringLiteral(" Origem"), QStringLiteral("SGO.ENDERECO")},
                    {QStringLiteral("SIGLA_DESTINO"), QStringLiteral(" Sigla Destino"),
                     QStringLiteral("R.SIGLA_DESTINO")},
                    {QStringLiteral("DESTINO"), QStringLiteral(" Destino "), QStringLiteral("SGD.ENDERECO")},
                    {QStringLiteral("DISTANCIA_TOTAL"), QStringLiteral(" Distância"),
                     QStringLiteral("CAST(R.DISTANCIA_TOTAL AS VARCHAR(30))")}},
        .consulta = {tarvo::rotas::CadastroRotas::selectRotas(), QStringLiteral("R.COD_EMP = :COD_EMP"),
                     QStringLiteral("R.COD")},
        .daEmpresa = true,
    };
    return d;
}

TfrmConsSigla::TfrmConsSigla(TDM& dm, int alvo, QWidget* parent)
    : TfrmConsNovos(dm.Conec(), dm.interacao(), consultas::siglas(), parent)
{
    // Tag keeps the target that opened the dialog: 1, 2 or 3.
    Tag = alvo;
}

TfrmConsRota::TfrmConsRota(TDM& dm, QWidget* parent)
    : TfrmConsNovos(dm.Conec(), dm.interacao(), consultas::rotas(), parent)
{
}

}  // namespace tarvo::ui
