/*
 * Tests how the certificate password is stored and loaded. Company registration
 * (CadastroEmpresa::Concluir) encrypts it with the station's CofreSegredos key into
 * PARAMETROS_CTE.SENHA as an "enc1:" value. CarregaParametros decrypts it and hands it to the
 * engine's certificate settings. The ShellComBanco fixture supplies the database, the home folder
 * and the recorded operator messages that each test checks. The cases cover the column's length
 * limit, legacy plain-text values, unreadable or tampered values, a station without a key, and the
 * key that installation creates.
 */
#include "cte/motor/ComponentesCTe.h"
#include "engine/cte/FiscCTe.h"
#include "shell/CofreSegredos.h"
#include "shell/ConfiguracaoLocal.h"
#include "shell/InstalacaoAplicacao.h"
#include "shell/ShellComBanco.h"
#include "shell/empresa/CadastroEmpresa.h"
#include "support/Ambiente.h"

#include <QFile>
#include <functional>

using namespace tarvo;

namespace {

// Expected when an "enc1:" value decodes but does not decrypt. The cases below get it both for
// another key's ciphertext and for a flipped bit.
const QString kOutraChave = QStringLiteral(
    "Não foi possível ler a senha do certificado: a chave de segredos desta estação difere da usada ao gravá-la "
    "(ou o valor gravado foi alterado).");
// Expected when the value after the prefix is not Base64, or is too short to hold a ciphertext.
const QString kDanificado =
    QStringLiteral("Não foi possível ler a senha do certificado: o valor gravado está danificado.");

// The company fields in the global Contexto are set to company 1 before each test, because loads
// and saves act on the company held there.
class SenhaCertificadoTest : public teste::ShellComBanco {
protected:
    void SetUp() override
    {
        ShellComBanco::SetUp();
        contexto().vCodEmpresa = 1;
        contexto().vCnpjEmpresa = QStringLiteral("11222333000181");
        contexto().vCnpjEmp = contexto().vCnpjEmpresa;
    }

    // Company 1 saved by the registration with `senha` typed in its box.
    bool gravaPeloCadastro(const QString& senha)
    {
        empresa::CadastroEmpresa cadastro(*dm, 1);
        cadastro.Parametros.Senha = senha;
        // Concluir returns false when saving fails. The reason reaches operador.mensagens rather
        // than the return value.
        return cadastro.Concluir();
    }

