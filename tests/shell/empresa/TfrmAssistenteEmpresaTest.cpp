/*
 * Drives the three-step company wizard on the real database through its widget names. After each
 * action it checks the messages the operator saw, the step label, the focus and the rows written.
 * The fixture fills step 1 with a valid company whose city is picked by its item data, and each
 * test then removes or changes one thing. Tests that expect a modal dialog arm aoAbrir before the
 * click that opens it, because the click only returns once that dialog is closed. Saved rows are
 * read back as one concatenated string per table, so one comparison covers many columns.
 */
#include "engine/seguranca/RepositorioCertificados.h"
#include "shell/empresa/ui/TfrmAssistenteEmpresa.h"
#include "shell/login/JanelaComBanco.h"
#include "shell/ui/TelaPequena.h"
#include "shell/ui/TfrmSelecionaCertificado.h"
#include "support/Ambiente.h"
#include "JanelaModal.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace tarvo;

namespace {

// Item data of the Curitiba entry in the city box; the saved company row is expected to hold
// Curitiba, PR and this value.
const QString kCuritiba = QStringLiteral("4106902");

class TfrmAssistenteEmpresaTest : public teste::JanelaComBanco<ui::TfrmAssistenteEmpresa> {
protected:
    // Step 1 complete except for what a case leaves out.
    void preenchePasso1(const QString& cnpj, const QString& razao = QStringLiteral("TRANSPORTES RAPIDOS LTDA"))
    {
        // Each box is typed and left with Tab by digita, so whatever the window does when a box is
        // left runs as it would for the operator.
        digita("edtCnpj", cnpj);
        digita("edtRazao", razao);
        digita("edtEndereco", QStringLiteral("RUA DAS FLORES"));
        digita("edtNumero", QStringLiteral("100"));
        digita("edtBairro", QStringLiteral("CENTRO"));
        escolhe("cbCidade", filho<QComboBox>("cbCidade")->findData(kCuritiba));
    }

