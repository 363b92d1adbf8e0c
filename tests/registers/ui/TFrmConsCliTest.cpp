/*
 * Drives the client look-up window through JanelaComBanco's helpers over four clients: three
 * active and one inactive. The clients include one CPF, one plain CNPJ and one CNPJ with letters.
 * The search combo picks code, name or CPF/CNPJ mode, and results are read back as client codes
 * from the window's data set. The second test checks that confirming a row emits clienteEscolhido
 * with the window's Tag as target and closes the window, and that the chosen mode returns on the
 * next opening.
 */
#include "db/DataSet.h"
#include "registers/ui/TFrmConsCli.h"
#include "shell/login/JanelaComBanco.h"

#include <QGroupBox>

using namespace tarvo;

namespace {

class TFrmConsCliTest : public teste::JanelaComBanco<ui::TFrmConsCli> {
protected:
    void SetUp() override
    {
        JanelaComBanco::SetUp();
        home.executa(
            QStringLiteral("INSERT INTO CLIENTE (COD_CLI, NOME_CLI, CNPJ_CLI) VALUES (1, 'ALFA', '123.456.789-01')"));
        home.executa(QStringLiteral(
            "INSERT INTO CLIENTE (COD_CLI, NOME_CLI, CNPJ_CLI) VALUES (2, 'BETA', '12.345.678/0001-90')"));
        home.executa(QStringLiteral(
            "INSERT INTO CLIENTE (COD_CLI, NOME_CLI, CNPJ_CLI) VALUES (3, 'ALFA ANTIGA', '12.ABC.345/01DE-35')"));
        // ATIVO_CLI 'N' keeps client 4 out of every search, as the cases expecting no 4 show.
        home.executa(
            QStringLiteral("INSERT INTO CLIENTE (COD_CLI, NOME_CLI, CNPJ_CLI, ATIVO_CLI) VALUES (4, 'ALFA INATIVA', "
                           "'987.654.321-00', 'N')"));
    }

    // Reads COD_CLI from each row the window currently lists, in order.
    QList<int> codigos()
    {
        QList<int> lista;
        db::DataSet& dados = janela->dados();
        for (int i = 0; i < dados.quantidade(); ++i)
            lista << dados.valorNaLinha(i, QStringLiteral("COD_CLI")).toInt();
        return lista;
    }
};

TEST_F(TFrmConsCliTest, PesquisaPorCodigoNomeECnpjCpf)
{
    struct Caso {
        int modo;
        QString texto;
        QList<int> esperados;
    };
    // Modes are 0 code, 1 name and 2 CPF/CNPJ. A blank code lists all active clients, the name
    // search ignores case, and the quote-laden text is searched as plain text, finding nothing and
    // raising no message. Documents match with or without punctuation and in either letter case.
    const QList<Caso> casos{
        {0, {}, {1, 2, 3}},
        {0, QStringLiteral("2"), {2}},
        {0, QStringLiteral("4"), {}},
        {1, QStringLiteral("alfa"), {1, 3}},
        {1, QStringLiteral("' OR ''='"), {}},
        {2, QStringLiteral("12345678901"), {1}},
        {2, QStringLiteral("12.345.678/0001-90"), {2}},
        {2, QStringLiteral("12345678000190"), {2}},
        {2, QStringLiteral("12abc34501de35"), {3}},
        {2, QStringLiteral("98765432100"), {}},
    };
    abre();
    for (const Caso& caso : casos) {
        escolhe("cbConsultarPor", caso.modo);
        digita("edtPesquisa", caso.texto);
        clica("btnOK");
        EXPECT_EQ(codigos(), caso.esperados) << caso.modo << " " << caso.texto.toStdString();
    }
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_F(TFrmConsCliTest, EscolhaVaiAoAlvoEModoFicaLembrado)
{
    abre();
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Consulta de Cliente"));
    EXPECT_EQ(filho<QGroupBox>("gbPesquisa")->title(), QStringLiteral("Código"));
    // Tag sets the target sent back with the signal, and Tomador arrives as 5 in the expectation
    // below.
    janela->Tag = int(ui::AlvoConsultaCliente::Tomador);
    QList<QVariantList> escolhas;
    QObject::connect(janela.data(), &ui::TFrmConsCli::clienteEscolhido, [&](int alvo, int codigo, const QString& nome) {
        escolhas << QVariantList{alvo, codigo, nome};
    });
    escolhe("cbConsultarPor", 1);
    digita("edtPesquisa", QStringLiteral("beta"));
    clica("btnOK");
    // btnOK runs the search, and btnLocalizar confirms the current row.
    clica("btnLocalizar");
    EXPECT_EQ(escolhas, (QList<QVariantList>{{5, 2, QStringLiteral("BETA")}}));
    // The window may be gone once it closes, so the check also passes on a null pointer.
    EXPECT_FALSE(janela && janela->isVisible());

    abre();
    // Reopened, the window comes back in name mode, and the group box title follows the mode.
    EXPECT_EQ(filho<QComboBox>("cbConsultarPor")->currentIndex(), 1);
    EXPECT_EQ(filho<QGroupBox>("gbPesquisa")->title(), QStringLiteral("Nome"));
}

}  // namespace
