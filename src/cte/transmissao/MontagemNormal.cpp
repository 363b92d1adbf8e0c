/*
 * Fills the normal-CT-e block of the engine document and its service values from the CTE row and
 * its dependent tables. normal adds the previous documents grouped by issuing client, then the
 * carried fiscal documents, the cargo and its quantities, the insurance, the dangerous goods and
 * the new vehicles. Insurance lines are also added to the observations. valores sets the service
 * totals, a single invoice and the service components. Rows come from m_leitura and dependentes,
 * and their order is kept in each list.
 */
#include "cte/transmissao/LinhasBanco.h"
#include "cte/transmissao/MontagemCte.h"
#include "engine/comum/Texto.h"
#include "engine/comum/DocumentoFiscal.h"

#include <optional>

namespace tarvo::cte {

using namespace texto;

namespace {

double real(const QVariantMap& linha, const QString& coluna)
{
    // A null or missing column gives 0.0.
    return linha.value(coluna).toDouble();
}

// Unit codes by position: "M3" 00, "KG" 01, "TON" 02, "UNIDADE" 03, "LITROS" 04, "MMBTU" 05.
const QStringList kUnidades{QStringLiteral("M3"),      QStringLiteral("KG"),     QStringLiteral("TON"),
                            QStringLiteral("UNIDADE"), QStringLiteral("LITROS"), QStringLiteral("MMBTU")};

TInfQ quantidade(const QVariantMap& c)
{
    TInfQ q;
    // The unit code is the position in kUnidades written with two digits, e.g. "TON" is at
    // position 2 and gives "02".
    q.cUnid = StrToEnum<UnidMed>(
        completaEsquerda(QString::number(kUnidades.indexOf(texto(c, QStringLiteral("UNIDADE")))), 2));
    q.tpMed = texto(c, QStringLiteral("DESCRICAO"));
    q.qCarga = real(c, QStringLiteral("QUANTIDADE"));
    // Measures whose description fixes the unit code and the measure's name; "M3" keeps its unit.
    struct Medida {
        const char* descricao;
        std::optional<UnidMed> unidade;
        const char* nome;
    };
    static const Medida kMedidas[] = {{"KG", UnidMed::uKG, "Kg"},
                                      {"M3", std::nullopt, "Volume"},
                                      {"TON", UnidMed::uTON, "Toneladas"},
                                      {"LITROS", UnidMed::uLITROS, "Litros"},
                                      {"CAIXA", UnidMed::uUNIDADE, "Caixa"}};
    // The match ignores case because the description is upper-cased. For example, "caixa" sets
    // uUNIDADE and the name "Caixa", while "m3" keeps the code from UNIDADE and becomes "Volume".
    // An unmatched description stays as stored.
    const QString descricao = q.tpMed.toUpper();
    for (const Medida& m : kMedidas)
        if (descricao == QLatin1String(m.descricao)) {
            if (m.unidade)
                q.cUnid = *m.unidade;
            q.tpMed = QString::fromLatin1(m.nome);
        }
    return q;
}

void documento(TInfDoc& infDoc, const QVariantMap& n)
{
    // NF_TIPO selects the list: 0 is a paper note, 1 is an NF-e, 2 is another document, and any
    // other value adds nothing.
    switch (n.value(QStringLiteral("NF_TIPO")).toInt()) {
        case 0: {
            TInfNF nf;
            nf.nRoma = texto(n, QStringLiteral("NF_ROMANEIO"));
            nf.nPed = texto(n, QStringLiteral("NF_PEDIDO"));
            // Model 4 gives "04"; every other value, null included, gives "01".
            nf.mod = n.value(QStringLiteral("NF_MODELO")).toInt() == 4 ? QStringLiteral("04") : QStringLiteral("01");
            nf.serie = texto(n, QStringLiteral("NF_SERIE"));
            nf.nDoc = texto(n, QStringLiteral("NF_NUM_DOC"));
            nf.dEmi = n.value(QStringLiteral("NF_DATA_EMISSAO")).toDate();
            nf.vBC = real(n, QStringLiteral("NF_BC_ICMS"));
            nf.vICMS = real(n, QStringLiteral("NF_ICMS"));
            nf.vBCST = real(n, QStringLiteral("NF_BC_ST"));
            nf.vST = real(n, QStringLiteral("NF_ST"));
            nf.vProd = real(n, QStringLiteral("NF_V_PROD"));
            nf.vNF = real(n, QStringLiteral("NF_VALOR"));
            nf.nCFOP = n.value(QStringLiteral("NF_CFOP")).toInt();
            nf.nPeso = real(n, QStringLiteral("NF_PESO"));
            nf.PIN = texto(n, QStringLiteral("NF_PIN"));
            infDoc.infNF.append(nf);
            break;
        }
        case 1: {
            TInfNFe nfe;
            nfe.chave = texto(n, QStringLiteral("NFE_CHAVE"));
            nfe.PIN = texto(n, QStringLiteral("NFE_PIN"));
            infDoc.infNFe.append(nfe);
            break;
        }
        case 2: {
            TInfOutros outro;
            const int tipo = n.value(QStringLiteral("OUT_TIPO")).toInt();
            // Only types 10 and 99 set tpDoc; any other type keeps the TInfOutros default, and
            // only 99 carries a description.
            if (tipo == 10)
                outro.tpDoc = TpcteTipoDocumento::tdDutoviario;
            else if (tipo == 99) {
                outro.tpDoc = TpcteTipoDocumento::tdOutros;
                outro.descOutros = texto(n, QStringLiteral("OUT_DESCRICAO"));
            }
            outro.nDoc = texto(n, QStringLiteral("OUT_NUM_DOC"));
            outro.dEmi = n.value(QStringLiteral("OUT_DATA")).toDate();
            outro.vDocFisc = real(n, QStringLiteral("OUT_VALOR"));
            infDoc.infOutros.append(outro);
            break;
        }
        default:
            break;
    }
}

}  // namespace

void MontagemCte::normal()
{
    TInfCTeNorm& norm = m_cte.infCTeNorm;

    // The clients are the issuers named by this CT-e's previous-document rows, ordered by COD_CLI.
    // Each one becomes one TEmiDocAnt.
    const QList<QVariantMap> emissores = m_leitura.linhas(
        QStringLiteral("SELECT C.COD_CLI, C.CNPJ_CLI, C.DOC_CLI, C.ESTRES_CLI, C.NOME_CLI FROM CLIENTE C "
                       "WHERE C.COD_CLI IN (SELECT A.COD_CLI FROM CTE_DOC_ANT A WHERE A.COD_EMP = :emp AND "
                       "A.COD_CTE = :cod) ORDER BY C.COD_CLI"),
        {{QStringLiteral("emp"), campo(QStringLiteral("COD_EMP"))},
         {QStringLiteral("cod"), campo(QStringLiteral("COD"))}});
    const QList<QVariantMap> anteriores = dependentes(QStringLiteral("CTE_DOC_ANT"));
    for (const QVariantMap& cliente : emissores) {
        TEmiDocAnt emissor;
        emissor.CNPJCPF = documento::LimpaDocumento(texto(cliente, QStringLiteral("CNPJ_CLI")));
        emissor.IE = soDigitos(texto(cliente, QStringLiteral("DOC_CLI")));
        emissor.UF = texto(cliente, QStringLiteral("ESTRES_CLI"));
        emissor.xNome = texto(cliente, QStringLiteral("NOME_CLI"));
        for (const QVariantMap& a : anteriores) {
            // Only the previous documents of this client are attached to it; the full list is
            // scanned again for each client.
            if (a.value(QStringLiteral("COD_CLI")) != cliente.value(QStringLiteral("COD_CLI")))
                continue;
            TIdDocAnt id;
            // Each previous document gets its own TIdDocAnt, holding one electronic key when
            // ELETRONICO is 1 or one paper entry otherwise.
            if (a.value(QStringLiteral("ELETRONICO")).toInt() == 1) {
                id.idDocAntEle.append(TIdDocAntEle{texto(a, QStringLiteral("CHAVE"))});
            } else {
                TIdDocAntPap papel;
                papel.tpDoc =
                    StrToEnum<TpcteTipoDocumentoAnterior>(completaEsquerda(texto(a, QStringLiteral("TP_DOC")), 2));
                papel.serie = texto(a, QStringLiteral("SERIE"));
                papel.nDoc = texto(a, QStringLiteral("NUMERO"));
                papel.dEmi = a.value(QStringLiteral("DH_EMI")).toDate();
                id.idDocAntPap.append(papel);
            }
            emissor.idDocAnt.append(id);
        }
        norm.docAnt.emiDocAnt.append(emissor);
    }

    for (const QVariantMap& n : dependentes(QStringLiteral("CTE_NOTAS")))
        documento(norm.infDoc, n);

    norm.infCarga.vCarga = campo(QStringLiteral("CARGA_VALOR")).toDouble();
    norm.infCarga.proPred = textoCampo(QStringLiteral("CARGA_PRODUTO_PRED"));
    norm.infCarga.xOutCat = textoCampo(QStringLiteral("CARGA_OUTRAS_CARAC"));
    for (const QVariantMap& c : dependentes(QStringLiteral("CTE_CARGA")))
        norm.infCarga.infQ.append(quantidade(c));

    for (const QVariantMap& s : dependentes(QStringLiteral("CTE_SEGURO"))) {
        TSeg seg;
        defineEnum(seg.respSeg, s.value(QStringLiteral("RESPONSAVEL")));
        seg.xSeg = texto(s, QStringLiteral("NOME_SEGURADORA"));
        seg.nApol = texto(s, QStringLiteral("NUMERO_APOLICE"));
        seg.nAver = texto(s, QStringLiteral("NUMERO_AVERBACAO"));
        seg.vCarga = real(s, QStringLiteral("VALOR_CARGA"));
        norm.seg.append(seg);
        m_observacoes.adiciona(
            QStringLiteral("SEGURO/SEG:%1  Apol.:%2  Valor:%3").arg(seg.xSeg, seg.nApol, formataMoeda(seg.vCarga)));
    }
    // With no insurance rows, one empty TSeg is still added, so the list is never empty.
    if (norm.seg.isEmpty())
        norm.seg.append(TSeg{});

    for (const QVariantMap& p : dependentes(QStringLiteral("CTE_PERIGOSOS")))
        norm.peri.append(TPeri{texto(p, QStringLiteral("NUMERO_ONU")), texto(p, QStringLiteral("NOME_APROPRIADO")),
                               texto(p, QStringLiteral("CLASSE")), texto(p, QStringLiteral("GRUPO_EMBALAGEM")),
                               texto(p, QStringLiteral("QUANTIDADE_POR_PROD")),
                               texto(p, QStringLiteral("TIPO_VOLUMES")), texto(p, QStringLiteral("PONTO_FULGOR"))});

    for (const QVariantMap& v : dependentes(QStringLiteral("CTE_VEICULOS_NOVOS")))
        norm.veicNovos.append(TVeicNovos{texto(v, QStringLiteral("CHASSI")), texto(v, QStringLiteral("COD_COR")),
                                         texto(v, QStringLiteral("COR")), texto(v, QStringLiteral("COD_MARCA")),
                                         real(v, QStringLiteral("VALOR_UNITARIO")),
                                         real(v, QStringLiteral("FERTE_UNITARIO"))});
}

void MontagemCte::valores()
{
    TVPrest& prest = m_cte.vPrest;
    prest.vTPrest = campo(QStringLiteral("VALOR_PRESTACAO")).toDouble();
    // The amount to receive excludes the insurance, e.g. VALOR_RECEBER 1000 and VALOR_SEGURO 50
    // give 950, while vTPrest keeps the full service value.
    prest.vRec = campo(QStringLiteral("VALOR_RECEBER")).toDouble() - campo(QStringLiteral("VALOR_SEGURO")).toDouble();
    TFat& fat = m_cte.infCTeNorm.cobr.fat;
    // A single invoice numbered "1" with no discount, so vOrig and vLiq both equal vTPrest.
    fat.nFat = QStringLiteral("1");
    fat.vOrig = prest.vTPrest;
    fat.vDesc = 0;
    fat.vLiq = prest.vTPrest;
    // Each CTE_SERVICOS row becomes one component: description and value.
    for (const QVariantMap& s : dependentes(QStringLiteral("CTE_SERVICOS")))
        prest.Comp.append(TComp{texto(s, QStringLiteral("DESCRICAO")), real(s, QStringLiteral("VALOR"))});
}

}  // namespace tarvo::cte
