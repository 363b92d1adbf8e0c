/*
 * Drives the client register window, opened with a worker list that it needs. The first test
 * covers a new client's defaults and how city, country and the CONEMB box fill the row, and the
 * second covers CNPJs with letters. The third covers the confirmations asked for a bad document or
 * a missing city, answered through operador.respostas. The last two cover the in-line mode used by
 * the CT-e window, and F2 on the edit page, which opens TfrmBuscaCNPJ over a local HTTP server and
 * fills the row from the company found.
 */
#include "registers/ServidorReceitaTeste.h"
#include "registers/ui/TfrmBuscaCNPJ.h"
#include "registers/ui/TfrmCadCliente.h"
#include "shell/TListaMultiThread.h"
#include "shell/login/JanelaComBanco.h"
#include "shell/ui/TelaPequena.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace tarvo;

namespace {

class TfrmCadClienteTest : public teste::JanelaComBanco<ui::TfrmCadCliente> {
protected:
    // Reads from the current row of the client data set rather than the widgets, so checks see
    // what would be stored.
    QVariant campo(const char* nome) const { return janela->cadastro().clientes().valor(QString::fromLatin1(nome)); }

    // Picks the combo's item whose text holds `texto`, as the operator does.
    void escolheItem(const char* combo, const QString& texto)
    {
        auto* c = filho<QComboBox>(combo);
        const int indice = c->findText(texto, Qt::MatchContains);
        // findText gives -1 when no item matches, and the assertion leaves the helper before
        // choosing that index.
        ASSERT_GE(indice, 0) << texto.toStdString();
        escolhe(combo, indice);
    }

    TListaMultiThread trabalhadores;
};

TEST_F(TfrmCadClienteTest, NovoClienteComPadroesCidadePaisEConemb)
{
    abre(trabalhadores);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Cadastro de Clientes"));
    clica("novo");
    // A new client starts as F, with country code 1058 named BRASIL, and the document label reads
    // Identidade.
    EXPECT_EQ(campo("FJ_CLI"), QStringLiteral("F"));
    EXPECT_EQ(campo("COD_PAIS").toInt(), 1058);
    EXPECT_EQ(campo("PAIS"), QStringLiteral("BRASIL"));
    EXPECT_EQ(filho<QComboBox>("cbPais")->currentText(), QStringLiteral("BRASIL"));
    EXPECT_EQ(filho<QLabel>("lblDocumento")->text(), QStringLiteral("Identidade"));
    // Index 1 of the person/entity choice switches the label to Insc. Estadual and stores FJ_CLI
    // as J, as the row read below shows.
    escolhe("rgFisicaJuridica", 1);
    EXPECT_EQ(filho<QLabel>("lblDocumento")->text(), QStringLiteral("Insc. Estadual"));

    digita("edtRazaoSocial", QStringLiteral("transportes um"));
    escolheItem("cbCidade", QStringLiteral("/ MT - 5105507"));
    // The city is cut to the column's 30 characters, while the combo keeps the full name.
    EXPECT_EQ(campo("CIDRES_CLI"), QStringLiteral("Vila Bela da Santíssima Trinda")) << "cortado ao tamanho da coluna";
    EXPECT_EQ(campo("ESTRES_CLI"), QStringLiteral("MT"));
    escolheItem("cbPais", QStringLiteral("AFEGANISTAO"));
    EXPECT_EQ(campo("PAIS"), QStringLiteral("AFEGANISTAO"));
    // Choosing BRASIL again brings back 1058, so the code follows the chosen country.
    escolheItem("cbPais", QStringLiteral("BRASIL"));
    EXPECT_EQ(campo("COD_PAIS").toInt(), 1058);
    clica("chkGeraConemb");
    EXPECT_EQ(campo("GERACONEMB"), QStringLiteral("S"));
    clica("gravar");
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(QLatin1Char('|')).toStdString();
    // The row starts with code 1, the upper-cased name, J, S for CONEMB, MT and BRASIL.
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COD_CLI || NOME_CLI || FJ_CLI || GERACONEMB || ESTRES_CLI || PAIS || "
                                        "ATIVO_CLI || BLOQUEADO_CLI || CONTROLAR_LIMITE || IMP_SALDO_PENDENTE_CLI || "
                                        "TIPO_CREDITO_CLI || COD_CLA || COD_CON FROM CLIENTE")),
              QStringLiteral("1TRANSPORTES UMJSMTBRASILSNNNPC11"));

    janela->close();
    // The reopened window lands on the saved client and shows the ticked box and the full city
    // text with state and IBGE code.
    abre(trabalhadores);
    EXPECT_TRUE(filho<QCheckBox>("chkGeraConemb")->isChecked());
    EXPECT_EQ(filho<QComboBox>("cbCidade")->currentText(),
              QStringLiteral("Vila Bela da Santíssima Trindade / MT - 5105507"));
}

