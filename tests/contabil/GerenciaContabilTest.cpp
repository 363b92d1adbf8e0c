/*
 * Drives the accounting integration manager against a test server started by iniciaServidor().
 * Each test seeds CT-e or MDF-e rows and event files, then calls filtraHoje() to load today's
 * documents into the manager's list. It then triggers a send, resend or lookup, and checks two
 * things: the operator's messages, and the JSON state that estado() reports. The fixture builds
 * the manager only after the base setup has run. Integration ids written back to the document
 * tables are compared with the ids the server recorded under each access key.
 */
#include "contabil/ContabilComBanco.h"

#include "integracao/contabil/GerenciaContabil.h"
#include "shell/Acesso.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

namespace tarvo::teste {

namespace {

// Fixture that adds a GerenciaContabil and helpers that read the operator's messages, count server
// requests by HTTP status and write event files to disk.
class GerenciaContabilTest : public ContabilComBanco {
protected:
    void SetUp() override
    {
        // The base setup runs first because the manager is constructed from integracao, a member
        // of the base fixture.
        ContabilComBanco::SetUp();
        gerencia = std::make_unique<contabil::GerenciaContabil>(*integracao);
    }

    // Uses today as both the start and the end of the range, so only documents dated today enter
    // the list; the family defaults to CT-e.
    void filtraHoje(dfe::FamiliaDocumento familia = dfe::FamiliaDocumento::CTe)
    {
        gerencia->Filtrar(familia, QDate::currentDate(), QDate::currentDate());
    }

    QStringList mensagens() const
    {
        // Collects the text of each message the operator received, in order, so a test compares
        // the whole sequence and an extra or missing message fails it.
        QStringList textos;
        for (const auto& m : operador.mensagens)
            textos << m.mensagem;
        return textos;
    }

    // Counts the entries of the server's pedidos array whose http field equals the given status;
    // each match adds 1, e.g. a single rejected call gives pedidosComStatus(401) == 1.
    int pedidosComStatus(int http) const
    {
        int n = 0;
        for (const QJsonValue& p : estado()[u"pedidos"].toArray())
            n += p[u"http"].toInt() == http;
        return n;
    }