    QString passo() const { return filho<QLabel>("lblPasso")->text(); }
    // Runs a query with its :cod parameter bound to cod and returns the single value, used to read
    // back the rows of one company or user.
    QVariant valor(const QString& sql, int cod) const { return home.valor(sql, {{QStringLiteral("cod"), cod}}); }
};

TEST_F(TfrmAssistenteEmpresaTest, PrimeiroPassoValidadoNaOrdem)
{
    abre(0);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Cadastro de Empresas"));
    EXPECT_EQ(passo(), QStringLiteral("Passo 1/3 - Dados Da Empresa"));
    EXPECT_FALSE(filho<QPushButton>("btnVoltar")->isEnabled());
    EXPECT_FALSE(filho<QPushButton>("btnConcluir")->isEnabled());

    struct Caso {
        const char* cnpj;
        const char* limpa;  // the box left empty
        const char* mensagem;
        const char* foco;
    };
    // Each case holds a single fault, so exactly one message is expected and focus must land on
    // that box. The first CNPJ differs from the valid one only in its last digit, the second
    // differs from the accepted alphanumeric one only in its last character, and the third has
    // only ten characters.
    const Caso casos[] = {
        {"11.222.333/0001-82", nullptr, "CNPJ Inválido", "edtCnpj"},
        {"12ABC34501DE36", nullptr, "CNPJ Inválido", "edtCnpj"},
        {"1122233300", nullptr, "CNPJ Inválido", "edtCnpj"},
        {"", nullptr, "Preencha o CNPJ", "edtCnpj"},
        {"11.222.333/0001-81", "edtRazao", "Preencha a Razão Social", "edtRazao"},
        {"11222333000181", "edtEndereco", "Preencha o Endereço", "edtEndereco"},
        {"11222333000181", "edtNumero", "Preencha o Número", "edtNumero"},
        {"11222333000181", "edtBairro", "Preencha o Bairro", "edtBairro"},
    };
    for (const Caso& caso : casos) {
        // Cleared per case so the size check counts only the message of this click.
        operador.mensagens.clear();
        preenchePasso1(QString::fromUtf8(caso.cnpj));
        // Emptying one box after a full fill leaves that box as the only missing field.
        if (caso.limpa)
            digita(caso.limpa, {});
        clica("btnAvancar");
        ASSERT_EQ(operador.mensagens.size(), 1) << caso.mensagem;
        EXPECT_EQ(operador.mensagens[0].mensagem, QString::fromUtf8(caso.mensagem));
        EXPECT_EQ(operador.mensagens[0].titulo, QStringLiteral("Faltam Dados"));
        EXPECT_EQ(operador.mensagens[0].tipo, QStringLiteral("INFO"));
        EXPECT_EQ(passo(), QStringLiteral("Passo 1/3 - Dados Da Empresa")) << caso.mensagem;
        EXPECT_TRUE(filho<QWidget>(caso.foco)->hasFocus()) << caso.mensagem;
    }

    operador.mensagens.clear();
    // Checks that only punctuation is stripped: 12.ABC.345/01DE-35 becomes 12ABC34501DE35 with its
    // letters kept.
    digita("edtCnpj", QStringLiteral("12.ABC.345/01DE-35"));
    EXPECT_EQ(filho<QLineEdit>("edtCnpj")->text(), QStringLiteral("12ABC34501DE35")) << "só a pontuação sai";
    // The last loop case left the district empty, so it is refilled before the city is tested
    // alone.
    digita("edtBairro", QStringLiteral("CENTRO"));
    // Index -1 leaves no city chosen, so the city is the only field still missing.
    escolhe("cbCidade", -1);
    clica("btnAvancar");
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].mensagem, QStringLiteral("Preencha o Município"));

    operador.mensagens.clear();
    escolhe("cbCidade", filho<QComboBox>("cbCidade")->findData(kCuritiba));
    clica("btnAvancar");
    EXPECT_TRUE(operador.mensagens.isEmpty());
    EXPECT_EQ(passo(), QStringLiteral("Passo 2/3 - Dados do Certificado"));
    EXPECT_TRUE(filho<QPushButton>("btnVoltar")->isEnabled());
    // Step 2 is passed with its defaults, so nothing there blocks advancing.
    clica("btnAvancar");
    EXPECT_EQ(passo(), QStringLiteral("Passo 3/3 - Parâmetros"));
    // On the last step Avançar is disabled and Concluir enabled, and Voltar goes back one step.
    EXPECT_FALSE(filho<QPushButton>("btnAvancar")->isEnabled());
    EXPECT_TRUE(filho<QPushButton>("btnConcluir")->isEnabled());
    clica("btnVoltar");
    EXPECT_EQ(passo(), QStringLiteral("Passo 2/3 - Dados do Certificado"));
}