// A CNPJ with letters in its root is kept whole and stored with its punctuation.
TEST_F(TfrmCadClienteTest, CnpjAlfanumericoGuardadoComLetras)
{
    abre(trabalhadores);
    clica("novo");
    escolhe("rgFisicaJuridica", 1);
    digita("edtRazaoSocial", QStringLiteral("alfa numerica"));
    // Typed in lower case without punctuation, the CNPJ is stored upper-cased as
    // 12.ABC.345/01DE-35.
    digita("edtCnpjCpf", QStringLiteral("12abc34501de35"));
    escolheItem("cbCidade", QStringLiteral("/ MT - 5105507"));
    clica("gravar");
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(home.valor(QStringLiteral("SELECT CNPJ_CLI FROM CLIENTE WHERE COD_CLI = 1")),
              QStringLiteral("12.ABC.345/01DE-35"));
}

// A CPF/CNPJ whose check digits fail and a missing city are told before saving: "Não" keeps
// the row being edited, "Sim" stores it as typed.
TEST_F(TfrmCadClienteTest, DocumentoInvalidoESemCidadePedemConfirmacao)
{
    struct Caso {
        const char* documento;
        bool comCidade;
        int perguntas;
    };
    // Bad check digits on a CNPJ, a lettered CNPJ and a CPF each ask once. A valid CPF without a
    // city asks once, a bad CNPJ without a city asks twice, and a valid lettered CNPJ with a city
    // asks nothing.
    const Caso casos[] = {{"11.222.333/0001-82", true, 1},  {"12ABC34501DE36", true, 1},
                          {"123.456.789-00", true, 1},      {"123.456.789-09", false, 1},
                          {"11.222.333/0001-82", false, 2}, {"12ABC34501DE35", true, 0}};
    abre(trabalhadores);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.documento);
        operador.mensagens.clear();
        clica("novo");
        digita("edtRazaoSocial", QStringLiteral("cliente"));
        digita("edtCnpjCpf", QString::fromLatin1(c.documento));
        if (c.comCidade)
            escolheItem("cbCidade", QStringLiteral("/ MT - 5105507"));
        clica("gravar");
        // With no answers queued, the first question is answered "Não" and saving stops there.
        // That is why exactly one message appears even for the case with two questions.
        ASSERT_EQ(operador.mensagens.size(), c.perguntas ? 1 : 0) << mensagens().join(QLatin1Char('|')).toStdString();
        if (!c.perguntas) {
            EXPECT_FALSE(janela->cadastro().clientes().editando());
            continue;
        }
        EXPECT_EQ(operador.mensagens[0].tipo, QStringLiteral("PERGUNTA"));
        EXPECT_TRUE(janela->cadastro().clientes().editando()) << "Não mantém a edição";
        operador.mensagens.clear();
        // One "Sim" per question lets the save through, and the number of messages then equals the
        // number of questions.
        operador.respostas = QList<bool>(c.perguntas, true);
        clica("gravar");
        EXPECT_EQ(operador.mensagens.size(), c.perguntas);
        EXPECT_FALSE(janela->cadastro().clientes().editando()) << "Sim grava";
    }
    // Each of the six cases ends with one stored row: five after "Sim" and one saved directly.
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM CLIENTE")).toInt(), 6);
    // confereTelaPequena returns the problems it finds in the window, and an empty list passes.
    const QStringList problemas = teste::confereTelaPequena(*janela, QStringLiteral("cliente"));
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
}

// The CT-e window's in-line registration: a row appended and filled by the opener, the
// window on its edit page, closed by saving.
TEST_F(TfrmCadClienteTest, ModoEmLinhaFechaAoSalvar)
{
    // Built by hand instead of through abre, so that vCadCliCte is set before show.
    janela = new ui::TfrmCadCliente(*dm, trabalhadores);
    janela->vCadCliCte = true;
    // The row is appended and named here before showing, as the CT-e window does.
    janela->cadastro().clientes().insere();
    janela->cadastro().clientes().defineValor(QStringLiteral("NOME_CLI"), QStringLiteral("REMETENTE DA NOTA"));
    janela->show();
    // Index 1 of the tab widget is the edit page.
    EXPECT_EQ(filho<QTabWidget>("Paginas")->currentIndex(), 1);
    operador.respostas = {true};  // stored without a city
    clica("gravar");
    // Saving closes the window, and the pointer may already be null.
    EXPECT_FALSE(janela && janela->isVisible());
    // The defaults F and 1058 were filled into the appended row, even though the opener set only
    // the name.
    EXPECT_EQ(home.valor(QStringLiteral("SELECT NOME_CLI || FJ_CLI || COD_PAIS FROM CLIENTE WHERE COD_CLI = 1")),
              QStringLiteral("REMETENTE DA NOTAF1058"));
}

