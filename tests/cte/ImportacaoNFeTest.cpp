/*
 * Tests ImportacaoNFe over the CT-e register; conjuntosArquivos holds the file sets the operator
 * stub returns, one set per import call in these tests. NovoComXml builds a new CT-e from the
 * files' issuer, notes, value and cargo, and AdicionarNFe adds notes to the current one. Results
 * are checked on the open dataset and, after saving, through SQL on the rows.
 */
#include "CteComBanco.h"
#include "cte/ImportacaoNFe.h"
#include "registers/Clientes.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::cte;

namespace {

const QString cnpjNumerico = QStringLiteral("11222333000181");
const QString cnpjAlfanumerico = QStringLiteral("12ABC34501DE35");

class ImportacaoNFeTest : public teste::CteComBanco {
protected:
    // The register is opened before the import is built on it, so the list is already open when
    // NovoComXml starts a CT-e.
    void SetUp() override
    {
        CteComBanco::SetUp();
        cadastro->abre();
        importacao = std::make_unique<ImportacaoNFe>(*cadastro);
    }

    QVariant valor(const QString& sql) { return home.valor(sql); }

    std::unique_ptr<ImportacaoNFe> importacao;
};

TEST_F(ImportacaoNFeTest, DuasNFeDoMesmoEmitenteEDepoisNadaDeNovo)
{
    // The client stores the CNPJ with its mask while the files carry bare digits, and the import
    // still settles on client 9.
    criaCliente(9, QStringLiteral("EMITENTE"), QStringLiteral("11.222.333/0001-81"));
    const QStringList arquivos{
        nfe(cnpjNumerico, 1, 150.5, 10, {{QStringLiteral("ARROZ"), 5}, {QStringLiteral("FEIJAO"), 8}}),
        nfe(cnpjNumerico, 2, 49.5, 10, {{QStringLiteral("MILHO"), 8}})};
    // Two copies of the same set: the first is for NovoComXml, the second for AdicionarNFe further
    // down.
    operador.conjuntosArquivos = {arquivos, arquivos};
    importacao->NovoComXml();
    EXPECT_TRUE(operador.mensagens.isEmpty()) << mensagens().join(QLatin1Char('|')).toStdString();
    db::DataSet& cte = cadastro->cte();
    ASSERT_TRUE(cte.editando());
    EXPECT_EQ(cte.valor(QStringLiteral("COD_REMETENTE")).toInt(), 9);
    // 150.5 + 49.5 = 200. FEIJAO and MILHO both have quantity 8, and FEIJAO, the earlier of the
    // two, is expected as the predominant product.
    EXPECT_DOUBLE_EQ(cte.valor(QStringLiteral("CARGA_VALOR")).toDouble(), 200);
    EXPECT_EQ(cte.valor(QStringLiteral("CARGA_PRODUTO_PRED")).toString(), QStringLiteral("FEIJAO"));
    // The starting IBGE city is the issuer's cMun from the template.
    EXPECT_EQ(cte.valor(QStringLiteral("INI_IBGE")).toInt(), 3550308);
    // The import leaves the CT-e in edit, and only this save writes the notes and cargo rows
    // checked below.
    cte.grava();
    // Each note reads as order:type:number:issue date, with the date taken from dhEmi without its
    // time.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT LIST(ORDEM || ':' || NF_TIPO || ':' || NF_NUM_DOC || ':' || NF_DATA_EMISSAO, "
                             "' ') FROM CTE_NOTAS WHERE COD_CTE = 1"))
            .toString(),
        QStringLiteral("1:1:1:2021-06-15 2:1:2:2021-06-15"));
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT SUM(NF_VALOR) FROM CTE_NOTAS")).toDouble(), 200);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT SUM(NF_PESO) FROM CTE_NOTAS")).toDouble(), 20);
    // There is one cargo row, with unit and description both KG, and its quantity is the summed
    // gross weight 10 + 10.
    EXPECT_EQ(valor(QStringLiteral("SELECT UNIDADE || DESCRICAO FROM CTE_CARGA WHERE COD_CTE = 1")).toString(),
              QStringLiteral("KGKG"));
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT QUANTIDADE FROM CTE_CARGA")).toDouble(), 20);

    // Adding the same two files again changes no count or total, so notes already on the CT-e are
    // skipped and no second CT-e appears.
    importacao->AdicionarNFe();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CTE_NOTAS")).toInt(), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT QUANTIDADE FROM CTE_CARGA")).toDouble(), 20);
    EXPECT_EQ(valor(QStringLiteral("SELECT CARGA_VALOR FROM CTE")).toDouble(), 200);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CTE")).toInt(), 1);
}

TEST_F(ImportacaoNFeTest, DoisEmitentesRecusados)
{
    criaCliente(9, QStringLiteral("EMITENTE"), cnpjNumerico);
    // The second issuer's CNPJ differs only in its last digits, yet the whole set is refused and
    // no CTE row is written.
    operador.conjuntosArquivos = {{nfe(cnpjNumerico, 1, 10, 1), nfe(QStringLiteral("11222333000262"), 2, 10, 1)}};
    importacao->NovoComXml();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("ATENÇÃO! Novo CTe não pode ser emitido, existe mais de 1 "
                                                      "remetente nos XMLs selecionados !")});
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CTE")).toInt(), 0);
}

