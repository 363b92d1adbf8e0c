/*
 * Paints the blocks that only the model 67 sheet uses: the route row, the service description, the
 * insurance row and the road modal row. Each takes the y where it starts and returns the y below
 * it, so the caller stacks them by chaining the returned values. They draw through the shared
 * helpers LinhaDeCampos, BlocoDeCampos and Bloco rather than painting boxes themselves. Servico is
 * the only one whose height the caller picks; the others take one row of captioned fields.
 */
#include "engine/comum/DocumentoFiscal.h"
#include "engine/impressao/BlocosDACTe.h"
#include "engine/impressao/Formatacao.h"

namespace tarvo::impressao::dacte {

using namespace tarvo::cte;

// The row spans the whole sheet width in three equal thirds and has no title bar. The route UFs
// are joined with " - " in the order of infPercurso, so a CT-e with no route entries leaves the
// middle field empty.
double PercursoOS(Pagina& p, double y)
{
    const TIde& ide = p.cte.ide;
    QStringList ufs;
    for (const TinfPercurso& per : ide.infPercurso)
        ufs << per.UFPer;
    return LinhaDeCampos(
        p, QRectF(0, y, p.f.largura(), p.m.campo),
        {{1.0 / 3, QStringLiteral("INÍCIO DA PRESTAÇÃO"), ide.UFIni + QStringLiteral(" - ") + ide.xMunIni},
         {1.0 / 3, QStringLiteral("PERCURSO DO VEÍCULO"), ufs.join(QStringLiteral(" - "))},
         {1.0 / 3, QStringLiteral("TÉRMINO DA PRESTAÇÃO"), ide.UFFim + QStringLiteral(" - ") + ide.xMunFim}},
        p.m.ptValor);
}

double Servico(Pagina& p, double y, double altura)
{
    Folha& f = p.f;
    const QRectF area =
        Bloco(p, QRectF(0, y, f.largura(), altura), QStringLiteral("INFORMAÇÕES DA PRESTAÇÃO DO SERVIÇO"));
    const TInfServico& s = p.cte.infCTeNorm.infServico;
    // Quantity takes 15% and description 85% of the width left under the title, and both take its
    // full height.
    const QRectF quantidade(area.x(), area.y(), area.width() * 0.15, area.height());
    const QRectF descricao(area.x() + area.width() * 0.15, area.y(), area.width() * 0.85, area.height());
    // A zero quantity prints an empty field rather than a formatted zero.
    const QString qtd = s.qCarga == 0 ? QString() : FormataValor(s.qCarga, p.op.CasasQuantidade);
    f.campo(quantidade, QStringLiteral("QUANTIDADE"), qtd, p.m.ptValor, false, Qt::AlignHCenter);
    f.campo(descricao, QStringLiteral("DESCRIÇÃO DO SERVIÇO PRESTADO"), s.xDescServ, p.m.ptValor);
    // The result is always y + altura: the description is not measured, so the caller must choose
    // a height that holds it.
    return y + altura;
}

double Seguro(Pagina& p, double y)
{
    QStringList responsavel, seguradora, apolice;
    // Each insurance entry adds one item to each of the three lists, so the i-th items of
    // responsible, insurer and policy belong to the same entry. With no entries all three fields
    // are empty.
    for (const TSeg& s : p.cte.infCTeNorm.seg) {
        responsavel << DescricaoRespSeg(s.respSeg);
        seguradora << s.xSeg;
        apolice << s.nApol;
    }
    const QString juncao = QStringLiteral("; ");
    return BlocoDeCampos(p, y, QStringLiteral("SEGURO DA VIAGEM"),
                         {{0.3, QStringLiteral("RESPONSÁVEL"), responsavel.join(juncao)},
                          {0.4, QStringLiteral("NOME DA SEGURADORA"), seguradora.join(juncao)},
                          {0.3, QStringLiteral("NÚMERO DA APÓLICE"), apolice.join(juncao)}});
}

double ModalOS(Pagina& p, double y)
{
    const TRodoOS& r = p.cte.infCTeNorm.rodoOS;
    // A third party's vehicle carries its owner's authorization and registration.
    const bool terceiro = !r.veic.prop.CNPJCPF.isEmpty();
    // A third party's TAF and registration are used only when filled; an empty one falls back to
    // the value of rodoOS itself.
    const QString taf = terceiro && !r.veic.prop.TAF.isEmpty() ? r.veic.prop.TAF : r.TAF;
    const QString registro =
        terceiro && !r.veic.prop.NroRegEstadual.isEmpty() ? r.veic.prop.NroRegEstadual : r.NroRegEstadual;
    return BlocoDeCampos(p, y, QStringLiteral("INFORMAÇÕES ESPECÍFICAS DO MODAL RODOVIÁRIO"),
                         {{0.22, QStringLiteral("TERMO DE AUTORIZAÇÃO DE FRETAMENTO"), taf},
                          {0.28, QStringLiteral("Nº DE REGISTRO ESTADUAL"), registro},
                          {0.15, QStringLiteral("PLACA DO VEÍCULO"), r.veic.placa},
                          {0.15, QStringLiteral("RENAVAM DO VEÍCULO"), r.veic.RENAVAM},
                          {0.20, QStringLiteral("CNPJ/CPF"), documento::FormataCnpjCpf(r.veic.prop.CNPJCPF)}});
}

}  // namespace tarvo::impressao::dacte
