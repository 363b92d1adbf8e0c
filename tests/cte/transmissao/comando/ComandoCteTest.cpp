/*
 * Runs the built tarvo program as a child process and checks its output text and exit codes for
 * the cte and certificados commands. Each test gets a temporary home database and a temporary XDG
 * data folder, so the certificate store the command reads is private to the test. The simulator
 * fixture sets up company 1 with a certificate imported into that store and copies the simulator's
 * service table into the home, so the command talks to the simulator. The tests expect these exit
 * codes: 0 on success, 1 for an unknown company, 2 for a bad command line, 3 when a check refuses
 * or the answer is no, 4 when the authority answers with a non-success cStat, and 5 on a
 * communication failure.
 */
#include "AmbienteCte.h"
#include "ApoioWebServices.h"
#include "Pki.h"
#include "engine/seguranca/RepositorioCertificados.h"
#include "support/Ambiente.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::teste;

namespace {

class ComandoCteTest : public ::testing::Test {
protected:
    // Starts the binary with --home set to the temporary home, followed by the given arguments.
    // XDG_DATA_HOME is replaced only in a copy of the system environment, so only the child sees
    // the temporary folder.
    ResultadoProcesso tarvo(const QStringList& argumentos)
    {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("XDG_DATA_HOME"), dados.path());
        return Executa(QDir(pastaBinarios()).filePath(QStringLiteral("src/app/tarvo")),
                       QStringList{QStringLiteral("--home"), home.pasta()} + argumentos, ambiente);
    }

    QTemporaryDir dados;  // the user's data folder of the command: its certificate store
    HomeTemporaria home;
    FabricaCte fabrica{home};
};

// Company 1 issuing with the test certificate from the user's store, its service table the
// simulator's, in the home as an installation keeps them.
class ComandoCteSimuladorTest : public ComandoCteTest {
protected:
    // Fills company 1 with the issuer data a document needs. It then imports empresa.pfx into
    // tarvo/certificados/My under the same dados folder the child gets as its data folder. Finally
    // it stores the certificate's serial and the password in PARAMETROS_CTE, so the command picks
    // that certificate.
    void SetUp() override
    {
        ASSERT_TRUE(simulador.pronto());
        home.executa(QStringLiteral(
            "UPDATE EMPRESA SET RAZAO_EMP = 'TRANSPORTADORA TESTE LTDA', FANTASIA_EMP = 'TRANSPORTES TESTE', "
            "CNPJ_EMP = '11222333000181', INSC_EMP = '111111111111', END_EMP = 'RUA DAS FLORES', "
            "NUMERO_EMP = '100', BAI_EMP = 'CENTRO', CID_EMP = 'SAO PAULO', CEP_EMP = '01310-100', "
            "EST_EMP = 'SP', CODIGO_MUNICIPIO = '3550308', TEL_EMP = '(11)3333-4444', TIPO_EMP = 1 "
            "WHERE COD_EMP = 1"));
        const TDadosCertificado certificado =
            seguranca::RepositorioCertificados(QDir(dados.path()).filePath(QStringLiteral("tarvo/certificados/My")))
                .ImportarArquivo(ArquivoPki(QStringLiteral("empresa.pfx")), senhaPfx());
        home.executa(QStringLiteral("UPDATE PARAMETROS_CTE SET SENHA = :senha, CERTIFICADO_SERIE = :serie, "
                                    "RNTRC = '12345678', SERIE = 1, NUMERO_INICIAL = :numero WHERE COD_EMP = 1"),
                     {{QStringLiteral("senha"), senhaPfx()},
                      {QStringLiteral("serie"), certificado.NumeroSerie},
                      {QStringLiteral("numero"), NumeroUnico() % 900000000}});
        // The service table is copied into the home as FiscCTeServicos.ini, so the command's
        // requests go to the simulator's endpoints.
        QFile::copy(simulador.servicos(), QDir(home.pasta()).filePath(QStringLiteral("FiscCTeServicos.ini")));
    }
    // Posts the JSON to the simulator's control endpoint to force an answer for the named service.
    void forca(const QString& json) { Controle(simulador.controle(), QStringLiteral("/forcar"), json); }
    ResultadoProcesso status()
    {
        return tarvo(
            {QStringLiteral("cte"), QStringLiteral("status"), QStringLiteral("--empresa"), QStringLiteral("1")});
    }
    // resposta answers the command's question: --sim for yes, --nao for no.
    ResultadoProcesso cte(const QString& acao, int cod, const QString& resposta = QStringLiteral("--sim"))
    {
        return tarvo({QStringLiteral("cte"), acao, QStringLiteral("--empresa"), QStringLiteral("1"),
                      QStringLiteral("--cod"), QString::number(cod), resposta});
    }

