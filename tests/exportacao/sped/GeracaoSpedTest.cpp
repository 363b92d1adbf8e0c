/*
 * Tests TDMSped::GerarSpedFiscal on a database seeded by SpedComBanco and by this fixture's three
 * clients. A March month with authorized, cancelled, complementary, invalidated and
 * never-authorized CT-es is compared with a hand-made fixture. Invalid periods and incomplete
 * company data must each yield one ERRO message, an empty path and an untouched older file.
 * February mixes 40 CT-es, CT-e OS and an alphanumeric CNPJ, writes under the default name and
 * must pass the external checker through verificacao().
 */
#include "SpedComBanco.h"

#include "exportacao/sped/TDMSped.h"

#include <QDir>
#include <QFile>
#include <QLocale>

using namespace tarvo;
using namespace tarvo::teste;

namespace {

// Three March access keys. A and C are linked to each other through CHAVE_REF in ctesDeMarco.
const QString chaveA = QStringLiteral("35260311222333000181570010000012341123456782");
const QString chaveB = QStringLiteral("35260311222333000181570010000012351123456798");
const QString chaveC = QStringLiteral("35260311222333000181570010000012361123456809");

// Returns an empty array when the file cannot be opened, so a missing fixture shows up as empty,
// which the test checks for.
QByteArray conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Defaults to 10:00:00 when no time is given.
QDateTime em(int ano, int mes, int dia, int hora = 10, int minuto = 0, int segundo = 0)
{
    return QDateTime(QDate(ano, mes, dia), QTime(hora, minuto, segundo));
}

class GeracaoSpedTest : public SpedComBanco {
protected:
    // Adds three clients to the base setup. Client 42 is the default recipient. Client 43 has a
    // CPF, and its name holds a '|', the character that separates the fields in the lines the
    // tests look for. Client 44 is the default sender.
    void SetUp() override
    {
        SpedComBanco::SetUp();
        insere(QStringLiteral("CLIENTE"), {{QStringLiteral("COD_CLI"), 42},
                                           {QStringLiteral("NOME_CLI"), QStringLiteral("INDÚSTRIA CLIENTE SA")},
                                           {QStringLiteral("CNPJ_CLI"), QStringLiteral("98.765.432/0001-98")},
                                           {QStringLiteral("DOC_CLI"), QStringLiteral("114.814.878.119")},
                                           {QStringLiteral("CODIGO_IBGE"), 3304557},
                                           {QStringLiteral("ENDRES_CLI"), QStringLiteral("AV CLIENTE")},
                                           {QStringLiteral("NUMRES_CLI"), QStringLiteral("50")},
                                           {QStringLiteral("BAIRES_CLI"), QStringLiteral("CENTRO")}});
        insere(QStringLiteral("CLIENTE"), {{QStringLiteral("COD_CLI"), 43},
                                           {QStringLiteral("NOME_CLI"), QStringLiteral("JOSE DA SILVA | ME")},
                                           {QStringLiteral("CNPJ_CLI"), QStringLiteral("529.982.247-25")},
                                           {QStringLiteral("DOC_CLI"), QStringLiteral("RG 123")},
                                           {QStringLiteral("CODIGO_IBGE"), 3550308},
                                           {QStringLiteral("COD_PAIS"), 1058},
                                           {QStringLiteral("ENDRES_CLI"), QStringLiteral("RUA B")},
                                           {QStringLiteral("BAIRES_CLI"), QStringLiteral("VILA")}});
        insere(QStringLiteral("CLIENTE"), {{QStringLiteral("COD_CLI"), 44},
                                           {QStringLiteral("NOME_CLI"), QStringLiteral("REMETENTE DO CANCELADO")},
                                           {QStringLiteral("CNPJ_CLI"), QStringLiteral("11444777000161")}});
    }

