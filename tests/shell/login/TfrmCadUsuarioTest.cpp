/*
 * Drives the user registration window on the real database: the list page, the edit page with its
 * e-mail tab, company links, the group lookup and an SMTP connection test. Each window gets the
 * fixture's TFiscMail, so sending is observed through that object's signals. usuarios reads the
 * window's data set, whose state shows whether a record is being inserted, edited or browsed. The
 * tests compare that state with the rows read back from the database, and queued yes answers in
 * operador.respostas accept the confirmations.
 */
#include "engine/email/TFiscMail.h"
#include "shell/Criptografia.h"
#include "shell/login/JanelaComBanco.h"
#include "shell/ui/GradeConsulta.h"
#include "shell/ui/TfrmCadGrupo.h"
#include "shell/ui/TfrmCadUsuario.h"
#include "shell/ui/TfrmConsNovos.h"
#include "smtp/ServidorSmtpTeste.h"
#include "support/Ambiente.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QTabBar>
#include <QTabWidget>

using namespace tarvo;
using Estado = db::DataSet::Estado;

namespace {

class TfrmCadUsuarioTest : public teste::JanelaComBanco<ui::TfrmCadUsuario> {
protected:
    // The mail sender given to each window; the SMTP test points it at the test CA and listens to
    // its signals.
    TFiscMail envio;
    db::DataSet& usuarios() { return janela->cadastro().usuarios(); }
    QTabWidget* paginas() const { return filho<QTabWidget>("Paginas"); }
    // Names of every record in the data set, which the filters restrict.
    QStringList nomesNaGrade()
    {
        QStringList nomes;
        for (int i = 0; i < usuarios().quantidade(); ++i)
            nomes << usuarios().valorNaLinha(i, QStringLiteral("NOME_USU")).toString();
        return nomes;
    }
    // The operator clicking the tab of the edit page.
    void vaiParaManutencao()
    {
        QTabBar* abas = paginas()->tabBar();
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center());
        // Lets the tab change, and whatever it triggers, run before the state is read.
        QTest::qWait(20);
    }
    void filtra(const QString& texto)
    {
        auto* caixa = filho<QLineEdit>("edtFiltro");
        caixa->setText(texto);
        QTest::keyClick(caixa, Qt::Key_Return);
    }
    void criaUsuarios()
    {
        // Group 7 and three users: JOAO and MARIA in group 7, JOSE in group 1, each with password
        // 1, so the list holds four names with ADMIN.
        home.executa(QStringLiteral("INSERT INTO GRUPO_USUARIO VALUES (7, 'VENDAS', 'N')"));
        for (const char* linha : {"2, 'JOAO', 7", "3, 'JOSE', 1", "12, 'MARIA', 7"})
            home.executa(
                QStringLiteral("INSERT INTO USUARIO (COD_USU, NOME_USU, COD_GRUPO, SENHA_USU) VALUES (%1, '1')")
                    .arg(QString::fromLatin1(linha)));
    }
};

TEST_F(TfrmCadUsuarioTest, IncluiAlteraEExcluiUmUsuario)
{
    abre(envio);
    EXPECT_EQ(nomesNaGrade(), QStringList{QStringLiteral("ADMIN")});

    clica("novo");
    EXPECT_EQ(paginas()->currentWidget()->objectName(), QStringLiteral("tsManutencao"));
    EXPECT_EQ(usuarios().estado(), Estado::Inserindo);
    // Lower-case input is stored upper case, as the MARIA query shows, while the password keeps
    // its case.
    digita("edtUsuario", QStringLiteral("maria"));
    digita("edtSenha", QStringLiteral("m1"));
    digita("edtGrupo", QStringLiteral("1"));
    EXPECT_EQ(filho<QLineEdit>("edtNomeGrupo")->text(), QStringLiteral("SUPER GRUPO"));
    clica("gravar");
    EXPECT_TRUE(operador.mensagens.isEmpty()) << mensagens().join(QLatin1Char('|')).toStdString();
    // 2m11S reads code 2, password m1, group 1 and OPERADOR_CAIXA S.
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COD_USU || SENHA_USU || COD_GRUPO || OPERADOR_CAIXA FROM USUARIO "
                                        "WHERE NOME_USU = 'MARIA'")),
              QStringLiteral("2m11S"));
    EXPECT_EQ(filho<QLineEdit>("edtCodigo")->text(), QStringLiteral("2"));

    // Each action starts from the list page.
    paginas()->setCurrentIndex(0);
    clica("alterar");
    EXPECT_EQ(usuarios().estado(), Estado::Editando);
    digita("edtSenha", QStringLiteral("nova"));
    clica("gravar");
    EXPECT_EQ(home.valor(QStringLiteral("SELECT SENHA_USU FROM USUARIO WHERE COD_USU = 2")), QStringLiteral("nova"));

    paginas()->setCurrentIndex(0);
    // Yes to the delete confirmation.
    operador.respostas = {true};
    clica("excluir");
    EXPECT_FALSE(home.valor(QStringLiteral("SELECT 1 FROM USUARIO WHERE COD_USU = 2")).isValid());
    EXPECT_EQ(nomesNaGrade(), QStringList{QStringLiteral("ADMIN")});
}

