/*
 * Tests delivery of authorized CT-e XML and of correction letters to the accounting peer through
 * IntegracaoContabil. Tests start the peer, some with options that make it refuse a key, omit the
 * id or expect another password. They write the company's settings, create the CT-e row and file,
 * and call xmlservidorAPi or EnviaCartaCorrecao. They then check the return value, the integration
 * id on the row, the operator's messages and the peer's estado.json. That file lists the requests,
 * the tokens issued and the documents and letters received.
 */
#include "contabil/ContabilComBanco.h"

#include "integracao/contabil/SessaoContabil.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

namespace tarvo::teste {

namespace {

class EntregaContabilTest : public ContabilComBanco {
protected:
    dfe::DocumentoContabil documento(int cod, int numero, const QString& arquivo) const
    {
        // The document carries the same key that chave() gives for `numero`, plus the "cte" kind;
        // the other fixed fields are the same in every test.
        return {cod, arquivo, QDateTime::currentDateTime(), 57, numero, 0, 1, chave(numero), QStringLiteral("cte")};
    }

    int pedidosComStatus(int http) const
    {
        int n = 0;
        for (const QJsonValue& p : estado()[u"pedidos"].toArray())
            n += p[u"http"].toInt() == http;
        return n;
    }
};

TEST_F(EntregaContabilTest, CteAutorizadoGuardaOIdSoNaLinhaDaEmpresaAtual)
{
    iniciaServidor();
    configura();
    const QString arquivo = cteAutorizado(1, 1, 15);
    // A second row with the same COD but company 2 shows that the id is written only to the
    // current company's row.
    cteAutorizado(1, 2, 16);

    // A return of 1 means the peer accepted the document.
    EXPECT_EQ(integracao->xmlservidorAPi(false, dfe::FamiliaDocumento::CTe, documento(1, 15, arquivo)), 1);

    const QJsonObject recebido = estado()[u"documentos"][chave(15)].toObject();
    ASSERT_FALSE(recebido.isEmpty());
    EXPECT_EQ(idIntegracao(QStringLiteral("CTE"), QStringLiteral("COD"), 1, 1).toLongLong(),
              recebido[u"id"].toInteger());
    EXPECT_FALSE(idIntegracao(QStringLiteral("CTE"), QStringLiteral("COD"), 1, 2).isValid());
    EXPECT_EQ(recebido[u"status"].toInt(), 0);
    EXPECT_EQ(recebido[u"modelo"].toInt(), 57);
    // The row's series 1 arrives padded to three digits, and the CNPJ arrives as digits only.
    EXPECT_EQ(recebido[u"serie"].toString(), QStringLiteral("001"));
    EXPECT_EQ(recebido[u"cnpj"].toString(), QStringLiteral("11222333000181"));
    EXPECT_EQ(recebido[u"xml"].toString(), cteXml(chave(15)));
    // Only one token was issued for this send.
    EXPECT_EQ(estado()[u"tokens_emitidos"].toInt(), 1);
    EXPECT_TRUE(operador.mensagens.isEmpty());
}

TEST_F(EntregaContabilTest, FalhaDeixaODocumentoPendenteComAMensagem)
{
    iniciaServidor({QStringLiteral("--recusa"), chave(21)});
    configura();
    const QString arquivo = cteAutorizado(1, 1, 21);

    // The peer refuses this key: the send returns 0, no id is stored, and the operator sees the
    // peer's reason after the fixed prefix.
    EXPECT_EQ(integracao->xmlservidorAPi(false, dfe::FamiliaDocumento::CTe, documento(1, 21, arquivo)), 0);

    EXPECT_FALSE(idIntegracao(QStringLiteral("CTE"), QStringLiteral("COD"), 1, 1).isValid());
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].mensagem,
              QStringLiteral("Erro ao gravar documento no servidor de integração contábil, erro: "
                             "CNPJ 11222333000181 não cadastrado no escritório contábil"));
    QFile log(dm->log().caminhoArquivo());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log also records the key as pending.
    EXPECT_TRUE(QString::fromLatin1(log.readAll()).contains(chave(21) + QStringLiteral(" pendente")));
}

TEST_F(EntregaContabilTest, RespostaSemIdNaoContaComoEnviado)
{
    iniciaServidor({QStringLiteral("--sem-id")});
    configura();
    const QString arquivo = cteAutorizado(1, 1, 28);

    // A success answer without an id counts as a failure and gets its own message.
    EXPECT_EQ(integracao->xmlservidorAPi(false, dfe::FamiliaDocumento::CTe, documento(1, 28, arquivo)), 0);

    EXPECT_FALSE(idIntegracao(QStringLiteral("CTE"), QStringLiteral("COD"), 1, 1).isValid());
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].mensagem,
              QStringLiteral("Erro ao gravar documento no servidor de integração contábil, erro: "
                             "resposta sem identificador do documento"));
}

TEST_F(EntregaContabilTest, SemServidorOEnvioFalhaLogoEODocumentoFicaPendente)
{
    configura();  // nobody listens on the configured port
    const QString arquivo = cteAutorizado(1, 1, 22);

    // With no peer, the token request fails first, so the message carries the token error after
    // the common prefix. The rest of the message depends on the network error and is not compared.
    EXPECT_EQ(integracao->xmlservidorAPi(false, dfe::FamiliaDocumento::CTe, documento(1, 22, arquivo)), 0);

    EXPECT_FALSE(idIntegracao(QStringLiteral("CTE"), QStringLiteral("COD"), 1, 1).isValid());
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_TRUE(operador.mensagens[0].mensagem.startsWith(
        QStringLiteral("Erro ao gravar documento no servidor de integração contábil, erro: não foi possível obter o "
                       "token de acesso: ")));
}

