/*
 * Builds the DACTE observation memo and the large mark from the CT-e and the printing situation.
 * MontaObservacoes starts from xObs with escaped <BR> breaks turned into newlines, then appends
 * the contingency and EPEC notices. It next replaces the configured break character, and finally
 * chooses the mark: fixed texts in homologation, or mensagemProducao in production.
 */
#include "engine/impressao/ObservacoesDACTe.h"

#include <QRegularExpression>

namespace tarvo::impressao {

using cte::TCTe;

namespace {

bool contingencia(TFiscTipoEmissao tpEmis)
{
    return tpEmis == TFiscTipoEmissao::teContingencia || tpEmis == TFiscTipoEmissao::teDPEC ||
           tpEmis == TFiscTipoEmissao::teFSDA;
}

void acrescenta(QString& texto, const QString& linha)
{
    if (!texto.isEmpty())
        texto += u'\n';
    texto += linha;
}

QString mensagemProducao(const TCTe& cte, const SituacaoDACTe& situacao)
{
    const int cStat = cte.procCTe.cStat;
    // Cancellation is tested before denial, so a copy flagged as cancelled shows "CANCELADO"
    // whatever its cStat.
    if (cStat == 101 || situacao.Cancelada)
        return QStringLiteral("CT-e CANCELADO");
    if (cStat == 110)
        return QStringLiteral("CT-e DENEGADO");
    // For these negative codes the mark is the stored reason, xMotivo, rather than a fixed text.
    if (cStat == -102 || cStat == -101 || cStat == -111)
        return cte.procCTe.xMotivo;
    if (cStat < 1 && cte.procCTe.nProt.isEmpty())
        return QStringLiteral("CT-e NÃO ENVIADO, SEM VALOR FISCAL");
    return {};
}

}  // namespace

ObservacoesDACTe MontaObservacoes(const TCTe& cte, const SituacaoDACTe& situacao)
{
    // The static pattern is compiled once and matches the HTML-escaped "<BR>" text in any letter
    // case.
    static const QRegularExpression quebra(QStringLiteral("&lt;BR&gt;"), QRegularExpression::CaseInsensitiveOption);
    ObservacoesDACTe obs;
    obs.texto = cte.compl_.xObs;
    obs.texto.replace(quebra, QStringLiteral("\n"));
    const int cStat = cte.procCTe.cStat;
    // The contingency notice is left out once the status is 100, 101 or 110.
    if (contingencia(cte.ide.tpEmis) && cStat != 100 && cStat != 101 && cStat != 110)
        acrescenta(obs.texto, QStringLiteral("DACTE em Contingência - Impresso em decorrência de problemas técnicos."));
    if (cte.ide.tpEmis == TFiscTipoEmissao::teDPEC && situacao.EPECEnviado)
        acrescenta(obs.texto, QStringLiteral("EPEC regularmente recebida pela Receita Federal do Brasil"));
    // This runs after the notices are appended, so a break character inside xObs also breaks; the
    // default character is "|".
    if (!situacao.QuebradeLinha.isEmpty())
        obs.texto.replace(situacao.QuebradeLinha, QStringLiteral("\n"));

    if (cte.ide.tpAmb == TFiscTipoAmbiente::taHomologacao) {
        // In homologation the memo is padded to at least five line breaks.
        while (obs.texto.count(u'\n') < 5)
            obs.texto += u'\n';
        obs.mensagem = cte.procCTe.nProt.isEmpty() ? QStringLiteral("CT-e NÃO ENVIADO, SEM VALOR FISCAL - HOMOLOGAÇÃO")
                                                   : kTextoHomologacao;
    } else {
        obs.mensagem = mensagemProducao(cte, situacao);
    }
    return obs;
}

}  // namespace tarvo::impressao
