/*
 * Tests the step that reads a CT-e row and its dependent rows from the home database and fills the
 * in-memory document through TdmFuncoesCte::PreencheDadosCte. Each test builds rows with
 * FabricaCte, fills the document, then reads the fields of the first item in the TFiscCTe held by
 * ComponentesCTe, where the filled document lands. The cases cover numbering and the send date,
 * the observations text and values, the choice of modal and the issuer's and taker's state
 * registration. They also cover the checks that refuse a row with one error message and leave the
 * document list empty.
 */
#include "AmbienteCte.h"
#include "ApoioWebServices.h"
#include "Pki.h"
#include "cte/motor/ComponentesCTe.h"
#include "cte/transmissao/TdmFuncoesCte.h"
#include "engine/cte/FiscCTe.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::teste;

namespace {

class MontagemCteTest : public ::testing::Test {
protected:
    // Each fill lands in the same first slot, so a second call returns the rebuilt document from
    // Items(0), as the numbering test relies on.
    cte::TCTe& monta(int cod)
    {
        EXPECT_TRUE(funcoes.PreencheDadosCte(cod));
        return cte::ComponentesCTe::de(*ambiente.dm).fisc().Conhecimentos.Items(0).CTe;
    }

    // Declared first because fabrica and funcoes are built from it, and members are initialized in
    // declaration order.
    AmbienteCte ambiente;
    FabricaCte fabrica{ambiente.home};
    cte::TdmFuncoesCte funcoes{ambiente.recursos()};
};

TEST_F(MontagemCteTest, DocumentoMontadoAssinadoPassaNoSchemaENaAssinatura)
{
    // SERIE and NUMERO set on the row are carried straight into ide.serie and ide.nCT below.
    const int cod = fabrica.cte({{QStringLiteral("SERIE"), 1}, {QStringLiteral("NUMERO"), 123}});
    fabrica.dependente(QStringLiteral("CTE_SEGURO"), cod,
                       {{QStringLiteral("RESPONSAVEL"), 0},
                        {QStringLiteral("NOME_SEGURADORA"), QStringLiteral("SEGURADORA; \"BOA\"")},
                        {QStringLiteral("NUMERO_APOLICE"), QStringLiteral("123")},
                        {QStringLiteral("VALOR_CARGA"), 50000.0}});
    cte::TCTe& doc = monta(cod);
    EXPECT_EQ(doc.ide.serie, 1);
    EXPECT_EQ(doc.ide.nCT, 123);
    EXPECT_EQ(doc.ide.cCT, 11231);
    // The insurer name with a semicolon and quotes ends up inside a quoted field with each inner
    // quote doubled, and 50000.0 is written in Brazilian form as R$ 50.000,00.
    EXPECT_EQ(doc.compl_.xObs, QStringLiteral("\"SEGURO/SEG:SEGURADORA; \"\"BOA\"\"  Apol.:123  Valor:R$ 50.000,00\""));
    cte::Conhecimento& conhecimento = cte::ComponentesCTe::de(*ambiente.dm).fisc().Conhecimentos.Items(0);
    // Signing and schema validation run on the filled document, with the full validation error
    // printed if it throws; xmlsec then checks the signature over the infCte element, and exit
    // code 0 means it verified.
    ASSERT_NO_THROW(conhecimento.Assinar());
    ASSERT_NO_THROW(conhecimento.Validar()) << conhecimento.ErroValidacaoCompleto.toStdString();
    EXPECT_EQ(VerificaComXmlsec(conhecimento.XMLAssinado(), QStringLiteral("infCte")).codigo, 0);
}

TEST_F(MontagemCteTest, SemNumeracaoUsaSerie999EDataDeEnvioGravadaUmaVez)
{
    const int cod = fabrica.cte();
    // A row with no series and number set gets series 999 and number 9999 in the document.
    cte::TCTe& doc = monta(cod);
    EXPECT_EQ(doc.ide.serie, 999);
    EXPECT_EQ(doc.ide.nCT, 9999);
    EXPECT_EQ(doc.ide.cCT, 99999994);
    // Filling writes the send date and time into the row, and dhEmi is built from those two
    // columns.
    const QVariantMap primeira = fabrica.linha(cod);
    ASSERT_FALSE(primeira.value(QStringLiteral("ENVIO_DATA")).isNull());
    EXPECT_EQ(doc.ide.dhEmi, QDateTime(primeira.value(QStringLiteral("ENVIO_DATA")).toDate(),
                                       primeira.value(QStringLiteral("ENVIO_HORA")).toTime()));
    // Changing the stored time and filling again shows that the second fill takes ENVIO_HORA from
    // the row instead of writing a new moment, so the send date is recorded only once.
    ambiente.home.executa(QStringLiteral("UPDATE CTE SET ENVIO_HORA = '01:02:03' WHERE COD = :c"),
                          {{QStringLiteral("c"), cod}});
    EXPECT_EQ(monta(cod).ide.dhEmi.time(), QTime(1, 2, 3));
}

TEST_F(MontagemCteTest, ObservacoesEmOrdemEValores)
{
    // A CRLF in OBS becomes " | ". The observation parts follow in this order, joined by ";": free
    // text, the Simples Nacional notice, vehicle, driver, then insurance.
    const int cod = fabrica.cte({{QStringLiteral("OBS"), QStringLiteral("A\r\nB")},
                                 {QStringLiteral("CST"), QStringLiteral("99")},
                                 {QStringLiteral("VALOR_RECEBER"), 100.0},
                                 {QStringLiteral("VALOR_SEGURO"), 10.0}});
    ambiente.home.executa(
        QStringLiteral("INSERT INTO VEICULOS (COD, COD_EMP, PLACA, RENAVAM, TARA_KG, "
                       "PROPRIEDADE_VEIC, TIPO_VEICULO, UF_LICENCIADO) VALUES "
                       "(1, 1, 'ABC1234', '12345678901', 2500.5, 'P', 0, 'SP')"));
    ambiente.home.executa(
        QStringLiteral("INSERT INTO FUNCIONARIO (COD_FUN, NOME_FUN, CPF_FUN) VALUES "
                       "(1, 'JOSE MOTORISTA', '123.456.789-09')"));
    fabrica.dependente(QStringLiteral("CTE_VEICULOS"), cod, {{QStringLiteral("COD_VEICULO"), 1}});
    fabrica.dependente(QStringLiteral("CTE_MOTORISTAS"), cod, {{QStringLiteral("COD_FUNCIONARIO"), 1}});
    cte::TCTe& doc = monta(cod);
    EXPECT_EQ(doc.compl_.xObs,
              QStringLiteral("A | B;Documento emitido por ME ou EPP optante pelo Simples Nacional | Nao gera direito "
                             "a credito fiscal de ICMS;VEICULO : ABC1234(12345678901);MOTORISTA : JOSE "
                             "MOTORISTA(123.456.789-09);SEGURO = R$ 10,00"));
    // vRec is VALOR_RECEBER less VALOR_SEGURO: 100.0 - 10.0 = 90.0.
    EXPECT_DOUBLE_EQ(doc.vPrest.vRec, 90.0);
    EXPECT_EQ(doc.imp.ICMS.SituTrib, cte::TCSTIcms::cstICMSSN);
    ASSERT_EQ(doc.infCTeNorm.rodo.veic.size(), 1);
    // TARA_KG 2500.5 becomes the whole number 2500 in the vehicle's tara.
    EXPECT_EQ(doc.infCTeNorm.rodo.veic[0].tara, 2500);
    // The driver's CPF loses its dots and dash: "123.456.789-09" becomes "12345678909".
    EXPECT_EQ(doc.infCTeNorm.rodo.moto[0].CPF, QStringLiteral("12345678909"));
}

TEST_F(MontagemCteTest, ModalAquaviarioNaoLevaRodoviario)
{
    // MODELO 1 selects the waterway modal and AQUA_DIRECAO "L" the east direction, so the vehicle
    // linked below must appear neither in rodo.veic nor in the observations.
    const int cod = fabrica.cte({{QStringLiteral("MODELO"), 1}, {QStringLiteral("AQUA_DIRECAO"), QStringLiteral("L")}});
    ambiente.home.executa(QStringLiteral("INSERT INTO VEICULOS (COD, COD_EMP, PLACA) VALUES (1, 1, 'ABC1234')"));
    fabrica.dependente(QStringLiteral("CTE_VEICULOS"), cod, {{QStringLiteral("COD_VEICULO"), 1}});
    cte::TCTe& doc = monta(cod);
    EXPECT_EQ(doc.ide.modal, cte::TpcteModal::mdAquaviario);
    EXPECT_EQ(doc.infCTeNorm.aquav.direc, cte::TpcteDirecao::drLeste);
    EXPECT_TRUE(doc.infCTeNorm.rodo.veic.isEmpty());
    EXPECT_FALSE(doc.compl_.xObs.contains(QStringLiteral("VEICULO")));
}

TEST_F(MontagemCteTest, InscricoesDoEmitenteEDoTomador)
{
    struct Caso {
        const char* ieTomador;
        cte::TpcteIndIEToma esperado;
    };
    // INSC_EMP is set to ISENTO, yet emit.IE is expected to read 1234567890 in every case.
    ambiente.home.executa(QStringLiteral("UPDATE EMPRESA SET INSC_EMP = 'ISENTO' WHERE COD_EMP = 1"));
    // The taker's registration in DOC_CLI maps as follows: "ISENTO" gives inIsento, an empty
    // string gives inNaoContribuinte and a number gives inContribuinte.
    for (const Caso& caso :
         {Caso{"ISENTO", cte::TpcteIndIEToma::inIsento}, Caso{"", cte::TpcteIndIEToma::inNaoContribuinte},
          Caso{"333333333333", cte::TpcteIndIEToma::inContribuinte}}) {
        const int tomador = fabrica.cliente(QStringLiteral("TOMADOR"), QStringLiteral("11222333000262"),
                                            {{QStringLiteral("DOC_CLI"), QString::fromLatin1(caso.ieTomador)}});
        // COM_TOMADOR 4 makes the taker the separate client named by COD_TOMADOR, read into
        // ide.toma4.
        const int cod = fabrica.cte({{QStringLiteral("COM_TOMADOR"), 4}, {QStringLiteral("COD_TOMADOR"), tomador}});
        cte::TCTe& doc = monta(cod);
        EXPECT_EQ(doc.ide.indIEToma, caso.esperado) << caso.ieTomador;
        EXPECT_EQ(doc.ide.toma4.xNome, QStringLiteral("TOMADOR"));
        EXPECT_EQ(doc.emit.IE, QStringLiteral("1234567890"));
    }
}

TEST_F(MontagemCteTest, FalhasDeVerificacaoMostramMensagemENaoMontam)
{
    struct Caso {
        QVariantMap alteracoes;
        QVariantMap cliente;
        const char* mensagem;
    };
    // Each case either changes the CT-e row or builds an incomplete sender and points
    // COD_REMETENTE at it; the last case points at no client at all.
    const QList<Caso> casos{
        {{{QStringLiteral("INI_IBGE"), QVariant()}}, {}, "Preencha o Municipio de Início do Transporte"},
        {{{QStringLiteral("FIM_IBGE"), QVariant()}}, {}, "Preencha o Municipio de Final do Transporte"},
        {{}, {{QStringLiteral("NUMRES_CLI"), QString()}}, "Remetente :Número do endereço não informado!"},
        {{},
         {{QStringLiteral("CODIGO_IBGE"), QVariant()}},
         "Remetente :Endereço incompleto preencha todos os campos do cadastro!"},
        {{{QStringLiteral("COD_REMETENTE"), 999999}}, {}, "Remetente :Registro não econtrado!"},
    };
    for (const Caso& caso : casos) {
        const int cod = fabrica.cte(caso.alteracoes);
        if (!caso.cliente.isEmpty()) {
            const int remetente =
                fabrica.cliente(QStringLiteral("INCOMPLETO"), QStringLiteral("99888777000100"), caso.cliente);
            ambiente.home.executa(QStringLiteral("UPDATE CTE SET COD_REMETENTE = :r WHERE COD = :c"),
                                  {{QStringLiteral("r"), remetente}, {QStringLiteral("c"), cod}});
        }
        ambiente.operador.mensagens.clear();
        // Each refused fill shows exactly one ERRO message titled "Envio de Cte" and leaves the
        // engine's document list empty.
        EXPECT_FALSE(funcoes.PreencheDadosCte(cod));
        ASSERT_EQ(ambiente.operador.mensagens.size(), 1) << caso.mensagem;
        EXPECT_EQ(ambiente.operador.mensagens[0].mensagem, QString::fromUtf8(caso.mensagem));
        EXPECT_EQ(ambiente.operador.mensagens[0].titulo, QStringLiteral("Envio de Cte"));
        EXPECT_EQ(ambiente.operador.mensagens[0].tipo, QStringLiteral("ERRO"));
        EXPECT_EQ(cte::ComponentesCTe::de(*ambiente.dm).fisc().Conhecimentos.Count(), 0);
    }
    // A code with no CT-e row is refused with its own message.
    EXPECT_FALSE(funcoes.PreencheDadosCte(424242));
    EXPECT_EQ(ambiente.operador.mensagens.last().mensagem, QStringLiteral("CT-e não Encontrado"));
}

}  // namespace