    // March 2026: an authorized CT-e, a cancelled one and a complementary one booked; an
    // invalidated number, a key never authorized and the CT-es just outside the month are not.
    void ctesDeMarco()
    {
        // The authorized CT-e refers to chaveC, the complementary CT-e's key.
        cteAutorizado(1, 1234, em(2026, 3, 15), chaveA, {{QStringLiteral("CHAVE_REF"), chaveC}});
        // Cancelled, with COM_TOMADOR 0 in place of the default 3.
        cteAutorizado(2, 1235, em(2026, 3, 16), chaveB,
                      {{QStringLiteral("ENVIO_STATUS_CANCELADO"), QStringLiteral("S")},
                       {QStringLiteral("JUSTIFICA_CANCEL"), QStringLiteral("VALOR ERRADO")},
                       {QStringLiteral("COM_TOMADOR"), 0}});
        // Complementary CT-e paid by client 43. The values are consistent: 250.5 reduced by 20%
        // gives a base of 200.4, and 12% of that is 24.048, three decimals that the output must
        // round.
        cteAutorizado(3, 1236, em(2026, 3, 20), chaveC,
                      {{QStringLiteral("MODO"), 1},
                       {QStringLiteral("CHAVE_REF"), chaveA},
                       {QStringLiteral("COM_TOMADOR"), 4},
                       {QStringLiteral("COD_TOMADOR"), 43},
                       {QStringLiteral("VALOR_PRESTACAO"), 250.5},
                       {QStringLiteral("CST"), QStringLiteral("20")},
                       {QStringLiteral("BC"), 200.4},
                       {QStringLiteral("V_ICMS"), 24.048},
                       {QStringLiteral("PC_RED_BC"), 20.0},
                       {QStringLiteral("CFOP"), 5353},
                       {QStringLiteral("FIM_IBGE"), 3550308}});
        // Cancelled with the justification "INUTILIZADA", the invalidated number described above.
        cteAutorizado(4, 1237, em(2026, 3, 21), QStringLiteral("35260311222333000181570010000012371000000014"),
                      {{QStringLiteral("ENVIO_STATUS_CANCELADO"), QStringLiteral("S")},
                       {QStringLiteral("JUSTIFICA_CANCEL"), QStringLiteral("INUTILIZADA")}});
        // Received flag "N" and no protocol: a key that was never authorized.
        cteAutorizado(5, 1238, em(2026, 3, 22), QStringLiteral("35260311222333000181570010000012381000000020"),
                      {{QStringLiteral("ENVIO_STATUS_RECEBIDO"), QStringLiteral("N")},
                       {QStringLiteral("PROTOCOLO"), QVariant()}});
        // One second before March starts.
        cteAutorizado(6, 1200, em(2026, 2, 28, 23, 59, 59),
                      QStringLiteral("35260311222333000181570010000012001000000030"));
        // The first instant of April, just past the end of March.
        cteAutorizado(7, 1300, em(2026, 4, 1, 0, 0, 0), QStringLiteral("35260311222333000181570010000013001000000044"));
    }

