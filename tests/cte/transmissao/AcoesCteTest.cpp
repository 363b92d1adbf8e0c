/*
 * Tests the CT-e document actions (cancel, consult, inutilize, download, print, save as PDF or
 * XML, e-mail, service status) through the CenarioEnvio fixture. That fixture supplies the factory
 * for CT-e rows, autoriza to get a CT-e authorized, the actions and sending objects, and an
 * environment whose operator records messages and answers questions from a preset list. The
 * mensagens() strings compared here have the form "message|title|type". Outcomes are checked in
 * CTE columns, event and authorized XML files, the accounting integration log and the DACTE state.
 */
#include "CenarioEnvio.h"
#include "cte/motor/ComponentesCTe.h"
#include "engine/impressao/TFiscCTeDACTEClass.h"
#include "shell/Contexto.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

using namespace tarvo;
using namespace tarvo::teste;

namespace {

using AcoesCteTest = CenarioEnvio;

TEST_F(AcoesCteTest, CancelamentoRegistradoMarcaOCteECancelaNaImpressao)
{
    const int cod = fabrica.cte();
    autoriza(cod);
    QThread::sleep(2);
    ambiente.operador.mensagens.clear();
    // The list of answers makes the confirmation question below return yes.
    ambiente.operador.respostas = {true};
    acoes.Cancelar(cod);
    // The question comes first and the success notice second. No other message may appear between
    // them.
    EXPECT_EQ(mensagens(),
              (QStringList{QStringLiteral("Tem Certeza que deseja cancelar este CT-e?|Cancelamento|PERGUNTA"),
                           QStringLiteral("Cte Cancelado!|Emissao de CTe|INFO")}));
    EXPECT_EQ(coluna(cod, "ENVIO_STATUS_CANCELADO"), QStringLiteral("S"));
    EXPECT_EQ(coluna(cod, "JUSTIFICA_CANCEL"), QStringLiteral("Nota fiscal eletronica de transporte com erros."));
    // The cancellation event file is located by the access key and must hold a processed event.
    const QString evento = arquivoCancelamento(coluna(cod, "ENVIO_CHAVE"));
    EXPECT_TRUE(EventoProcessadoValido(evento));
    // The accounting integration receives "code|1|key|event file" for the cancellation.
    EXPECT_EQ(ambiente.integracoes.contabilidade.last(),
              QStringLiteral("%1|1|%2|%3").arg(cod).arg(coluna(cod, "ENVIO_CHAVE"), evento));

    ambiente.operador.mensagens.clear();
    ambiente.operador.respostas = {true};
    // A second cancel stops with the already-cancelled notice, so its last message is that notice.
    acoes.Cancelar(cod);
    EXPECT_EQ(mensagens().last(), QStringLiteral("CT-e já está cancelado|Emissão de CTe|INFO"));

    // Printing a cancelled CT-e sets the DACTE's Cancelada flag.
    acoes.Imprimir(cod);
    EXPECT_TRUE(cte::ComponentesCTe::de(*ambiente.dm).dacte().Cancelada);
}

TEST_F(AcoesCteTest, ConsultaPreencheProtocoloOuMarcaCanceladoSemStatus)
{
    const int cod = fabrica.cte();
    autoriza(cod);
    const QString protocolo = coluna(cod, "PROTOCOLO");
    // With the protocol cleared, the consult must fill it back with the one the authority holds.
    // The status it shows starts with 100.
    ambiente.home.executa(QStringLiteral("UPDATE CTE SET PROTOCOLO = NULL WHERE COD = :c"),
                          {{QStringLiteral("c"), cod}});
    ambiente.operador.mensagens.clear();
    acoes.ConsultarCte(cod);
    EXPECT_EQ(coluna(cod, "PROTOCOLO"), protocolo);
    EXPECT_TRUE(mensagens().last().startsWith(QStringLiteral("100: ")));

    // Cancelled at the authority by another program: the consult marks it.
    QThread::sleep(2);
    // The CT-e is cancelled, then its local marks and event file are erased. This leaves the row
    // as if another program had done the cancelling.
    ambiente.operador.respostas = {true};
    acoes.Cancelar(cod);
    ambiente.home.executa(
        QStringLiteral("UPDATE CTE SET ENVIO_STATUS_CANCELADO = NULL, JUSTIFICA_CANCEL = NULL WHERE COD = :c"),
        {{QStringLiteral("c"), cod}});
    const QString evento = arquivoCancelamento(coluna(cod, "ENVIO_CHAVE"));
    ASSERT_TRUE(QFile::remove(evento));
    // The consult gets status 101, marks the row cancelled with "Sem Status" as the reason, and
    // writes the event file again.
    acoes.ConsultarCte(cod);
    EXPECT_EQ(coluna(cod, "ENVIO_STATUS_CANCELADO"), QStringLiteral("S"));
    EXPECT_EQ(coluna(cod, "JUSTIFICA_CANCEL"), QStringLiteral("Sem Status"));
    EXPECT_TRUE(mensagens().last().startsWith(QStringLiteral("101: ")));
    EXPECT_TRUE(EventoProcessadoValido(evento));

    // The repair of a row that lost its status brings the event back as well.
    ASSERT_TRUE(QFile::remove(evento));
    // perdeStatus and envio.Corrige exercise the repair path. It must restore both the cancelled
    // mark and the event file.
    perdeStatus(cod);
    envio.Corrige(cod);
    EXPECT_EQ(coluna(cod, "ENVIO_STATUS_CANCELADO"), QStringLiteral("S"));
    EXPECT_TRUE(EventoProcessadoValido(evento));
}

TEST_F(AcoesCteTest, ConsultaSemRespostaMostraOAvisoDeConexao)
{
    // This test uses its own simulator, pointed to through the engine's services file, so the
    // forced failure affects only this test.
    SimuladorPrivado simulador;
    ASSERT_TRUE(simulador.pronto());
    cte::ComponentesCTe::de(*ambiente.dm).fisc().Configuracoes.Arquivos.IniServicos = simulador.servicos();
    const int cod = fabrica.cte();
    autoriza(cod);
    // Forces the consult service to answer HTTP 500.
    Controle(simulador.controle(), QStringLiteral("/forcar"),
             QStringLiteral(R"({"servico": "CTeConsultaV4", "http500": true})"));
    ambiente.operador.mensagens.clear();
    acoes.ConsultarCte(cod);
    ASSERT_EQ(ambiente.operador.mensagens.size(), 1);
    // Not the Windows panel's advice: the cause of the failure.
    EXPECT_TRUE(ambiente.operador.mensagens[0].mensagem.contains(QStringLiteral("500")))
        << ambiente.operador.mensagens[0].mensagem.toStdString();
    // The message names the 500 failure. Its detail starts with status 0, since no service answer
    // was read. The row stays marked as received.
    EXPECT_EQ(ambiente.operador.mensagens[0].tipo, QStringLiteral("INFO2"));
    EXPECT_TRUE(ambiente.operador.mensagens[0].detalhe.startsWith(QStringLiteral("0: ")));
    EXPECT_EQ(coluna(cod, "ENVIO_STATUS_RECEBIDO"), QStringLiteral("S"));
}

TEST_F(AcoesCteTest, InutilizacaoMarcaONumeroEEncerraAsAcoes)
{
    const int semNumero = fabrica.cte();
    // A CT-e with no series or number has nothing to inutilize, so the operator is told to delete
    // it instead.
    acoes.Inutilizar(semNumero);
    EXPECT_EQ(mensagens().last(), QStringLiteral("Ainda não foi gerado numeraçao para este CTe o mesmo pode ser "
                                                 "excluído!|Emissão de CTe|INFO"));
    const int cod = fabrica.cte({{QStringLiteral("SERIE"), 1}, {QStringLiteral("NUMERO"), 77}});
    ambiente.operador.respostas = {true};
    acoes.Inutilizar(cod);
    // The question quotes the number (77). After the yes answer, the row is marked cancelled with
    // "INUTILIZADA".
    EXPECT_EQ(
        mensagens().mid(mensagens().size() - 2),
        (QStringList{QStringLiteral("Tem Certeza Que Deseja Inutilizar a Numeraçao 77 ?|Emissor de CT-e|PERGUNTA"),
                     QStringLiteral("CT-e inutilizado no banco de dados!|Inutilizaçao|INFO")}));
    EXPECT_EQ(coluna(cod, "ENVIO_STATUS_CANCELADO"), QStringLiteral("S"));
    EXPECT_EQ(coluna(cod, "JUSTIFICA_CANCEL"), QStringLiteral("INUTILIZADA"));
    // Each action, including sending and a second inutilize, must stop with the "inutilizada"
    // notice. Questions are answered yes so that no refusal hides the block.
    for (const auto& acao : std::initializer_list<std::function<void()>>{
             [&] { envio.Enviar(cod); }, [&] { acoes.ConsultarCte(cod); }, [&] { acoes.DownloadXml(cod); },
             [&] { acoes.Imprimir(cod); }, [&] { acoes.SalvarXml(cod); }, [&] { acoes.Inutilizar(cod); }}) {
        ambiente.operador.mensagens.clear();
        ambiente.operador.respostas = {true};
        acao();
        EXPECT_EQ(mensagens().last(), QStringLiteral("Númeraçao está inutilizada|Emissão de CTe|INFO"));
    }
    // The access key stays empty, so the send attempt produced no key.
    EXPECT_EQ(coluna(cod, "ENVIO_CHAVE"), QString());
}

TEST_F(AcoesCteTest, DownloadReconstroiOArquivoAutorizado)
{
    const int cod = fabrica.cte();
    const QString chave = autoriza(cod);
    const QString arquivo = arquivoAutorizado(chave);
    ambiente.operador.mensagens.clear();
    // While the authorized file exists, download refuses to overwrite it.
    acoes.DownloadXml(cod);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Já existe um XML na pasta para o CT-e selecionado!|Emissor de "
                                                      "CTe|INFO")});
    QFile original(arquivo);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray autorizado = original.readAll();
    original.close();
    QFile::remove(arquivo);

    ambiente.operador.mensagens.clear();
    // After the file is deleted, download rebuilds it at the same path. The result must pass the
    // procCTe schema check (an empty string means valid) and match the original byte for byte.
    acoes.DownloadXml(cod);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Download efetuado em: ") + QDir::toNativeSeparators(arquivo) +
                                       QStringLiteral("|Emissor de CTe|INFO")});
    EXPECT_EQ(ValidaComXmllint(arquivo, QStringLiteral("procCTe_v4.00.xsd")), QString());
    QFile rebuilt(arquivo);
    ASSERT_TRUE(rebuilt.open(QIODevice::ReadOnly));
    EXPECT_EQ(rebuilt.readAll(), autorizado);
}

