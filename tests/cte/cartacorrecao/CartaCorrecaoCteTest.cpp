/*
 * End-to-end tests of the CT-e correction letter against the authority simulator. For each test
 * the fixture authorizes a fresh CT-e through AmbienteCarta, then builds CartaCorrecaoCte with the
 * grid editor (three-digit sequence in file names) or the classic one (two digits), and the test
 * types or inserts CTE_CCE rows before sending or printing. Checks cover the event sequence and
 * answer, the CTE_CCE row, the event file's name, folder, schema and signature, the accounting
 * hand-off and the PDF. They also check that failed checks and refusals leave no sent row, event
 * file or hand-off.
 */
#include "AmbienteCarta.h"
#include "ApoioWebServices.h"
#include "FerramentasPdf.h"
#include "Pki.h"
#include "cte/motor/ArquivoEventoCte.h"
#include "cte/cartacorrecao/CartaCorrecaoCte.h"
#include "cte/motor/ComponentesCTe.h"
#include "engine/comum/ErroFiscal.h"
#include "engine/eventos/EventoCTe.h"
#include "engine/impressao/TFiscCTeDACTEClass.h"
#include "engine/webservices/ServicosCTe.h"
#include "engine/xml/ValidadorSchema.h"
#include "shell/Contexto.h"
#include "support/Ambiente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace tarvo::teste {
namespace {

::testing::AssertionResult EventoValido(const QString& arquivo)
{
    // Returns a failure with its reason, so an EXPECT_TRUE prints it. The reason is a missing
    // file, a schema error against the processed-event schema from the reference data, or the
    // xmlsec output when the infEvento signature does not verify.
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "sem arquivo " << arquivo.toStdString();
    const QByteArray xml = f.readAll();
    QString erro;
    if (!xml::ValidadorSchema(QDir(pastaRefData()).filePath(QStringLiteral("schemas/PL_CTe_400")))
             .Validar(xml, QStringLiteral("procEventoCTe_v4.00.xsd"), erro))
        return ::testing::AssertionFailure() << erro.toStdString();
    const ResultadoProcesso xmlsec = VerificaComXmlsec(QString::fromUtf8(xml), QStringLiteral("infEvento"));
    if (xmlsec.codigo != 0)
        return ::testing::AssertionFailure() << xmlsec.saida.toStdString();
    return ::testing::AssertionSuccess();
}

// The year as text, used as the name of the yearly subfolders of the event and authorized folders.
QString Ano(const QDateTime& data)
{
    return QString::number(data.date().year());
}

class CartaCorrecao : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the simulator this fatal assertion stops SetUp, and gtest then skips the test
        // body.
        ASSERT_TRUE(QFile::exists(ServicosSimulador())) << "fixture sefaz";
        // Each test gets its own authorized CT-e, so its letters start at sequence 1.
        cte = ambiente.autoriza();
    }

    // The letter of the CT-e as the grid editor (3 digits) or the classic one (2) handles it.
    std::unique_ptr<tarvo::cte::CartaCorrecaoCte> carta(int digitos = 3)
    {
        // The rows are opened here so that tests can insert or edit right away.
        auto c = std::make_unique<tarvo::cte::CartaCorrecaoCte>(*ambiente.dm, ambiente.operador, ambiente.contabilidade,
                                                                cte.cod, 1, digitos);
        c->linhas().abre();
        return c;
    }
    // A new row typed in the editor and left unposted.
    static void digita(tarvo::cte::CartaCorrecaoCte& c, const QString& grupo, const QString& campo,
                       const QString& valor)
    {
        // The row is left unposted, so Enviar, and in one test Imprimir, meet a row that is still
        // being inserted.
        c.linhas().insere();
        c.linhas().defineValor(QStringLiteral("GRUPO"), grupo);
        c.linhas().defineValor(QStringLiteral("CAMPO"), campo);
        c.linhas().defineValor(QStringLiteral("VALOR"), valor);
    }
    // One line per message as message/title/type, for failure output.
    QString mensagens() const
    {
        QStringList textos;
        for (const auto& m : ambiente.operador.mensagens)
            textos << m.mensagem + u'/' + m.titulo + u'/' + m.tipo;
        return textos.join(u'\n');
    }
    // The engine's event list. After a send or print, Items(0) holds the event just built, with
    // the authority's answer in RetInfEvento.
    eventos::TEventoCTe& evento() { return cte::ComponentesCTe::de(*ambiente.dm).servicos().EventoCTe; }

    AmbienteCarta ambiente;
    CteAutorizado cte;
};

