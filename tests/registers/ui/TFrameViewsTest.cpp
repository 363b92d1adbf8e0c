/*
 * Checks TFrameViews, which opens named views (Visao) on demand over one connection and serves
 * each as a data set, an item model or a filled combo box. The views covered are municipalities,
 * vehicles, the CST list and the MDF-e units. Vehicles are limited to the company set in
 * contexto() before the frame is built. Closing a view empties its model.
 */
#include "shell/ui/TFrameViews.h"

#include "db/DataSet.h"
#include "registers/ui/FonteVisoesCadastros.h"
#include "shell/Contexto.h"
#include "support/HomeTemporaria.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <gtest/gtest.h>

using namespace tarvo;
using Visao = ui::TFrameViews::Visao;

namespace {

TEST(TFrameViews, VisoesDoBancoEDaMemoria)
{
    teste::HomeTemporaria home;
    home.executa(QStringLiteral("INSERT INTO VEICULOS (COD, COD_EMP, PLACA, RENAVAM) VALUES (1, 1, 'ABC1D23', '123')"));
    home.executa(QStringLiteral("INSERT INTO VEICULOS (COD, COD_EMP, PLACA, RENAVAM) VALUES (2, 2, 'XYZ9Z99', '456')"));
    db::Conexao conexao(home.parametros());
    conexao.conecta();
    // Vehicle 2 belongs to company 2, so with company 1 current only ABC1D23 is listed.
    contexto().vCodEmpresa = 1;
    ui::TFrameViews visoes(conexao, ui::fonteVisoesCadastros());
    // Building the frame does not show it.
    EXPECT_FALSE(visoes.isVisible());

    visoes.abre(Visao::Municipios);
    db::DataSet& municipios = *visoes.dados(Visao::Municipios);
    ASSERT_TRUE(municipios.localiza(QStringLiteral("CODIGO_MUNICIPIO"), 3550308));
    // DESC_MOST is DESCRICAO followed by " / ", the state, " - " and the IBGE code, for example
    // "... / SP - 3550308".
    EXPECT_EQ(municipios.valor(QStringLiteral("DESC_MOST")).toString(),
              municipios.valor(QStringLiteral("DESCRICAO")).toString() + QStringLiteral(" / SP - 3550308"));
    EXPECT_EQ(visoes.modelo(Visao::Municipios)->headerData(1, Qt::Horizontal).toString(), QStringLiteral("IBGE"));

    visoes.abre(Visao::Veiculos);
    QAbstractItemModel* veiculos = visoes.modelo(Visao::Veiculos);
    ASSERT_EQ(veiculos->rowCount(), 1) << "só os veículos da empresa atual";
    EXPECT_EQ(veiculos->index(0, 1).data().toString(), QStringLiteral("ABC1D23"));

    QComboBox cst;
    // The combo shows a text column, while column 0 of its model keeps the code: at index 3 the
    // text is "Não tributada" and the code is 41.
    visoes.ligaCombo(&cst, Visao::CST, 1);
    ASSERT_EQ(cst.count(), 6);
    cst.setCurrentIndex(3);
    EXPECT_EQ(cst.currentText(), QStringLiteral("Não tributada"));
    EXPECT_EQ(cst.model()->index(3, 0).data().toString(), QStringLiteral("41"));
    // The MDF-e units view is read here without a call to abre.
    EXPECT_EQ(visoes.modelo(Visao::UnidadesMDFe)->index(1, 1).data().toString(), QStringLiteral("TONELADA"));

    // The model pointer taken earlier stays usable after fecha and reports no rows.
    visoes.fecha(Visao::Veiculos);
    EXPECT_EQ(veiculos->rowCount(), 0);
}

}  // namespace
