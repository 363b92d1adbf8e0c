/*
 * Builds the tax group of the engine CT-e from the stored CTE row. MontagemCte::impostos reads the
 * ICMS fields through campo/textoCampo. It sets the tax situation only when the CST text maps to a
 * known value, and fills the fields of the group that the CST number selects. It then sets the
 * document's total value. For a normal or complement CT-e it also fills the IBS/CBS group, taken
 * from the row when the issuer is not in Simples Nacional, or set to a fixed 410 situation when
 * reformaFiscal is on. Each IBS/CBS money value is rounded to cents.
 */
#include "cte/ArredondamentoAbnt.h"
#include "cte/transmissao/MontagemCte.h"
#include "engine/comum/Texto.h"

namespace tarvo::cte {

using namespace texto;

namespace {

// The IBS/CBS tax situations the document accepts.
const QStringList kCstIbsCbs{
    QStringLiteral("000"), QStringLiteral("010"), QStringLiteral("011"), QStringLiteral("200"),
    QStringLiteral("220"), QStringLiteral("221"), QStringLiteral("222"), QStringLiteral("400"),
    QStringLiteral("410"), QStringLiteral("510"), QStringLiteral("550"), QStringLiteral("620"),
    QStringLiteral("800"), QStringLiteral("810"), QStringLiteral("820"), QStringLiteral("830")};

double centavos(double valor)
{
    // Uses ABNT rounding to two places, applied to each IBS/CBS money value and to their sum.
    return arredondaAbnt(valor, 2);
}

}  // namespace

void MontagemCte::impostos(bool reformaFiscal)
{
    TICMS& icms = m_cte.imp.ICMS;
    const QString cst = textoCampo(QStringLiteral("CST")).trimmed();
    bool conhecido = false;
    const TCSTIcms situacao = StrToEnum<TCSTIcms>(conhecido, cst);
    // When the CST text is empty or unknown, SituTrib keeps whatever value it already had.
    if (conhecido)
        icms.SituTrib = situacao;
    const double bc = campo(QStringLiteral("BC")).toDouble();
    const double aliquota = campo(QStringLiteral("P_ICMS")).toDouble();
    const double valorIcms = campo(QStringLiteral("V_ICMS")).toDouble();
    const double reducao = campo(QStringLiteral("PC_RED_BC")).toDouble();
    const double credito = campo(QStringLiteral("V_CRED")).toDouble();
    // Base, rate and value of groups 00, 20 and 90; the reduction of 20 and 90; the credit of 90.
    const auto baseAliquotaValor = [&](bool comReducao, bool comCredito) {
        icms.vBC = bc;
        icms.pICMS = aliquota;
        icms.vICMS = valorIcms;
        if (comReducao)
            icms.pRedBC = reducao;
        if (comCredito)
            icms.vCred = credito;
    };
    // QString::toInt gives 0 for empty or non-numeric text, so such a CST falls into case 0 and
    // fills base, rate and value as group 00 does, e.g. "00" gives 0 and "20" gives 20.
    switch (cst.toInt()) {
        case 0:
            baseAliquotaValor(false, false);
            break;
        case 20:
            baseAliquotaValor(true, false);
            break;
        case 51:
            // CST 51 sets no ICMS field; the base and the retained value reach the document only
            // as observation text.
            m_observacoes.adiciona(QStringLiteral("ICMS S/TRANSPORTE RETIDO PELO REMETENTE\r\nBASE DE CÁLCULO R$ ") +
                                   formata2Casas(bc) + QStringLiteral("\r\nVALOR DO IMPOSTO RETIDO R$ ") +
                                   formata2Casas(valorIcms));
            break;
        case 60:
            // Group 60 carries the retained ST fields, so the row's base, value and rate go there
            // instead of vBC/vICMS/pICMS.
            icms.vBCSTRet = bc;
            icms.vICMSSTRet = valorIcms;
            icms.pICMSSTRet = aliquota;
            icms.vCred = credito;
            break;
        case 90:
            baseAliquotaValor(true, true);
            break;
        case 99:
            // Replaces the situation set above from the CST text with Simples Nacional and marks
            // indSN.
            icms.SituTrib = TCSTIcms::cstICMSSN;
            icms.indSN = TIndicador::tiSim;
            break;
        default:
            break;
    }
    m_cte.imp.vTotDFe = campo(QStringLiteral("VALOR_PRESTACAO")).toDouble();

    const TpcteTipoCTe tipo = m_cte.ide.tpCTe;
    // Other CT-e types stop here, with ICMS and vTotDFe set and the IBS/CBS group untouched.
    if (tipo != TpcteTipoCTe::tcNormal && tipo != TpcteTipoCTe::tcComplemento)
        return;
    TIBSCBS& ibscbs = m_cte.imp.IBSCBS;
    if (m_cte.emit.CRT != TCRT::crtSimplesNacional) {
        const QString cstRf = textoCampo(QStringLiteral("CSTRF")).trimmed();
        // A CST outside the accepted list leaves ibscbs.CST unchanged, while cClassTrib and the
        // values are still written.
        if (kCstIbsCbs.contains(cstRf))
            ibscbs.CST = cstRf;
        ibscbs.cClassTrib = textoCampo(QStringLiteral("CLASSTRIB"));
        ibscbs.indDoacao = false;
        TgIBSCBS& g = ibscbs.gIBSCBS;
        g.vBC = centavos(campo(QStringLiteral("VBASECBSIBS")).toDouble());
        g.gIBSUF.pIBS = campo(QStringLiteral("IBSALIQUOTAEST")).toDouble();
        g.gIBSUF.vIBS = centavos(campo(QStringLiteral("IBSVALOREST")).toDouble());
        g.gIBSMun.pIBS = campo(QStringLiteral("IBSALIQUOTAMUN")).toDouble();
        g.gIBSMun.vIBS = centavos(campo(QStringLiteral("IBSVALORMUN")).toDouble());
        // Adds the two parts that are already rounded and rounds again so floating error does not
        // add digits, e.g. 1.25 + 0.10 gives 1.35.
        g.vIBS = centavos(g.gIBSUF.vIBS + g.gIBSMun.vIBS);
        g.gCBS.pCBS = campo(QStringLiteral("CBSALIQUOTA")).toDouble();
        g.gCBS.vCBS = centavos(campo(QStringLiteral("CBSVALOR")).toDouble());
    } else if (reformaFiscal) {
        // Simples Nacional with reformaFiscal off leaves the IBS/CBS group empty.
        ibscbs.CST = QStringLiteral("410");
        ibscbs.cClassTrib = QStringLiteral("410999");
    }
}

}  // namespace tarvo::cte