TEST_F(TfrmAssistenteEmpresaTest, NovaEmpresaGravaTudoEDaAcessoATodos)
{
    // A company with code 7 and no user links exists beforehand. The new company must get code 8,
    // and the pair check at the end shows that this older company gains links too.
    home.executa(QStringLiteral("INSERT INTO EMPRESA (COD_EMP, RAZAO_EMP) VALUES (7, 'ANTIGA')"));
    // A second user, so the link counts cover more than the administrator.
    const int comum = criaUsuarioComum();

    abre(0);
    preenchePasso1(QStringLiteral("11.222.333/0001-81"));
    digita("edtFantasia", QStringLiteral("RAPIDOS"));
    escolhe("cbTipoEmpresa", 2);
    clica("btnAvancar");
    // Step 2 opens in homologation with the XMLs folder of the database home as its base, before
    // the test changes both.
    EXPECT_EQ(filho<QComboBox>("cbAmbiente")->currentText(), QStringLiteral("Homologação"));
    EXPECT_EQ(filho<QLineEdit>("edtLocalBase")->text(), home.arquivo(QStringLiteral("XMLs")));
    digita("edtCertificado", QStringLiteral("0A1B2C"));
    digita("edtSenha", QStringLiteral("1234"));
    digita("edtRNTRC", QStringLiteral("12345678"));
    digita("edtCIOT", QStringLiteral("CIOT01"));
    filho<QSpinBox>("spnSerieCte")->setValue(2);
    filho<QSpinBox>("spnNumeroCte")->setValue(150);
    filho<QSpinBox>("spnNumeroCteOs")->setValue(3);
    escolhe("cbAmbiente", 0);
    // The queued folder is the answer the folder dialog is expected to give when btnLocalBase is
    // clicked.
    operador.pastas << QStringLiteral("/dados/rapidos");
    clica("btnLocalBase");
    EXPECT_EQ(filho<QLineEdit>("edtLocalBase")->text(), QStringLiteral("/dados/rapidos"));
    clica("btnAvancar");
    filho<QPlainTextEdit>("memoObservacao")->setPlainText(QStringLiteral("Carga frágil"));
    escolhe("cbUtilizaSeguro", 0);
    clica("btnConcluir");

    EXPECT_TRUE(operador.mensagens.isEmpty()) << qPrintable(operador.mensagens.value(0).detalhe);
    EXPECT_FALSE(janela->isVisible());
    // Codes 1 and 7 exist, so 7 + 1 = 8.
    EXPECT_EQ(janela->CodigoEmpresa(), 8) << "o maior código mais um";
    // Columns are joined by '|' into one value. The last two flags are joined with no separator,
    // hence SS, and the city and state come from the chosen municipality.
    EXPECT_EQ(valor(QStringLiteral("SELECT CNPJ_EMP || '|' || RAZAO_EMP || '|' || FANTASIA_EMP || '|' || CID_EMP || "
                                   "'|' || EST_EMP || '|' || CODIGO_MUNICIPIO || '|' || TIPO_EMP || '|' || PERFIL_EFD "
                                   "|| '|' || TIPO_ATIVIDADE_EFD || '|' || VERSAO_EFD || '|' || TIPO_CARGA_BALANCA || "
                                   "'|' || CADASTRAR_CLIENTE_SEM_CPF || MOSTRAR_SITCLI_PREVENDA "
                                   "FROM EMPRESA WHERE COD_EMP = :cod"),
                    8)
                  .toString(),
              QStringLiteral("11222333000181|TRANSPORTES RAPIDOS LTDA|RAPIDOS|Curitiba|PR|4106902|2|C|1|0|0|SS"));
    // Exactly one general parameter row is created for the new company.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM PARAMETROS WHERE COD_EMP = :cod"), 8).toInt(), 1);
    // Concatenating NULL with || yields NULL, so the nullable certificate path is wrapped in
    // COALESCE. The PDF and MDFe folders are derived from the chosen base: /dados/rapidos plus
    // CTe/PDFs and plus MDFe. The password is checked only for its enc1: prefix, so the result
    // does not depend on the cipher output.
    EXPECT_EQ(valor(QStringLiteral("SELECT SERIE || '|' || NUMERO_INICIAL || '|' || IMPRESSAO || '|' || TIPO_EMISSAO "
                                   "|| '|' || AMBIENTE || '|' || MDFE_HAMBIENTE || '|' || CERTIFICADO_SERIE || '|' || "
                                   "IIF(SENHA STARTING WITH 'enc1:', 'cifrada', SENHA) || '|' || RNTRC || '|' || "
                                   "CIOT || '|' || PASTA_BASE || '|' || PASTA_PDF || "
                                   "'|' || MDFE_PASTA || '|' || CTEOS_NUMERO || '|' || OBSERVACAO || '|' || "
                                   "UTILIZA_SEGURO || '|' || SALVAR_LOGS || '|' || COALESCE(CERTIFICADO_CAMINHO, "
                                   "'nulo') FROM PARAMETROS_CTE WHERE COD_EMP = :cod"),
                    8)
                  .toString(),
              QStringLiteral("2|150|R|0|0|0|0A1B2C|cifrada|12345678|CIOT01|/dados/rapidos|/dados/rapidos/CTe/PDFs|"
                             "/dados/rapidos/MDFe|3|Carga frágil|S|S|nulo"));
    // Counts user and company pairs that have no link. Zero means every user reaches every
    // company, the older company 7 included.
    const QString pares = QStringLiteral(
        "SELECT COUNT(*) FROM USUARIO U CROSS JOIN EMPRESA E WHERE NOT EXISTS (SELECT 1 FROM EMPRESA_USUARIO EU "
        "WHERE EU.COD_USU = U.COD_USU AND EU.COD_EMP = E.COD_EMP)");
    EXPECT_EQ(home.valor(pares).toInt(), 0) << "todo usuário em toda empresa";
    // The common user ends with three links: companies 1, 7 and 8.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM EMPRESA_USUARIO WHERE COD_USU = :cod"), comum).toInt(), 3);
}