TEST_F(AcoesCteTest, AcoesDeDocumentoExigemCteAutorizadoEArquivo)
{
    const int naoEnviado = fabrica.cte();
    acoes.Imprimir(naoEnviado);
    EXPECT_EQ(mensagens().last(), QStringLiteral("Cte não transmitido|Emissao de CTe|INFO"));

    const int cod = fabrica.cte();
    const QString chave = autoriza(cod);
    QTemporaryDir destino;
    // The recorded operator returns these paths, in order, from the save dialogs used by SalvarPdf
    // and then SalvarXml.
    ambiente.operador.arquivos = {destino.filePath(QStringLiteral("qualquer.pdf")),
                                  destino.filePath(QStringLiteral("copia.xml"))};
    acoes.SalvarPdf(cod);
    // The PDF goes into the chosen folder but is named from the key, not "qualquer.pdf". The
    // DACTE's own PDF path is not left pointing at that folder.
    EXPECT_TRUE(QFile::exists(destino.filePath(chave + QStringLiteral("-cte.pdf"))));
    EXPECT_NE(cte::ComponentesCTe::de(*ambiente.dm).dacte().PathPDF(), destino.path());
    acoes.SalvarXml(cod);
    EXPECT_EQ(ValidaComXmllint(destino.filePath(QStringLiteral("copia.xml")), QStringLiteral("procCTe_v4.00.xsd")),
              QString());

    const QString arquivo = arquivoAutorizado(chave);
    // Moves the authorized file into the matching folder for the previous year, by swapping the
    // "/year/" segment of its path.
    QDir().mkpath(QFileInfo(arquivo).absolutePath().replace(QString::number(QDate::currentDate().year()),
                                                            QString::number(QDate::currentDate().year() - 1)));
    const QString anoAnterior = QString(arquivo).replace(QStringLiteral("/%1/").arg(QDate::currentDate().year()),
                                                         QStringLiteral("/%1/").arg(QDate::currentDate().year() - 1));
    ASSERT_TRUE(QFile::rename(arquivo, anoAnterior));
    const int antes = ambiente.visualizador->visualizacoes;
    acoes.Imprimir(cod);
    // Printing still finds the file in last year's folder, shows it once, and does not mark it
    // cancelled.
    EXPECT_EQ(ambiente.visualizador->visualizacoes, antes + 1);
    EXPECT_FALSE(cte::ComponentesCTe::de(*ambiente.dm).dacte().Cancelada);

    QFile::remove(anoAnterior);
    ambiente.operador.mensagens.clear();
    acoes.Imprimir(cod);
    ASSERT_EQ(ambiente.operador.mensagens.size(), 1);
    // With no file anywhere, print reports it as not found. The detail names the previous-year
    // path, which was the last one searched.
    EXPECT_EQ(mensagens()[0], QStringLiteral("Arquivo não Encontrado|Emissao de CTe|INFO2"));
    EXPECT_EQ(ambiente.operador.mensagens[0].detalhe, anoAnterior);
}