    QString senhaNoBanco() const
    {
        // Reads the raw column, so tests see the stored ciphertext rather than the decrypted
        // password.
        return home.valor(QStringLiteral("SELECT SENHA FROM PARAMETROS_CTE WHERE COD_EMP = 1")).toString();
    }
    void gravaNoBanco(const QString& senha, const QString& rntrc = {}) const
    {
        // Writes past the registration, and so without encryption, to plant legacy or broken
        // values. The RNTRC is written too, so a test can see that the rest of the load still ran.
        home.executa(QStringLiteral("UPDATE PARAMETROS_CTE SET SENHA = :s, RNTRC = :r WHERE COD_EMP = 1"),
                     {{QStringLiteral("s"), senha}, {QStringLiteral("r"), rntrc}});
    }
    // The password as the engine holds it after the last CarregaParametros.
    QString senhaNoMotor() const { return cte::ComponentesCTe::de(*dm).fisc().Configuracoes.Certificados.Senha(); }
    // Uses the key found in the home folder's local configuration, which is the same key the code
    // under test uses.
    CofreSegredos cofreDaEstacao() const { return CofreSegredos::daEstacao(home.pasta()); }
};

TEST_F(SenhaCertificadoTest, CadastroGravaCifradaECargaEntregaAoMotor)
{
    // The accented letter and the euro sign check that non-ASCII text survives encryption and
    // decryption.
    const QString senha = QStringLiteral("Certificação 2026 €");
    ASSERT_TRUE(gravaPeloCadastro(senha)) << qPrintable(operador.mensagens.value(0).detalhe);

    const QString gravada = senhaNoBanco();
    EXPECT_TRUE(gravada.startsWith(QStringLiteral("enc1:"))) << qPrintable(gravada);
    // The stored value must carry no plain fragment of the password.
    EXPECT_FALSE(gravada.contains(QStringLiteral("2026")));
    cte::ComponentesCTe::de(*dm).CarregaParametros(false);
    EXPECT_TRUE(operador.mensagens.isEmpty()) << qPrintable(operador.mensagens.value(0).mensagem);
    EXPECT_EQ(senhaNoMotor(), senha);
    EXPECT_EQ(empresa::CadastroEmpresa(*dm, 1).Parametros.Senha, senha) << "o cadastro mostra a senha decifrada";

    ASSERT_TRUE(gravaPeloCadastro(senha));
    // Saving the same password again must give a different stored value.
    EXPECT_NE(senhaNoBanco(), gravada) << "cada gravação sorteia seu nonce";

    // An empty box stores an empty value. The load then keeps the engine's previous password
    // instead of clearing it.
    ASSERT_TRUE(gravaPeloCadastro(QString()));
    EXPECT_EQ(senhaNoBanco(), QString()) << "senha vazia continua vazia";
    cte::ComponentesCTe::de(*dm).CarregaParametros(false);
    EXPECT_EQ(senhaNoMotor(), senha) << "vazia mantém a anterior";
}

TEST_F(SenhaCertificadoTest, SenhaQueNaoCabeNaColunaCifradaERecusada)
{
    // 158 ASCII characters is the longest password the message below allows, and its stored form
    // must still fit 255 characters.
    const QString cabe(158, QLatin1Char('a'));
    ASSERT_TRUE(gravaPeloCadastro(cabe));
    EXPECT_LE(senhaNoBanco().size(), 255);
    const QString gravada = senhaNoBanco();

    // 159 'a' is one character over the limit. 80 'ç' is only 80 characters but takes 160 bytes in
    // UTF-8, so it is also refused; the limit is stricter for accented text.
    for (const QString& longa : {QString(159, QLatin1Char('a')), QString(80, QChar(0x00E7))}) {
        operador.mensagens.clear();
        EXPECT_FALSE(gravaPeloCadastro(longa)) << longa.size();
        ASSERT_EQ(operador.mensagens.size(), 1);
        EXPECT_EQ(operador.mensagens[0].mensagem, QStringLiteral("Erro ao Gravar Parametros CTe"));
        EXPECT_EQ(operador.mensagens[0].detalhe,
                  QStringLiteral("A senha do certificado é longa demais para ser gravada cifrada: use no máximo 158 "
                                 "caracteres (menos, se tiver acentos)."));
        // A refused save leaves the earlier ciphertext in the column.
        EXPECT_EQ(senhaNoBanco(), gravada) << "a senha gravada antes fica";
    }
    cte::ComponentesCTe::de(*dm).CarregaParametros(false);
    EXPECT_EQ(senhaNoMotor(), cabe);
}

TEST_F(SenhaCertificadoTest, SenhaAntigaEmClaroValeECifraNaProximaGravacao)
{
    // A value without the "enc1:" prefix is taken as plain text. The engine receives it trimmed to
    // "antiga", while the registration shows it and re-saves it with its spaces.
    gravaNoBanco(QStringLiteral(" antiga "));
    cte::ComponentesCTe::de(*dm).CarregaParametros(false);
    EXPECT_TRUE(operador.mensagens.isEmpty());
    EXPECT_EQ(senhaNoMotor(), QStringLiteral("antiga"));

    {
        empresa::CadastroEmpresa cadastro(*dm, 1);
        EXPECT_EQ(cadastro.Parametros.Senha, QStringLiteral(" antiga "));
        ASSERT_TRUE(cadastro.Concluir());
    }
    EXPECT_TRUE(senhaNoBanco().startsWith(QStringLiteral("enc1:")));
    EXPECT_EQ(cofreDaEstacao().decifra(senhaNoBanco()), QStringLiteral(" antiga "));
}

TEST_F(SenhaCertificadoTest, ValorIlegivelAvisaEMantemASenhaAnterior)
{
    // Builds a valid ciphertext, strips the 5-character "enc1:" prefix, decodes it, and flips the
    // low bit of decoded byte 14. Decryption then fails the same way as with a wrong key.
    const auto adulterada = [this] {
        QByteArray dados = QByteArray::fromBase64(cofreDaEstacao().cifra(QStringLiteral("segredo")).mid(5).toLatin1());
        dados[14] = char(dados[14] ^ 0x01);
        return QStringLiteral("enc1:") + QString::fromLatin1(dados.toBase64());
    };
    struct Caso {
        const char* nome;
        std::function<QString()> valor;
        QString mensagem;
    };
    const Caso casos[] = {
        {"de outra chave", [] { return CofreSegredos(CofreSegredos::novaChave()).cifra(QStringLiteral("segredo")); },
         kOutraChave},
        {"adulterada", adulterada, kOutraChave},
        {"curta demais", [] { return QStringLiteral("enc1:") + QString::fromLatin1(QByteArray(27, 'x').toBase64()); },
         kDanificado},
        {"fora do Base64", [] { return QStringLiteral("enc1:@@@@"); }, kDanificado},
    };
    // Each case first loads a good plain password with RNTRC "1", then the broken value with RNTRC
    // "2". Exactly one error must appear, the engine must keep "primeira", and the RNTRC must
    // become "2".
    for (const Caso& caso : casos) {
        gravaNoBanco(QStringLiteral("primeira"), QStringLiteral("1"));
        cte::ComponentesCTe::de(*dm).CarregaParametros(false);
        operador.mensagens.clear();

        gravaNoBanco(caso.valor(), QStringLiteral("2"));
        cte::ComponentesCTe::de(*dm).CarregaParametros(false);

        ASSERT_EQ(operador.mensagens.size(), 1) << caso.nome;
        EXPECT_EQ(operador.mensagens[0].mensagem, caso.mensagem) << caso.nome;
        EXPECT_EQ(operador.mensagens[0].titulo, QStringLiteral("Erro: Emissor CT-e Veltrano")) << caso.nome;
        EXPECT_EQ(operador.mensagens[0].tipo, QStringLiteral("ERRO")) << caso.nome;
        EXPECT_EQ(senhaNoMotor(), QStringLiteral("primeira")) << caso.nome;
        EXPECT_EQ(contexto().vRNTRC, QStringLiteral("2")) << caso.nome << ": o resto da carga segue";
    }
}

// At open, the registration reports the unreadable value under its own title and shows an empty
// box. Saving with that empty box must leave the stored ciphertext untouched.
TEST_F(SenhaCertificadoTest, CadastroGuardaASenhaQueNaoConsegueLerAteUmaNova)
{
    const QString deOutra = CofreSegredos(CofreSegredos::novaChave()).cifra(QStringLiteral("de outra estação"));
    gravaNoBanco(deOutra);
    {
        empresa::CadastroEmpresa cadastro(*dm, 1);
        ASSERT_EQ(operador.mensagens.size(), 1);
        EXPECT_EQ(operador.mensagens[0].mensagem, kOutraChave);
        EXPECT_EQ(operador.mensagens[0].titulo, QStringLiteral("Cadastro de Empresa"));
        EXPECT_TRUE(cadastro.Parametros.Senha.isEmpty());
        ASSERT_TRUE(cadastro.Concluir());
    }
    EXPECT_EQ(senhaNoBanco(), deOutra) << "sem senha nova, a gravada fica";

    // Typing a new password replaces the unreadable one, and the load then succeeds silently.
    ASSERT_TRUE(gravaPeloCadastro(QStringLiteral("nova")));
    operador.mensagens.clear();
    cte::ComponentesCTe::de(*dm).CarregaParametros(false);
    EXPECT_TRUE(operador.mensagens.isEmpty());
    EXPECT_EQ(senhaNoMotor(), QStringLiteral("nova"));
}

TEST_F(SenhaCertificadoTest, EstacaoSemChaveNaoLeNemGrava)
{
    ASSERT_TRUE(gravaPeloCadastro(QStringLiteral("segredo")));
    const QString gravada = senhaNoBanco();
    // Erasing the station's key makes both decryption at load and encryption at save fail with the
    // shared reason text below.
    ConfiguracaoLocal::gravaChaveSegredos(home.pasta(), QString());
    const QString semChave = QStringLiteral(
        "esta estação não tem chave de segredos (ChaveSegredos em cnfquiral.ini); copie-a de uma estação que já "
        "trabalha com este banco de dados.");

    cte::ComponentesCTe::de(*dm).CarregaParametros(false);
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].mensagem,
              QStringLiteral("Não foi possível ler a senha do certificado: ") + semChave);

    operador.mensagens.clear();
    // The save gives two messages: one from reading the stored value when the registration opens,
    // and one from the refused encryption. The stored value stays as it was.
    EXPECT_FALSE(gravaPeloCadastro(QStringLiteral("outra")));
    ASSERT_EQ(operador.mensagens.size(), 2) << "a leitura no cadastro e a gravação";
    EXPECT_EQ(operador.mensagens[1].mensagem, QStringLiteral("Erro ao Gravar Parametros CTe"));
    EXPECT_EQ(operador.mensagens[1].detalhe,
              QStringLiteral("Não foi possível cifrar a senha do certificado: ") + semChave);
    EXPECT_EQ(senhaNoBanco(), gravada);

    // A key that is present but malformed gets its own "invalid key" message instead of the
    // missing-key one.
    ConfiguracaoLocal::gravaChaveSegredos(home.pasta(), QStringLiteral("curta"));
    operador.mensagens.clear();
    cte::ComponentesCTe::de(*dm).CarregaParametros(false);
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_TRUE(operador.mensagens[0].mensagem.endsWith(QStringLiteral("é inválida.")))
        << qPrintable(operador.mensagens[0].mensagem);
}

TEST_F(SenhaCertificadoTest, InstalacaoCriaAChaveUmaVezLegivelSoPeloDono)
{
    const QString chave = ConfiguracaoLocal::le(home.pasta()).chaveSegredos;
    // The key is 32 bytes, stored as Base64.
    EXPECT_EQ(QByteArray::fromBase64(chave.toLatin1()).size(), 32);
    const QString ini = home.arquivo(QStringLiteral("cnfquiral.ini"));
    const QFile::Permissions alheios = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    // Group and other users must not be able to read or write the configuration file holding the
    // key.
    EXPECT_FALSE(QFile::permissions(ini) & alheios) << "também depois das gravações do início";

    // Running installation again must not ask for an administrator (the callback throws if it
    // does) and must not replace the key.
    InstalacaoAplicacao(home.pasta(), teste::pastaRefData())
        .executa([]() -> Administrador { throw std::logic_error("administrador pedido de novo"); },
                 [](const QString&) {});
    EXPECT_EQ(ConfiguracaoLocal::le(home.pasta()).chaveSegredos, chave) << "a chave existente nunca é trocada";
}

}  // namespace