TEST_F(CartaCorrecao, PrimeiraCartaESegundaComAsDuasCorrecoes)
{
    auto c = carta();
    digita(*c, QStringLiteral("ide"), QStringLiteral("natOp"), QStringLiteral("PRESTACAO DE SERVICO DE TRANSPORTE"));
    ASSERT_TRUE(c->Enviar()) << mensagens().toStdString();

    // Sequence 1, registered by the authority as sequence 1.
    const eventos::TItemEvento& primeiro = evento().Items(0);
    // The event is sent and returned as sequence 1 with cStat 135. The row gets SEQ 1, STATUS 1
    // and the sending time in DH_ENV.
    EXPECT_EQ(primeiro.InfEvento.nSeqEvento, 1);
    EXPECT_EQ(primeiro.RetInfEvento.cStat, 135);
    EXPECT_EQ(primeiro.RetInfEvento.nSeqEvento, 1);
    EXPECT_EQ(
        ambiente.home.valor(QStringLiteral("SELECT SEQ FROM CTE_CCE WHERE COD = :c"), {{QStringLiteral("c"), cte.cod}})
            .toInt(),
        1);
    EXPECT_EQ(ambiente.home
                  .valor(QStringLiteral("SELECT STATUS FROM CTE_CCE WHERE COD = :c AND SEQ = 1"),
                         {{QStringLiteral("c"), cte.cod}})
                  .toInt(),
              1);
    const QDateTime envio = ambiente.home
                                .valor(QStringLiteral("SELECT DH_ENV FROM CTE_CCE WHERE COD = :c AND SEQ = 1"),
                                       {{QStringLiteral("c"), cte.cod}})
                                .toDateTime();
    // DH_ENV decides the year folder of the event file.
    ASSERT_TRUE(envio.isValid());

    // The processed event in the event folder of the sending date, named as the grid editor
    // looks for it, handed to the accounting and printed.
    const QString arquivo = QDir(ambiente.pastaEventos())
                                .filePath(Ano(envio) + u'/' + QStringLiteral("110110") + cte.chave +
                                          QStringLiteral("001-procEventoCTe.xml"));
    // The file name is the fixed event prefix, the key, the sequence padded to three digits and
    // -procEventoCTe.xml, placed under the year of DH_ENV.
    EXPECT_EQ(c->arquivoEvento(), arquivo);
    EXPECT_TRUE(EventoValido(arquivo));
    // There is one hand-off, and it ends with sequence, correction text and event file, in the
    // order ContabilidadeGravada joins them.
    ASSERT_EQ(ambiente.contabilidade.entregas.size(), 1);
    EXPECT_TRUE(ambiente.contabilidade.entregas.first().endsWith(
        QStringLiteral("|1|PRESTACAO DE SERVICO DE TRANSPORTE|") + arquivo))
        << ambiente.contabilidade.entregas.first().toStdString();
    // Printing opened the viewer once.
    EXPECT_EQ(ambiente.visualizador->visualizacoes, 1);

    // The PDF holds the corrections table.
    const QString pdf = cte::ComponentesCTe::de(*ambiente.dm).dacte().ArquivoPDF.trimmed();
    ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
    // The extracted PDF text is simplified before it is searched.
    const QString texto = Simplifica(TextoPdf(pdf));
    EXPECT_TRUE(texto.contains(QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("natOp"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("PRESTACAO DE SERVICO DE TRANSPORTE"))) << texto.toStdString();

    // The second letter carries both corrections, oldest first, as sequence 2.
    digita(*c, QStringLiteral("compl"), QStringLiteral("xObs"), QStringLiteral("ENTREGA AGENDADA"));
    // A row typed after a send takes SEQ 2 as soon as it is inserted.
    EXPECT_EQ(c->linhas().valor(QStringLiteral("SEQ")).toInt(), 2);
    ASSERT_TRUE(c->Enviar()) << mensagens().toStdString();
    const eventos::TItemEvento& segundo = evento().Items(0);
    EXPECT_EQ(segundo.InfEvento.nSeqEvento, 2);
    EXPECT_EQ(segundo.RetInfEvento.cStat, 135);
    EXPECT_EQ(segundo.RetInfEvento.nSeqEvento, 2);
    // The second event repeats the earlier correction and adds the new one, oldest first, under
    // sequence 2 and file suffix 002.
    ASSERT_EQ(segundo.InfEvento.detEvento.infCorrecao.size(), 2);
    EXPECT_EQ(segundo.InfEvento.detEvento.infCorrecao.at(0).campoAlterado, QStringLiteral("natOp"));
    EXPECT_EQ(segundo.InfEvento.detEvento.infCorrecao.at(1).campoAlterado, QStringLiteral("xObs"));
    EXPECT_TRUE(EventoValido(c->arquivoEvento()));
    EXPECT_TRUE(c->arquivoEvento().endsWith(cte.chave + QStringLiteral("002-procEventoCTe.xml")));
    const QString pdf2 = cte::ComponentesCTe::de(*ambiente.dm).dacte().ArquivoPDF.trimmed();
    const QString texto2 = Simplifica(TextoPdf(pdf2));
    EXPECT_TRUE(texto2.contains(QStringLiteral("natOp")) && texto2.contains(QStringLiteral("xObs")))
        << texto2.toStdString();
    // Neither send left a message for the operator.
    EXPECT_TRUE(ambiente.operador.mensagens.isEmpty()) << mensagens().toStdString();
}

TEST_F(CartaCorrecao, LinhaEnviadaNaoMudaNemSeguePelaSegundaVez)
{
    // A row written directly with item number text 1 and sent through the classic editor.
    ambiente.correcao(cte.cod, 1, QStringLiteral("ide"), QStringLiteral("xMunFim"), QStringLiteral("RIO DE JANEIRO"),
                      QStringLiteral("1"));
    auto c = carta(2);
    ASSERT_TRUE(c->Enviar()) << mensagens().toStdString();
    // The text NUMERO becomes item 1, and the file name takes a two-digit sequence.
    EXPECT_EQ(evento().Items(0).InfEvento.detEvento.infCorrecao.at(0).nroItemAlterado, 1);
    EXPECT_TRUE(c->arquivoEvento().endsWith(cte.chave + QStringLiteral("01-procEventoCTe.xml")));
    EXPECT_TRUE(EventoValido(c->arquivoEvento()));
    const QString protocolo = evento().Items(0).RetInfEvento.nProt;

    // Sending it again stops before the authority is asked.
    EXPECT_FALSE(c->Enviar());
    ASSERT_EQ(ambiente.operador.mensagens.size(), 1);
    EXPECT_EQ(ambiente.operador.mensagens.first().mensagem, QStringLiteral("Carta já foi enviada"));
    EXPECT_EQ(ambiente.operador.mensagens.first().titulo, QStringLiteral("Carta de correção enviada"));
    // The protocol is unchanged, so no new event went out on the second send.
    EXPECT_EQ(evento().Items(0).RetInfEvento.nProt, protocolo);

    // A change to the sent row is refused and the stored row stays as sent.
    c->linhas().defineValor(QStringLiteral("VALOR"), QStringLiteral("OUTRO VALOR"));
    // Saving a change to a sent row throws, and cancela drops the edit so the stored value stays
    // as sent.
    EXPECT_THROW(c->linhas().grava(), std::exception);
    c->linhas().cancela();
    EXPECT_EQ(ambiente.home
                  .valor(QStringLiteral("SELECT VALOR FROM CTE_CCE WHERE COD = :c"), {{QStringLiteral("c"), cte.cod}})
                  .toString(),
              QStringLiteral("RIO DE JANEIRO"));
}

TEST_F(CartaCorrecao, ChecagensAntesDoEnvioNaoGravamNada)
{
    // Each case breaks one precondition of sending and expects exactly one message with its title
    // and type.
    struct Caso {
        const char* nome;
        std::function<void(AmbienteCarta&, const CteAutorizado&)> prepara;
        QString mensagem, titulo, tipo;
    };
    const QList<Caso> casos{
        {"sem chave",
         [](AmbienteCarta& a, const CteAutorizado& c) {
             a.home.executa(QStringLiteral("UPDATE CTE SET ENVIO_CHAVE = NULL WHERE COD = :c"),
                            {{QStringLiteral("c"), c.cod}});
         },
         QStringLiteral("CTe não enviado"), QStringLiteral("Enviar CTe primeiro"), QStringLiteral("INFO")},
        {"sem campo",
         [](AmbienteCarta& a, const CteAutorizado& c) {
             a.home.executa(QStringLiteral("UPDATE CTE_CCE SET CAMPO = NULL WHERE COD = :c"),
                            {{QStringLiteral("c"), c.cod}});
         },
         QStringLiteral("Preencher os campos da carta de correção"), QStringLiteral("Preencher correção"),
         QStringLiteral("INFO")},
        {"sem arquivo", [](AmbienteCarta&, const CteAutorizado& c) { QFile::remove(c.arquivo); },
         QStringLiteral("Arquivo não Encontrado"), QStringLiteral("Emissao de CTe"), QStringLiteral("INFO2")},
    };
    ambiente.correcao(cte.cod, 1, QStringLiteral("ide"), QStringLiteral("natOp"), QStringLiteral("FRETE"));
    // A copy of the authorized file lets each pass restore it after the case that deletes it.
    QFile::copy(cte.arquivo, cte.arquivo + QStringLiteral(".original"));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Messages are cleared per case so each check sees only that case's message.
        ambiente.operador.mensagens.clear();
        caso.prepara(ambiente, cte);
        auto c = carta();
        EXPECT_FALSE(c->Enviar());
        ASSERT_EQ(ambiente.operador.mensagens.size(), 1);
        EXPECT_EQ(ambiente.operador.mensagens.first().mensagem, caso.mensagem);
        EXPECT_EQ(ambiente.operador.mensagens.first().titulo, caso.titulo);
        EXPECT_EQ(ambiente.operador.mensagens.first().tipo, caso.tipo);
        // STATUS is read through COALESCE, so both null and 0 mean not sent.
        EXPECT_TRUE(ambiente.home
                        .valor(QStringLiteral("SELECT COALESCE(STATUS, 0) FROM CTE_CCE WHERE COD = :c"),
                               {{QStringLiteral("c"), cte.cod}})
                        .toInt() == 0);
        // back to a sendable letter
        ambiente.home.executa(QStringLiteral("UPDATE CTE SET ENVIO_CHAVE = :k WHERE COD = :c"),
                              {{QStringLiteral("k"), cte.chave}, {QStringLiteral("c"), cte.cod}});
        ambiente.home.executa(QStringLiteral("UPDATE CTE_CCE SET CAMPO = 'natOp' WHERE COD = :c"),
                              {{QStringLiteral("c"), cte.cod}});
        QFile::copy(cte.arquivo + QStringLiteral(".original"), cte.arquivo);
    }
    // The last case, the missing file, also carries the file path as the message detail.
    EXPECT_EQ(ambiente.operador.mensagens.last().detalhe, cte.arquivo);

    // An item number that is not a number stops the letter instead of going without it.
    ambiente.home.executa(QStringLiteral("UPDATE CTE_CCE SET NUMERO = 'A1' WHERE COD = :c"),
                          {{QStringLiteral("c"), cte.cod}});
    auto c = carta();
    // MensagemDe captures the text that Enviar ends with, and the row is then checked as still
    // unsent.
    EXPECT_EQ(MensagemDe([&] { c->Enviar(); }), QStringLiteral("Núm. Item. inválido: A1"));
    EXPECT_EQ(ambiente.home
                  .valor(QStringLiteral("SELECT COALESCE(STATUS, 0) FROM CTE_CCE WHERE COD = :c"),
                         {{QStringLiteral("c"), cte.cod}})
                  .toInt(),
              0);
    // None of the failed sends reached the accounting.
    EXPECT_TRUE(ambiente.contabilidade.entregas.isEmpty());
}