    SimuladorPrivado simulador;
};

TEST_F(ComandoCteTest, AcoesSemJanelasImprimemCadaMensagem)
{
    const int cod = fabrica.cte({{QStringLiteral("SERIE"), 1}, {QStringLiteral("NUMERO"), 77}});
    const QString codigo = QString::number(cod);
    // With no windows, the confirmation question and the answer given by --sim are printed as a
    // [PERGUNTA] line.
    ResultadoProcesso r = tarvo({QStringLiteral("cte"), QStringLiteral("inutilizar"), QStringLiteral("--empresa"),
                                 QStringLiteral("1"), QStringLiteral("--cod"), codigo, QStringLiteral("--sim")});
    EXPECT_EQ(r.codigo, 0) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral(
        "[PERGUNTA] Emissor de CT-e: Tem Certeza Que Deseja Inutilizar a Numeraçao 77 ?\nResposta: sim\n")))
        << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("[INFO] Inutilizaçao: CT-e inutilizado no banco de dados!")));
    // The voided row is marked INUTILIZADA in JUSTIFICA_CANCEL, and the later enviar finds that
    // mark.
    EXPECT_EQ(
        home.valor(QStringLiteral("SELECT JUSTIFICA_CANCEL FROM CTE WHERE COD = :c"), {{QStringLiteral("c"), cod}})
            .toString(),
        QStringLiteral("INUTILIZADA"));

    r = tarvo({QStringLiteral("cte"), QStringLiteral("enviar"), QStringLiteral("--empresa"), QStringLiteral("1"),
               QStringLiteral("--cod"), codigo});
    // Sending the voided number is refused by the check with exit code 3 and an [INFO] line.
    EXPECT_EQ(r.codigo, 3) << "recusado pela verificação";
    EXPECT_TRUE(r.saida.contains(QStringLiteral("[INFO] Emissão de CTe: Númeraçao está inutilizada")))
        << r.saida.toStdString();

    // A row without CFOP is refused with an [ERRO] line; --nao answers no to any question on the
    // way, and the exit code is still 3.
    const int semCfop = fabrica.cte({{QStringLiteral("CFOP"), QVariant()}});
    r = tarvo({QStringLiteral("cte"), QStringLiteral("enviar"), QStringLiteral("--empresa"), QStringLiteral("1"),
               QStringLiteral("--cod"), QString::number(semCfop), QStringLiteral("--nao")});
    EXPECT_TRUE(r.saida.contains(QStringLiteral("[ERRO] Emissor de CTe: CFOP não informado!")));
    EXPECT_EQ(r.codigo, 3);
}

TEST_F(ComandoCteTest, LinhaDeComandoErradaOuEmpresaInexistente)
{
    // An unknown action and a missing --cod are both command-line errors with exit code 2, while a
    // company that does not exist gives 1.
    EXPECT_EQ(tarvo({QStringLiteral("cte"), QStringLiteral("voar"), QStringLiteral("--empresa"), QStringLiteral("1"),
                     QStringLiteral("--cod"), QStringLiteral("1")})
                  .codigo,
              2);
    EXPECT_EQ(tarvo({QStringLiteral("cte"), QStringLiteral("enviar"), QStringLiteral("--empresa"), QStringLiteral("1")})
                  .codigo,
              2);
    const ResultadoProcesso r = tarvo({QStringLiteral("cte"), QStringLiteral("enviar"), QStringLiteral("--empresa"),
                                       QStringLiteral("9"), QStringLiteral("--cod"), QStringLiteral("1")});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.saida.contains(QStringLiteral("Empresa 9 não encontrada.")));
}

// With no certificate chosen, status fails with the message that says where to choose one, not the
// generic text about unspecified data.
TEST_F(ComandoCteTest, SemCertificadoDizOndeEscolhe)
{
    const ResultadoProcesso r =
        tarvo({QStringLiteral("cte"), QStringLiteral("status"), QStringLiteral("--empresa"), QStringLiteral("1")});
    EXPECT_NE(r.codigo, 0);
    EXPECT_TRUE(
        r.saida.contains(QStringLiteral("Nenhum certificado digital foi escolhido para esta empresa. Escolha-o "
                                        "em Config › Configurações da empresa › Certificado.")))
        << r.saida.toStdString();
    EXPECT_FALSE(r.saida.contains(QStringLiteral("não especificados"))) << r.saida.toStdString();
}