TEST_F(AcoesCteTest, EmailLevaOsArquivosDosSelecionadosAoTomadorDoPrimeiro)
{
    const int primeiro = fabrica.cte();
    const int segundo = fabrica.cte();
    // Only the first CT-e's sender client gets this address. The test expects that address as the
    // recipient, even though the action is started from the second CT-e.
    ambiente.home.executa(QStringLiteral("UPDATE CLIENTE SET EMAIL_CLI = 'primeiro@tomador.com.br' WHERE COD_CLI = "
                                         "(SELECT COD_REMETENTE FROM CTE WHERE COD = :c)"),
                          {{QStringLiteral("c"), primeiro}});
    const QString chave1 = autoriza(primeiro);
    const QString chave2 = autoriza(segundo);
    acoes.Email(segundo, {primeiro, segundo});
    ASSERT_EQ(ambiente.janelas.emails.size(), 1);
    const JanelasGravadas::Email& email = ambiente.janelas.emails[0];
    EXPECT_EQ(email.destinatario, QStringLiteral("primeiro@tomador.com.br"));
    ASSERT_EQ(email.anexos.size(), 1);
    // One zip named after the second CT-e's key carries the XML and PDF of both selected CT-es.
    // The zip is deleted after the e-mail window has been opened.
    EXPECT_EQ(QFileInfo(email.anexos[0]).fileName(), chave2 + QStringLiteral(".zip"));
    EXPECT_FALSE(QFile::exists(email.anexos[0]));
    QStringList conteudo = email.conteudo;
    conteudo.sort();
    QStringList esperado{chave1 + QStringLiteral("-cte.xml"), chave1 + QStringLiteral("-cte.pdf"),
                         chave2 + QStringLiteral("-cte.xml"), chave2 + QStringLiteral("-cte.pdf")};
    esperado.sort();
    EXPECT_EQ(conteudo, esperado);

    const int naoEnviado = fabrica.cte();
    // A CT-e that was never sent cannot be e-mailed.
    acoes.Email(naoEnviado, {naoEnviado});
    EXPECT_EQ(mensagens().last(), QStringLiteral("Cte não transmitido|Emissao de CTe|INFO"));
}