TEST_F(CartaCorrecao, RejeicaoDaSefazNaoGravaNada)
{
    // A cancelled CT-e can no longer be corrected.
    webservices::TFiscCTeServicos& servicos = cte::ComponentesCTe::de(*ambiente.dm).servicos();
    // The authorized file is loaded so that the cancellation event refers to this CT-e.
    cte::ComponentesCTe::de(*ambiente.dm).fisc().Conhecimentos.LoadFromFile(cte.arquivo);
    evento().Clear();
    // A single cancellation item with its justification, sent before the letter.
    eventos::TInfEvento& cancelamento = evento().Add().InfEvento;
    cancelamento.tpEvento = eventos::TFiscTipoEvento::teCancelamento;
    cancelamento.detEvento.xJust = QStringLiteral("Servico nao prestado ao tomador");
    ASSERT_TRUE(servicos.EnviarEvento(1));

    ambiente.correcao(cte.cod, 1, QStringLiteral("ide"), QStringLiteral("natOp"), QStringLiteral("FRETE"));
    auto c = carta();
    const QString motivo = MensagemDe([&] { c->Enviar(); });
    EXPECT_FALSE(motivo.isEmpty());
    // The simulator answers the letter with cStat 218, and Enviar ends with a non-empty message.
    EXPECT_EQ(servicos.WebServices.EnvEvento.cStat, 218) << motivo.toStdString();
    // No row may be marked sent or stamped with DH_ENV.
    EXPECT_TRUE(
        ambiente.home
            .valor(QStringLiteral("SELECT COUNT(*) FROM CTE_CCE WHERE COD = :c AND (STATUS = 1 OR DH_ENV IS NOT NULL)"),
                   {{QStringLiteral("c"), cte.cod}})
            .toInt() == 0);
    EXPECT_TRUE(ambiente.contabilidade.entregas.isEmpty());
    // Today's CC-e event folder for that CNPJ must hold no event file for this key.
    const QString pasta = tarvo::cte::PastaEventoCte(
        cte::ComponentesCTe::de(*ambiente.dm).fisc().Configuracoes.Arquivos, tarvo::eventos::TFiscTipoEvento::teCCe,
        QStringLiteral("11222333000181"), QDateTime::currentDateTime());
    EXPECT_TRUE(
        tarvo::cte::LocalizaEventoCte(pasta, tarvo::eventos::TFiscTipoEvento::teCCe, cte.chave, 1, 3).isEmpty());
}

