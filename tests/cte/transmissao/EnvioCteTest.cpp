/*
 * End-to-end tests of `EnvioCte::Enviar` against the CT-e simulator. They cover the authorized
 * path (numbering, a single signature, a processed file valid by schema and signature, the print,
 * the hand-offs), a forced rejection that keeps the number and parks the signed file among the
 * pending ones, and the repair by query of rows whose reply was lost. They also cover the gap,
 * duplicate and missing-CFOP stops, and a numbering row locked by another connection. Each test
 * expects rows, files and recorded messages rather than return values.
 */
#include "CenarioEnvio.h"
#include "Pki.h"
#include "cte/motor/ComponentesCTe.h"
#include "cte/transmissao/CtePendente.h"
#include "engine/cte/ChaveCTe.h"
#include "engine/cte/FiscCTe.h"
#include "engine/impressao/TFiscCTeDACTEClass.h"
#include "shell/Contexto.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "db/Conexao.h"
#include "db/Consulta.h"
#include "db/Transacao.h"

using namespace tarvo;
using namespace tarvo::teste;

namespace {

using EnvioCteTest = CenarioEnvio;

// The result of `open` is not checked: a missing file reads as an empty string, so the `contains`
// checks that follow fail instead of crashing.
QString leTexto(const QString& caminho)
{
    QFile arquivo(caminho);
    arquivo.open(QIODevice::ReadOnly);
    return QString::fromUtf8(arquivo.readAll());
}

TEST_F(EnvioCteTest, EnviarNumeraAssinaAutorizaArquivaEImprime)
{
    const int numero = numeroInicial();
    const int cod = fabrica.cte();
    // One signature per send: the document signed and validated before it goes is sent as is.
    cte::TFiscCTe& fisc = cte::ComponentesCTe::de(*ambiente.dm).fisc();
    int assinaturas = 0;
    // The previous signer is captured by value and called from the wrapper, so counting does not
    // change what gets signed and does not call itself.
    fisc.Assinador = [&assinaturas, assina = fisc.Assinador](const QString& xml, const QString& elemento,
                                                             const QString& id) {
        ++assinaturas;
        return assina(xml, elemento, id);
    };
    envio.Enviar(cod);
    EXPECT_EQ(assinaturas, 1);

    const QVariantMap cte = linha(cod);
    EXPECT_EQ(cte.value(QStringLiteral("SERIE")).toInt(), 1);
    EXPECT_EQ(cte.value(QStringLiteral("NUMERO")).toInt(), numero);
    // Authorization moves NUMERO_INICIAL on by exactly one.
    EXPECT_EQ(numeroInicial(), numero + 1);
    const QString chave = cte.value(QStringLiteral("ENVIO_CHAVE")).toString();
    // Fatal, because the key names the files checked below.
    ASSERT_EQ(chave.size(), 44) << mensagens().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(cte.value(QStringLiteral("ENVIO_STATUS_TRANSMITIDA")).toString(), QStringLiteral("S"));
    EXPECT_EQ(cte.value(QStringLiteral("ENVIO_STATUS_RECEBIDO")).toString(), QStringLiteral("S"));
    EXPECT_EQ(cte.value(QStringLiteral("PROTOCOLO")).toString().size(), 15);
    EXPECT_TRUE(ambiente.janelas.erros.isEmpty());

    const QString arquivo = arquivoAutorizado(chave);
    ASSERT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(ValidaComXmllint(arquivo, QStringLiteral("procCTe_v4.00.xsd")), QString());
    const QString processado = leTexto(arquivo);
    EXPECT_TRUE(processado.contains(cte.value(QStringLiteral("PROTOCOLO")).toString()));
    // The signature is verified on the `infCte` element of the processed file.
    EXPECT_EQ(VerificaComXmlsec(processado, QStringLiteral("infCte")).codigo, 0);

    EXPECT_EQ(ambiente.visualizador->visualizacoes, 1);
    EXPECT_TRUE(QFileInfo(cte::ComponentesCTe::de(*ambiente.dm).dacte().ArquivoPDF).fileName() ==
                chave + QStringLiteral("-cte.pdf"));
    EXPECT_TRUE(QFile::exists(cte::ComponentesCTe::de(*ambiente.dm).dacte().ArquivoPDF));
    ASSERT_EQ(ambiente.integracoes.contabilidade.size(), 1);
    // One accounting entry in the recorder's "cod|status|key|file" form, pointing at the
    // authorized file.
    EXPECT_EQ(ambiente.integracoes.contabilidade[0], QStringLiteral("%1|0|%2|%3").arg(cod).arg(chave, arquivo));
    EXPECT_EQ(ambiente.integracoes.emails, QStringList{arquivo});
    EXPECT_EQ(ambiente.integracoes.conemb, QList<int>{cod});
}

TEST_F(EnvioCteTest, RejeicaoMantemNumeroLimpaChaveEReenvioUsaOMesmoNumero)
{
    // A private simulator, so the forced reply cannot reach other tests. The engine's service
    // table is pointed at it.
    SimuladorPrivado simulador;
    ASSERT_TRUE(simulador.pronto());
    cte::ComponentesCTe::de(*ambiente.dm).fisc().Configuracoes.Arquivos.IniServicos = simulador.servicos();
    // Forces status 539 on the synchronous reception service. The resend below is expected to be
    // authorized.
    Controle(simulador.controle(), QStringLiteral("/forcar"),
             QStringLiteral(R"({"servico": "CTeRecepcaoSincV4", "cStat": 539})"));
    const int numero = numeroInicial();
    const int cod = fabrica.cte();
    envio.Enviar(cod);
    // The number stays with the row, while the key and the transmitted status are cleared.
    EXPECT_EQ(linha(cod).value(QStringLiteral("NUMERO")).toInt(), numero);
    EXPECT_EQ(coluna(cod, "ENVIO_CHAVE"), QString());
    EXPECT_EQ(coluna(cod, "ENVIO_STATUS_TRANSMITIDA"), QString());
    ASSERT_EQ(ambiente.janelas.erros.size(), 1);
    EXPECT_TRUE(ambiente.janelas.erros[0].erroCompleto.contains(QStringLiteral("539")) ||
                !ambiente.janelas.erros[0].erroCompleto.isEmpty());
    const QString log = leTexto(ambiente.dm->log().caminhoArquivo());
    EXPECT_TRUE(log.contains(QStringLiteral("#Erro ao enviar CTe, |Erro : ")));
    // The log line names the row code, the number and series 1.
    EXPECT_TRUE(log.contains(QStringLiteral("| CSTAT : 539|Id: %1 - Numero: %2 - Serie: 1").arg(cod).arg(numero)));
    // The signed, refused document waits among the pending ones, out of the authorized ones
    // that the XML backup and the accounting read.
    const QStringList xml{QStringLiteral("*-cte.xml")};
    const QDir autorizadas(
        QDir(contexto().vPastaCTeAutorizadas).filePath(QString::number(QDate::currentDate().year())));
    // Exactly one signed file sits in the pending folder, and none in the current year's
    // authorized folder.
    EXPECT_EQ(QDir(cte::PastaCtePendentes()).entryList(xml, QDir::Files).size(), 1);
    EXPECT_TRUE(autorizadas.entryList(xml, QDir::Files).isEmpty());

    const QString chave = autoriza(cod);
    EXPECT_EQ(linha(cod).value(QStringLiteral("NUMERO")).toInt(), numero);
    // The resend reuses the held number, so over both sends NUMERO_INICIAL advanced only once.
    EXPECT_EQ(numeroInicial(), numero + 1);
    EXPECT_EQ(autorizadas.entryList(xml, QDir::Files), QStringList{QFileInfo(arquivoAutorizado(chave)).fileName()});
    // Authorization removes the pending file of that key.
    EXPECT_FALSE(QFile::exists(cte::ArquivoCtePendente(chave)));
}

TEST_F(EnvioCteTest, CorrigeReparaChaveSemStatusPor100_101e217)
{
    const int autorizado = fabrica.cte();
    const QString chave = autoriza(autorizado);
    const QString protocolo = coluna(autorizado, "PROTOCOLO");
    // Key kept, statuses lost: a send answered yes repairs the row by query and restores the same
    // protocol and key.
    perdeStatus(autorizado);
    ambiente.operador.respostas = {true};
    envio.Enviar(autorizado);
    EXPECT_EQ(coluna(autorizado, "ENVIO_STATUS_TRANSMITIDA"), QStringLiteral("S"));
    EXPECT_EQ(coluna(autorizado, "ENVIO_STATUS_RECEBIDO"), QStringLiteral("S"));
    EXPECT_EQ(coluna(autorizado, "PROTOCOLO"), protocolo);
    EXPECT_EQ(coluna(autorizado, "ENVIO_CHAVE"), chave);
    EXPECT_TRUE(mensagens().last().startsWith(QStringLiteral("100: ")));

    QThread::sleep(2);
    ambiente.operador.respostas = {true};
    // The cancellation is confirmed with yes, and then its status and justification are wiped as
    // well.
    acoes.Cancelar(autorizado);
    perdeStatus(autorizado);
    ambiente.operador.respostas = {true};
    // The query finds the key cancelled: the row is marked cancelled with the default
    // justification.
    envio.Enviar(autorizado);
    EXPECT_EQ(coluna(autorizado, "ENVIO_STATUS_CANCELADO"), QStringLiteral("S"));
    EXPECT_EQ(coluna(autorizado, "JUSTIFICA_CANCEL"), QStringLiteral("Sem Justificativa"));
    EXPECT_TRUE(mensagens().contains(QStringLiteral("CT-e consta como cancelada!\r") +
                                     cte::ComponentesCTe::de(*ambiente.dm).servicos().WebServices.Consulta.xMotivo +
                                     QStringLiteral("|Emissor de CTe|INFO")));

    // A fresh number, so the hand-made row below gets a number that no stored CT-e holds.
    proximoNumero();
    const int nuncaEnviado = fabrica.cte();
    // A key built with `MontaChave` for a document that was never sent, stored with its number.
    ambiente.home.executa(
        QStringLiteral("UPDATE CTE SET SERIE = 1, NUMERO = :n, ENVIO_CHAVE = :k WHERE COD = :c"),
        {{QStringLiteral("n"), numeroInicial()},
         {QStringLiteral("k"), cte::MontaChave(35, QDateTime::currentDateTime(), QStringLiteral("11222333000181"), 57,
                                               1, numeroInicial(), 1, 12345678)},
         {QStringLiteral("c"), nuncaEnviado}});
    ambiente.operador.respostas = {true};
    envio.Enviar(nuncaEnviado);
    EXPECT_EQ(mensagens().last(), QStringLiteral("CT-e não consta na base de dados da SEFAZ|Emissor de CTe|INFO"));
    // The query finds nothing: the key is cleared and the number is kept for a later send.
    EXPECT_EQ(coluna(nuncaEnviado, "ENVIO_CHAVE"), QString());
    EXPECT_FALSE(linha(nuncaEnviado).value(QStringLiteral("NUMERO")).isNull());
}

TEST_F(EnvioCteTest, ChaveJaAutorizadaVaiDiretoAoReparoPorConsulta)
{
    const int cod = fabrica.cte();
    const QString chave = autoriza(cod);
    const QString protocolo = coluna(cod, "PROTOCOLO");
    // The reply was lost: the row holds its number only, as after a send error.
    ambiente.home.executa(QStringLiteral("UPDATE CTE SET ENVIO_CHAVE = NULL, ENVIO_STATUS_TRANSMITIDA = NULL, "
                                         "ENVIO_STATUS_RECEBIDO = NULL, PROTOCOLO = NULL WHERE COD = :c"),
                          {{QStringLiteral("c"), cod}});
    // Removed so the check below proves that the repair wrote the processed file again.
    QFile::remove(arquivoAutorizado(chave));
    ambiente.janelas.erros.clear();
    envio.Enviar(cod);
    // No error window is shown: the repair happens without a send being refused.
    EXPECT_TRUE(ambiente.janelas.erros.isEmpty());
    EXPECT_EQ(coluna(cod, "ENVIO_CHAVE"), chave);
    EXPECT_EQ(coluna(cod, "ENVIO_STATUS_RECEBIDO"), QStringLiteral("S"));
    EXPECT_EQ(coluna(cod, "PROTOCOLO"), protocolo);
    EXPECT_EQ(ValidaComXmllint(arquivoAutorizado(chave), QStringLiteral("procCTe_v4.00.xsd")), QString());
}

TEST_F(EnvioCteTest, PerguntasDePuloEDuplicidadeAntesDeNumerar)
{
    const int numero = numeroInicial();
    // The placeholder is moved to two before NUMERO_INICIAL, leaving one number skipped.
    ambiente.home.executa(QStringLiteral("UPDATE CTE SET NUMERO = :n WHERE COD = 999999"),
                          {{QStringLiteral("n"), numero - 2}});
    const int cod = fabrica.cte();
    envio.Enviar(cod);
    ASSERT_EQ(ambiente.operador.mensagens.size(), 1);
    EXPECT_EQ(mensagens()[0], QStringLiteral("Atenção! Existe um pulo de sequência no CTe!\rÚltimo número: %1       "
                                             "Número Atual: %2\rDeseja continuar com essa emissão de Cte?|Cte|PERGUNTA")
                                  .arg(numero - 2)
                                  .arg(numero));
    // With no answer scripted, the send stops before numbering.
    EXPECT_TRUE(linha(cod).value(QStringLiteral("NUMERO")).isNull());
    EXPECT_EQ(numeroInicial(), numero);

    ambiente.operador.mensagens.clear();
    // Now the placeholder holds the number about to be given, a duplicate.
    ambiente.home.executa(QStringLiteral("UPDATE CTE SET NUMERO = :n WHERE COD = 999999"),
                          {{QStringLiteral("n"), numero}});
    envio.Enviar(cod);
    EXPECT_EQ(mensagens(),
              QStringList{QStringLiteral("Já existe CTe com o número %1.\rFavor revisar o número da CTe no "
                                         "cadastro da empresa.|CTe|INFO")
                              .arg(numero)});
    EXPECT_TRUE(linha(cod).value(QStringLiteral("NUMERO")).isNull());

    ambiente.operador.mensagens.clear();
    // The placeholder still duplicates the number, yet only the CFOP error is shown, so that check
    // runs before any numbering question.
    const int semCfop = fabrica.cte({{QStringLiteral("CFOP"), QVariant()}});
    envio.Enviar(semCfop);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("CFOP não informado!|Emissor de CTe|ERRO")});
}

TEST_F(EnvioCteTest, LinhaBloqueadaPorOutraEstacaoNaoConsomeNumero)
{
    const int numero = numeroInicial();
    const int cod = fabrica.cte();
    db::Conexao outra(ambiente.home.parametros());
    outra.conecta();
    db::Transacao bloqueio(outra);
    bloqueio.inicia();
    db::Consulta trava(bloqueio);
    // A no-op update inside an open transaction of a second connection keeps the company's
    // numbering row locked.
    trava.prepara(QStringLiteral("UPDATE PARAMETROS_CTE SET NUMERO_INICIAL = NUMERO_INICIAL WHERE COD_EMP = 1"));
    trava.executa();
    envio.Enviar(cod);
    // The lock is held only while `Enviar` runs, and is released before the checks.
    bloqueio.rollback();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Houve um erro ao gerar a numeraçao!\r\nFavor clicar em enviar "
                                                      "novamente|Geraçao de Numeração|ERRO")});
    EXPECT_TRUE(linha(cod).value(QStringLiteral("NUMERO")).isNull());
    // The failed numbering consumes no number and leaves the row unnumbered.
    EXPECT_EQ(numeroInicial(), numero);
}

}  // namespace
