/*
 * Paints the blocks shared by the printed event sheets onto a Folha, from the top down. y_ is the
 * running cursor in millimetres: titulo sets it absolutely, and each following block paints at y_
 * and then advances it by its own height. For this reason titulo must be called first and the
 * other blocks in page order. rodape ignores y_ and is anchored to the bottom of the sheet. The
 * event data comes from the referenced TItemEvento, and the printing time from impressao_.
 */
#include "engine/impressao/PintorEvento.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/impressao/CodigoBarras.h"
#include "engine/impressao/Formatacao.h"

namespace tarvo::impressao {

using namespace tarvo::eventos;

namespace {

constexpr double kTitulo = 4;

}  // namespace

void PintorEvento::linha(std::initializer_list<Celula> celulas, double pt)
{
    // Cell widths are fractions of the sheet width; each call in this file passes fractions that
    // add up to 1, so a row spans the full width. Values are drawn in bold.
    double x = 0;
    for (const Celula& c : celulas) {
        f_.campo(QRectF(x, y_, f_.largura() * c.largura, kCampo), c.rotulo, c.valor, pt, true);
        x += f_.largura() * c.largura;
    }
    y_ += kCampo;
}

void PintorEvento::faixa(const QString& t)
{
    f_.faixa(QRectF(0, y_, f_.largura(), kTitulo), t);
    y_ += kTitulo;
}

void PintorEvento::titulo(const QString& titulo, const QString& subtitulo, const QString& consulta)
{
    const QRectF r(0, 0, f_.largura(), 24);
    f_.caixa(r);
    f_.texto(QRectF(0, 2, r.width(), 8), titulo, 14, true, Qt::AlignCenter);
    f_.texto(QRectF(0, 11, r.width(), 5), subtitulo, 8, false, Qt::AlignCenter);
    f_.texto(QRectF(0, 16.5, r.width(), 5), consulta, 7, true, Qt::AlignCenter);
    // The 24 mm title box plus a 2 mm gap puts the cursor at 26 mm.
    y_ = r.bottom() + 2;
}

void PintorEvento::identificacao(const QString& modelo, const QString& serie, const QString& numero, bool dataCompleta,
                                 const QString& emissao, const QString& chave)
{
    linha({{0.08, QStringLiteral("MODELO"), modelo},
           {0.08, QStringLiteral("SÉRIE"), serie},
           {0.12, QStringLiteral("NÚMERO"), numero},
           {0.2, dataCompleta ? QStringLiteral("DATA DE EMISSÃO") : QStringLiteral("MÊS / ANO DA EMISSÃO"), emissao},
           {0.52, QStringLiteral("CHAVE DE ACESSO"), FormataChaveAcesso(chave)}});
    // The bars are drawn only for a key: 1 mm gap, 15 mm of bars and 1 mm below, hence 17 mm.
    if (!chave.isEmpty()) {
        DesenhaCode128(f_, QRectF(0, y_ + 1, f_.largura(), 15), chave);
        y_ += 17;
    }
}

void PintorEvento::evento()
{
    const TInfEvento& i = e_.InfEvento;
    const TRetInfEvento& r = e_.RetInfEvento;
    y_ += 2;
    faixa(QStringLiteral("EVENTO"));
    const bool producao = i.tpAmb == TFiscTipoAmbiente::taProducao;
    linha({{0.15, QStringLiteral("ORGÃO"), QString::number(i.cOrgao)},
           {0.35, QStringLiteral("AMBIENTE"),
            producao ? QStringLiteral("PRODUÇÃO") : QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL")},
           {0.25, QStringLiteral("DATA E HORA DO EVENTO"), FormataDataHora(i.dhEvento)},
           {0.25, QStringLiteral("AUTOR DO EVENTO"), documento::FormataCnpjCpf(i.CNPJ)}});
    linha({{0.12, QStringLiteral("EVENTO"), TipoEventoToStr(i.tpEvento)},
           {0.3, QStringLiteral("DESCRIÇÃO DO EVENTO"), i.detEvento.descEvento},
           {0.1, QStringLiteral("SEQUÊNCIA"), QString::number(i.nSeqEvento)},
           {0.48, QStringLiteral("ID DO EVENTO"), i.Id}},
          6.5);
    // A cStat of 0 means no registration was read, so the status cell stays empty instead of
    // showing "0 - ".
    const QString status = r.cStat == 0 ? QString() : QString::number(r.cStat) + QStringLiteral(" - ") + r.xMotivo;
    linha({{0.5, QStringLiteral("STATUS"), status},
           {0.25, QStringLiteral("PROTOCOLO"), r.nProt},
           {0.25, QStringLiteral("DATA E HORA DO REGISTRO"), FormataDataHora(r.dhRegEvento)}});
}

void PintorEvento::caixaDeTexto(const QString& rotulo, const QString& texto)
{
    y_ += 2;
    faixa(rotulo);
    // The box height is the text's wrapped height at 7 pt in the width less 2 mm, plus 2 mm of
    // padding. Example: text needing 12 mm gives a 14 mm box.
    const double altura = f_.alturaTexto(texto, f_.largura() - 2, 7) + 2;
    f_.caixa(QRectF(0, y_, f_.largura(), altura));
    f_.texto(QRectF(1, y_ + 1, f_.largura() - 2, altura - 1), texto, 7);
    y_ += altura;
}

void PintorEvento::destaque(const QString& texto)
{
    f_.textoMono(QRectF(1, y_, f_.largura() - 2, 5), texto, 8, true);
    y_ += 5;
}

void PintorEvento::rodape()
{
    // The footer sits in the last kRodape millimetres of the sheet, aligned bottom-right, whatever
    // y_ is.
    f_.texto(QRectF(0, f_.altura() - kRodape + 1, f_.largura(), kRodape - 1),
             QStringLiteral("DATA E HORA DA IMPRESSÃO: ") + FormataDataHora(impressao_), 6, false,
             Qt::AlignRight | Qt::AlignBottom);
}

}  // namespace tarvo::impressao