TEST_F(ComandoCteSimuladorTest, CadeiaInstaladaPelaLinhaDeComando)
{
    // Before the simulator's CA is installed, the server certificate is not trusted: exit code 5
    // with a [CAUSA] line.
    ResultadoProcesso r = status();
    EXPECT_EQ(r.codigo, 5) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("\n[CAUSA] O certificado do servidor não é confiável: ")))
        << r.saida.toStdString();

    // certificados cadeia refuses a file holding only the server certificate with exit code 3,
    // then adds ca.pem, after which status succeeds.
    r = tarvo({QStringLiteral("certificados"), QStringLiteral("cadeia"), ArquivoPki(QStringLiteral("servidor.pem"))});
    EXPECT_EQ(r.codigo, 3) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("não contém certificado de autoridade certificadora")));
    r = tarvo({QStringLiteral("certificados"), QStringLiteral("cadeia"), ArquivoPki(QStringLiteral("ca.pem"))});
    EXPECT_EQ(r.codigo, 0) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.startsWith(QStringLiteral("[INFO] Certificados: 1 certificado adicionado.\n")));

    r = status();
    EXPECT_EQ(r.codigo, 0) << r.saida.toStdString();
    // Detail lines carry the [DETALHE] tag, cStat 107 is shown for the simulator's normal status,
    // and no carriage return reaches the output.
    EXPECT_TRUE(r.saida.contains(QStringLiteral("\n[DETALHE] Status Serviço\n[DETALHE] tpAmb: ")))
        << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("\n[DETALHE] cStat: 107\n[DETALHE] xMotivo: ")));
    EXPECT_FALSE(r.saida.contains(u'\r'));
}

TEST_F(ComandoCteSimuladorTest, CodigosDeSaida)
{
    // The CA is installed first so every later call reaches the simulator.
    ASSERT_EQ(
        tarvo({QStringLiteral("certificados"), QStringLiteral("cadeia"), ArquivoPki(QStringLiteral("ca.pem"))}).codigo,
        0);
    // A forced cStat 108 on the status service gives exit code 4, and a forced HTTP 500 gives 5
    // with its [CAUSA] line.
    forca(QStringLiteral(R"({"servico": "CTeStatusServicoV4", "cStat": 108})"));
    ResultadoProcesso r = status();
    EXPECT_EQ(r.codigo, 4) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("[DETALHE] cStat: 108\n")));

    forca(QStringLiteral(R"({"servico": "CTeStatusServicoV4", "http500": true})"));
    r = status();
    EXPECT_EQ(r.codigo, 5) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("[CAUSA] O servidor respondeu com o status HTTP 500")))
        << r.saida.toStdString();

    // The rejection is forced once: the first enviar gets 539 and exits with 4, and the next one,
    // for a new row, is authorized with 0.
    forca(QStringLiteral(R"({"servico": "CTeRecepcaoSincV4", "cStat": 539})"));
    const int rejeitado = fabrica.cte();
    r = cte(QStringLiteral("enviar"), rejeitado);
    EXPECT_EQ(r.codigo, 4) << r.saida.toStdString();

    const int cod = fabrica.cte();
    r = cte(QStringLiteral("enviar"), cod);
    EXPECT_EQ(r.codigo, 0) << r.saida.toStdString();
    // Sending an authorized row again asks whether to correct it; answering --nao ends with 3.
    r = cte(QStringLiteral("enviar"), cod, QStringLiteral("--nao"));
    EXPECT_EQ(r.codigo, 3) << "já autorizado, correção recusada: " << r.saida.toStdString();
    EXPECT_EQ(cte(QStringLiteral("consultar"), cod).codigo, 0);
    // Cancelling succeeds once, and cancelling the same row again is refused with 3.
    r = cte(QStringLiteral("cancelar"), cod);
    EXPECT_EQ(r.codigo, 0) << r.saida.toStdString();
    EXPECT_EQ(cte(QStringLiteral("cancelar"), cod).codigo, 3);
}

}  // namespace
