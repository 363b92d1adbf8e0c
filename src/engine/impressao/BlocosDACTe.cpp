#include "engine/impressao/BlocosDACTe.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/impressao/Formatacao.h"

#include <cmath>

namespace tarvo::impressao::dacte {

using namespace tarvo::cte;

namespace {

constexpr double kLinhaParticipante = 3.6;

void participante(Pagina& p, const QRectF& r, const QString& papel, const TParticipante& pt)
{
    Folha& f = p.f;
    f.caixa(r);
    const double x = r.x() + 1;
    const double w = r.width() - 2;
    const bool vazio = pt.xNome.isEmpty() && pt.CNPJCPF.isEmpty();
    double y = r.y() + 0.6;
    f.rotuloValor({x, y}, w, papel, pt.xNome, 7);
    if (vazio)
        return;
    y += kLinhaParticipante;
    f.rotuloValor({x, y}, w, QStringLiteral("ENDEREÇO"), EnderecoParticipante(pt.ender));
    y += kLinhaParticipante;
    f.rotuloValor({x, y}, w * 0.68, QStringLiteral("MUNICÍPIO"), pt.ender.xMun);
    f.rotuloValor({x + w * 0.68, y}, w * 0.32, QStringLiteral("CEP"), FormataCep(pt.ender.CEP));
    y += kLinhaParticipante;
    f.rotuloValor({x, y}, w * 0.55, QStringLiteral("CNPJ/CPF"), documento::FormataCnpjCpf(pt.CNPJCPF));
    f.rotuloValor({x + w * 0.55, y}, w * 0.45, QStringLiteral("IE"), pt.IE);
    y += kLinhaParticipante;
    f.rotuloValor({x, y}, w * 0.2, QStringLiteral("UF"), pt.ender.UF);
    f.rotuloValor({x + w * 0.2, y}, w * 0.4, QStringLiteral("PAÍS"), pt.ender.xPais);
    f.rotuloValor({x + w * 0.6, y}, w * 0.4, QStringLiteral("FONE"), FormataFone(pt.fone));
}

// A row of boxes with caption and value, widths as fractions of the form.
struct Celula {
    double largura;
    QString rotulo, valor;
};
double linhaDeCampos(Pagina& p, double y, double altura, std::initializer_list<Celula> celulas, double pt = 7)
{
    double x = 0;
    const double w = p.f.largura();
    for (const Celula& c : celulas) {
        p.f.campo(QRectF(x, y, w * c.largura, altura), c.rotulo, c.valor, pt);
        x += w * c.largura;
    }
    return y + altura;
}

QString juntaObs(const QList<TObs>& obs)
{
    QStringList linhas;
    for (const TObs& o : obs)
        linhas << o.xCampo + QStringLiteral(": ") + o.xTexto;
    return linhas.join(u'\n');
}

}  // namespace

double AlturaFixa(const TCTe& cte)
{
    const double tomador = 3 * kLinhaParticipante + 1.5;
    const double reservada = kTitulo + 14;
    const double comuns = kCanhoto + kCabecalho + 8 + tomador + (kTitulo + 16) + (kTitulo + 8) + reservada + kRodape;
    if (cte.ide.mod == 67)
        return comuns + (kTitulo + 8) * 2;
    const double participantes = 2 * (5 * kLinhaParticipante + 1.5);
    return comuns + participantes + 16 + 8 + (kTitulo + 8) + AlturaPerigosos(cte) + AlturaReferencias(cte);
}

double Percurso(Pagina& p, double y)
{
    const TIde& ide = p.cte.ide;
    return linhaDeCampos(
        p, y, 8,
        {{0.5, QStringLiteral("INÍCIO DA PRESTAÇÃO"), ide.xMunIni + QStringLiteral(" - ") + ide.UFIni},
         {0.5, QStringLiteral("TÉRMINO DA PRESTAÇÃO"), ide.xMunFim + QStringLiteral(" - ") + ide.UFFim}});
}

double Participantes(Pagina& p, double y)
{
    const double meia = p.f.largura() / 2;
    const double altura = 5 * kLinhaParticipante + 1.5;
    participante(p, QRectF(0, y, meia, altura), QStringLiteral("REMETENTE"), p.cte.rem);
    participante(p, QRectF(meia, y, meia, altura), QStringLiteral("DESTINATÁRIO"), p.cte.dest);
    participante(p, QRectF(0, y + altura, meia, altura), QStringLiteral("EXPEDIDOR"), p.cte.exped);
    participante(p, QRectF(meia, y + altura, meia, altura), QStringLiteral("RECEBEDOR"), p.cte.receb);
    return y + 2 * altura;
}

double Tomador(Pagina& p, double y, const TParticipante& t)
{
    Folha& f = p.f;
    const double w = f.largura();
    const QRectF r(0, y, w, 3 * kLinhaParticipante + 1.5);
    f.caixa(r);
    const double x = 1;
    double l = y + 0.6;
    f.rotuloValor({x, l}, w * 0.55, QStringLiteral("TOMADOR DO SERVIÇO"), t.xNome, 7);
    f.rotuloValor({x + w * 0.55, l}, w * 0.3, QStringLiteral("MUNICÍPIO"), t.ender.xMun);
    f.rotuloValor({x + w * 0.85, l}, w * 0.15 - 2, QStringLiteral("CEP"), FormataCep(t.ender.CEP));
    l += kLinhaParticipante;
    f.rotuloValor({x, l}, w * 0.7, QStringLiteral("ENDEREÇO"), EnderecoParticipante(t.ender));
    f.rotuloValor({x + w * 0.7, l}, w * 0.1, QStringLiteral("UF"), t.ender.UF);
    f.rotuloValor({x + w * 0.8, l}, w * 0.2 - 2, QStringLiteral("PAÍS"), t.ender.xPais);
    l += kLinhaParticipante;
    f.rotuloValor({x, l}, w * 0.4, QStringLiteral("CNPJ/CPF"), documento::FormataCnpjCpf(t.CNPJCPF));
    f.rotuloValor({x + w * 0.4, l}, w * 0.3, QStringLiteral("IE"), t.IE);
    f.rotuloValor({x + w * 0.7, l}, w * 0.3 - 2, QStringLiteral("FONE"), FormataFone(t.fone));
    return r.bottom();
}

double Carga(Pagina& p, double y)
{
    const TInfCarga& carga = p.cte.infCTeNorm.infCarga;
    y = linhaDeCampos(p, y, 8,
                      {{0.34, QStringLiteral("PRODUTO PREDOMINANTE"), carga.proPred},
                       {0.33, QStringLiteral("OUTRAS CARACTERÍSTICAS DA CARGA"), carga.xOutCat},
                       {0.33, QStringLiteral("VALOR TOTAL DA CARGA"), FormataValor(carga.vCarga)}});
    const Quantidades q = QuantidadesCarga(carga, p.op.CasasQuantidade);
    Folha& f = p.f;
    const double rotulo = 16;
    const QRectF qtd(0, y, rotulo, 8);
    f.caixa(qtd);
    f.texto(qtd, QStringLiteral("QTD CARGA"), 6, true, Qt::AlignCenter);
    const double caixa = (f.largura() - rotulo) / 5;
    const Celula celulas[] = {{0, QStringLiteral("PESO BRUTO (KG)"), q.pesoBruto},
                              {0, QStringLiteral("PESO BASE CÁLCULO (KG)"), q.pesoBase},
                              {0, QStringLiteral("PESO AFERIDO (KG)"), q.pesoAferido},
                              {0, QStringLiteral("CUBAGEM (M³)"), q.cubagem},
                              {0, QStringLiteral("QUANTIDADE DE VOLUMES (UND)"), q.volumes}};
    double x = rotulo;
    for (const Celula& c : celulas) {
        f.campo(QRectF(x, y, caixa, 8), c.rotulo, c.valor, 7);
        x += caixa;
    }
    return y + 8;
}

double Componentes(Pagina& p, double y)
{
    Folha& f = p.f;
    const double w = f.largura();
    f.faixa(QRectF(0, y, w, kTitulo), QStringLiteral("COMPONENTES DO VALOR DA PRESTAÇÃO DE SERVIÇO"));
    y += kTitulo;
    constexpr double kAltura = 16;
    const double coluna = w * 0.8 / 4;
    const int porColuna = int((kAltura - kLinhaTabela) / kLinhaTabela);
    const QList<TComp>& comp = p.cte.vPrest.Comp;
    for (int c = 0; c < 4; ++c) {
        const double x = c * coluna;
        f.caixa(QRectF(x, y, coluna, kAltura));
        f.texto(QRectF(x + 1, y + 0.3, coluna * 0.6, kLinhaTabela), QStringLiteral("NOME"), 5.5, true);
        f.texto(QRectF(x + coluna * 0.6, y + 0.3, coluna * 0.4 - 1, kLinhaTabela), QStringLiteral("VALOR"), 5.5, true,
                Qt::AlignRight);
        for (int i = 0; i < porColuna; ++i) {
            const int indice = c * porColuna + i;
            if (indice >= comp.size())
                break;
            const double ly = y + kLinhaTabela * (i + 1);
            f.texto(QRectF(x + 1, ly, coluna * 0.6, kLinhaTabela), comp[indice].xNome, 6.5);
            f.texto(QRectF(x + coluna * 0.6, ly, coluna * 0.4 - 1, kLinhaTabela), FormataValor(comp[indice].vComp), 6.5,
                    false, Qt::AlignRight);
        }
    }
    const double x = w * 0.8;
    f.campo(QRectF(x, y, w * 0.2, kAltura / 2), QStringLiteral("VALOR TOTAL DA PRESTAÇÃO DO SERVIÇO"),
            FormataValor(p.cte.vPrest.vTPrest), 8, true, Qt::AlignRight);
    f.campo(QRectF(x, y + kAltura / 2, w * 0.2, kAltura / 2), QStringLiteral("VALOR A RECEBER"),
            FormataValor(p.cte.vPrest.vRec), 8, true, Qt::AlignRight);
    return y + kAltura;
}

double Imposto(Pagina& p, double y)
{
    p.f.faixa(QRectF(0, y, p.f.largura(), kTitulo), QStringLiteral("INFORMAÇÕES RELATIVAS AO IMPOSTO"));
    const TICMS& i = p.cte.imp.ICMS;
    const bool outraUF = i.SituTrib == TCSTIcms::cstICMSOutraUF;
    const bool st = i.SituTrib == TCSTIcms::cst60;
    const double base = outraUF ? i.vBCOutraUF : st ? i.vBCSTRet : i.vBC;
    const double aliquota = outraUF ? i.pICMSOutraUF : st ? i.pICMSSTRet : i.pICMS;
    const double valor = outraUF ? i.vICMSOutraUF : st ? i.vICMSSTRet : i.vICMS;
    const double reducao = outraUF ? i.pRedBCOutraUF : i.pRedBC;
    return linhaDeCampos(p, y + kTitulo, 8,
                         {{0.40, QStringLiteral("CLASSIFICAÇÃO TRIBUTÁRIA DO SERVIÇO"), ClassificacaoTributaria(i)},
                          {0.15, QStringLiteral("BASE DE CÁLCULO"), FormataValor(base)},
                          {0.15, QStringLiteral("ALÍQUOTA DO ICMS"), FormataValor(aliquota)},
                          {0.15, QStringLiteral("VALOR DO ICMS"), FormataValor(valor)},
                          {0.15, QStringLiteral("% RED. BC. CALC."), FormataValor(reducao)}});
}

int LinhasDocumentos(double altura)
{
    return std::max(0, int(std::floor((altura - kTitulo - kLinhaTabela) / kLinhaTabela + 1e-6))) * 2;
}

double AlturaDocumentos(int linhas)
{
    return kTitulo + kLinhaTabela * (1 + std::max(1, (linhas + 1) / 2)) + 0.5;
}

double Documentos(Pagina& p, double y, double altura, const QList<LinhaDocumento>& linhas)
{
    Folha& f = p.f;
    const double w = f.largura();
    f.faixa(QRectF(0, y, w, kTitulo), QStringLiteral("DOCUMENTOS ORIGINÁRIOS"));
    const double topo = y + kTitulo;
    f.caixa(QRectF(0, topo, w, altura - kTitulo));
    f.linha(QPointF(w / 2, topo), QPointF(w / 2, y + altura));
    const int porColuna = LinhasDocumentos(altura) / 2;
    for (int c = 0; c < 2; ++c) {
        const double x = c * w / 2 + 1;
        const double cw = w / 2 - 2;
        f.texto(QRectF(x, topo + 0.2, cw * 0.2, kLinhaTabela), QStringLiteral("TP DOC."), 5.5, true);
        f.texto(QRectF(x + cw * 0.2, topo + 0.2, cw * 0.45, kLinhaTabela), QStringLiteral("CNPJ/CPF EMITENTE"), 5.5,
                true);
        f.texto(QRectF(x + cw * 0.65, topo + 0.2, cw * 0.35, kLinhaTabela), QStringLiteral("SÉRIE/Nº DOCUMENTO"), 5.5,
                true);
        for (int i = 0; i < porColuna; ++i) {
            const int indice = c * porColuna + i;
            if (indice >= linhas.size())
                break;
            const LinhaDocumento& l = linhas[indice];
            const double ly = topo + kLinhaTabela * (i + 1);
            if (l.emitente.isEmpty() && l.serieNumero.isEmpty()) {
                f.texto(QRectF(x, ly, cw, kLinhaTabela), l.tipo, 6);
                continue;
            }
            f.texto(QRectF(x, ly, cw * 0.2, kLinhaTabela), l.tipo, 6);
            // A key has no series/number: it takes both columns.
            const double largura = l.serieNumero.isEmpty() ? cw * 0.8 : cw * 0.45;
            f.texto(QRectF(x + cw * 0.2, ly, largura, kLinhaTabela), l.emitente,
                    f.tamanhoQueCabe(QRectF(0, 0, largura, kLinhaTabela), l.emitente, 6, 5));
            f.texto(QRectF(x + cw * 0.65, ly, cw * 0.35, kLinhaTabela), l.serieNumero, 6);
        }
    }
    return y + altura;
}

double Fluxo(Pagina& p, double y)
{
    const TFluxo& fl = p.cte.compl_.fluxo;
    QStringList passagens;
    for (const TPass& pass : fl.pass)
        passagens << pass.xPass;
    return linhaDeCampos(
        p, y, 8,
        {{1.0 / 3, QStringLiteral("SIGLA OU CÓDIGO INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE ORIGEM"), fl.xOrig},
         {1.0 / 3, QStringLiteral("SIGLA OU CÓDIGO INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE PASSAGEM"),
          passagens.join(QStringLiteral(", "))},
         {1.0 / 3, QStringLiteral("SIGLA OU CÓDIGO INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE DESTINO"), fl.xDest}},
        6.5);
}

double Observacoes(Pagina& p, double y, double altura, const QStringList& linhas, double pt, const QString& mensagem)
{
    Folha& f = p.f;
    const double w = f.largura();
    f.faixa(QRectF(0, y, w, kTitulo), QStringLiteral("OBSERVAÇÕES GERAIS"));
    const QRectF corpo(0, y + kTitulo, w, altura - kTitulo);
    f.caixa(corpo);
    if (!mensagem.isEmpty())
        f.marcaDagua(corpo, mensagem);
    double ly = corpo.y() + 0.5;
    for (const QString& l : linhas) {
        f.texto(QRectF(1, ly, w - 2, AlturaLinhaObservacao(pt)), l, pt, false, Qt::AlignLeft | Qt::AlignVCenter);
        ly += AlturaLinhaObservacao(pt);
    }
    return y + altura;
}

double Modal(Pagina& p, double y)
{
    Folha& f = p.f;
    const double w = f.largura();
    const TInfCTeNorm& n = p.cte.infCTeNorm;
    switch (p.cte.ide.modal) {
        case TpcteModal::mdRodoviario: {
            f.faixa(QRectF(0, y, w, kTitulo), QStringLiteral("INFORMAÇÕES ESPECÍFICAS DO MODAL RODOVIÁRIO"));
            QStringList ordens;
            for (const TOcc& o : n.rodo.occ)
                ordens << QStringLiteral("%1/%2 %3 %4")
                              .arg(o.serie)
                              .arg(o.nOcc)
                              .arg(o.dEmi.toString(QStringLiteral("dd/MM/yyyy")),
                                   documento::FormataCnpj(o.emiOcc.CNPJ));
            return linhaDeCampos(
                p, y + kTitulo, 8,
                {{0.3, QStringLiteral("RNTRC DA EMPRESA"), n.rodo.RNTRC},
                 {0.7, QStringLiteral("ORDENS DE COLETA ASSOCIADAS"), ordens.join(QStringLiteral("; "))}});
        }
        case TpcteModal::mdAquaviario: {
            f.faixa(QRectF(0, y, w, kTitulo), QStringLiteral("INFORMAÇÕES ESPECÍFICAS DO MODAL AQUAVIÁRIO"));
            QStringList balsas;
            for (const TBalsa& b : n.aquav.balsa)
                balsas << b.xBalsa;
            return linhaDeCampos(p, y + kTitulo, 8,
                                 {{0.4, QStringLiteral("IDENTIFICAÇÃO DO NAVIO / REBOCADOR"), n.aquav.xNavio},
                                  {0.2, QStringLiteral("VLR. DO AFRMM"), FormataValor(n.aquav.vAFRMM)},
                                  {0.4, QStringLiteral("IDENTIFICAÇÃO DA BALSA"), balsas.join(QStringLiteral(", "))}});
        }
        case TpcteModal::mdAereo:
        case TpcteModal::mdFerroviario:
        case TpcteModal::mdDutoviario:
        case TpcteModal::mdMultimodal:
            break;
    }
    const QString titulo = p.cte.ide.modal == TpcteModal::mdMultimodal
                               ? QStringLiteral("INFORMAÇÕES ESPECÍFICAS DO TRANSPORTE MULTIMODAL DE CARGAS")
                               : QStringLiteral("INFORMAÇÕES ESPECÍFICAS DO MODAL ") + DescricaoModal(p.cte.ide.modal);
    f.faixa(QRectF(0, y, w, kTitulo), titulo);
    f.caixa(QRectF(0, y + kTitulo, w, 8));
    return y + kTitulo + 8;
}

double AlturaPerigosos(const TCTe& cte)
{
    const auto n = cte.infCTeNorm.peri.size();
    return n == 0 ? 0 : kTitulo + kLinhaTabela * double(n + 1) + 0.5;
}

double Perigosos(Pagina& p, double y)
{
    const double altura = AlturaPerigosos(p.cte);
    if (altura == 0)
        return y;
    Folha& f = p.f;
    const double w = f.largura();
    f.faixa(QRectF(0, y, w, kTitulo), QStringLiteral("INFORMAÇÕES SOBRE OS ARTIGOS PERIGOSOS"));
    f.caixa(QRectF(0, y + kTitulo, w, altura - kTitulo));
    const double larguras[] = {0.12, 0.38, 0.14, 0.18, 0.18};
    const QString rotulos[] = {QStringLiteral("NÚMERO ONU/UN"), QStringLiteral("NOME APROPRIADO PARA EMBARQUE"),
                               QStringLiteral("CLASSE DE RISCO"), QStringLiteral("QTDE. TOTAL DO PRODUTO"),
                               QStringLiteral("QTDE. E TIPO DE VOLUMES")};
    double ly = y + kTitulo;
    auto linha = [&](const QStringList& textos, double pt, bool negrito) {
        double x = 1;
        for (int i = 0; i < 5; ++i) {
            f.texto(QRectF(x, ly, w * larguras[i] - 1, kLinhaTabela), textos.value(i), pt, negrito,
                    Qt::AlignLeft | Qt::AlignVCenter);
            x += w * larguras[i];
        }
        ly += kLinhaTabela;
    };
    linha(QStringList(std::begin(rotulos), std::end(rotulos)), 5.5, true);
    for (const TPeri& peri : p.cte.infCTeNorm.peri)
        linha({peri.nONU, peri.xNomeAE, peri.xClaRisco, peri.qTotProd, peri.qVolTipo}, 6, false);
    return y + altura;
}

namespace {

// The documents this CT-e complements, annuls or replaces.
QList<Celula> referencias(const TCTe& c)
{
    QList<Celula> r;
    if (c.ide.tpCTe == TpcteTipoCTe::tcSubstituto && !c.infCTeNorm.infCteSub.chCte.isEmpty())
        r.append({0, QStringLiteral("CHAVE DO CT-e SUBSTITUÍDO"), FormataChaveAcesso(c.infCTeNorm.infCteSub.chCte)});
    if (c.ide.tpCTe == TpcteTipoCTe::tcAnulacao && !c.infCteAnu.chCTe.isEmpty())
        r.append({0, QStringLiteral("CHAVE DO CT-e ANULADO"), FormataChaveAcesso(c.infCteAnu.chCTe)});
    for (const TInfCteComp& comp : c.infCteComp)
        r.append({0, QStringLiteral("CHAVE DO CT-e COMPLEMENTADO"), FormataChaveAcesso(comp.chCTe)});
    return r;
}

}  // namespace

double AlturaReferencias(const TCTe& cte)
{
    return referencias(cte).isEmpty() ? 0 : 8;
}

double Referencias(Pagina& p, double y)
{
    const QList<Celula> r = referencias(p.cte);
    if (r.isEmpty())
        return y;
    const double largura = p.f.largura() / double(r.size());
    for (int i = 0; i < r.size(); ++i)
        p.f.campo(QRectF(largura * i, y, largura, 8), r[i].rotulo, r[i].valor, 7, true);
    return y + 8;
}

double AreaReservada(Pagina& p, double y)
{
    Folha& f = p.f;
    const double w = f.largura();
    const double alto = 14;
    f.faixa(QRectF(0, y, w * 0.65, kTitulo), QStringLiteral("USO EXCLUSIVO DO EMISSOR DO CT-E"));
    f.faixa(QRectF(w * 0.65, y, w * 0.35, kTitulo), QStringLiteral("RESERVADO AO FISCO"));
    QString emissor = juntaObs(p.cte.compl_.ObsCont);
    if (p.op.ImprimirHoraSaida && !p.op.HoraSaida.isEmpty())
        emissor +=
            (emissor.isEmpty() ? QString() : QStringLiteral("\n")) + QStringLiteral("HORA DE SAÍDA: ") + p.op.HoraSaida;
    const QRectF esquerda(0, y + kTitulo, w * 0.65, alto);
    const QRectF direita(w * 0.65, y + kTitulo, w * 0.35, alto);
    f.caixa(esquerda);
    f.caixa(direita);
    const QRectF textoEsquerda = esquerda.adjusted(1, 0.5, -1, -0.5);
    const QRectF textoDireita = direita.adjusted(1, 0.5, -1, -0.5);
    const QString fisco = juntaObs(p.cte.compl_.ObsFisco);
    f.texto(textoEsquerda, emissor, f.tamanhoQueCabe(textoEsquerda, emissor, 6.5, 5));
    f.texto(textoDireita, fisco, f.tamanhoQueCabe(textoDireita, fisco, 6.5, 5));
    return y + kTitulo + alto;
}

}  // namespace tarvo::impressao::dacte
