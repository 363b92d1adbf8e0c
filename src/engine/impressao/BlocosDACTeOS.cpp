#include "engine/comum/DocumentoFiscal.h"
#include "engine/impressao/BlocosDACTe.h"
#include "engine/impressao/Formatacao.h"

namespace tarvo::impressao::dacte {

using namespace tarvo::cte;

double PercursoOS(Pagina& p, double y)
{
    Folha& f = p.f;
    const TIde& ide = p.cte.ide;
    QStringList ufs;
    for (const TinfPercurso& per : ide.infPercurso)
        ufs << per.UFPer;
    const double terco = f.largura() / 3;
    f.campo(QRectF(0, y, terco, 8), QStringLiteral("INÍCIO DA PRESTAÇÃO"),
            ide.UFIni + QStringLiteral(" - ") + ide.xMunIni);
    f.campo(QRectF(terco, y, terco, 8), QStringLiteral("PERCURSO DO VEÍCULO"), ufs.join(QStringLiteral(" - ")));
    f.campo(QRectF(2 * terco, y, terco, 8), QStringLiteral("TÉRMINO DA PRESTAÇÃO"),
            ide.UFFim + QStringLiteral(" - ") + ide.xMunFim);
    return y + 8;
}

double Servico(Pagina& p, double y, double altura)
{
    Folha& f = p.f;
    const double w = f.largura();
    f.faixa(QRectF(0, y, w, kTitulo), QStringLiteral("INFORMAÇÕES DA PRESTAÇÃO DO SERVIÇO"));
    const TInfServico& s = p.cte.infCTeNorm.infServico;
    const QRectF quantidade(0, y + kTitulo, w * 0.15, altura - kTitulo);
    const QRectF descricao(w * 0.15, y + kTitulo, w * 0.85, altura - kTitulo);
    const QString qtd = s.qCarga == 0 ? QString() : FormataValor(s.qCarga, p.op.CasasQuantidade);
    f.campo(quantidade, QStringLiteral("QUANTIDADE"), qtd, 7, false, Qt::AlignHCenter);
    f.campo(descricao, QStringLiteral("DESCRIÇÃO DO SERVIÇO PRESTADO"), s.xDescServ, 7);
    return y + altura;
}

double Seguro(Pagina& p, double y)
{
    Folha& f = p.f;
    const double w = f.largura();
    f.faixa(QRectF(0, y, w, kTitulo), QStringLiteral("SEGURO DA VIAGEM"));
    QStringList responsavel, seguradora, apolice;
    for (const TSeg& s : p.cte.infCTeNorm.seg) {
        responsavel << DescricaoRespSeg(s.respSeg);
        seguradora << s.xSeg;
        apolice << s.nApol;
    }
    const double topo = y + kTitulo;
    f.campo(QRectF(0, topo, w * 0.3, 8), QStringLiteral("RESPONSÁVEL"), responsavel.join(QStringLiteral("; ")));
    f.campo(QRectF(w * 0.3, topo, w * 0.4, 8), QStringLiteral("NOME DA SEGURADORA"),
            seguradora.join(QStringLiteral("; ")));
    f.campo(QRectF(w * 0.7, topo, w * 0.3, 8), QStringLiteral("NÚMERO DA APÓLICE"), apolice.join(QStringLiteral("; ")));
    return topo + 8;
}

double ModalOS(Pagina& p, double y)
{
    Folha& f = p.f;
    const double w = f.largura();
    f.faixa(QRectF(0, y, w, kTitulo), QStringLiteral("INFORMAÇÕES ESPECÍFICAS DO MODAL RODOVIÁRIO"));
    const TRodoOS& r = p.cte.infCTeNorm.rodoOS;
    // A third party's vehicle carries its owner's authorization and registration.
    const bool terceiro = !r.veic.prop.CNPJCPF.isEmpty();
    const QString taf = terceiro && !r.veic.prop.TAF.isEmpty() ? r.veic.prop.TAF : r.TAF;
    const QString registro =
        terceiro && !r.veic.prop.NroRegEstadual.isEmpty() ? r.veic.prop.NroRegEstadual : r.NroRegEstadual;
    const double topo = y + kTitulo;
    const struct {
        double largura;
        QString rotulo, valor;
    } celulas[] = {
        {0.22, QStringLiteral("TERMO DE AUTORIZAÇÃO DE FRETAMENTO"), taf},
        {0.28, QStringLiteral("Nº DE REGISTRO ESTADUAL"), registro},
        {0.15, QStringLiteral("PLACA DO VEÍCULO"), r.veic.placa},
        {0.15, QStringLiteral("RENAVAM DO VEÍCULO"), r.veic.RENAVAM},
        {0.20, QStringLiteral("CNPJ/CPF"), documento::FormataCnpjCpf(r.veic.prop.CNPJCPF)},
    };
    double x = 0;
    for (const auto& c : celulas) {
        f.campo(QRectF(x, topo, w * c.largura, 8), c.rotulo, c.valor);
        x += w * c.largura;
    }
    return topo + 8;
}

}  // namespace tarvo::impressao::dacte
