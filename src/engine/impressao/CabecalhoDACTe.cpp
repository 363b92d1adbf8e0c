#include "engine/comum/DocumentoFiscal.h"
#include "engine/impressao/BlocosDACTe.h"
#include "engine/impressao/CodigoBarras.h"
#include "engine/impressao/Formatacao.h"

namespace tarvo::impressao::dacte {

using namespace tarvo::cte;

namespace {

constexpr double kColunaQR = 31;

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
    const int cStat = c.procCTe.cStat;
    if (s.Cancelada || cStat == 101 || cStat == 151 || cStat == 155)
        return QStringLiteral("PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO");
    if (cStat == 110 || cStat == 301 || cStat == 302)
        return QStringLiteral("PROTOCOLO DE DENEGAÇÃO DE USO");
    return QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO");
}

void emitente(Pagina& p, const QRectF& r)
{
    Folha& f = p.f;
    f.caixa(r);
    const TEmit& e = p.cte.emit;
    QRectF texto = r.adjusted(1, 1, -1, -1);
    if (!p.op.Logo.isNull()) {
        const QRectF areaLogo = p.op.ExpandeLogoMarca ? texto : QRectF(texto.x(), texto.y(), 18, 18);
        const QSizeF tamanho = QSizeF(p.op.Logo.size()).scaled(areaLogo.size(), Qt::KeepAspectRatio);
        f.painter().drawImage(f.emPixels(QRectF(areaLogo.topLeft(), tamanho)), p.op.Logo);
        if (p.op.ExpandeLogoMarca)
            return;
        texto.setLeft(texto.left() + 19);
    }
    const TEndereco& end = e.enderEmit;
    const QString nome = e.xNome;
    const double ptNome = f.tamanhoQueCabe(QRectF(0, 0, texto.width(), 8), nome, 9, 6, true);
    const double alturaNome = f.alturaTexto(nome, texto.width(), ptNome, true);
    f.texto(QRectF(texto.x(), texto.y(), texto.width(), alturaNome), nome, ptNome, true);
    QStringList linhas;
    linhas << EnderecoParticipante(end);
    linhas << end.xMun + QStringLiteral(" - ") + end.UF + QStringLiteral("   CEP: ") + FormataCep(end.CEP);
    linhas << QStringLiteral("CNPJ: ") + documento::FormataCnpjCpf(e.CNPJ);
    linhas << QStringLiteral("INSCRIÇÃO ESTADUAL: ") + e.IE;
    linhas << QStringLiteral("TELEFONE: ") + FormataFone(end.fone);
    for (const QString& extra : {p.op.Site, p.op.Email})
        if (!extra.isEmpty())
            linhas << extra;
    const QRectF resto(texto.x(), texto.y() + alturaNome + 0.5, texto.width(), texto.height() - alturaNome - 0.5);
    const QString corpo = linhas.join(u'\n');
    f.texto(resto, corpo, f.tamanhoQueCabe(resto, corpo, 6.5, 5));
}

void colunaEsquerda(Pagina& p, double y, double largura)
{
    Folha& f = p.f;
    const TIde& ide = p.cte.ide;
    const double alturaEmitente = modeloOS(p.cte) ? 42 : 34;
    emitente(p, QRectF(0, y, largura, alturaEmitente));
    double linha = y + alturaEmitente;
    f.campo(QRectF(0, linha, largura / 2, 8), QStringLiteral("TIPO DO CT-e"), DescricaoTipoCTe(ide.tpCTe), 6.5, true);
    f.campo(QRectF(largura / 2, linha, largura / 2, 8), QStringLiteral("TIPO DO SERVIÇO"),
            DescricaoTipoServico(ide.tpServ), 6.5, true);
    linha += 8;
    if (!modeloOS(p.cte)) {
        const bool globalizado = ide.indGlobalizado == TIndicador::tiSim;
        f.campo(QRectF(0, linha, largura * 0.6, 8), QStringLiteral("INDICADOR DO CT-E GLOBALIZADO"),
                globalizado ? QStringLiteral("(X) SIM  ( ) NÃO") : QStringLiteral("( ) SIM  (X) NÃO"), 6.5);
        f.campo(QRectF(largura * 0.6, linha, largura * 0.4, 8), QStringLiteral("INF. DO CT-E GLOBALIZADO"),
                p.cte.infCTeNorm.infGlobalizado.xObs, 6);
        linha += 8;
    }
    f.campo(QRectF(0, linha, largura, y + kCabecalho - linha),
            QStringLiteral("CÓD. FISCAL DE OPERAÇÕES E PRESTAÇÕES - NAT. DA OPERAÇÃO"),
            QString::number(ide.CFOP) + QStringLiteral(" - ") + ide.natOp, 6.5);
}

void colunaCentral(Pagina& p, double y, double x, double largura, int folha, int totalFolhas)
{
    Folha& f = p.f;
    const TCTe& c = p.cte;
    const bool os = modeloOS(c);
    // Title, modal and sheet.
    const QRectF titulo(x, y, largura * 0.62, 10);
    f.caixa(titulo);
    f.texto(QRectF(titulo.x(), titulo.y() + 0.5, titulo.width(), 5),
            os ? QStringLiteral("DACTE OS") : QStringLiteral("DACTE"), 13, true, Qt::AlignHCenter | Qt::AlignTop);
    f.texto(QRectF(titulo.x() + 1, titulo.y() + 5.5, titulo.width() - 2, 4.5),
            os ? QStringLiteral("Documento Auxiliar do Conhecimento de Transporte Eletrônico para Outros Serviços")
               : QStringLiteral("Documento Auxiliar do Conhecimento de Transporte Eletrônico"),
            5.5, false, Qt::AlignHCenter | Qt::AlignTop);
    f.campo(QRectF(x + largura * 0.62, y, largura * 0.25, 10), QStringLiteral("MODAL"), DescricaoModal(c.ide.modal), 7,
            true, Qt::AlignHCenter);
    f.campo(QRectF(x + largura * 0.87, y, largura * 0.13, 10), QStringLiteral("FL"),
            QStringLiteral("%1/%2").arg(folha).arg(totalFolhas), 7, true, Qt::AlignHCenter);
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
        f.campo(QRectF(cx, y + 10, largura * cel.largura, 8), cel.rotulo, cel.valor, 7, true, Qt::AlignHCenter);
        cx += largura * cel.largura;
    }
    // Barcode of the key, bars 15 mm high, then the key itself.
    const QRectF areaBarras(x, y + 18, largura, 17);
    f.caixa(areaBarras);
    const QString ch = chave(c);
    if (!ch.isEmpty())
        DesenhaCode128(f, areaBarras.adjusted(0, 1, 0, -1), ch);
    f.campo(QRectF(x, y + 35, largura, 7), QStringLiteral("CHAVE DE ACESSO"), FormataChaveAcesso(ch), 8, true,
            Qt::AlignHCenter);
    // Variable fields: consultation (or the homologation notice) and the protocol.
    const QRectF consulta(x, y + 42, largura, 6);
    f.caixa(consulta);
    const bool homologacao = c.ide.tpAmb == TFiscTipoAmbiente::taHomologacao;
    f.texto(consulta,
            homologacao ? kTextoHomologacao : QStringLiteral("Consulta em http://www.cte.fazenda.gov.br/portal"),
            homologacao ? 7 : 6.5, true, Qt::AlignCenter);
    const QString protocolo = !p.op.Protocolo.isEmpty()
                                  ? p.op.Protocolo
                                  : (c.procCTe.nProt.isEmpty() ? QString()
                                                               : c.procCTe.nProt + QStringLiteral(" - ") +
                                                                     FormataDataHora(c.procCTe.dhRecbto));
    f.campo(QRectF(x, y + 48, largura, kCabecalho - 48), rotuloProtocolo(c, p.op.Situacao), protocolo, 8, true,
            Qt::AlignHCenter);
}

}  // namespace