TEST_F(TfrmAssistenteEmpresaTest, EdicaoVoltaAEmissaoNormalEPropoeAPastaPadrao)
{
    // Sets old values that saving must reset or keep. Emission type 5 and printing P are expected
    // back as 0 and R, SMTP_SERVIDOR as NULL and the empty base folder as the default.
    // NUMERO_INICIAL 42 is expected to stay, and the plain password to be stored with the prefix.
    home.executa(QStringLiteral(
        "UPDATE PARAMETROS_CTE SET TIPO_EMISSAO = 5, IMPRESSAO = 'P', MDFE_IMP = 'P', PASTA_BASE = NULL, "
        "SMTP_SERVIDOR = 'antigo', NUMERO_INICIAL = 42, SENHA = 'guardada', AMBIENTE = 0 WHERE COD_EMP = 1"));
    abre(1);
    preenchePasso1(QStringLiteral("11222333000181"));
    clica("btnAvancar");
    EXPECT_EQ(filho<QSpinBox>("spnNumeroCte")->value(), 42);
    EXPECT_EQ(filho<QLineEdit>("edtSenha")->text(), QStringLiteral("guardada"));
    EXPECT_EQ(filho<QLineEdit>("edtSenha")->echoMode(), QLineEdit::Password);
    // AMBIENTE 0 is shown as Produção.
    EXPECT_EQ(filho<QComboBox>("cbAmbiente")->currentText(), QStringLiteral("Produção"));
    EXPECT_EQ(filho<QLineEdit>("edtLocalBase")->text(), home.arquivo(QStringLiteral("XMLs")));
    clica("btnAvancar");
    clica("btnConcluir");

    EXPECT_TRUE(operador.mensagens.isEmpty()) << qPrintable(operador.mensagens.value(0).detalhe);
    // The expected 0RR-42 reads TIPO_EMISSAO 0, IMPRESSAO R, MDFE_IMP R, a NULL SMTP server shown
    // as - and NUMERO_INICIAL 42.
    EXPECT_EQ(valor(QStringLiteral("SELECT TIPO_EMISSAO || IMPRESSAO || MDFE_IMP || COALESCE(SMTP_SERVIDOR, '-') || "
                                   "NUMERO_INICIAL || IIF(SENHA STARTING WITH 'enc1:', 'cifrada', SENHA) || PASTA_BASE "
                                   "FROM PARAMETROS_CTE WHERE COD_EMP = :cod"),
                    1)
                  .toString(),
              QStringLiteral("0RR-42cifrada") + home.arquivo(QStringLiteral("XMLs")));
    EXPECT_EQ(valor(QStringLiteral("SELECT RAZAO_EMP FROM EMPRESA WHERE COD_EMP = :cod"), 1).toString(),
              QStringLiteral("TRANSPORTES RAPIDOS LTDA"));
    // Editing company 1 adds no company row.
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")).toInt(), 1);
}

TEST_F(TfrmAssistenteEmpresaTest, FalhaNosParametrosMantemAEmpresaGravadaEAJanelaAberta)
{
    abre(1);
    preenchePasso1(QStringLiteral("11222333000181"), QStringLiteral("NOVO NOME"));
    clica("btnAvancar");
    // A nine-digit RNTRC makes the parameter write fail after the company row is already saved.
    digita("edtRNTRC", QStringLiteral("123456789"));
    clica("btnAvancar");
    clica("btnConcluir");

    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].mensagem, QStringLiteral("Erro ao Gravar Parametros CTe"));
    EXPECT_EQ(operador.mensagens[0].titulo, QStringLiteral("Cadastro de Empresa"));
    EXPECT_EQ(operador.mensagens[0].tipo, QStringLiteral("ERRO"));
    EXPECT_FALSE(operador.mensagens[0].detalhe.isEmpty());
    EXPECT_TRUE(janela->isVisible());
    // The company update is kept although the parameters failed.
    EXPECT_EQ(valor(QStringLiteral("SELECT RAZAO_EMP FROM EMPRESA WHERE COD_EMP = :cod"), 1).toString(),
              QStringLiteral("NOVO NOME"));

    operador.mensagens.clear();
    // The same window retries: back on step 2 the eight-digit RNTRC is accepted, and saving closes
    // the window.
    clica("btnVoltar");
    digita("edtRNTRC", QStringLiteral("12345678"));
    clica("btnAvancar");
    clica("btnConcluir");
    EXPECT_TRUE(operador.mensagens.isEmpty());
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(valor(QStringLiteral("SELECT RNTRC FROM PARAMETROS_CTE WHERE COD_EMP = :cod"), 1).toString(),
              QStringLiteral("12345678"));
}

