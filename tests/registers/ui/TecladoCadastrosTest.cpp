/*
 * Walks the keyboard path of each register window. Each entry of janelas() says how to build the
 * window, names its "Novo" button and the boxes Enter must visit in order, and may name a box
 * whose F2 opens a look-up. The single test shows each window and clicks Novo. It then presses
 * Enter on the focused widget until focus lands on a push button, vanishes or returns to a box
 * already visited, and compares the visited names with the expected list.
 */
#include "registers/ui/TfrmCadCentroCusto.h"
#include "registers/ui/TfrmCadCfop.h"
#include "registers/ui/TfrmCadCliente.h"
#include "registers/ui/TfrmCadFuncionario.h"
#include "registers/ui/TfrmCadUnidade.h"
#include "registers/ui/TfrmCadVeiculo.h"
#include "registers/ui/TfrmCadViagemProduto.h"
#include "shell/ShellComBanco.h"
#include "shell/TListaMultiThread.h"
#include "shell/ui/TfrmCadGrupo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace tarvo;

namespace {

struct Janela {
    const char* nome;
    // Builds the window from the data module and the worker list; only the client register's
    // lambda passes the list on.
    std::function<QWidget*(TDM&, TListaMultiThread&)> cria;
    const char* novo;                  // the toolbar's "Novo"
    QStringList caminho;               // the editable boxes Enter walks from the first one, in the order shown
    const char* consultaF2 = nullptr;  // the box whose F2 opens a look-up
    const char* consulta = nullptr;    // and the look-up's object name
};

// Builds windows whose constructor takes only the data module, ignoring the worker list.
template <typename T>
QWidget* cria(TDM& dm, TListaMultiThread&)
{
    return new T(dm);
}

// Returns the widget's object name, or "(nenhum)" for no widget, so a lost focus still prints in a
// failure.
QString nome(const QWidget* w)
{
    return w ? w->objectName() : QStringLiteral("(nenhum)");
}

const QList<Janela>& janelas()
{
    // The Novo button is named "novo" in some windows and "btnNovo" in others. Only the products
    // entry checks F2, expecting edtUnidade to open frmConsUnidade.
    static const QList<Janela> lista{
        {"clientes",
         [](TDM& dm, TListaMultiThread& t) -> QWidget* { return new ui::TfrmCadCliente(dm, t); },
         "novo",
         {"edtRazaoSocial", "rgFisicaJuridica", "edtFantasia", "edtCnpjCpf", "edtDocumento", "edtSuframa",
          "edtImpostoRenda", "chkGeraConemb", "edtEndereco", "edtNumero", "edtBairro", "cbCidade", "edtCep", "cbPais",
          "edtEmail"}},
        {"funcionarios",
         cria<ui::TfrmCadFuncionario>,
         "novo",
         {"dtAdmissao", "dtDemissao", "edtNome", "edtCpf", "edtDocumento", "edtEndereco", "edtBairro", "edtCidade",
          "edtCep", "cbEstado", "edtTelefone", "edtCelular", "edtObs"}},
        {"veiculos",
         cria<ui::TfrmCadVeiculo>,
         "novo",
         {"edtRenavam", "cbUF", "edtPlaca", "edtTara", "edtCapacidadeKg", "edtCapacidadeM3", "cbTipoCarroceria",
          "cbTipoRodado", "cbTipoVeiculo", "chkVeiculoProprio"}},
        {"cfop", cria<ui::TfrmCadCfop>, "novo", {"edtCfop", "edtDescricao"}},
        {"centros de custo",
         cria<ui::TfrmCadCentroCusto>,
         "btnNovo",
         {"edtConta", "edtDescricao", "cbTipo", "cbReceitaDespesa", "cbDebitoCredito", "cbIdentificacao",
          "cbCombustivel"}},
        {"unidades", cria<ui::TfrmCadUnidade>, "btnNovo", {"edtUnidade"}},
        {"produtos",
         cria<ui::TfrmCadViagemProduto>,
         "btnNovo",
         {"edtProduto", "edtUnidade"},
         "edtUnidade",
         "frmConsUnidade"},
        {"grupos", cria<ui::TfrmCadGrupo>, "btnNovo", {"edtGrupo"}},
    };
    return lista;
}

class TecladoCadastrosTest : public teste::ShellComBanco {
protected:
    void SetUp() override
    {
        ShellComBanco::SetUp();
        contexto().vCodEmpresa = 1;
    }
    // Lives as long as the fixture, so windows built with it can use it while they are open.
    TListaMultiThread trabalhadores;
};

// Every register: the first box has the focus after "Novo", Enter walks the editable boxes in
// the order they are shown (read-only boxes are skipped) and F2 opens the look-up of its box.
TEST_F(TecladoCadastrosTest, NovoEnterEF2)
{
    for (const Janela& j : janelas()) {
        SCOPED_TRACE(j.nome);
        // The QPointer turns null if the window deletes itself, which keeps the delete at the end
        // from touching freed memory.
        QPointer<QWidget> janela = j.cria(*dm, trabalhadores);
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.data()));
        auto* novo = janela->findChild<QAbstractButton*>(QString::fromLatin1(j.novo));
        ASSERT_NE(novo, nullptr);
        QTest::mouseClick(novo, Qt::LeftButton);
        QStringList caminho;
        // The cap of 40 Enters stops a focus cycle that never reaches a button or a visited box.
        for (int i = 0; i < 40; ++i) {
            QWidget* foco = QApplication::focusWidget();
            // Check boxes and radio buttons belong to the path; any other button, such as a save
            // button after the last box, ends it.
            const bool botao = qobject_cast<QAbstractButton*>(foco) && !qobject_cast<QCheckBox*>(foco) &&
                               !qobject_cast<QRadioButton*>(foco);
            if (!foco || botao || caminho.contains(nome(foco)))
                break;
            caminho << nome(foco);
            // Each line edit on the path must be editable, since read-only boxes are to be skipped
            // by Enter.
            if (auto* caixa = qobject_cast<QLineEdit*>(foco)) {
                EXPECT_FALSE(caixa->isReadOnly()) << nome(foco).toStdString();
            }
            QTest::keyClick(foco, Qt::Key_Return);
        }
        EXPECT_EQ(caminho, j.caminho);
        if (j.consultaF2) {
            auto* caixa = janela->findChild<QWidget*>(QString::fromLatin1(j.consultaF2));
            ASSERT_NE(caixa, nullptr);
            caixa->setFocus();
            QString aberta;
            // The zero-delay timer runs inside the modal loop that F2 starts, records the
            // look-up's name and closes it. A modal widget that is the register window itself is
            // ignored.
            QTimer::singleShot(0, [&] {
                if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != janela) {
                    aberta = modal->objectName();
                    modal->close();
                }
            });
            QTest::keyClick(caixa, Qt::Key_F2);
            // If F2 opens nothing modal, this wait still lets the timer run, so aberta stays empty
            // and the comparison below fails with a readable value.
            QTest::qWait(10);
            EXPECT_EQ(aberta, QString::fromLatin1(j.consulta));
        }
        // Each window is destroyed before the next one is built.
        delete janela.data();
    }
}

}  // namespace
