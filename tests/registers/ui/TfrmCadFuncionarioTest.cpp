/*
 * Checks that an employee saved while company 1 is active can be picked from the employee search
 * opened under company 2. The registration window is driven through its buttons and fields, and
 * the stored row is read back with SQL. A standalone search window is then filtered, and its
 * choice is captured through its escolhido signal.
 */
#include "db/DataSet.h"
#include "registers/ui/ConsultasCadastros.h"
#include "registers/ui/TfrmCadFuncionario.h"
#include "shell/login/JanelaComBanco.h"
#include "shell/ui/TfrmConsNovos.h"

#include <QDateEdit>
#include <QPushButton>

using namespace tarvo;

namespace {

class TfrmCadFuncionarioTest : public teste::JanelaComBanco<ui::TfrmCadFuncionario> {};

// An employee registered under one company is offered under another: employees are shared.
TEST_F(TfrmCadFuncionarioTest, FuncionarioCompartilhadoEntreEmpresas)
{
    contexto().vCodEmpresa = 1;
    abre();
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Cadastro de Funcionários"));
    clica("novo");
    EXPECT_EQ(filho<QDateEdit>("dtAdmissao")->date(), QDate::currentDate());
    digita("edtNome", QStringLiteral("jose motorista"));
    digita("edtCpf", QStringLiteral("12345678909"));
    clica("gravar");
    // Any message shown while saving means the record was refused; the joined messages are printed
    // when the expectation fails.
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(QLatin1Char('|')).toStdString();
    // The expected text shows code 1, the name stored in upper case, and the eleven CPF digits
    // stored with dots and a dash.
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COD_FUN || NOME_FUN || CPF_FUN FROM FUNCIONARIO")),
              QStringLiteral("1JOSE MOTORISTA123.456.789-09"));
    janela->close();

    contexto().vCodEmpresa = 2;
    // QPointer turns null if the window is destroyed on its own, so the delete at the end never
    // touches a freed object.
    QPointer<ui::TfrmConsNovos> consulta = new ui::TfrmConsNovos(dm->Conec(), operador, ui::consultas::funcionarios());
    consulta->Tag = 1;
    QVariantMap escolhido;
    QObject::connect(consulta.data(), &ui::TfrmConsNovos::escolhido,
                     [&](const QVariantMap& linha) { escolhido = linha; });
    consulta->show();
    auto* filtro = consulta->findChild<QLineEdit*>(QStringLiteral("edtFiltro"));
    QTest::keyClicks(filtro, QStringLiteral("motor"));
    QTest::keyClick(filtro, Qt::Key_Return);
    // Typing only part of the name, "motor", must still find the one employee after the company
    // switch.
    EXPECT_EQ(consulta->dados().quantidade(), 1);
    QTest::mouseClick(consulta->findChild<QPushButton*>(QStringLiteral("btnLocalizar")), Qt::LeftButton);
    EXPECT_EQ(escolhido.value(QStringLiteral("COD_FUN")).toInt(), 1);
    delete consulta.data();
}

}  // namespace