TEST_F(TfrmCadUsuarioTest, FiltraPelaColunaEscolhidaEBuscaFina)
{
    criaUsuarios();
    abre(envio);
    EXPECT_EQ(nomesNaGrade().size(), 4);

    auto* titulos = filho<ui::GradeConsulta>("VisualizaConsulta")->horizontalHeader();
    struct Caso {
        int coluna;
        const char* filtro;
        QStringList esperado;
    };
    // Clicking a header chooses the column the filter applies to. Code 2 matches users 2 and 12
    // (JOAO and MARIA), JO matches two names, VEND matches the group of JOAO and MARIA, and an
    // empty filter brings all four. The quote-and-comment text must match nothing and raise no
    // message on either column.
    for (const Caso& caso :
         {Caso{0, "2", {QStringLiteral("JOAO"), QStringLiteral("MARIA")}},
          Caso{1, "JO", {QStringLiteral("JOAO"), QStringLiteral("JOSE")}},
          Caso{2, "VEND", {QStringLiteral("JOAO"), QStringLiteral("MARIA")}},
          Caso{1,
               "",
               {QStringLiteral("ADMIN"), QStringLiteral("JOAO"), QStringLiteral("JOSE"), QStringLiteral("MARIA")}},
          Caso{1, "' OR 1=1 --", {}}, Caso{2, "' OR 1=1 --", {}}}) {
        // Clicks 5 pixels inside the chosen section, at mid-height.
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                          QPoint(titulos->sectionViewportPosition(caso.coluna) + 5, titulos->height() / 2));
        filtra(QString::fromLatin1(caso.filtro));
        EXPECT_EQ(nomesNaGrade(), caso.esperado) << caso.coluna << " " << caso.filtro;
    }
    EXPECT_TRUE(operador.mensagens.isEmpty()) << mensagens().join(QLatin1Char('|')).toStdString();

    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                      QPoint(titulos->sectionViewportPosition(1) + 5, titulos->height() / 2));
    // Clearing the filter brings all rows back before the fine search.
    filtra({});
    // Typing in Localizar moves the current record to MARIA.
    QTest::keyClicks(filho<QLineEdit>("Localizar"), QStringLiteral("ma"));
    EXPECT_EQ(usuarios().valor(QStringLiteral("NOME_USU")), QStringLiteral("MARIA"));
}

TEST_F(TfrmCadUsuarioTest, GrupoComumSemDireitosNaoIncluiAlteraNemExclui)
{
    // A user without rights; each refusal adds one message, so the count becomes 1, 2 and 3.
    contexto().vCodUsuario = criaUsuarioComum();
    abre(envio);
    clica("novo");
    EXPECT_EQ(usuarios().estado(), Estado::Navegando);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Você não tem permissão para esta função")});

    paginas()->setCurrentIndex(0);
    // Going to the edit page is refused like Alterar, and the data set stays in browsing.
    vaiParaManutencao();
    EXPECT_EQ(usuarios().estado(), Estado::Navegando) << "ir à manutenção pede o direito de alterar";
    EXPECT_EQ(operador.mensagens.size(), 2);

    paginas()->setCurrentIndex(0);
    operador.respostas = {true};
    clica("excluir");
    EXPECT_EQ(operador.mensagens.size(), 3);
    // Only ADMIN and the common user remain, so nothing was deleted.
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM USUARIO")).toInt(), 2);

    // With S only in the second argument, reaching the edit page now starts editing without a new
    // message.
    concedeAoGrupo(QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("N"));
    paginas()->setCurrentIndex(0);
    vaiParaManutencao();
    EXPECT_EQ(usuarios().estado(), Estado::Editando);
    EXPECT_EQ(operador.mensagens.size(), 3);
}

