/*
 * Exercises the CONEMB export end to end against the test database that ConembComBanco prepares.
 * Single CT-e files, one file per month for a selection, marked subsets and automatic generation
 * all run through the fixture's exportacao() object. Each result is compared with an expected file
 * through esperado() and checked through verifica(). The messages the export reports are read back
 * from operador. One test calls leCtesConemb and geraArquivoConemb directly, so that it can alter
 * CT-es in memory and check that each fault throws an ErroConemb whose text names the CT-e and the
 * field.
 */
#include "ConembComBanco.h"
#include "exportacao/conemb/ArquivoConemb.h"
#include "exportacao/conemb/LeituraConemb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::teste;

namespace {

// An empty subclass, so these TEST_F cases run under their own fixture name with all of
// ConembComBanco's setup.
class ExportacaoConembTest : public ConembComBanco {};

TEST_F(ExportacaoConembTest, UmCteComDuasNotasIgualAoCalculadoPeloLayout)
{
    auto exportacao = this->exportacao();
    // The single-CT-e file is written into the March folder given by pastaMarco(), under a name
    // built from the CT-e's access key.
    ASSERT_TRUE(exportacao.GeraConembCte(42, true));
    const QString arquivo =
        QDir(pastaMarco()).filePath(QStringLiteral("CONHECTOS35250311222333000181570010000000421123456780.TXT"));
    EXPECT_EQ(le(arquivo), esperado(QStringLiteral("conemb_um_cte.txt")));
    // verifica returns an empty string when every listed file passes, and otherwise the complaint
    // text, which gtest prints on failure.
    EXPECT_EQ(verifica({arquivo}), QString());
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].mensagem, QStringLiteral("Arquivo CONEMB gerado na pasta: ") + pastaMarco());

    // A second request keeps the file as it is and only says where it is.
    executa(QStringLiteral("UPDATE CTE SET VALOR_PRESTACAO = 9 WHERE COD = 42"));
    // Clearing the messages makes the next check see only what the second call reports.
    operador.mensagens.clear();
    ASSERT_TRUE(exportacao.GeraConembCte(42, true));
    // The database value was changed to 9, yet the content still equals the fixture, which shows
    // the existing file was left as it was rather than regenerated.
    EXPECT_EQ(le(arquivo), esperado(QStringLiteral("conemb_um_cte.txt")));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Arquivo CONEMB gerado na pasta: ") + pastaMarco()});
}

TEST_F(ExportacaoConembTest, MesDeUmRemetenteComDoisDestinatariosIgualAoCalculadoPeloLayout)
{
    auto exportacao = this->exportacao();
    QList<int> listados;
    // Filtra lists the CT-es of the March filter, and the test expects them in the order 42 then
    // 44.
    for (const auto& linha : exportacao.Filtra(kMarco))
        listados << linha.cod;
    EXPECT_EQ(listados, (QList<int>{42, 44}));

    const QString arquivo = QDir(pastaMarco()).filePath(QStringLiteral("CONEMB_CONHECTOS 202503.TXT"));
    // A stale file is planted at the target path, so the next call must overwrite it. mkpath runs
    // first because the month folder may not exist yet.
    QFile::remove(arquivo);
    QDir().mkpath(pastaMarco());
    {
        // The inner scope closes the QFile before generation reopens the same path.
        QFile antigo(arquivo);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("arquivo de uma geração anterior");
    }
    ASSERT_TRUE(exportacao.GeraConembSelecao(kMarco));
    EXPECT_EQ(le(arquivo), esperado(QStringLiteral("conemb_mes_remetente.txt")));
    EXPECT_EQ(verifica({arquivo}), QString());

    // Only the marked CT-es go in.
    const QSet<int> marcados{44};
    // Passing a set limits the file to those codes. Without the pointer, every filtered CT-e goes
    // in.
    ASSERT_TRUE(exportacao.GeraConembSelecao(kMarco, &marcados));
    const QList<QByteArray> linhas = le(arquivo).split('\n');
    ASSERT_EQ(linhas.size(), 8);  // 000 520 521 522 523 524 529 and the end
    // Index 3 is the 522 record in the order given above, and it must now carry CT-e 44.
    EXPECT_TRUE(linhas[3].startsWith("522TRANSPORTE1    44"));
    EXPECT_TRUE(linhas[6].startsWith("5290001000000000234567"));
    EXPECT_EQ(verifica({arquivo}), QString());

    const QSet<int> nenhum;
    operador.mensagens.clear();
    // An empty set is refused with a message; it is not read as "take all".
    EXPECT_FALSE(exportacao.GeraConembSelecao(kMarco, &nenhum));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Nenhum CT-e foi selecionado!")});
}

