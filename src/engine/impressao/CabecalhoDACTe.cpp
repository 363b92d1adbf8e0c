/*
 * Paints the parts shared by every DACTE sheet: the receipt stub, the header and the footer. The
 * header splits the width into a left column of 31% (issuer, CT-e and service types, CFOP), a QR
 * column of fixed width, and a centre column that takes the rest (title, model row, key barcode
 * and key, consultation, then either the protocol or FS-DA's second barcode). All three columns
 * take the height from AlturaCabecalho, which sums the same rows that linhasCentrais gives
 * colunaCentral, so a change to one row must be made in both places. Canhoto and Cabecalho return
 * the y below them; Rodape paints against the foot of the sheet.
 */
#include "engine/comum/DocumentoFiscal.h"
#include "engine/impressao/BlocosDACTe.h"
#include "engine/impressao/CodigoBarras.h"
#include "engine/impressao/Formatacao.h"

namespace tarvo::impressao::dacte {

using namespace tarvo::cte;

namespace {

// The bare key is the Id with a leading "CTe" removed; an Id without that prefix is used as it is.
QString chave(const TCTe& c)
{
    return c.infCTe.Id.startsWith(QStringLiteral("CTe")) ? c.infCTe.Id.mid(3) : c.infCTe.Id;
}

bool modeloOS(const TCTe& c)
{
    return c.ide.mod == 67;
}

// Caption of the protocol field by the document's status; empty when it has no protocol to show.
QString rotuloProtocolo(const TCTe& c, const SituacaoDACTe& s)
{
    // The checks run in order: cancellation (the status flag or one of three status codes) wins
    // over denial, and denial wins over EPEC.
    const int cStat = c.procCTe.cStat;
    if (s.Cancelada || cStat == 101 || cStat == 151 || cStat == 155)
        return QStringLiteral("PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO");
    if (cStat == 110 || cStat == 301 || cStat == 302)
        return QStringLiteral("PROTOCOLO DE DENEGAÇÃO DE USO");
    // Printed in EPEC before the authorization: the protocol is the event's.
    if (c.ide.tpEmis == TFiscTipoEmissao::teDPEC && cStat != 100)
        return QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DO EPEC");
    return QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO");
}

// Rows of the centre column below the bars of the key. In FS-DA the key gets the long caption of
// the contingency model and the protocol gives way to the second barcode and its digits.
struct LinhasCentrais {
    double chave, barrasDados, dados, consulta, protocolo;
};

// Outside FS-DA the protocol row takes whatever m.cabecalho leaves after the other rows, so the
// header is exactly m.cabecalho tall. For example, with cabecalho 40, title 10, field 7, bars 9,
// key 7 and consultation 4, the protocol gets 3. In FS-DA the protocol row is 0 and the second
// bars and their digits are added, so the header grows beyond m.cabecalho. The compact key row is
// fixed at 6.5 so it can hold the long caption.
LinhasCentrais linhasCentrais(const Medidas& m, const TCTe& c)
{
    if (ImpressoEmFSDA(c))
        return {m.compacto ? 6.5 : m.cabChave, m.cabBarras, m.cabChave, m.cabConsulta, 0};
    return {m.cabChave, 0, 0, m.cabConsulta,
            m.cabecalho - m.cabTitulo - m.campo - m.cabBarras - m.cabChave - m.cabConsulta};
}

// Bars 15 mm high whatever the paper, centred in the area.
void barras(Folha& f, const QRectF& area, const QString& texto)
{
    constexpr double kAlturaBarras = 15;
    // The box is drawn even when the text is empty, so the area keeps its frame without bars.
    f.caixa(area);
    if (!texto.isEmpty())
        DesenhaCode128(f, QRectF(area.x(), area.center().y() - kAlturaBarras / 2, area.width(), kAlturaBarras), texto);
}

void emitente(Pagina& p, const QRectF& r)
{
    Folha& f = p.f;
    f.caixa(r);
    const TEmit& e = p.cte.emit;
    QRectF texto = r.adjusted(1, 1, -1, -1);
    // With ExpandeLogoMarca the logo fills the whole inner area and the issuer's text is not
    // painted. Otherwise the logo is a square of at most 18 mm at the top left, and the text
    // starts 1 mm to its right.
    if (!p.op.Logo.isNull()) {
        const double lado = std::min(18.0, texto.height());
        const QRectF areaLogo = p.op.ExpandeLogoMarca ? texto : QRectF(texto.x(), texto.y(), lado, lado);
        f.imagem(areaLogo, p.op.Logo);
        if (p.op.ExpandeLogoMarca)
            return;
        texto.setLeft(texto.left() + lado + 1);
    }
    const TEndereco& end = e.enderEmit;
    const QString nome = e.xNome;
    const double ptNome = f.tamanhoQueCabe(QRectF(0, 0, texto.width(), 8), nome, p.m.ptValor + 2, 6, true);
    const double alturaNome = f.alturaTexto(nome, texto.width(), ptNome, true);
    f.texto(QRectF(texto.x(), texto.y(), texto.width(), alturaNome), nome, ptNome, true);
    QStringList linhas;
    linhas << EnderecoParticipante(end);
    linhas << end.xMun + QStringLiteral(" - ") + end.UF + QStringLiteral("   CEP: ") + FormataCep(end.CEP);
    linhas << QStringLiteral("CNPJ: ") + documento::FormataCnpjCpf(e.CNPJ);
    linhas << QStringLiteral("INSCRIÇÃO ESTADUAL: ") + e.IE;
    linhas << QStringLiteral("TELEFONE: ") + FormataFone(end.fone);
    // Site and e-mail get a line only when they are set.
    for (const QString& extra : {p.op.Site, p.op.Email})
        if (!extra.isEmpty())
            linhas << extra;
    const QRectF resto(texto.x(), texto.y() + alturaNome + 0.5, texto.width(), texto.height() - alturaNome - 0.5);
    const QString corpo = linhas.join(u'\n');
    // The body's size is fitted to what remains of the box, from ptValor - 0.5 down to 5 pt.
    f.texto(resto, corpo, f.tamanhoQueCabe(resto, corpo, p.m.ptValor - 0.5, 5));
}

// Emission, taker and total of the document, for the receipt stub.
QString resumo(const TCTe& c)
{
    // Model 67 reads the taker straight from toma; model 57 resolves it through
    // impressao::Tomador.
    const TParticipante& tomador = modeloOS(c) ? c.toma : impressao::Tomador(c);
    return QStringLiteral("EMISSÃO: ") + c.ide.dhEmi.toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(" - TOMADOR: ") + tomador.xNome + QStringLiteral(" - VALOR TOTAL DA PRESTAÇÃO: R$ ") +
           FormataValor(c.vPrest.vTPrest);
}

// A caption over its value, or beside it in the compact arrangement; value centred and bold.
void destaque(Pagina& p, const QRectF& r, const QString& rotulo, const QString& valor, double pt)
{
    if (p.m.compacto)
        p.f.campoEmLinha(r, rotulo, valor, pt);
    else
        p.f.campo(r, rotulo, valor, pt, true, Qt::AlignHCenter);
}

void colunaEsquerda(Pagina& p, double y, double largura, double altura)
{
    Folha& f = p.f;
    const Medidas& m = p.m;
    const TIde& ide = p.cte.ide;
    const double pt = m.ptValor - 0.5;
    // Model 67 has no globalized row, so it uses two rows of fields instead of three. The issuer
    // box gets the rest of the height, less 2 mm in the A4 arrangement.
    const int linhas = modeloOS(p.cte) ? 2 : 3;
    const double alturaEmitente = altura - linhas * m.campo - (m.compacto ? 0 : 2);
    emitente(p, QRectF(0, y, largura, alturaEmitente));
    double linha = y + alturaEmitente;
    f.campo(QRectF(0, linha, largura / 2, m.campo), QStringLiteral("TIPO DO CT-e"), DescricaoTipoCTe(ide.tpCTe), pt,
            true);
    f.campo(QRectF(largura / 2, linha, largura / 2, m.campo), QStringLiteral("TIPO DO SERVIÇO"),
            DescricaoTipoServico(ide.tpServ), pt, true);
    linha += m.campo;
    if (!modeloOS(p.cte)) {
        const bool globalizado = ide.indGlobalizado == TIndicador::tiSim;
        f.campo(QRectF(0, linha, largura * 0.6, m.campo), QStringLiteral("INDICADOR DO CT-E GLOBALIZADO"),
                globalizado ? QStringLiteral("(X) SIM  ( ) NÃO") : QStringLiteral("( ) SIM  (X) NÃO"), pt);
        f.campo(QRectF(largura * 0.6, linha, largura * 0.4, m.campo), QStringLiteral("INF. DO CT-E GLOBALIZADO"),
                p.cte.infCTeNorm.infGlobalizado.xObs, pt - 0.5);
        linha += m.campo;
    }
    // The CFOP field runs to the bottom of the column, so it takes up any leftover. For example,
    // with altura 40 and campo 7 for model 57 in A4, the issuer box is 40 - 21 - 2 = 17, the two
    // rows end at y + 31, and CFOP gets 9.
    f.campo(QRectF(0, linha, largura, y + altura - linha),
            QStringLiteral("CÓD. FISCAL DE OPERAÇÕES E PRESTAÇÕES - NAT. DA OPERAÇÃO"),
            QString::number(ide.CFOP) + QStringLiteral(" - ") + ide.natOp, pt);
}

void colunaCentral(Pagina& p, double y, double x, double largura, int folha, int totalFolhas)
{
    Folha& f = p.f;
    const Medidas& m = p.m;
    const TCTe& c = p.cte;
    const bool os = modeloOS(c);
    // Title, modal and sheet.
    const QRectF titulo(x, y, largura * 0.62, m.cabTitulo);
    f.caixa(titulo);
    const double alturaDACTe = m.compacto ? 3.8 : 5.5;
    f.texto(QRectF(titulo.x(), titulo.y() + (m.compacto ? 0 : 0.5), titulo.width(), alturaDACTe),
            os ? QStringLiteral("DACTE OS") : QStringLiteral("DACTE"), m.compacto ? 9 : 13, true,
            Qt::AlignHCenter | Qt::AlignTop);
    f.texto(QRectF(titulo.x() + 1, titulo.y() + alturaDACTe, titulo.width() - 2, m.cabTitulo - alturaDACTe),
            os ? QStringLiteral("Documento Auxiliar do Conhecimento de Transporte Eletrônico para Outros Serviços")
               : QStringLiteral("Documento Auxiliar do Conhecimento de Transporte Eletrônico"),
            m.compacto ? 4.5 : 5.5, false, Qt::AlignHCenter | Qt::AlignTop);
    f.campo(QRectF(x + largura * 0.62, y, largura * 0.25, m.cabTitulo), QStringLiteral("MODAL"),
            DescricaoModal(c.ide.modal), m.ptValor, true, Qt::AlignHCenter);
    f.campo(QRectF(x + largura * 0.87, y, largura * 0.13, m.cabTitulo), QStringLiteral("FL"),
            QStringLiteral("%1/%2").arg(folha).arg(totalFolhas), m.ptValor, true, Qt::AlignHCenter);
    double linha = y + m.cabTitulo;
    // Model, series, number, emission.
    struct Celula {
        double largura;
        QString rotulo, valor;
    };
    const Celula celulas[] = {
        {0.11, QStringLiteral("MODELO"), QString::number(c.ide.mod)},
        {0.10, QStringLiteral("SÉRIE"), QString::number(c.ide.serie)},
        {0.17, QStringLiteral("NÚMERO"), QString::number(c.ide.nCT)},
        {0.32, QStringLiteral("DATA E HORA DE EMISSÃO"), FormataDataHora(c.ide.dhEmi)},
        {0.30, QStringLiteral("INSC. SUFRAMA DESTINATÁRIO"), c.dest.ISUF},
    };
    double cx = x;
    for (const Celula& cel : celulas) {
        f.campo(QRectF(cx, linha, largura * cel.largura, m.campo), cel.rotulo, cel.valor, m.ptValor, true,
                Qt::AlignHCenter);
        cx += largura * cel.largura;
    }
    linha += m.campo;
    // Barcode of the key, then the key itself.
    const LinhasCentrais l = linhasCentrais(m, c);
    const QString ch = chave(c);
    barras(f, QRectF(x, linha, largura, m.cabBarras), ch);
    linha += m.cabBarras;
    const QRectF areaChave(x, linha, largura, l.chave);
    const QString chaveFormatada = FormataChaveAcesso(ch);
    const double ptChave = m.ptDestaque + (m.compacto ? 0.5 : 0);
    // A positive barrasDados marks FS-DA. In that case the key gets the long caption through a
    // plain field, even in the compact arrangement.
    if (l.barrasDados > 0)
        f.campo(areaChave,
                QStringLiteral("Chave de acesso para consulta de autenticidade no site www.cte.fazenda.gov.br ou da "
                               "Sefaz Autorizadora"),
                chaveFormatada, ptChave, true, Qt::AlignHCenter);
    else
        destaque(p, areaChave, QStringLiteral("CHAVE DE ACESSO"), chaveFormatada, ptChave);
    linha += l.chave;
    if (l.barrasDados > 0) {
        // The second barcode encodes DadosCTeFSDA, and its digits are formatted the same way as
        // the key.
        const QString dados = DadosCTeFSDA(c);
        barras(f, QRectF(x, linha, largura, l.barrasDados), dados);
        linha += l.barrasDados;
        destaque(p, QRectF(x, linha, largura, l.dados), QStringLiteral("DADOS DO CT-e"), FormataChaveAcesso(dados),
                 ptChave);
        linha += l.dados;
    }
    // Variable fields: consultation (or the homologation notice) and the protocol.
    const QRectF consulta(x, linha, largura, l.consulta);
    f.caixa(consulta);
    // In homologation the notice replaces the consultation text and is printed at full ptValor;
    // the consultation text is 0.5 pt smaller.
    const bool homologacao = c.ide.tpAmb == TFiscTipoAmbiente::taHomologacao;
    f.texto(consulta,
            homologacao ? kTextoHomologacao : QStringLiteral("Consulta em http://www.cte.fazenda.gov.br/portal"),
            m.ptValor - (homologacao ? 0 : 0.5), true, Qt::AlignCenter);
    linha += l.consulta;
    // FS-DA, or any layout whose protocol row comes out non-positive, stops here without a
    // protocol.
    if (l.protocolo <= 0)
        return;
    // The options' Protocolo overrides the document's. Otherwise nProt is shown with the receipt
    // date and time. Without nProt the value is empty, but the caption is still printed.
    const QString protocolo = !p.op.Protocolo.isEmpty()
                                  ? p.op.Protocolo
                                  : (c.procCTe.nProt.isEmpty() ? QString()
                                                               : c.procCTe.nProt + QStringLiteral(" - ") +
                                                                     FormataDataHora(c.procCTe.dhRecbto));
    destaque(p, QRectF(x, linha, largura, l.protocolo), rotuloProtocolo(c, p.op.Situacao), protocolo, m.ptDestaque);
}

}  // namespace

double Canhoto(Pagina& p, double y)
{
    Folha& f = p.f;
    const Medidas& m = p.m;
    const double w = f.largura();
    const double barra = m.compacto ? 2.4 : 5;
    QString declaracao = QStringLiteral(
        "DECLARO QUE RECEBI OS VOLUMES DESTE CONHECIMENTO EM PERFEITO ESTADO PELO QUE DOU POR CUMPRIDO O PRESENTE "
        "CONTRATO DE TRANSPORTE");
    // In the compact arrangement the summary follows the declaration on the same line; in A4 it
    // goes on a new line. The font then shrinks from pt down to 3.5 to fit the bar.
    if (p.op.ExibeResumoCanhoto)
        declaracao += (m.compacto ? QStringLiteral("  -  ") : QStringLiteral("\n")) + resumo(p.cte);
    const QRectF faixa(0, y, w, barra);
    const double pt = m.compacto ? 4.5 : 5.5;
    f.faixa(faixa, declaracao, f.tamanhoQueCabe(faixa.adjusted(0.5, 0, -0.5, 0), declaracao, pt, 3.5, true));
    const double linha = y + barra;
    const QString numero = QStringLiteral("Nº DOCUMENTO: %1").arg(p.cte.ide.nCT);
    const QString serie = QStringLiteral("SÉRIE: %1").arg(p.cte.ide.serie);
    double corte = 0;
    // The five fields cover 0.25 + 0.12 + 0.28 + 0.14 + 0.21 of the width, which is the full row.
    // Their height is what m.canhoto leaves after the bar and 1.2 mm for the cut line.
    if (m.compacto) {
        // One row: name and id, signature, date, and the document.
        const double alto = m.canhoto - barra - 1.2;
        f.campo(QRectF(0, linha, w * 0.25, alto), QStringLiteral("NOME"), {});
        f.campo(QRectF(w * 0.25, linha, w * 0.12, alto), QStringLiteral("RG"), {});
        f.campo(QRectF(w * 0.37, linha, w * 0.28, alto), QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), {});
        f.campo(QRectF(w * 0.65, linha, w * 0.14, alto), QStringLiteral("DATA DE RECEBIMENTO"),
                QStringLiteral("____/____/______"), m.ptValor, false, Qt::AlignHCenter);
        f.campo(QRectF(w * 0.79, linha, w * 0.21, alto), QStringLiteral("CT-E"), numero + QStringLiteral("   ") + serie,
                m.ptValor, true, Qt::AlignHCenter);
        corte = linha + alto + 0.6;
    } else {
        // Name and RG are stacked at 7 mm each beside 14 mm fields, and the widths 0.30 + 0.30 +
        // 0.17 + 0.23 fill the row. The cut line sits 1.5 mm below the row.
        f.campo(QRectF(0, linha, w * 0.30, 7), QStringLiteral("NOME"), {});
        f.campo(QRectF(0, linha + 7, w * 0.30, 7), QStringLiteral("RG"), {});
        f.campo(QRectF(w * 0.30, linha, w * 0.30, 14), QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), {});
        f.campo(QRectF(w * 0.60, linha, w * 0.17, 14), QStringLiteral("DATA DE RECEBIMENTO"),
                QStringLiteral("\n____/____/______"), 7, false, Qt::AlignHCenter);
        const QRectF documento(w * 0.77, linha, w * 0.23, 14);
        f.caixa(documento);
        f.texto(QRectF(documento.x(), documento.y() + 0.5, documento.width(), 4), QStringLiteral("CT-E"), 7, true,
                Qt::AlignHCenter);
        f.texto(QRectF(documento.x() + 1, documento.y() + 5, documento.width() - 2, 8), numero + u'\n' + serie, 7, true,
                Qt::AlignHCenter | Qt::AlignTop);
        corte = linha + 14 + 1.5;
    }
    f.linha(QPointF(0, corte), QPointF(w, corte), true);
    // The stub's height is always m.canhoto from the start, not the painted height, so m.canhoto
    // must hold the bar, the row and the cut line.
    return y + m.canhoto;
}