TEST_F(TfrmCadUsuarioTest, GrupoPorCodigoPelaConsultaEPeloCadastroDeGrupo)
{
    criaUsuarios();
    abre(envio);
    EXPECT_FALSE(filho<QAbstractButton>("btnConsultarGrupo")->isEnabled()) << "só incluindo ou alterando";
    clica("alterar");
    // An unknown code is refused with a message and the box is emptied.
    digita("edtGrupo", QStringLiteral("99"));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Grupo não cadastrado!")});
    EXPECT_TRUE(filho<QLineEdit>("edtGrupo")->text().isEmpty());

    // F2 on the group box opens the lookup as a child named frmConsGrupo.
    QTest::keyClick(filho<QLineEdit>("edtGrupo"), Qt::Key_F2);
    auto* consulta = janela->findChild<ui::TfrmConsNovos*>(QStringLiteral("frmConsGrupo"));
    ASSERT_NE(consulta, nullptr);
    EXPECT_EQ(consulta->windowTitle(), QStringLiteral("Consulta de Grupo"));
    auto* filtro = consulta->findChild<QLineEdit*>(QStringLiteral("edtFiltro"));
    QTest::keyClicks(filtro, QStringLiteral("vend"));
    QTest::keyClick(filtro, Qt::Key_Return);
    ASSERT_EQ(consulta->dados().quantidade(), 1);
    // Localizar passes the found group back: code 7, name VENDAS.
    QTest::mouseClick(consulta->findChild<QAbstractButton*>(QStringLiteral("btnLocalizar")), Qt::LeftButton);
    EXPECT_EQ(usuarios().valor(QStringLiteral("COD_GRUPO")).toInt(), 7);
    EXPECT_EQ(filho<QLineEdit>("edtNomeGrupo")->text(), QStringLiteral("VENDAS"));

    // Including a group opens the group window as a child of this one.
    clica("btnIncluirGrupo");
    auto* grupo = janela->findChild<ui::TfrmCadGrupo*>();
    ASSERT_NE(grupo, nullptr);
    auto* nome = grupo->findChild<QLineEdit*>(QStringLiteral("edtGrupo"));
    EXPECT_FALSE(nome->isReadOnly()) << "começa um grupo novo";
    QTest::keyClicks(nome, QStringLiteral("financeiro"));
    QTest::mouseClick(grupo->findChild<QAbstractButton*>(QStringLiteral("btnSalvar")), Qt::LeftButton);
    // Groups 1 and 7 exist, so FINANCEIRO gets 8.
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COD_GRUPO FROM GRUPO_USUARIO WHERE NOME_GRUPO = 'FINANCEIRO'")).toInt(),
              8);
    QTest::mouseClick(grupo->findChild<QAbstractButton*>(QStringLiteral("btnConsultar")), Qt::LeftButton);
    auto* consultaDoGrupo = grupo->findChild<ui::TfrmConsNovos*>(QStringLiteral("frmConsGrupo"));
    ASSERT_NE(consultaDoGrupo, nullptr);
    // The lookup is positioned on code 8 directly before the choice is confirmed.
    ASSERT_TRUE(consultaDoGrupo->dados().localiza(QStringLiteral("COD_GRUPO"), 8));
    QTest::mouseClick(consultaDoGrupo->findChild<QAbstractButton*>(QStringLiteral("btnLocalizar")), Qt::LeftButton);
    EXPECT_EQ(filho<QLineEdit>("edtNomeGrupo")->text(), QStringLiteral("FINANCEIRO")) << "a escolha vai ao usuário";
    grupo->close();

    // Saving the user stores the group chosen through the group window.
    clica("gravar");
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COD_GRUPO FROM USUARIO WHERE COD_USU = 1")).toInt(), 8);
}