TEST_F(EntregaContabilTest, SoOTipoOnvioEnviaDocumentos)
{
    iniciaServidor();
    const QString arquivo = cteAutorizado(1, 1, 23);
    // The API and disabled types return 0 and, as the empty request list below shows, never
    // contact the peer or tell the operator anything.
    for (const QString& tipo : {contabil::kTipoApi, contabil::kTipoDesativado}) {
        configura(tipo);
        EXPECT_EQ(integracao->xmlservidorAPi(false, dfe::FamiliaDocumento::CTe, documento(1, 23, arquivo)), 0)
            << tipo.toStdString();
    }
    EXPECT_EQ(estado()[u"pedidos"].toArray().size(), 0);
    EXPECT_TRUE(operador.mensagens.isEmpty());

    QFile::remove(contabil::arquivoConfiguracao(home.pasta(), 1));
    // Without a settings file the send is skipped silently as well.
    EXPECT_EQ(integracao->xmlservidorAPi(false, dfe::FamiliaDocumento::CTe, documento(1, 23, arquivo)), 0);
    EXPECT_TRUE(operador.mensagens.isEmpty());
}

TEST_F(EntregaContabilTest, XmlAusenteAvisaENaoEnvia)
{
    iniciaServidor();
    configura();
    // A missing XML file is reported, and nothing is requested from the peer, not even a token.
    EXPECT_EQ(integracao->xmlservidorAPi(false, dfe::FamiliaDocumento::CTe,
                                         documento(1, 24, QDir(pastas.path()).filePath(QStringLiteral("nada.xml")))),
              0);
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].mensagem, QStringLiteral("Arquivo XML não enviado para o servidor contábil!"));
    EXPECT_EQ(estado()[u"pedidos"].toArray().size(), 0);
}

TEST_F(EntregaContabilTest, TokenRecusadoPeloServidorERenovadoUmaVezEOEnvioRepetido)
{
    iniciaServidor();
    configura();
    // Stores a token still valid for another day, which the peer does not accept.
    contabil::gravaToken(home.pasta(), 1, QStringLiteral("revogado"), QDateTime::currentDateTime().addDays(1));
    const QString arquivo = cteAutorizado(1, 1, 25);

    // The send succeeds after the peer answers 401 once. One new token is issued, the send is
    // repeated, and the new token replaces the stored one.
    EXPECT_EQ(integracao->xmlservidorAPi(false, dfe::FamiliaDocumento::CTe, documento(1, 25, arquivo)), 1);

    EXPECT_EQ(estado()[u"tokens_emitidos"].toInt(), 1);
    EXPECT_EQ(pedidosComStatus(401), 1);
    EXPECT_NE(contabil::leConfiguracao(home.pasta(), 1).TOKEN, QStringLiteral("revogado"));
}

TEST_F(EntregaContabilTest, SenhaErradaNaoRepeteOPedidoDeToken)
{
    iniciaServidor({QStringLiteral("--senha"), QStringLiteral("outra")});
    configura();
    const QString arquivo = cteAutorizado(1, 1, 26);

    // A rejected password is not retried: the token request is the only request made, and the
    // peer's reason ends the message.
    EXPECT_EQ(integracao->xmlservidorAPi(false, dfe::FamiliaDocumento::CTe, documento(1, 26, arquivo)), 0);

    EXPECT_EQ(estado()[u"pedidos"].toArray().size(), 1);
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_TRUE(operador.mensagens[0].mensagem.endsWith(QStringLiteral("usuário ou senha inválidos")));
}

TEST_F(EntregaContabilTest, CartaDeCorrecaoEntregueComOArquivoDoEvento)
{
    iniciaServidor();
    configura();
    const QString arquivo = QDir(pastas.path()).filePath(QStringLiteral("cce.xml"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<procEventoCTe/>");
    f.close();

    // The letter is sent with the key and number 27, sequence "2", the correction text and the
    // path of the event file written above.
    integracao->EnviaCartaCorrecao(true, {1, chave(27), 27, QStringLiteral("14/12/2026 10:00:00"), QStringLiteral("2"),
                                          QStringLiteral("Rua Nova, 10"), arquivo});

    const QJsonArray cartas = estado()[u"cartas"].toArray();
    ASSERT_EQ(cartas.size(), 1);
    EXPECT_EQ(cartas[0][u"chave"].toString(), chave(27));
    // The company code arrives padded to two digits and the CNPJ formatted, unlike the digits-only
    // CNPJ sent with documents.
    EXPECT_EQ(cartas[0][u"empresa"].toString(), QStringLiteral("01"));
    EXPECT_EQ(cartas[0][u"sequencia"].toString(), QStringLiteral("2"));
    EXPECT_EQ(cartas[0][u"correcao"].toString(), QStringLiteral("Rua Nova, 10"));
    EXPECT_EQ(cartas[0][u"cnpj"].toString(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_TRUE(operador.mensagens.isEmpty());
}

}  // namespace

}  // namespace tarvo::teste