    void arquivo(const QString& caminho, const QByteArray& conteudo)
    {
        // Parent folders are created first, so a file can be written under a year folder that does
        // not exist yet.
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        QFile f(caminho);
        // ASSERT_TRUE inside a void helper leaves only this helper on failure; the test goes on
        // but is already marked failed.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }

    std::unique_ptr<contabil::GerenciaContabil> gerencia;
};

TEST_F(GerenciaContabilTest, EnviarTodosDezPendentesRenovaOTokenUmaVez)
{
    iniciaServidor();
    configura();
    // The token of the file is one the server no longer accepts.
    contabil::gravaToken(home.pasta(), 1, QStringLiteral("vencido"), QDateTime::currentDateTime().addDays(1));
    // Keys 101 to 110 give each document a distinct key, so the server's documentos object must
    // end up with ten entries.
    for (int cod = 1; cod <= 10; ++cod)
        cteAutorizado(cod, 1, 100 + cod);
    filtraHoje();
    ASSERT_EQ(gerencia->lista().quantidade(), 10);

    // All ten are sent in one run, and the checks allow exactly one 401 and one new token, so the
    // renewed token must serve the remaining nine documents.
    gerencia->EnviarTodos();

    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Processo de envio finalizado!")});
    EXPECT_EQ(estado()[u"tokens_emitidos"].toInt(), 1);
    EXPECT_EQ(pedidosComStatus(401), 1);
    EXPECT_EQ(estado()[u"documentos"].toObject().size(), 10);
    // Each CTE row's stored integration id must equal the id the server assigned to that row's
    // key, e.g. COD 3 against chave(103).
    for (int cod = 1; cod <= 10; ++cod)
        EXPECT_EQ(idIntegracao(QStringLiteral("CTE"), QStringLiteral("COD"), cod, 1).toLongLong(),
                  estado()[u"documentos"][chave(100 + cod)][u"id"].toInteger())
            << cod;
    // The list shows the ids stored.
    for (int linha = 0; linha < gerencia->lista().quantidade(); ++linha)
        EXPECT_TRUE(gerencia->lista().valorNaLinha(linha, QStringLiteral("ID_INTEG_ONVIO")).isValid());
}

TEST_F(GerenciaContabilTest, EnviarTodosExigeODireitoDoUsuario)
{
    iniciaServidor();
    configura();
    cteAutorizado(1, 1, 31);
    filtraHoje();
    // With a common user the first run must stop before any request, so pedidos stays empty.
    contexto().vCodUsuario = criaUsuarioComum();

    gerencia->EnviarTodos();

    EXPECT_EQ(mensagens(), QStringList{MensagemSemPermissao});
    EXPECT_EQ(estado()[u"pedidos"].toArray().size(), 0);

    // Grants function 7, tied to the send-all menu item, to group 2 with only ALTERAR set; the
    // second run shows that this is enough to send.
    home.executa(QStringLiteral("INSERT INTO FUNCOES (COD_FUNCAO, ITEM_MENU) VALUES (7, :item)"),
                 {{QStringLiteral("item"), contabil::kFuncaoEnviarTodos}});
    home.executa(
        QStringLiteral("INSERT INTO FUNCOES_GRUPO_USUARIO (COD_GRUPO, COD_FUNCAO, INSERIR, ALTERAR, EXCLUIR) "
                       "VALUES (2, 7, 'N', 'S', 'N')"));
    // Cleared so the next expectation sees only the second run's message.
    operador.mensagens.clear();
    gerencia->EnviarTodos();

    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Processo de envio finalizado!")});
    EXPECT_TRUE(idIntegracao(QStringLiteral("CTE"), QStringLiteral("COD"), 1, 1).isValid());
}

TEST_F(GerenciaContabilTest, ReenviarSelecionadoRelataCadaResultado)
{
    // The server is told to refuse key 42, so CT-e 2 gets the rejection text while CT-e 1 goes
    // through.
    iniciaServidor({QStringLiteral("--recusa"), chave(42)});
    configura();
    cteAutorizado(1, 1, 41);
    cteAutorizado(2, 1, 42);
    // CT-e 3 is marked transmitted with a key, but no XML file is written for it, which produces
    // the missing-file message.
    home.executa(QStringLiteral("INSERT INTO CTE (COD, COD_EMP, MODELO, DH_EMI, ENVIO_CHAVE, ENVIO_STATUS_TRANSMITIDA) "
                                "VALUES (3, 1, 57, CURRENT_TIMESTAMP, :chave, 'S')"),
                 {{QStringLiteral("chave"), chave(43)}});
    filtraHoje();

    struct Caso {
        int cod;
        QString mensagem;
    };
    // Each case locates one row, resends it, then checks the message, the stored id (only case 1
    // gets one) and that the selection is still on the same COD_NF.
    for (const Caso& caso :
         {Caso{1, QStringLiteral("Documento enviado ao servidor, id: %1")},
          Caso{2, QStringLiteral("Erro ao gravar documento no servidor, erro: CNPJ 11222333000181 não cadastrado no "
                                 "escritório contábil")},
          Caso{3, QStringLiteral("Arquivo XML não encontrado!")}}) {
        operador.mensagens.clear();
        ASSERT_TRUE(gerencia->lista().localiza(QStringLiteral("COD_NF"), caso.cod));
        gerencia->ReenviarSelecionado();
        const QVariant id = idIntegracao(QStringLiteral("CTE"), QStringLiteral("COD"), caso.cod, 1);
        // The success text carries the new id, so it is filled from the id read back from the
        // database.
        EXPECT_EQ(mensagens(),
                  QStringList{caso.mensagem.contains(QStringLiteral("%1")) ? caso.mensagem.arg(id.toLongLong())
                                                                           : caso.mensagem})
            << caso.cod;
        EXPECT_EQ(id.isValid(), caso.cod == 1) << caso.cod;
        EXPECT_EQ(gerencia->lista().valor(QStringLiteral("COD_NF")).toInt(), caso.cod);
    }
}

TEST_F(GerenciaContabilTest, CteReenviadoLevaSuasCartasDeCorrecao)
{
    iniciaServidor();
    configura();
    cteAutorizado(1, 1, 51);
    // Two correction rows are created. Each gets an event file named from the year folder, the key
    // and the sequence padded to three digits, e.g. sequence 1 gives 001 after chave(51).
    for (int seq : {1, 2}) {
        home.executa(QStringLiteral("INSERT INTO CTE_CCE (COD, COD_EMP, SEQ, VALOR, STATUS, DH_ENV) "
                                    "VALUES (1, 1, :seq, :valor, 1, CURRENT_TIMESTAMP)"),
                     {{QStringLiteral("seq"), seq}, {QStringLiteral("valor"), QStringLiteral("valor %1").arg(seq)}});
        arquivo(QDir(contexto().vPastaCTeEventos)
                    .filePath(QStringLiteral("%1/110110%2%3-procEventoCTe.xml")
                                  .arg(contexto().vAnoAtual)
                                  .arg(chave(51))
                                  .arg(seq, 3, 10, QLatin1Char('0'))),
                "<procEventoCTe/>");
    }
    filtraHoje();

    // No row is located first; the filtered list holds only CT-e 1, which is what gets resent.
    gerencia->ReenviarSelecionado();

    const QJsonArray cartas = estado()[u"cartas"].toArray();
    ASSERT_EQ(cartas.size(), 2);
    // The server receives the corrections with the highest sequence first: entry 0 is sequence 2
    // with "valor 2", and entry 1 is sequence 1.
    EXPECT_EQ(cartas[0][u"sequencia"].toString(), QStringLiteral("2"));
    EXPECT_EQ(cartas[0][u"correcao"].toString(), QStringLiteral("valor 2"));
    EXPECT_EQ(cartas[1][u"sequencia"].toString(), QStringLiteral("1"));
}

TEST_F(GerenciaContabilTest, ManifestoEncerradoECanceladoVaoComOArquivoDoEvento)
{
    iniciaServidor();
    configura();
    const int ano = contexto().vAnoAtual;
    struct Caso {
        int codigo;
        int statusGeral;
        QString evento;
        int status;
    };
    // Each case pairs a stored STATUS_GERAL and the event file written for it with the status the
    // server must record; case 1 expects 3 and case 2 expects 1.
    const QList<Caso> casos{{1, 3, QStringLiteral("110112"), 3}, {2, 4, QStringLiteral("110111"), 1}};
    for (const Caso& caso : casos) {
        // Keys are built with 58 as the second argument, matching the modelo 58 the server must
        // record.
        const QString k = chave(60 + caso.codigo, 58);
        home.executa(
            QStringLiteral("INSERT INTO MDFE_NEW (CODIGO, COD_EMP, SERIE, NUMERO, DH_EMI, RET_CHAVE, "
                           "RET_PROTOCOLO, STATUS_GERAL) VALUES (:c, 1, 1, :n, CURRENT_TIMESTAMP, :k, '9', :s)"),
            {{QStringLiteral("c"), caso.codigo},
             {QStringLiteral("n"), 60 + caso.codigo},
             {QStringLiteral("k"), k},
             {QStringLiteral("s"), caso.statusGeral}});
        // The previous year's folder: a manifest of last year is found there.
        arquivo(
            QDir(contexto().vPastaMDFeEventos)
                .filePath(QString::number(ano - 1) + u'/' + caso.evento + k + QStringLiteral("01-procEventoMDFe.xml")),
            "<procEventoMDFe>" + k.toLatin1() + "</procEventoMDFe>");
    }
    filtraHoje(dfe::FamiliaDocumento::MDFe);

    // Both manifests go in one run; each must arrive with its status, model 58 and an id equal to
    // its MDFE_NEW row's integration id.
    gerencia->EnviarTodos();

    for (const Caso& caso : casos) {
        const QJsonObject recebido = estado()[u"documentos"][chave(60 + caso.codigo, 58)].toObject();
        EXPECT_EQ(recebido[u"status"].toInt(), caso.status) << caso.codigo;
        EXPECT_EQ(recebido[u"modelo"].toInt(), 58);
        EXPECT_EQ(idIntegracao(QStringLiteral("MDFE_NEW"), QStringLiteral("CODIGO"), caso.codigo, 1).toLongLong(),
                  recebido[u"id"].toInteger());
    }
}

TEST_F(GerenciaContabilTest, ConsultaPeloIdNoOnvioEPelaChaveNaApi)
{
    iniciaServidor();
    configura();
    cteAutorizado(1, 1, 71);
    cteAutorizado(2, 1, 72);
    filtraHoje();
    ASSERT_TRUE(gerencia->lista().localiza(QStringLiteral("COD_NF"), 1));
    // Only CT-e 1 is sent, so a later lookup by id finds it while CT-e 2 has no id.
    gerencia->ReenviarSelecionado();
    ASSERT_TRUE(gerencia->lista().localiza(QStringLiteral("COD_NF"), 1));
    // The list is re-located on row 1 before reading ID_INTEG_ONVIO, because the later API lookup
    // must report this same id.
    const qint64 id = gerencia->lista().valor(QStringLiteral("ID_INTEG_ONVIO")).toLongLong();

    operador.mensagens.clear();
    // Under the configured type the lookup goes by stored id: row 1 reports its key with status 0,
    // and row 2 reports that it was never sent.
    gerencia->ConsultaDocumento();
    ASSERT_TRUE(gerencia->lista().localiza(QStringLiteral("COD_NF"), 2));
    gerencia->ConsultaDocumento();
    EXPECT_EQ(mensagens(), (QStringList{QStringLiteral("Documento %1 integrado, status 0").arg(chave(71)),
                                        QStringLiteral("Documento não enviado para ONVIO.")}));

    // Under the API type the lookup goes by key; the current row is still CT-e 2, whose key the
    // server never received.
    contabil::gravaTipo(home.pasta(), 1, contabil::kTipoApi);
    operador.mensagens.clear();
    gerencia->ConsultaDocumento();
    ASSERT_TRUE(gerencia->lista().localiza(QStringLiteral("COD_NF"), 1));
    gerencia->ConsultaDocumento();
    // Resending after a successful lookup adds neither a message nor a second upload, as the
    // two-message list and envios of 1 show.
    gerencia->ReenviarSelecionado();
    EXPECT_EQ(mensagens(),
              (QStringList{QStringLiteral("Documento não encontrado no servidor contábil ! chave não encontrada"),
                           QStringLiteral("Documento encontrado no servidor contábil, id: %1").arg(id)}));
    EXPECT_EQ(estado()[u"documentos"][chave(71)][u"envios"].toInt(), 1);

    // After Desativar, a lookup stops at the missing-configuration message.
    gerencia->Desativar();
    operador.mensagens.clear();
    gerencia->ConsultaDocumento();
    EXPECT_EQ(mensagens(),
              QStringList{QStringLiteral(
                  "Não foi configurado o servidor de integração contábil, por favor clique em configurar!")});
}

}  // namespace

}  // namespace tarvo::teste