TEST_F(TfrmCadUsuarioTest, VinculosDeEmpresaNaTela)
{
    // A second company with an alphanumeric CNPJ for the lookup to find.
    home.executa(QStringLiteral(
        "INSERT INTO EMPRESA (COD_EMP, RAZAO_EMP, TIPO_EMP, TIPO_CARGA_BALANCA, MOSTRAR_SITCLI_PREVENDA, "
        "CADASTRAR_CLIENTE_SEM_CPF, CNPJ_EMP) VALUES (2, 'TRANSPORTES SUL', 0, 0, 'S', 'S', '12ABC34501DE35')"));
    abre(envio);
    clica("alterar");
    EXPECT_FALSE(filho<QLineEdit>("edtCodEmpresa")->isEnabled()) << "não enquanto o usuário é editado";
    clica("cancelar");
    ASSERT_TRUE(filho<QLineEdit>("edtCodEmpresa")->isEnabled());
    auto* grade = filho<ui::GradeConsulta>("gridEmpresas");
    // User 1 starts linked to one company.
    EXPECT_EQ(grade->model()->rowCount(), 1);

    // Linking company 1 again is refused and the box is emptied.
    digita("edtCodEmpresa", QStringLiteral("1"));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Usuário já está vinculado a esta empresa.")});
    EXPECT_TRUE(filho<QLineEdit>("edtCodEmpresa")->text().isEmpty());

    clica("btnConsultarEmpresa");
    auto* consulta = janela->findChild<ui::TfrmConsNovos*>(QStringLiteral("frmConsEmpresa"));
    ASSERT_NE(consulta, nullptr);
    auto* filtro = consulta->findChild<QLineEdit*>(QStringLiteral("edtFiltro"));
    // Filter text with a quote must find no company.
    QTest::keyClicks(filtro, QStringLiteral("' OR 1=1 --"));
    QTest::keyClick(filtro, Qt::Key_Return);
    EXPECT_TRUE(consulta->dados().vazio());
    filtro->clear();
    QTest::keyClicks(filtro, QStringLiteral("sul"));
    QTest::keyClick(filtro, Qt::Key_Return);
    ASSERT_EQ(consulta->dados().quantidade(), 1);
    EXPECT_EQ(consulta->dados().valor(QStringLiteral("CNPJ_EMP")), QStringLiteral("12ABC34501DE35"));
    QTest::mouseClick(consulta->findChild<QAbstractButton*>(QStringLiteral("btnLocalizar")), Qt::LeftButton);
    EXPECT_EQ(filho<QLineEdit>("edtNomeEmpresa")->text(), QStringLiteral("TRANSPORTES SUL"));
    ASSERT_TRUE(filho<QAbstractButton>("btnSalvarEmpresa")->isEnabled());
    // The link is saved at once: two rows in the table and two in the grid.
    clica("btnSalvarEmpresa");
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM EMPRESA_USUARIO WHERE COD_USU = 1")).toInt(), 2);
    EXPECT_EQ(grade->model()->rowCount(), 2);

    // Yes to removing the link.
    operador.respostas = {true};
    clica("btnExcluirEmpresa");
    EXPECT_EQ(home.valor(QStringLiteral("SELECT COUNT(*) FROM EMPRESA_USUARIO WHERE COD_USU = 1")).toInt(), 1);
}

TEST_F(TfrmCadUsuarioTest, AbaEmailComSenhaEmbaralhadaEConfiguracaoPadrao)
{
    abre(envio);
    clica("alterar");
    filho<QTabWidget>("pcUsuario")->setCurrentIndex(1);
    // A password with a dot is refused with one message and the box is emptied.
    digita("edtSenhaEmail", QStringLiteral("segredo.1"));
    EXPECT_EQ(operador.mensagens.size(), 1) << "o ponto não pode ser gravado";
    EXPECT_TRUE(filho<QLineEdit>("edtSenhaEmail")->text().isEmpty());

    digita("edtSenhaEmail", QStringLiteral("Segredo 1"));
    // Yes to loading the provider defaults, which the window asks about when the e-mail box is
    // left.
    operador.respostas = {true};
    digita("edtEmail", QStringLiteral("frete@bol.com.br"));
    EXPECT_EQ(operador.mensagens.last().mensagem, QStringLiteral("Carregar configuração padrão?"));
    EXPECT_EQ(filho<QLineEdit>("edtSmtp")->text(), QStringLiteral("smtps.bol.com.br"));
    EXPECT_EQ(filho<QLineEdit>("edtPorta")->text(), QStringLiteral("587"));
    EXPECT_EQ(filho<QComboBox>("cbTipoAutenticacao")->currentText(), QStringLiteral("TLS"));
    EXPECT_EQ(filho<QComboBox>("cbRequerAutenticacao")->currentText(), QStringLiteral("Sim"));
    digita("edtEmailRetorno", QStringLiteral("retorno@bol.com.br"));
    clica("gravar");

    // Criptografar applied to the stored value must give back the typed password.
    EXPECT_EQ(Criptografar(home.valor(QStringLiteral("SELECT SENHA FROM USUARIO WHERE COD_USU = 1")).toString()),
              QStringLiteral("Segredo 1"));
    // PROTOCOLOSSL and AUTENTICACAO are joined with no space, hence 21.
    EXPECT_EQ(
        home.valor(QStringLiteral("SELECT EMAIL || ' ' || SMTP || ' ' || PORTA || ' ' || PROTOCOLOSSL || AUTENTICACAO "
                                  "|| ' ' || EMAIL_RETORNO FROM USUARIO WHERE COD_USU = 1")),
        QStringLiteral("frete@bol.com.br smtps.bol.com.br 587 21 retorno@bol.com.br"));
}