    // Builds a new TDMSped for company 1 on each call. It returns the path written, or an empty
    // string when generation is refused.
    QString gera(const sped::PeriodoSped& periodo, const QString& arquivo = {})
    {
        return sped::TDMSped(*dm, operador, 1).GerarSpedFiscal(periodo, arquivo);
    }
};

TEST_F(GeracaoSpedTest, MesComAutorizadoCanceladoEComplementarIgualAoArquivoFeitoAMao)
{
    // The Brazilian locale is the default only while the file is generated, and it is reset to C
    // right after so that later tests are not affected.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ctesDeMarco();
    const QString arquivo = home.arquivo(QStringLiteral("saida/efd"));
    // mesInteiro turns "2026-03" into a period that must be dereferenced before use.
    const QString gravado = gera(*sped::mesInteiro(QStringLiteral("2026-03")), arquivo);
    QLocale::setDefault(QLocale::c());

    // The given path has no extension, so ".txt" is added. On failure, relato() prints every
    // message.
    ASSERT_EQ(gravado, arquivo + QStringLiteral(".txt")) << relato();
    const QByteArray esperado = conteudo(QStringLiteral(TARVO_SPED_TESTES "/fixtures/efd_marco_2026.txt"));
    // Guards against comparing with an empty fixture when its path is wrong.
    ASSERT_FALSE(esperado.isEmpty());
    EXPECT_EQ(conteudo(gravado).toStdString(), esperado.toStdString());
    EXPECT_EQ(verificacao(gravado), QString());
}

TEST_F(GeracaoSpedTest, PeriodoInvalidoOuEmpresaIncompletaNaoGeraArquivo)
{
    ctesDeMarco();
    // The valid March period used by the cases that only change company data.
    const sped::PeriodoSped marco{QDate(2026, 3, 1), QDate(2026, 3, 31)};
    struct Caso {
        const char* nome;
        QString ajuste;
        sped::PeriodoSped periodo;
        QString mensagem;
    };
    const QList<Caso> casos{
        {"fim antes do inicio",
         {},
         {QDate(2026, 3, 10), QDate(2026, 3, 9)},
         QStringLiteral("A data final deve ser maior que a data inicial!")},
        {"dois meses",
         {},
         {QDate(2026, 3, 1), QDate(2026, 4, 30)},
         QStringLiteral("O período do arquivo deve estar dentro de um único mês!")},
        {"sem data",
         {},
         {QDate(), QDate(2026, 3, 31)},
         QStringLiteral("Informe a data inicial das informações contidas no arquivo!")},
        {"sem contador", QStringLiteral("NOME_CONTADOR = NULL, CPF_CONTADOR = NULL, CRC_CONTADOR = NULL"), marco,
         QStringLiteral("Dados do contador incompletos no cadastro da empresa. Informe: nome, CPF válido, CRC.")},
        {"cpf invalido", QStringLiteral("CPF_CONTADOR = '123.456.789-00', EMAIL_CONTADOR = ''"), marco,
         QStringLiteral("Dados do contador incompletos no cadastro da empresa. Informe: CPF válido, e-mail.")},
        {"sem cnpj", QStringLiteral("CNPJ_EMP = '..'"), marco,
         QStringLiteral("CNPJ da empresa não informado no cadastro da empresa!")},
        {"tomador sem cadastro",
         {},
         marco,
         QStringLiteral("Cliente 42, tomador de documento do período, não encontrado no cadastro.")},
    };
    // Every case uses the same path, so each one must leave the older content in place.
    const QString arquivo = home.arquivo(QStringLiteral("efd.txt"));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // "anterior" is rewritten before each case, so the content check after the call proves
        // that the refusal did not touch the file.
        QFile anterior(arquivo);
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
        anterior.write("anterior");
        anterior.close();
        if (!caso.ajuste.isEmpty())
            home.executa(QStringLiteral("UPDATE EMPRESA SET %1 WHERE COD_EMP = 1").arg(caso.ajuste));
        // This case is picked by its name and deletes client 42 instead of changing the company.
        if (QByteArray(caso.nome) == "tomador sem cadastro")
            home.executa(QStringLiteral("DELETE FROM CLIENTE WHERE COD_CLI = 42"));
        operador.mensagens.clear();

        EXPECT_EQ(gera(caso.periodo, arquivo), QString());
        ASSERT_EQ(operador.mensagens.size(), 1);
        EXPECT_EQ(operador.mensagens.first().tipo, QStringLiteral("ERRO"));
        EXPECT_EQ(operador.mensagens.first().mensagem, caso.mensagem);
        EXPECT_EQ(conteudo(arquivo), QByteArray("anterior"));
        // Company 1 is restored after each case. Client 42 is not, which works only because its
        // case comes last.
        completaEmpresa();
    }
    // No refusal creates the default output folder.
    EXPECT_FALSE(QDir(home.arquivo(QStringLiteral("SPED_EFD"))).exists());
}