TEST_F(TfrmAssistenteEmpresaTest, BotaoDoCertificadoTrazOSerialEscolhido)
{
    // A temporary store holding only the imported certificate, so the selection grid has it on row
    // 0.
    QTemporaryDir certificados;
    const TDadosCertificado dados =
        seguranca::RepositorioCertificados(certificados.filePath(QStringLiteral("My")))
            .ImportarArquivo(teste::pastaPki() + QStringLiteral("/empresa.pfx"), teste::senhaPfx());

    abre(1);
    // Set before the button is clicked, because the selection dialog lists this folder.
    janela->pastaCertificados = certificados.path();
    preenchePasso1(QStringLiteral("11222333000181"));
    clica("btnAvancar");
    // Armed before the click because the click blocks in the dialog's own event loop, where the
    // aoAbrir timer acts on the dialog.
    teste::aoAbrir<ui::TfrmSelecionaCertificado>([](ui::TfrmSelecionaCertificado& selecao) {
        selecao.findChild<QTableWidget*>(QStringLiteral("gradeCertificados"))->selectRow(0);
        selecao.findChild<QPushButton*>(QStringLiteral("btnSelecionar"))->click();
    });
    clica("btnCertificado");
    EXPECT_EQ(filho<QLineEdit>("edtCertificado")->text(), dados.NumeroSerie);

    // Cancelling is expected to empty the box instead of keeping the previous serial.
    teste::aoAbrir<ui::TfrmSelecionaCertificado>([](ui::TfrmSelecionaCertificado& selecao) {
        selecao.findChild<QPushButton*>(QStringLiteral("btnCancelar"))->click();
    });
    clica("btnCertificado");
    EXPECT_TRUE(filho<QLineEdit>("edtCertificado")->text().isEmpty()) << "cancelar esvazia a caixa";
}

// Typing top to bottom with Enter fills the boxes in the order they are shown; each step opens
// on its first box; the number boxes say that 0 keeps issuing off; each step fits 1366x768.
TEST_F(TfrmAssistenteEmpresaTest, EnterSegueAOrdemDaTelaENaTelaPequena)
{
    abre(0);
    EXPECT_TRUE(filho<QWidget>("edtCnpj")->hasFocus());
    // Starts with the focused box and adds the focus after each of seven Enter presses, giving
    // eight names.
    QStringList caminho{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        caminho << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(caminho,
              (QStringList{QStringLiteral("edtCnpj"), QStringLiteral("edtRazao"), QStringLiteral("edtFantasia"),
                           QStringLiteral("edtEndereco"), QStringLiteral("edtNumero"), QStringLiteral("edtBairro"),
                           QStringLiteral("cbCidade"), QStringLiteral("edtCep")}));
    // Problems from every step are collected and asserted once at the end, so a failure on one
    // step does not hide the others.
    QStringList problemas = teste::confereTelaPequena(*janela, QStringLiteral("assistente-passo1"));

    preenchePasso1(QStringLiteral("11.222.333/0001-81"));
    clica("btnAvancar");
    EXPECT_TRUE(filho<QWidget>("edtCertificado")->hasFocus());
    for (const char* numero : {"spnNumeroCte", "spnNumeroMdfe", "spnNumeroCteOs"})
        EXPECT_TRUE(filho<QSpinBox>(numero)->toolTip().contains(QStringLiteral("Com 0 a emissão"))) << numero;
    problemas << teste::confereTelaPequena(*janela, QStringLiteral("assistente-passo2"));
    clica("btnAvancar");
    problemas << teste::confereTelaPequena(*janela, QStringLiteral("assistente-passo3"));
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
}

// The city list ignores case and accents as the operator types.
TEST_F(TfrmAssistenteEmpresaTest, CidadeSemAcentos)
{
    abre(0);
    // Lower case without accents must still find the accented entry, and Enter accepts the
    // proposal.
    digitaNaLista("cbCidade", QStringLiteral("sao paulo - sp"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(filho<QComboBox>("cbCidade")->currentData().toString(), QStringLiteral("3550308"));
    EXPECT_EQ(filho<QComboBox>("cbCidade")->currentText(), QStringLiteral("São Paulo - SP"));
}

}  // namespace