// A file that is not an NF-e is named in the message; the good one is imported alone.
TEST_F(ImportacaoNFeTest, ArquivoRuimAvisadoPeloNomeENadaDeleGravado)
{
    criaCliente(9, QStringLiteral("EMITENTE"), cnpjNumerico);
    const QString ruim = pastaXml.filePath(QStringLiteral("quebrada.xml"));
    QFile arquivo(ruim);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("<nfeProc><NFe><infNFe");
    arquivo.close();
    const QString outroDocumento = pastaXml.filePath(QStringLiteral("cte.xml"));
    QFile cte(outroDocumento);
    ASSERT_TRUE(cte.open(QIODevice::WriteOnly));
    cte.write("<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\"><CTe/></cteProc>");
    cte.close();
    // The set holds a truncated XML, a good NF-e and a CT-e file. There is one message per bad
    // file, in file order, each naming its file, and only the good note is stored.
    operador.conjuntosArquivos = {{ruim, nfe(cnpjNumerico, 1, 10, 3), outroDocumento}};
    importacao->NovoComXml();
    ASSERT_EQ(operador.mensagens.size(), 2);
    EXPECT_TRUE(operador.mensagens[0].mensagem.contains(QStringLiteral("quebrada.xml")));
    EXPECT_EQ(operador.mensagens[0].tipo, QStringLiteral("ERRO"));
    EXPECT_TRUE(operador.mensagens[1].mensagem.contains(QStringLiteral("cte.xml")));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CTE_NOTAS")).toInt(), 1);
}

// The issuer is not a client: the register opens on it, and a client with letters in its CNPJ
// is found again by that CNPJ.
TEST_F(ImportacaoNFeTest, EmitenteAlfanumericoCadastradoEmLinha)
{
    QString cnpjCadastro;
    // This hook is called by the import when no client matches. Here it registers the issuer
    // through CadastroClientes and records the CNPJ it receives.
    importacao->cadastraRemetente = [&](const nfe::TEmitenteNFe& emitente, const QString& cnpj) {
        cnpjCadastro = cnpj;
        CadastroClientes clientes(*dm);
        clientes.clientes().defineSql(CadastroClientes::selectClientes());
        clientes.clientes().abre();
        clientes.clientes().insere();
        ImportacaoNFe::preencheCliente(clientes.clientes(), emitente, cnpj);
        clientes.clientes().grava();
    };
    // This NF-e has zero gross weight and zero volumes.
    operador.conjuntosArquivos = {{nfe(cnpjAlfanumerico, 7, 80, 0, {}, 0)}};
    importacao->NovoComXml();
    EXPECT_EQ(mensagens(),
              QStringList{QStringLiteral("ATENÇÃO! É necessário cadastrar o remetente para continuar o CT-e!")});
    // The hook receives the CNPJ with the mask applied to letters and digits alike. That masked
    // form is what the client row stores, followed by J and the file's xNome.
    EXPECT_EQ(cnpjCadastro, QStringLiteral("12.ABC.345/01DE-35"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CNPJ_CLI || FJ_CLI || NOME_CLI FROM CLIENTE")),
              QStringLiteral("12.ABC.345/01DE-35JEMITENTE 12ABC34501DE35"));
    const int cliente = valor(QStringLiteral("SELECT COD_CLI FROM CLIENTE")).toInt();
    // After the hook returns, the issuer is looked up again and resolves to the new client.
    EXPECT_EQ(cadastro->cte().valor(QStringLiteral("COD_REMETENTE")).toInt(), cliente);
    // Characters 6 to 19 of the stored key hold the unmasked CNPJ, where chaveNFe placed it.
    EXPECT_EQ(valor(QStringLiteral("SELECT NFE_CHAVE FROM CTE_NOTAS")).toString().mid(6, 14), cnpjAlfanumerico);
    // No volumes: no cargo row.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CTE_CARGA")).toInt(), 0);
}

TEST_F(ImportacaoNFeTest, SemCadastroDoRemetenteNadaELancado)
{
    // There is no client and the hook is left as the fixture built it. The last message names the
    // CNPJ without its mask, and nothing is saved.
    operador.conjuntosArquivos = {{nfe(cnpjNumerico, 1, 10, 1)}};
    importacao->NovoComXml();
    EXPECT_EQ(mensagens().last(),
              QStringLiteral("Remetente não encontrado no cadastro com o CPNJ/CPF: 11222333000181, o "
                             "lançamento não será efetuado!"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CTE")).toInt(), 0);
}

TEST_F(ImportacaoNFeTest, AdicionarSoAChaveERecusadoSeTransmitido)
{
    // A saved CT-e that is not in edit. Adding a note saves at once and stores only the key, so
    // NF_VALOR stays null, while CARGA_VALOR still rises to 30 and the cargo quantity to the gross
    // weight 4.
    novoCte();
    operador.conjuntosArquivos = {{nfe(cnpjNumerico, 3, 30, 4)}};
    importacao->AdicionarNFe();
    EXPECT_FALSE(cadastro->cte().editando());
    EXPECT_EQ(valor(QStringLiteral("SELECT CARGA_VALOR FROM CTE")).toDouble(), 30);
    EXPECT_TRUE(valor(QStringLiteral("SELECT NF_VALOR FROM CTE_NOTAS")).isNull());
    EXPECT_EQ(valor(QStringLiteral("SELECT QUANTIDADE FROM CTE_CARGA")).toDouble(), 4);

    // The mark is set behind the dataset's back, so atualiza rereads it before the second add.
    // That add is refused without storing a note.
    home.executa(QStringLiteral("UPDATE CTE SET ENVIO_STATUS_TRANSMITIDA = 'S'"));
    cadastro->cte().atualiza();
    operador.conjuntosArquivos = {{nfe(cnpjNumerico, 4, 30, 4)}};
    importacao->AdicionarNFe();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("CT-e Já Transmitido")});
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CTE_NOTAS")).toInt(), 1);
}

}  // namespace