TEST_F(AcoesCteTest, ConsultaWSMostraOStatusDoServicoOuOAvisoDeConexao)
{
    SimuladorPrivado simulador;
    ASSERT_TRUE(simulador.pronto());
    cte::ComponentesCTe::de(*ambiente.dm).fisc().Configuracoes.Arquivos.IniServicos = simulador.servicos();
    // Forces the status service to answer HTTP 500. The second call below gets status 107, so the
    // forced failure covers only the first call.
    Controle(simulador.controle(), QStringLiteral("/forcar"),
             QStringLiteral(R"({"servico": "CTeStatusServicoV4", "http500": true})"));
    acoes.ConsultaWS();
    ASSERT_EQ(ambiente.operador.mensagens.size(), 1);
    EXPECT_TRUE(ambiente.operador.mensagens[0].mensagem.contains(QStringLiteral("500")))
        << ambiente.operador.mensagens[0].mensagem.toStdString();
    // The detail lists the fields separated by carriage returns. cStat is 0 because no answer was
    // read.
    EXPECT_TRUE(ambiente.operador.mensagens[0].detalhe.contains(QStringLiteral("\rcStat: 0\r")));

    ambiente.operador.mensagens.clear();
    acoes.ConsultaWS();
    ASSERT_EQ(ambiente.operador.mensagens.size(), 1);
    EXPECT_TRUE(ambiente.operador.mensagens[0].mensagem.startsWith(QStringLiteral("Operação Concluida :\r")));
    EXPECT_EQ(ambiente.operador.mensagens[0].tipo, QStringLiteral("INFO2"));
    EXPECT_TRUE(ambiente.operador.mensagens[0].detalhe.contains(QStringLiteral("\rcStat: 107\r")));
}

}  // namespace