// February, an alphanumeric CNPJ and CT-e OS besides the CT-e: the default file name and what the
// independent checker says.
TEST_F(GeracaoSpedTest, FevereiroComCteOsENomePadraoPassamNoVerificador)
{
    // Letters in the company CNPJ must pass through to the file name and the 0000 record.
    home.executa(QStringLiteral("UPDATE EMPRESA SET CNPJ_EMP = '12ABC34501DE35' WHERE COD_EMP = 1"));
    insere(QStringLiteral("CLIENTE"), {{QStringLiteral("COD_CLI"), 50},
                                       {QStringLiteral("NOME_CLI"), QStringLiteral("CLIENTE ALFANUMERICO")},
                                       {QStringLiteral("CNPJ_CLI"), QStringLiteral("AB.CDE.FGH/0001-23")}});
    // Forty CT-es numbered 500 to 539. For example, i = 21 gets CST "SN" (21 % 3 == 0), recipient
    // 42 (odd), is cancelled (21 % 7 == 0) and is issued on 22 February at 21:00.
    for (int i = 0; i < 40; ++i) {
        // The number is padded to 9 digits inside a fixed key pattern; for i = 0 it becomes
        // 000000500.
        const QString chave = QStringLiteral("3526021122233300018157001%1").arg(500 + i, 9, 10, QLatin1Char('0')) +
                              QStringLiteral("1000000001");
        QVariantMap extras{{QStringLiteral("CST"), i % 3 == 0 ? QStringLiteral("SN") : QStringLiteral("00")},
                           {QStringLiteral("COD_DESTINATARIO"), i % 2 ? 42 : 50}};
        if (i % 7 == 0)
            extras.insert(QStringLiteral("ENVIO_STATUS_CANCELADO"), QStringLiteral("S"));
        // Every eleventh CT-e (i = 0, 11, 22, 33) gets MODO 3 and refers to chaveA.
        if (i % 11 == 0) {
            extras.insert(QStringLiteral("MODO"), 3);
            extras.insert(QStringLiteral("CHAVE_REF"), chaveA);
        }
        cteAutorizado(100 + i, 500 + i, em(2026, 2, 1 + i % 28, i % 24), chave, extras);
    }
    // Inserts a CT-e OS of series 2 whose number equals cod, issued on 10 February and paid by
    // client 43, with ICMS at 12% of the value.
    const auto cteOs = [this](int cod, int status, int complemento, double valor) {
        insere(
            QStringLiteral("CTE_OS"),
            {{QStringLiteral("COD"), cod},
             {QStringLiteral("COD_EMP"), 1},
             {QStringLiteral("SERIE"), 2},
             {QStringLiteral("NUMERO"), cod},
             {QStringLiteral("DH_EMISS"), em(2026, 2, 10)},
             {QStringLiteral("MUN_INI"), 3550308},
             {QStringLiteral("MUN_FIM"), 3304557},
             {QStringLiteral("TOMADOR"), 43},
             {QStringLiteral("CFOP"), 6351},
             {QStringLiteral("VALOR_PREST"), valor},
             {QStringLiteral("CHAVE"), QStringLiteral("3526021122233300018167002%1").arg(cod, 9, 10, QLatin1Char('0')) +
                                           QStringLiteral("1000000001")},
             {QStringLiteral("STATUS"), status},
             {QStringLiteral("IMP_CST"), QStringLiteral("00")},
             {QStringLiteral("IMP_BC"), valor},
             {QStringLiteral("IMP_PICMS"), 12.0},
             {QStringLiteral("IMP_VICMS"), valor * 0.12},
             {QStringLiteral("CTE_COMPLEMENTO"), complemento}});
    };
    // Four CT-e OS: two with status 100, one of them a complement of 33.33, one with status 101
    // and one with status 102.
    cteOs(1, 100, 0, 800.0);
    cteOs(2, 100, 1, 33.33);
    cteOs(3, 101, 0, 90.0);
    cteOs(4, 102, 0, 70.0);

    // With no output path, the file goes under the home's SPED_EFD folder with a name that starts
    // with the company CNPJ.
    const QString gravado = gera({QDate(2026, 2, 1), QDate(2026, 2, 28)});
    ASSERT_FALSE(gravado.isEmpty()) << relato();
    EXPECT_EQ(QFileInfo(gravado).absolutePath(), QDir(home.arquivo(QStringLiteral("SPED_EFD"))).absolutePath());
    EXPECT_TRUE(QFileInfo(gravado).fileName().startsWith(QStringLiteral("12ABC34501DE35_SPEDEFD_")));
    EXPECT_EQ(verificacao(gravado), QString());

    const QByteArray texto = conteudo(gravado);
    EXPECT_TRUE(texto.startsWith("|0000|020|0|01022026|28022026|TRANSPORTES EXEMPLO LTDA|12ABC34501DE35||"));
    // Client 50's CNPJ appears with its punctuation stripped and its letters kept.
    EXPECT_TRUE(texto.contains("|0150|CTE0000000050|CLIENTE ALFANUMERICO|1058|ABCDEFGH000123||"));
    EXPECT_TRUE(texto.contains("\r\n|H001|0|\r\n|H005|31122025|0,00|01|\r\n|H990|3|\r\n"));
    EXPECT_TRUE(texto.contains("|D190|000|6353|12,00|1500,00|1500,00|180,00|0,00||"));
    EXPECT_TRUE(
        texto.contains("|67|06|002||2|35260211222333000181670020000000021000000001|10022026|10022026|1||33,33||9|"));
    EXPECT_TRUE(texto.contains("|3|" + chaveA.toLatin1() + "|1500,00||9|"));
    EXPECT_TRUE(texto.contains("|67|02|002||3|"));
    // The status-102 CT-e OS (cod 4) must not appear by its key.
    EXPECT_FALSE(texto.contains("|67|05|") || texto.contains("||4|3526021122233300018167002000000004"));
}

}  // namespace
