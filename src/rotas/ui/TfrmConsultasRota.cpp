#include "rotas/ui/TfrmConsultasRota.h"

#include "db/DataSet.h"
#include "rotas/CadastroRotas.h"
#include "rotas/CadastroSiglas.h"
#include "shell/Contexto.h"
#include "shell/DM.h"

namespace tarvo::ui {

TfrmConsSigla::TfrmConsSigla(TDM& dm, int alvo, QWidget* parent) : TfrmConsNovos(dm.Conec(), dm.interacao(), parent)
{
    Tag = alvo;
    setObjectName(QStringLiteral("frmConsSigla"));
    setWindowTitle(QStringLiteral("Consulta Siglas"));
    defineColunas({{QStringLiteral("SIGLA"), QStringLiteral(" Sigla")},
                   {QStringLiteral("DESCRICAO"), QStringLiteral(" Descrição")},
                   {QStringLiteral("ENDERECO"), QStringLiteral(" Endereço")}});
    defineConsulta(
        {rotas::CadastroSiglas::selectSiglas(), rotas::CadastroSiglas::condicaoEmpresa(), QStringLiteral("SIGLA")});
    dados().defineParametro(QStringLiteral("COD_EMP"), contexto().vCodEmpresa);
    abreSemFiltro();
}

TfrmConsRota::TfrmConsRota(TDM& dm, QWidget* parent) : TfrmConsNovos(dm.Conec(), dm.interacao(), parent)
{
    setObjectName(QStringLiteral("frmConsRota"));
    setWindowTitle(QStringLiteral("Consulta de Rotas"));
    defineColunas(
        {{QStringLiteral("COD"), QStringLiteral(" Código "), QStringLiteral("CAST(R.COD AS VARCHAR(11))")},
         {QStringLiteral("SIGLA_ORIGEM"), QStringLiteral(" Sigla Origem"), QStringLiteral("R.SIGLA_ORIGEM")},
         {QStringLiteral("ORIGEM"), QStringLiteral(" Origem"), QStringLiteral("SGO.ENDERECO")},
         {QStringLiteral("SIGLA_DESTINO"), QStringLiteral(" Sigla Destino"), QStringLiteral("R.SIGLA_DESTINO")},
         {QStringLiteral("DESTINO"), QStringLiteral(" Destino "), QStringLiteral("SGD.ENDERECO")},
         {QStringLiteral("DISTANCIA_TOTAL"), QStringLiteral(" Distância"),
          QStringLiteral("CAST(R.DISTANCIA_TOTAL AS VARCHAR(30))")}});
    defineConsulta(
        {rotas::CadastroRotas::selectRotas(), QStringLiteral("R.COD_EMP = :COD_EMP"), QStringLiteral("R.COD")});
    dados().defineParametro(QStringLiteral("COD_EMP"), contexto().vCodEmpresa);
    abreSemFiltro();
}

}  // namespace tarvo::ui
