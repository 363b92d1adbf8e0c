/*
 * Turns fields of a CT-e into the texts the DACTE prints: descriptions of enum codes, the taker,
 * an address line, the originating-document lines, the cargo quantity boxes and the FS-DA
 * contingency data. The functions keep no state; each reads the document and returns strings.
 * DadosCTeFSDA builds a digit string and appends a modulus-11 check digit.
 */
#include "engine/impressao/TextosDACTe.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/comum/UnidadesFederacao.h"
#include "engine/impressao/Formatacao.h"

namespace tarvo::impressao {

using namespace tarvo::cte;

QString DescricaoTipoCTe(TpcteTipoCTe tipo)
{
    switch (tipo) {
        case TpcteTipoCTe::tcNormal:
            return QStringLiteral("NORMAL");
        case TpcteTipoCTe::tcComplemento:
            return QStringLiteral("COMPLEMENTO");
        case TpcteTipoCTe::tcAnulacao:
            return QStringLiteral("ANULAÇÃO");
        case TpcteTipoCTe::tcSubstituto:
            return QStringLiteral("SUBSTITUTO");
        case TpcteTipoCTe::tcSimplificado:
            return QStringLiteral("SIMPLIFICADO");
        case TpcteTipoCTe::tcSubstSimplificado:
            return QStringLiteral("SUBSTITUTO SIMPLIFICADO");
    }
    // Reached only for a value outside the listed enumerators; the field then prints empty, as in
    // the other description functions.
    return {};
}

QString DescricaoTipoServico(TpcteTipoServico tipo)
{
    switch (tipo) {
        case TpcteTipoServico::tsNormal:
            return QStringLiteral("NORMAL");
        case TpcteTipoServico::tsSubcontratacao:
            return QStringLiteral("SUBCONTRATAÇÃO");
        case TpcteTipoServico::tsRedespacho:
            return QStringLiteral("REDESPACHO");
        case TpcteTipoServico::tsIntermediario:
            return QStringLiteral("REDESPACHO INTERMEDIÁRIO");
        case TpcteTipoServico::tsMultimodal:
            return QStringLiteral("SERVIÇO VINCULADO A MULTIMODAL");
        case TpcteTipoServico::tsTranspPessoas:
            return QStringLiteral("TRANSPORTE DE PESSOAS");
        case TpcteTipoServico::tsTranspValores:
            return QStringLiteral("TRANSPORTE DE VALORES");
        case TpcteTipoServico::tsExcessoBagagem:
            return QStringLiteral("EXCESSO DE BAGAGEM");
        case TpcteTipoServico::tsGTV:
            return QStringLiteral("GTV");
    }
    return {};
}

QString DescricaoModal(TpcteModal modal)
{
    switch (modal) {
        case TpcteModal::mdRodoviario:
            return QStringLiteral("RODOVIÁRIO");
        case TpcteModal::mdAereo:
            return QStringLiteral("AÉREO");
        case TpcteModal::mdAquaviario:
            return QStringLiteral("AQUAVIÁRIO");
        case TpcteModal::mdFerroviario:
            return QStringLiteral("FERROVIÁRIO");
        case TpcteModal::mdDutoviario:
            return QStringLiteral("DUTOVIÁRIO");
        case TpcteModal::mdMultimodal:
            return QStringLiteral("MULTIMODAL");
    }
    return {};
}

QString DescricaoRespSeg(TpcteRspSeg responsavel)
{
    switch (responsavel) {
        case TpcteRspSeg::rsRemetente:
            return QStringLiteral("REMETENTE");
        case TpcteRspSeg::rsExpedidor:
            return QStringLiteral("EXPEDIDOR");
        case TpcteRspSeg::rsRecebedor:
            return QStringLiteral("RECEBEDOR");
        case TpcteRspSeg::rsDestinatario:
            return QStringLiteral("DESTINATÁRIO");
        case TpcteRspSeg::rsEmitenteCTe:
            return QStringLiteral("EMITENTE DO CT-e");
        case TpcteRspSeg::rsTomadorServico:
            return QStringLiteral("TOMADOR DO SERVIÇO");
    }
    return {};
}

// cstICMSOutraUF shares the code 90 with cst90 but has its own description; the Simples Nacional
// group prints no code.
QString ClassificacaoTributaria(const TICMS& icms)
{
    switch (icms.SituTrib) {
        case TCSTIcms::cst00:
            return QStringLiteral("00 - TRIBUTAÇÃO NORMAL DO ICMS");
        case TCSTIcms::cst20:
            return QStringLiteral("20 - TRIBUTAÇÃO COM BC REDUZIDA DO ICMS");
        case TCSTIcms::cst40:
            return QStringLiteral("40 - ICMS ISENÇÃO");
        case TCSTIcms::cst41:
            return QStringLiteral("41 - ICMS NÃO TRIBUTADA");
        case TCSTIcms::cst45:
            return QStringLiteral("45 - ICMS ISENTO, NÃO TRIBUTADO OU DIFERIDO");
        case TCSTIcms::cst51:
            return QStringLiteral("51 - ICMS DIFERIDO");
        case TCSTIcms::cst60:
            return QStringLiteral("60 - ICMS COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA");
        case TCSTIcms::cst90:
            return QStringLiteral("90 - ICMS OUTROS");
        case TCSTIcms::cstICMSOutraUF:
            return QStringLiteral("90 - ICMS DEVIDO À UF DE ORIGEM DA PRESTAÇÃO");
        case TCSTIcms::cstICMSSN:
            return QStringLiteral("SIMPLES NACIONAL");
    }
    return {};
}

// The choice rests only on toma03.toma: remetente, expedidor, recebedor and destinatário return
// that party, and tmOutros (or any unlisted value) returns ide.toma4. The reference points into c,
// so it is valid only while c lives.
const TParticipante& Tomador(const TCTe& c)
{
    switch (c.ide.toma03.toma) {
        case TpcteTomador::tmRemetente:
            return c.rem;
        case TpcteTomador::tmExpedidor:
            return c.exped;
        case TpcteTomador::tmRecebedor:
            return c.receb;
        case TpcteTomador::tmDestinatario:
            return c.dest;
        case TpcteTomador::tmOutros:
            break;
    }
    return c.ide.toma4;
}

// Each part is trimmed and blank parts are skipped, so no separators are doubled. For example,
// "Rua A", " 10 ", an empty complement and "Centro" give "Rua A, 10, Centro"; all blank gives an
// empty string.
QString EnderecoParticipante(const TEndereco& e)
{
    QStringList partes;
    for (const QString& p : {e.xLgr, e.nro, e.xCpl, e.xBairro})
        if (!p.trimmed().isEmpty())
            partes << p.trimmed();
    return partes.join(QStringLiteral(", "));
}

// Lines come in a fixed order: paper NFs, NF-es, other documents, then previous documents grouped
// by issuer, with paper ones before electronic ones for each id. Paper and other documents show
// the sender's formatted CNPJ/CPF. Electronic ones put the formatted access key in that column and
// leave the series/number empty.
QList<LinhaDocumento> DocumentosOriginarios(const TCTe& c)
{
    QList<LinhaDocumento> linhas;
    const QString remetente = documento::FormataCnpjCpf(c.rem.CNPJCPF);
    for (const TInfNF& nf : c.infCTeNorm.infDoc.infNF)
        linhas.append({QStringLiteral("NF ") + nf.mod, remetente, nf.serie + u'/' + nf.nDoc});
    for (const TInfNFe& nfe : c.infCTeNorm.infDoc.infNFe)
        linhas.append({QStringLiteral("NF-e"), FormataChaveAcesso(nfe.chave), QString()});
    for (const TInfOutros& o : c.infCTeNorm.infDoc.infOutros) {
        const QString tipo = o.descOutros.isEmpty() ? QStringLiteral("OUTROS") : o.descOutros;
        // The type text is cut to 20 characters; an empty description prints "OUTROS".
        linhas.append({tipo.left(20), remetente, o.nDoc});
    }
    for (const TEmiDocAnt& emissor : c.infCTeNorm.docAnt.emiDocAnt)
        for (const TIdDocAnt& id : emissor.idDocAnt) {
            for (const TIdDocAntPap& p : id.idDocAntPap)
                linhas.append({QStringLiteral("DOC. ANT. ") + EnumToStr(p.tpDoc),
                               documento::FormataCnpjCpf(emissor.CNPJCPF), p.serie + u'/' + p.nDoc});
            for (const TIdDocAntEle& e : id.idDocAntEle)
                linhas.append({QStringLiteral("CT-e ANT."), FormataChaveAcesso(e.chCTe), QString()});
        }
    return linhas;
}

Quantidades QuantidadesCarga(const TInfCarga& carga, int casas)
{
    Quantidades q;
    for (const TInfQ& infQ : carga.infQ) {
        const QString tipo = infQ.tpMed.toUpper();
        // Tons are converted to kg before formatting: qCarga 2.5 in uTON gives FormataValor 2500.
        // Units other than kg, ton, m3 and unit are ignored.
        if (infQ.cUnid == UnidMed::uKG || infQ.cUnid == UnidMed::uTON) {
            const QString kg = FormataValor(infQ.qCarga * (infQ.cUnid == UnidMed::uTON ? 1000 : 1), casas);
            // The upper-cased measurement type picks the box: "BASE" or "CALC" gives the
            // calculation weight, "AFERIDO" the measured weight, and anything else the gross
            // weight. Several entries of the same kind overwrite each other, so the last one wins.
            if (tipo.contains(QStringLiteral("BASE")) || tipo.contains(QStringLiteral("CALC")))
                q.pesoBase = kg;
            else if (tipo.contains(QStringLiteral("AFERIDO")))
                q.pesoAferido = kg;
            else
                q.pesoBruto = kg;
        } else if (infQ.cUnid == UnidMed::uM3) {
            q.cubagem = FormataValor(infQ.qCarga, casas);
        } else if (infQ.cUnid == UnidMed::uUNIDADE) {
            q.volumes = FormataValor(infQ.qCarga, casas);
        }
    }
    return q;
}

bool ImpressoEmFSDA(const TCTe& c)
{
    const int cStat = c.procCTe.cStat;
    // Only FS-DA emission counts, and a protocol status of 100, 101 or 110 excludes it; any other
    // cStat keeps the second barcode.
    return c.ide.tpEmis == TFiscTipoEmissao::teFSDA && cStat != 100 && cStat != 101 && cStat != 110;
}

QString DadosCTeFSDA(const TCTe& c)
{
    const bool temDestinatario = !c.dest.CNPJCPF.isEmpty() || !c.dest.xNome.isEmpty();
    // On model 67 the taker decides. Otherwise the recipient decides when it has a CNPJ/CPF or a
    // name, and the sender when it has neither.
    const TParticipante& parte = c.ide.mod == 67 ? c.toma : temDestinatario ? c.dest : c.rem;
    const QString sigla = parte.ender.UF.trimmed().toUpper();
    const bool exterior = sigla == QLatin1String("EX");
    // UF "EX" gives code 99 and an empty id, which rightJustified turns into 14 zeros; other
    // siglas go through CodigoUF.
    const int cUF = exterior ? 99 : uf::CodigoUF(sigla);
    const QString id = exterior ? QString() : documento::LimpaDocumento(parte.CNPJCPF);
    const TICMS& icms = c.imp.ICMS;
    // Own ICMS is flagged 1 only for CST 00, 20 or 90 with a positive value, and substitution only
    // for CST 60 with a positive retained value; otherwise each flag is 2.
    const bool proprio =
        (icms.SituTrib == TCSTIcms::cst00 || icms.SituTrib == TCSTIcms::cst20 || icms.SituTrib == TCSTIcms::cst90) &&
        icms.vICMS > 0;
    const bool substituicao = icms.SituTrib == TCSTIcms::cst60 && icms.vICMSSTRet > 0;
    // The total is rounded to cents and right-aligned in 14 zero-padded digits: vTPrest 1234.56
    // becomes "00000000123456". With a one-character emission form the base has 35 characters: 2 +
    // 1 + 14 + 14 + 1 + 1 + 2.
    const QString base = QStringLiteral("%1").arg(cUF, 2, 10, QLatin1Char('0')) + TipoEmissaoToStr(c.ide.tpEmis) +
                         id.rightJustified(14, u'0') +
                         QStringLiteral("%1").arg(qRound64(c.vPrest.vTPrest * 100), 14, 10, QLatin1Char('0')) +
                         (proprio ? u'1' : u'2') + (substituicao ? u'1' : u'2') +
                         c.ide.dhEmi.toString(QStringLiteral("dd"));
    // The check digit is computed over the whole base and appended as text, giving the 36
    // characters.
    return base + QString::number(documento::DigitoModulo11(base));
}

}  // namespace tarvo::impressao