// F2 on the edit page: a refused query leaves the window open for another try; the found
// company fills the row in edit state (person/entity kept) and "Cancelar" discards it.
TEST_F(TfrmCadClienteTest, BuscaNaReceitaPreencheEmEdicao)
{
    teste::ServidorReceitaTeste servidor;
    dm->GravaIni(QStringLiteral("cnfquiral.ini"), QStringLiteral("ConsultaCNPJ"), servidor.url(),
                 QStringLiteral("URLBase"));
    // Client 7 is the row the fetched data overwrites and Cancelar restores.
    home.executa(QStringLiteral("INSERT INTO CLIENTE (COD_CLI, NOME_CLI) VALUES (7, 'ANTIGO')"));
    abre(trabalhadores);
    filho<QTabWidget>("Paginas")->setCurrentIndex(1);

    QStringList status;
    // Runs inside the modal loop that F2 starts. It waits for the captcha, shown by Confirmar
    // becoming enabled, and sends a wrong captcha. It reads the status right after the click,
    // while the query runs, and again once Confirmar is enabled. Then it types the right answer
    // and presses Enter, which ends the dialog.
    QTimer::singleShot(0, [&] {
        auto* busca = qobject_cast<ui::TfrmBuscaCNPJ*>(QApplication::activeModalWidget());
        ASSERT_NE(busca, nullptr);
        EXPECT_EQ(busca->windowTitle(), QStringLiteral("Busca CNPJ"));
        auto* confirmar = busca->findChild<QPushButton*>(QStringLiteral("btnConfirmar"));
        auto* rotulo = busca->findChild<QLabel*>(QStringLiteral("lblStatus"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return confirmar->isEnabled(); }, 10000));
        QTest::keyClicks(busca->findChild<QLineEdit*>(QStringLiteral("edtCNPJ")), QStringLiteral("12345678000195"));
        QTest::keyClicks(busca->findChild<QLineEdit*>(QStringLiteral("edtCaptcha")), QStringLiteral("errado"));
        confirmar->click();
        status << rotulo->text();
        ASSERT_TRUE(QTest::qWaitFor([&] { return confirmar->isEnabled(); }, 10000));
        status << rotulo->text();
        auto* captcha = busca->findChild<QLineEdit*>(QStringLiteral("edtCaptcha"));
        captcha->clear();
        QTest::keyClicks(captcha, QStringLiteral("abcd"));
        QTest::keyClick(captcha, Qt::Key_Return);
    });
    // F2 returns only after the dialog closes, so the checks below see the filled row.
    QTest::keyClick(janela.data(), Qt::Key_F2);

    EXPECT_EQ(status,
              (QStringList{QStringLiteral("Buscando Dados na Receita..."), QStringLiteral("Erro ao Consultar...")}));
    EXPECT_EQ(janela->cadastro().clientes().estado(), db::DataSet::Estado::Editando);
    EXPECT_EQ(campo("NOME_CLI"), QStringLiteral("TRANSPORTES ÁGUIA & FILHOS LTDA"));
    EXPECT_EQ(filho<QLineEdit>("edtRazaoSocial")->text(), QStringLiteral("TRANSPORTES ÁGUIA & FILHOS LTDA"));
    EXPECT_EQ(campo("CNPJ_CLI"), QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(campo("CEPRES_CLI"), QStringLiteral("01310-100"));
    // The phone keeps only its digits, and the municipality comes from the IBGE code, so the city
    // is stored as "São Paulo" rather than the result's "SAO PAULO".
    EXPECT_EQ(campo("TELRES_CLI"), QStringLiteral("1133334444"));
    EXPECT_EQ(campo("CODIGO_IBGE").toInt(), 3550308);
    EXPECT_EQ(campo("CIDRES_CLI"), QStringLiteral("São Paulo"));
    // FJ_CLI stays F even for a CNPJ, keeping the choice already on the row.
    EXPECT_EQ(campo("FJ_CLI"), QStringLiteral("F"));

    // Cancelar discards the whole fill, so neither the row nor the table changed.
    clica("cancelar");
    EXPECT_EQ(campo("NOME_CLI"), QStringLiteral("ANTIGO"));
    EXPECT_EQ(home.valor(QStringLiteral("SELECT NOME_CLI FROM CLIENTE WHERE COD_CLI = 7")), QStringLiteral("ANTIGO"));
}

}  // namespace