double AlturaCabecalho(const Medidas& m, const TCTe& cte)
{
    const LinhasCentrais l = linhasCentrais(m, cte);
    // This must sum the same rows that colunaCentral paints, or the side columns would be drawn to
    // a different height than the centre.
    return m.cabTitulo + m.campo + m.cabBarras + l.chave + l.barrasDados + l.dados + l.consulta + l.protocolo;
}

double Cabecalho(Pagina& p, double y, int folha, int totalFolhas)
{
    Folha& f = p.f;
    const Medidas& m = p.m;
    const double w = f.largura();
    const double altura = AlturaCabecalho(m, p.cte);
    const double esquerda = w * 0.31;
    const double central = w - esquerda - m.colunaQR;
    colunaEsquerda(p, y, esquerda, altura);
    colunaCentral(p, y, esquerda, central, folha, totalFolhas);
    const QRectF qr(esquerda + central, y, m.colunaQR, altura);
    f.caixa(qr);
    // The QR code is centred in its column with side ladoQR. With an empty qrCodCTe only the empty
    // box is drawn.
    if (!p.cte.infCTeSupl.qrCodCTe.isEmpty())
        DesenhaQRCode(f, QRectF(qr.center().x() - m.ladoQR / 2, qr.center().y() - m.ladoQR / 2, m.ladoQR, m.ladoQR),
                      p.cte.infCTeSupl.qrCodCTe);
    return y + altura;
}

void Rodape(Pagina& p)
{
    Folha& f = p.f;
    QString texto = QStringLiteral("DATA / HORA DA IMPRESSÃO: ") + FormataDataHora(p.op.Impressao);
    // System and user are each appended after three spaces only when set.
    for (const QString& parte : {p.op.Sistema, p.op.Usuario})
        if (!parte.isEmpty())
            texto += QStringLiteral("   ") + parte;
    const double alto = p.m.rodape;
    // The text sits at the bottom right of a band of height rodape at the foot of the sheet, inset
    // 0.5 mm from the band's top.
    f.texto(QRectF(0, f.altura() - alto + 0.5, f.largura(), alto - 0.5), texto, p.m.compacto ? 5 : 5.5, false,
            Qt::AlignRight | Qt::AlignBottom);
}

}  // namespace tarvo::impressao::dacte