TEST_F(ExportacaoConembTest, PeriodoDeDoisMesesGravaUmArquivoPorMes)
{
    auto exportacao = this->exportacao();
    // A filter spanning March and April, whose first member is 10, yields two files, each in its
    // own yyyyMM folder under EDI.
    ASSERT_TRUE(exportacao.GeraConembSelecao({10, QDate(2025, 3, 1), QDate(2025, 4, 30)}));
    const QString marco = QDir(pastaMarco()).filePath(QStringLiteral("CONEMB_CONHECTOS 202503.TXT"));
    const QString abril = QDir(home.pasta()).filePath(QStringLiteral("EDI/202504/CONEMB_CONHECTOS 202504.TXT"));
    EXPECT_EQ(le(marco), esperado(QStringLiteral("conemb_mes_remetente.txt")));
    ASSERT_TRUE(QFileInfo::exists(abril));
    EXPECT_TRUE(le(abril).contains("CON501603046"));
    EXPECT_EQ(verifica({marco, abril}), QString());
    // One "generated" message is expected for each month's file.
    EXPECT_EQ(mensagens().size(), 2);
}

// Each fault stops the file with a message that names the CT-e and what is wrong.
TEST_F(ExportacaoConembTest, DadoQueNaoCabeOuFaltaParaOArquivo)
{
    // The CT-es are read straight from the database for company 1, so each case can change one
    // field in memory without touching the tables.
    const QList<conemb::CteConemb> lidos =
        conemb::leCtesConemb(dm->Conec(), 1, QStringLiteral("C.COD IN (42, 44)"), {});
    ASSERT_EQ(lidos.size(), 2);
    const conemb::EmpresaConemb empresa = conemb::leEmpresaConemb(dm->Conec(), 1);
    // Pairs an in-memory change with the start of the error text it must produce.
    struct Caso {
        std::function<void(conemb::CteConemb&)> ajuste;
        const char* mensagem;
    };
    const Caso casos[] = {
        {[](auto& c) { c.valorPrestacao = 12345678901234.5; },
         "CT-e série 1 número 44: o valor \"12345678901234.50\" não cabe nas 15 posições do campo \"Valor total do "
         "frete\" do registro 523."},
        {[](auto& c) { c.notas[0].peso = 1000000; },
         "CT-e série 1 número 44: o valor \"1000000.000\" não cabe nas 9 posições do campo \"Peso bruto da nota\" "
         "do registro 524."},
        {[](auto& c) { c.vIcms = -1; },
         "CT-e série 1 número 44: o valor \"-1.00\" não cabe nas 15 posições do campo \"Valor do ICMS\" do "
         "registro 523."},
        {[](auto& c) { c.notas[0].numero = QStringLiteral("1234567890"); },
         "CT-e série 1 número 44: o valor \"1234567890\" não cabe nas 9 posições do campo \"Número da nota "
         "fiscal\""},
        {[](auto& c) { c.notas[0].numero = QStringLiteral("12A"); },
         "CT-e série 1 número 44: o campo \"Número da nota fiscal\" do registro 524 só aceita algarismos"},
        {[](auto& c) { c.protocolo = QStringLiteral("1352500000543210"); },
         "CT-e série 1 número 44: o valor \"1352500000543210\" não cabe nas 15 posições do campo \"Protocolo\""},
        {[](auto& c) { c.destinatario.cnpj.clear(); },
         "CT-e série 1 número 44: o Destinatário não tem CNPJ no cadastro de clientes."},
        {[](auto& c) { c.remetente.existe = false; },
         "CT-e série 1 número 44: o Remetente não tem CNPJ no cadastro de clientes."},
        {[](auto& c) { c.chave = QStringLiteral("../../35250311222333000181570010000000441876"); },
         "CT-e série 1 número 44 não tem chave de acesso"},
        {[](auto& c) { c.notas.clear(); },
         "Conhecimentos Embarcados, Notas Fiscal(is) não Informada(s)...\rEsta Informação é Obrigatória !!\nCT-e "
         "série 1 número 44."},
    };
    // Each case starts from a fresh copy of lidos and alters only CT-e 44 (index 1), so no earlier
    // change carries into a later case.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.mensagem);
        QList<conemb::CteConemb> ctes = lidos;
        caso.ajuste(ctes[1]);
        try {
            conemb::geraArquivoConemb(empresa, ctes, kAgora);
            // Reaching this line means no ErroConemb was thrown for a case that must fail.
            ADD_FAILURE() << "o arquivo foi gerado";
        } catch (const conemb::ErroConemb& e) {
            // The check uses startsWith because some expected texts stop before the end of the
            // message. fromUtf8 is needed because the literals hold accented characters.
            EXPECT_TRUE(e.mensagem().startsWith(QString::fromUtf8(caso.mensagem))) << e.mensagem().toStdString();
        }
    }

    // The header's sequence is the last three digits of the first CT-e's number.
    QList<conemb::CteConemb> ctes = lidos;
    // Number 1042 keeps only its last three digits, giving "042" as the header's sequence.
    ctes[0].numero = 1042;
    const QByteArray arquivo = conemb::geraArquivoConemb(empresa, ctes, kAgora);
    // The 12 bytes from offset 83 are the 5 bytes "CON50", then 4 bytes of kAgora's day and month,
    // then the 3-digit sequence.
    EXPECT_EQ(arquivo.mid(83, 12),
              QByteArray("CON50") + kAgora.date().toString(QStringLiteral("ddMM")).toLatin1() + QByteArray("042"));

    // The selection's file is not written (an older one stays) when one CT-e fails.
    executa(QStringLiteral("UPDATE CTE SET VALOR_PRESTACAO = 12345678901234.5 WHERE COD = 44"));
    // A fresh export object is made after the database update, so it reads the failing value.
    auto exportacao = this->exportacao();
    EXPECT_FALSE(exportacao.GeraConembSelecao(kMarco));
    // The failed selection leaves no month file behind.
    EXPECT_FALSE(QFileInfo::exists(QDir(pastaMarco()).filePath(QStringLiteral("CONEMB_CONHECTOS 202503.TXT"))));
    ASSERT_EQ(operador.mensagens.size(), 1);
    // The single message is of type "ERRO".
    EXPECT_EQ(operador.mensagens[0].tipo, QStringLiteral("ERRO"));
}

