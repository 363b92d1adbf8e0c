/*
 * Exercises the vehicle registration window against a database: per-company numbering and
 * visibility, the owner panel that follows the own-vehicle checkbox, and the captions and fit of
 * the edit page. The fixture helper cadastra creates a vehicle by pressing novo, typing the plate
 * and saving. Tests switch company by changing vCodEmpresa before abre, then check the screen, the
 * stored rows through SQL, and the vehicle search window.
 */
#include "db/DataSet.h"
#include "registers/ui/ConsultasCadastros.h"
#include "registers/ui/TfrmCadVeiculo.h"
#include "shell/login/JanelaComBanco.h"
#include "shell/ui/TelaPequena.h"
#include "shell/ui/TfrmConsNovos.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>

using namespace tarvo;

namespace {

class TfrmCadVeiculoTest : public teste::JanelaComBanco<ui::TfrmCadVeiculo> {
protected:
    // Looks the panel up by object name on each call, so it reflects the state after every click.
    bool painelVisivel() const { return filho<QWidget>("pnlProprietario")->isVisible(); }

    void cadastra(const QString& placa)
    {
        clica("novo");
        digita("edtPlaca", placa);
        clica("gravar");
    }
};

// Vehicles are numbered within the company and each company sees only its own.
TEST_F(TfrmCadVeiculoTest, CodigoPorEmpresaEFiltroVazio)
{
    contexto().vCodEmpresa = 1;
    abre();
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Cadastro de Veiculos"));
    cadastra(QStringLiteral("abc1d23"));
    cadastra(QStringLiteral("xyz9876"));
    janela->close();

    contexto().vCodEmpresa = 2;
    abre();
    // The list loaded under company 2 starts empty although company 1 already holds two vehicles.
    EXPECT_EQ(janela->cadastro().veiculos().quantidade(), 0);
    cadastra(QStringLiteral("qwe4r56"));
    clica("btnFiltro");
    // Pressing the filter button with an empty field fills it with the SQL wildcard % and lists
    // everything of the current company, here one vehicle.
    EXPECT_EQ(filho<QLineEdit>("edtFiltro")->text(), QStringLiteral("%"));
    EXPECT_EQ(janela->cadastro().veiculos().quantidade(), 1);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(QLatin1Char('|')).toStdString();
    // Codes restart per company (1:1, 1:2, then 2:1), plates are stored in upper case, and each
    // vehicle saved through cadastra gets ownership P.
    EXPECT_EQ(
        home.valor(QStringLiteral("SELECT LIST(COD_EMP || ':' || COD || ':' || PLACA || ':' || PROPRIEDADE_VEIC, ' ') "
                                  "FROM (SELECT * FROM VEICULOS ORDER BY COD_EMP, COD)")),
        QStringLiteral("1:1:ABC1D23:P 1:2:XYZ9876:P 2:1:QWE4R56:P"));

    // Built while company 2 is still current, so only the one vehicle registered here may be
    // listed.
    auto* consulta = new ui::TfrmConsNovos(dm->Conec(), operador, ui::consultas::veiculos());
    EXPECT_EQ(consulta->dados().quantidade(), 1) << "só os veículos da empresa atual";
    delete consulta;
}

TEST_F(TfrmCadVeiculoTest, PainelDoProprietarioSegueVeiculoProprio)
{
    contexto().vCodEmpresa = 1;
    abre();
    clica("novo");
    EXPECT_TRUE(filho<QCheckBox>("chkVeiculoProprio")->isChecked());
    EXPECT_FALSE(painelVisivel());
    // Unchecking the own-vehicle box shows the panel where the owner's name and RNTRC are typed.
    clica("chkVeiculoProprio");
    EXPECT_TRUE(painelVisivel());
    digita("edtNomeProprietario", QStringLiteral("joao transportes"));
    digita("edtRntrc", QStringLiteral("12345678"));
    clica("chkVeiculoProprio");
    EXPECT_FALSE(painelVisivel());
    // The owner's name and RNTRC typed while the box was off are still stored, next to ownership
    // P, after the box was checked again.
    clica("gravar");
    EXPECT_EQ(home.valor(QStringLiteral("SELECT PROPRIEDADE_VEIC || P_NOME || CAST(P_RNTRC AS INTEGER) FROM VEICULOS")),
              QStringLiteral("PJOAO TRANSPORTES12345678"));

    clica("alterar");
    // Unchecking and saving turns the stored ownership into T, and the panel stays visible after
    // the save.
    clica("chkVeiculoProprio");
    clica("gravar");
    EXPECT_TRUE(painelVisivel()) << "a linha de terceiro mostra o proprietário";
    EXPECT_EQ(home.valor(QStringLiteral("SELECT PROPRIEDADE_VEIC FROM VEICULOS")), QStringLiteral("T"));
}

// Each list has the caption of what it holds: wheel types under "Tipo de Rodado", body types
// under "Tipo de Carroceria"; the edit page fits a 1366x768 screen.
TEST_F(TfrmCadVeiculoTest, RotulosDosTiposENaTelaPequena)
{
    contexto().vCodEmpresa = 1;
    abre();
    clica("novo");
    // Finds the caption a QFormLayout pairs with a field, or an empty string when the field's
    // parent has no form layout.
    const auto rotulo = [this](const char* combo) {
        QWidget* campo = filho<QWidget>(combo);
        auto* form = qobject_cast<QFormLayout*>(campo->parentWidget()->layout());
        return form ? qobject_cast<QLabel*>(form->labelForField(campo))->text().trimmed() : QString();
    };
    // The list named cbTipoCarroceria holds the wheel types, Truck first, and is the one captioned
    // Tipo de Rodado; cbTipoRodado holds the body types.
    EXPECT_EQ(filho<QComboBox>("cbTipoCarroceria")->itemText(0), QStringLiteral("Truck"));
    EXPECT_EQ(rotulo("cbTipoCarroceria"), QStringLiteral("Tipo de Rodado :"));
    EXPECT_EQ(filho<QComboBox>("cbTipoRodado")->itemText(1), QStringLiteral("Aberta"));
    EXPECT_EQ(rotulo("cbTipoRodado"), QStringLiteral("Tipo de Carroceria :"));
    const QStringList problemas = teste::confereTelaPequena(*janela, QStringLiteral("veiculo"));
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