double Canhoto(Pagina& p, double y)
{
    Folha& f = p.f;
    const double w = f.largura();
    f.faixa(QRectF(0, y, w, 5),
            QStringLiteral("DECLARO QUE RECEBI OS VOLUMES DESTE CONHECIMENTO EM PERFEITO ESTADO PELO QUE DOU POR "
                           "CUMPRIDO O PRESENTE CONTRATO DE TRANSPORTE"),
            5.5);
    const double linha = y + 5;
    f.campo(QRectF(0, linha, w * 0.30, 7), QStringLiteral("NOME"), {});
    f.campo(QRectF(0, linha + 7, w * 0.30, 7), QStringLiteral("RG"), {});
    f.campo(QRectF(w * 0.30, linha, w * 0.30, 14), QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), {});
    f.campo(QRectF(w * 0.60, linha, w * 0.17, 14), QStringLiteral("DATA DE RECEBIMENTO"),
            QStringLiteral("\n____/____/______"), 7, false, Qt::AlignHCenter);
    const QRectF numero(w * 0.77, linha, w * 0.23, 14);
    f.caixa(numero);
    f.texto(QRectF(numero.x(), numero.y() + 0.5, numero.width(), 4), QStringLiteral("CT-E"), 7, true, Qt::AlignHCenter);
    f.texto(QRectF(numero.x() + 1, numero.y() + 5, numero.width() - 2, 8),
            QStringLiteral("Nº DOCUMENTO: %1\nSÉRIE: %2").arg(p.cte.ide.nCT).arg(p.cte.ide.serie), 7, true,
            Qt::AlignHCenter | Qt::AlignTop);
    const double corte = linha + 14 + 1.5;
    f.linha(QPointF(0, corte), QPointF(w, corte), true);
    return corte + 1.5;
}

double Cabecalho(Pagina& p, double y, int folha, int totalFolhas)
{
    Folha& f = p.f;
    const double w = f.largura();
    const double esquerda = w * 0.31;
    const double central = w - esquerda - kColunaQR;
    colunaEsquerda(p, y, esquerda);
    colunaCentral(p, y, esquerda, central, folha, totalFolhas);
    const QRectF qr(esquerda + central, y, kColunaQR, kCabecalho);
    f.caixa(qr);
    if (!p.cte.infCTeSupl.qrCodCTe.isEmpty())
        DesenhaQRCode(f, QRectF(qr.x() + 1.5, qr.y() + (kCabecalho - 28) / 2, 28, 28), p.cte.infCTeSupl.qrCodCTe);
    return y + kCabecalho;
}

void Rodape(Pagina& p)
{
    Folha& f = p.f;
    QString texto = QStringLiteral("DATA / HORA DA IMPRESSÃO: ") + FormataDataHora(p.op.Impressao);
    for (const QString& parte : {p.op.Sistema, p.op.Usuario})
        if (!parte.isEmpty())
            texto += QStringLiteral("   ") + parte;
    f.texto(QRectF(0, f.altura() - kRodape + 1, f.largura(), kRodape - 1), texto, 5.5, false,
            Qt::AlignRight | Qt::AlignBottom);
}

}  // namespace tarvo::impressao::dacte