TEST_F(ExportacaoConembTest, RemetenteForaDoCadastroENomeadoNoCteUnico)
{
    // Client 99 is used as a sender that is absent from the client table.
    executa(QStringLiteral("UPDATE CTE SET COD_REMETENTE = 99 WHERE COD = 42"));
    auto exportacao = this->exportacao();
    EXPECT_FALSE(exportacao.GeraConembCte(42, true));
    // On the single-CT-e path, the message adds that the file was not generated.
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("CT-e série 1 número 42: o Remetente não tem CNPJ no cadastro "
                                                      "de clientes. O arquivo CONEMB não foi gerado.")});
    // Passes when the folder is missing or is empty.
    EXPECT_FALSE(QDir(pastaMarco()).exists() && !QDir(pastaMarco()).isEmpty());
}

TEST_F(ExportacaoConembTest, ArquivoAutomaticoSoParaTomadorQuePedeESemMensagem)
{
    auto exportacao = this->exportacao();
    // CT-e 44 is paid by its recipient (client 30), CT-e 42 by its sender (client 10).
    executa(QStringLiteral("UPDATE CLIENTE SET GERACONEMB = 'S' WHERE COD_CLI = 30"));
    // CT-e 42's payer is not flagged, so the call still returns true but writes nothing.
    EXPECT_TRUE(exportacao.GeraConembAutomatico(42));
    EXPECT_TRUE(exportacao.GeraConembAutomatico(44));
    const QStringList arquivos = QDir(pastaMarco()).entryList(QDir::Files);
    // Only the file for CT-e 44, whose payer is flagged, exists in the folder.
    EXPECT_EQ(arquivos, QStringList{QStringLiteral("CONHECTOS35250311222333000181570010000000441876543210.TXT")});
    // Automatic mode reports nothing when it succeeds.
    EXPECT_TRUE(operador.mensagens.isEmpty());

    // Its failures are still shown.
    executa(QStringLiteral("UPDATE CLIENTE SET GERACONEMB = 'S' WHERE COD_CLI = 10"));
    // Removing CT-e 42's notes makes generation fail, the same fault as the notas.clear() case
    // above.
    executa(QStringLiteral("DELETE FROM CTE_NOTAS WHERE COD_CTE = 42"));
    EXPECT_FALSE(exportacao.GeraConembAutomatico(42));
    // Even the silent mode reports the failure as one message.
    EXPECT_EQ(operador.mensagens.size(), 1);
}

TEST_F(ExportacaoConembTest, CteSemChaveNaoGeraArquivo)
{
    auto exportacao = this->exportacao();
    // CT-e 47 has no access key, so it is refused before any file is written.
    EXPECT_FALSE(exportacao.GeraConembCte(47, true));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("CT-e série 1 número 47 não tem chave de acesso: só um CT-e "
                                                      "autorizado vai para o arquivo CONEMB.")});
    // No file is written under the bare name that a missing key would leave.
    EXPECT_FALSE(QFileInfo::exists(QDir(pastaMarco()).filePath(QStringLiteral("CONHECTOS.TXT"))));
}

}  // namespace