// A CT-e of last year corrected today: the CT-e from its issue year, the event from the year of
// the letter, whichever editor sent it.
TEST_F(CartaCorrecao, ImprimeDaPastaDoDiaDoEnvio)
{
    // The CT-e is issued on the last day of last year, so its issue year differs from the year of
    // sending.
    const QDateTime emissao(QDate(QDate::currentDate().year() - 1, 12, 31), QTime(18, 0));
    const QString anterior = QDir(contexto().vPastaCTeAutorizadas).filePath(Ano(emissao));
    ASSERT_TRUE(QDir().mkpath(anterior));
    const QString movido = QDir(anterior).filePath(QFileInfo(cte.arquivo).fileName());
    // The authorized file moves into the folder of its issue year, where printing has to find it.
    ASSERT_TRUE(QFile::rename(cte.arquivo, movido));
    ambiente.home.executa(QStringLiteral("UPDATE CTE SET DH_EMI = :d WHERE COD = :c"),
                          {{QStringLiteral("d"), emissao}, {QStringLiteral("c"), cte.cod}});

    auto grade = carta(3);
    grade->linhas().insere();
    // A blank unposted row is not a sent letter, so printing is refused before anything is sent.
    EXPECT_FALSE(grade->Imprimir());
    EXPECT_EQ(ambiente.operador.mensagens.last().mensagem, QStringLiteral("Carta ainda não enviada"));
    EXPECT_EQ(ambiente.operador.mensagens.last().titulo, QStringLiteral("Sem carta de correção"));
    grade->linhas().defineValor(QStringLiteral("GRUPO"), QStringLiteral("rem"));
    grade->linhas().defineValor(QStringLiteral("CAMPO"), QStringLiteral("xNome"));
    grade->linhas().defineValor(QStringLiteral("VALOR"), QStringLiteral("REMETENTE INDUSTRIA SA"));
    ASSERT_TRUE(grade->Enviar()) << mensagens().toStdString();
    // The event lands under the current year, not under the issue year.
    EXPECT_TRUE(
        grade->arquivoEvento().startsWith(QDir(ambiente.pastaEventos()).filePath(Ano(QDateTime::currentDateTime()))));
    ambiente.operador.mensagens.clear();

    // Both editors print the same sent letter. Each adds one viewer call, loads event sequence 1
    // with the sent value and leaves a PDF on disk.
    for (const int digitos : {3, 2}) {
        SCOPED_TRACE(digitos);
        auto c = carta(digitos);
        const int antes = ambiente.visualizador->visualizacoes;
        ASSERT_TRUE(c->Imprimir()) << mensagens().toStdString();
        EXPECT_EQ(ambiente.visualizador->visualizacoes, antes + 1);
        EXPECT_EQ(evento().Items(0).InfEvento.nSeqEvento, 1);
        EXPECT_EQ(evento().Items(0).InfEvento.detEvento.infCorrecao.at(0).valorAlterado,
                  QStringLiteral("REMETENTE INDUSTRIA SA"));
        EXPECT_TRUE(QFile::exists(cte::ComponentesCTe::de(*ambiente.dm).dacte().ArquivoPDF.trimmed()));
    }

    // Without the event file the classic editor names the file it looked for.
    QFile::remove(grade->arquivoEvento());
    // With the event file removed, the classic editor puts the two-digit file name it looked for
    // into the message detail.
    auto classica = carta(2);
    EXPECT_FALSE(classica->Imprimir());
    ASSERT_FALSE(ambiente.operador.mensagens.isEmpty());
    const auto& falta = ambiente.operador.mensagens.last();
    EXPECT_EQ(falta.mensagem, QStringLiteral("XML do CCe não encontrado"));
    EXPECT_EQ(falta.titulo, QStringLiteral("Arquivo não encontrado"));
    EXPECT_EQ(falta.tipo, QStringLiteral("ERRO"));
    EXPECT_TRUE(falta.detalhe.endsWith(cte.chave + QStringLiteral("01-procEventoCTe.xml")))
        << falta.detalhe.toStdString();
}

}  // namespace
}  // namespace tarvo::teste