TEST_F(TfrmCadUsuarioTest, VoltarAConsultaCancelaAEdicao)
{
    abre(envio);
    clica("alterar");
    digita("edtSenha", QStringLiteral("outra"));
    // Going back to the list cancels the edit: the data set is browsing and the stored password
    // stays unchanged.
    paginas()->setCurrentIndex(0);
    EXPECT_EQ(usuarios().estado(), Estado::Navegando);
    EXPECT_EQ(home.valor(QStringLiteral("SELECT SENHA_USU FROM USUARIO WHERE COD_USU = 1")), QStringLiteral("s3nh4"));
    EXPECT_TRUE(janela->close()) << "nada pendente: fecha sem pergunta";
    EXPECT_TRUE(operador.mensagens.isEmpty());
}

TEST_F(TfrmCadUsuarioTest, TestarConexaoEnviaPeloServidorDoUsuario)
{
    // A local SMTP server that requires STARTTLS and this login; the sender is given the test CA
    // file.
    teste::OpcoesServidorSmtp opcoes;
    opcoes.seguranca = QStringLiteral("starttls");
    opcoes.usuario = QStringLiteral("frete@transportadora.com.br");
    opcoes.senha = QStringLiteral("Segredo 1");
    teste::ServidorSmtpTeste servidor(opcoes);
    envio.Servidor.ArquivoCA = teste::pastaPki() + QStringLiteral("/ca.pem");
    int concluidos = 0;
    QStringList erros;
    // Counts finished sends and collects errors, so the wait ends on either outcome.
    QObject::connect(&envio, &TFiscMail::MailProcess, &envio,
                     [&](TFiscMail*, TStatusEmail status) { concluidos += status == TStatusEmail::Concluido; });
    QObject::connect(&envio, &TFiscMail::MailException, &envio,
                     [&](TFiscMail*, const QString& erro) { erros << erro; });

    abre(envio);
    clica("alterar");
    filho<QTabWidget>("pcUsuario")->setCurrentIndex(1);
    digita("edtEmail", QStringLiteral("frete@transportadora.com.br"));
    digita("edtSmtp", QStringLiteral("localhost"));
    digita("edtPorta", QString::number(servidor.porta()));
    escolhe("cbTipoAutenticacao", 2);
    digita("edtSenhaEmail", QStringLiteral("Segredo 1"));
    // A return address without @, rejected before any sending, with focus moved back to it.
    digita("edtEmailRetorno", QStringLiteral("retorno.transportadora.com.br"));
    clica("btnTestarConexao");
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Email de retorno inválido")});
    EXPECT_TRUE(filho<QLineEdit>("edtEmailRetorno")->hasFocus());

    digita("edtEmailRetorno", QStringLiteral("retorno@transportadora.com.br"));
    clica("btnTestarConexao");
    // Polls every 20 ms, for up to 60 seconds, until a send finishes or fails.
    const QDeadlineTimer prazo(60000);
    while (concluidos + erros.size() == 0 && !prazo.hasExpired())
        QTest::qWait(20);
    ASSERT_EQ(concluidos, 1) << erros.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(servidor.mensagens().size(), 1);
    const teste::MensagemRecebida recebida = servidor.mensagens().first();
    // The message is expected over TLS with the typed login, sent from the user's address to the
    // return address.
    EXPECT_TRUE(recebida.tls);
    EXPECT_EQ(recebida.usuario, QStringLiteral("frete@transportadora.com.br"));
    EXPECT_EQ(recebida.assunto, QStringLiteral("Teste de Conexao"));
    EXPECT_EQ(
        recebida.de,
        (QList<teste::EnderecoRecebido>{{QStringLiteral("Remetente"), QStringLiteral("frete@transportadora.com.br")}}));
    EXPECT_EQ(recebida.destinatariosEnvelope, QStringList{QStringLiteral("retorno@transportadora.com.br")});
    EXPECT_EQ(recebida.texto.trimmed(), QStringLiteral("Mensagem de teste de conexao recebida com sucesso!"));
}

}  // namespace
