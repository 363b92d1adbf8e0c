/*
 * Draws a manifest's auxiliary document with Qt on one or more sheets, with sizes in millimetres
 * fixed by the constants below. Pinta builds a Pintor, wraps and trims the observation text, and
 * passes heights from the Pintor to planeja along with the document rows. planeja returns one
 * PlanoFolha per sheet. Pintor::folha paints the header on every sheet and the modal blocks on the
 * first, then that sheet's document rows, the observation with its marks when planned, and the
 * footer. Planning measures with alturaFixa and alturaObservacao, while painting draws with
 * blocosDoModal and observacaoEMarcas, so each pair must give the same heights. MarcasDAMDFe
 * derives the watermark texts from the environment, the options and the status code.
 */
#include "engine/impressao/RelatorioDAMDFe.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/comum/ErroFiscal.h"
#include "engine/impressao/CodigoBarras.h"
#include "engine/impressao/Folha.h"
#include "engine/impressao/Formatacao.h"

#include <QFontMetricsF>

#include <cmath>

namespace tarvo::impressao {

using namespace tarvo::mdfe;

namespace {

constexpr double kEmitente = 30;  // issuer and QR code
constexpr double kTitulo = 7;
constexpr double kCampo = 8;
constexpr double kMeio = 36;  // totals and protocol beside the bars and the key
// The header repeats on every sheet: 30 + 7 + 8 + 36 = 81, which planning subtracts from each
// sheet's height.
constexpr double kCabecalho = kEmitente + kTitulo + kCampo + kMeio;
constexpr double kRodape = 4;
constexpr double kFaixa = 4;
constexpr double kRotulos = 3.2;  // captions of a table
constexpr double kLinha = 3.6;    // a row of a table or of the documents
constexpr double kMarca = 7;
constexpr double kPtLinha = 6.5;
constexpr double kPtObservacao = 7;
// The least height of the observation text area, kept even when there are few or no lines.
constexpr double kObservacaoMinima = 12;

// The same text appears as a mark and inside the protocol box.
const QString kHomologacao = QStringLiteral("EMITIDO EM AMBIENTE DE HOMOLOGAÇÃO – SEM VALOR FISCAL");

bool autorizado(const TMDFe& m)
{
    // These three codes count as authorized. MarcasDAMDFe also turns 101 into the cancelled mark
    // and 132 into the closed mark.
    return m.procMDFe.cStat == 100 || m.procMDFe.cStat == 101 || m.procMDFe.cStat == 132;
}

bool contingencia(const TMDFe& m)
{
    // Any emission type other than normal counts as contingency.
    return m.ide.tpEmis != TFiscTipoEmissao::teNormal;
}

QString modal(TpmdfeModal modal)
{
    // Road is the fallback: moRodoviario and any value not listed all yield the road title.
    switch (modal) {
        case TpmdfeModal::moAereo:
            return QStringLiteral("MODAL AÉREO DE CARGA");
        case TpmdfeModal::moAquaviario:
            return QStringLiteral("MODAL AQUAVIÁRIO DE CARGA");
        case TpmdfeModal::moFerroviario:
            return QStringLiteral("MODAL FERROVIÁRIO DE CARGA");
        case TpmdfeModal::moRodoviario:
            break;
    }
    return QStringLiteral("MODAL RODOVIÁRIO DE CARGA");
}

// One row of the documents list: a municipality's heading, or up to two documents of it.
struct LinhaDocumentos {
    // municipio is an index into infMunDescarga, used to fetch the name when drawing the heading.
    int municipio = 0;
    bool titulo = false;
    QStringList tipos, chaves;
};

QList<LinhaDocumentos> linhasDocumentos(const TMDFe& m)
{
    QList<LinhaDocumentos> linhas;
    // Each municipality gives a heading row, then its documents two per row in the order CT-e,
    // NF-e, MDF-e. Example: 3 CT-e and 2 NF-e give rows (CT-e, CT-e), (CT-e, NF-e) and (NF-e)
    // after the heading.
    for (int i = 0; i < m.infDoc.infMunDescarga.size(); ++i) {
        const TinfMunDescarga& d = m.infDoc.infMunDescarga[i];
        linhas << LinhaDocumentos{i, true, {}, {}};
        QList<std::pair<QString, QString>> docs;
        for (const TDocTransportado& t : d.infCTe)
            docs << std::pair(QStringLiteral("CT-e"), t.chave);
        for (const TDocTransportado& t : d.infNFe)
            docs << std::pair(QStringLiteral("NF-e"), t.chave);
        for (const TDocTransportado& t : d.infMDFeTransp)
            docs << std::pair(QStringLiteral("MDF-e"), t.chave);
        for (int j = 0; j < docs.size(); j += 2) {
            LinhaDocumentos l{i, false, {}, {}};
            // The bound cuts the pair short at the list's end, so an odd count leaves a last row
            // with one document.
            for (int k = j; k < std::min(j + 2, int(docs.size())); ++k) {
                l.tipos << docs[k].first;
                l.chaves << docs[k].second;
            }
            linhas << l;
        }
    }
    return linhas;
}

struct PlanoFolha {
    QList<LinhaDocumentos> documentos;
    // Set only on the sheet that closes the document with the observation box and marks.
    bool observacao = false;
};

struct Tabela {
    QStringList rotulos;
    // rotulos and larguras must have the same count, because tabela indexes larguras by column.
    // Each table defined here has fractions summing to 1.
    QList<double> larguras;  // fractions of the table's width
    QList<QStringList> linhas;
};

class Pintor {
public:
    Pintor(Folha& f, const TMDFe& m, const OpcoesDAMDFe& op) : f_(f), m_(m), op_(op), w_(f.largura()) {}

    // Mirrors blocosDoModal: the route row, the vehicle and driver tables at the taller row count
    // (at least one), then each optional table that has rows. Example: a tractor with 2 trailers
    // and 1 driver gives 3 rows, so that table takes 4 + 3.2 + 10.8 = 18.
    double alturaFixa() const
    {
        double h = kCampo;  // route row
        h += alturaTabela(std::max({veiculos().linhas.size(), condutores().linhas.size(), qsizetype(1)}));
        for (const Tabela& t : {valePedagio(), ciot(), seguro()})
            if (!t.linhas.isEmpty())
                h += alturaTabela(t.linhas.size());
        return h;
    }

    QStringList textoObservacao() const
    {
        QString texto = m_.infAdic.infCpl;
        if (!op_.QuebradeLinha.isEmpty())
            texto.replace(op_.QuebradeLinha, QStringLiteral("\n"));
        if (!m_.infAdic.infAdFisco.isEmpty())
            texto += (texto.isEmpty() ? QString() : QStringLiteral("\n")) +
                     QStringLiteral("INFORMAÇÕES ADICIONAIS DE INTERESSE DO FISCO: ") + m_.infAdic.infAdFisco;
        // The width minus 2 matches the 1-wide inset on both sides where observacaoEMarcas draws
        // the text.
        return f_.linhas(texto, w_ - 2, kPtObservacao);
    }

    double alturaObservacao(qsizetype linhas) const
    {
        // Example: 3 lines need about 8.9 + 2 = 10.9, which is raised to 12. With two marks the
        // block is then 4 + 12 + 14 = 30.
        const double texto = std::max(kObservacaoMinima, double(linhas) * linhaObservacao() + 2);
        return kFaixa + texto + kMarca * MarcasDAMDFe(m_, op_).size();
    }

    // Converts points to millimetres (25.4/72) and allows 1.2 line spacing, about 2.96 per line at
    // 7 pt.
    static double linhaObservacao() { return kPtObservacao * 25.4 / 72 * 1.2; }

    void folha(const PlanoFolha& plano, int indice, int total, const QStringList& observacao)
    {
        // The sheet number shown is 1-based; the header returns the y just below it.
        double y = cabecalho(indice + 1, total);
        if (indice == 0)
            y = blocosDoModal(y);
        if (!plano.documentos.isEmpty())
            y = documentos(y, plano.documentos);
        if (plano.observacao)
            observacaoEMarcas(y, observacao);
        rodape();
    }

private:
    // Header of every sheet.
    double cabecalho(int folha, int total)
    {
        emitente(QRectF(0, 0, w_ - kEmitente, kEmitente));
        const QRectF qr(w_ - kEmitente, 0, kEmitente, kEmitente);
        f_.caixa(qr);
        // The QR box is always drawn; the code only when the document carries one.
        if (!m_.infMDFeSupl.qrCodMDFe.isEmpty())
            DesenhaQRCode(f_, qr, m_.infMDFeSupl.qrCodMDFe);
        double y = kEmitente;
        f_.caixa(QRectF(0, y, w_, kTitulo));
        f_.texto(QRectF(2, y, 30, kTitulo), QStringLiteral("DAMDFE"), 12, true, Qt::AlignLeft | Qt::AlignVCenter);
        f_.texto(QRectF(32, y, w_ - 34, kTitulo),
                 QStringLiteral("Documento Auxiliar de Manifesto Eletrônico de Documentos Fiscais"), 8, false,
                 Qt::AlignLeft | Qt::AlignVCenter);
        y += kTitulo;
        const TIde& ide = m_.ide;
        double x = 0;
        // Each call draws one field at x and advances x by its share; the shares here add up to
        // the full width.
        const auto campo = [&](double fracao, const QString& rotulo, const QString& valor) {
            f_.campo(QRectF(x, y, w_ * fracao, kCampo), rotulo, valor, 8, true, Qt::AlignHCenter);
            x += w_ * fracao;
        };
        campo(0.08, QStringLiteral("MODELO"), QString::number(ide.mod));
        campo(0.08, QStringLiteral("SÉRIE"), QString::number(ide.serie));
        campo(0.14, QStringLiteral("NÚMERO"), QString::number(ide.nMDF));
        // The sheet field is drawn inline, so x is advanced by hand.
        f_.campoEmLinha(QRectF(x, y, w_ * 0.12, kCampo), QStringLiteral("FL"),
                        QString::number(folha) + u'/' + QString::number(total), 8);
        x += w_ * 0.12;
        campo(0.26, QStringLiteral("DATA E HORA DE EMISSÃO"), FormataDataHora(ide.dhEmi));
        campo(0.16, QStringLiteral("UF CARREG."), ide.UFIni);
        campo(0.16, QStringLiteral("UF DESCAR."), ide.UFFim);
        y += kCampo;
        totaisEProtocolo(QRectF(0, y, w_ / 2, kMeio));
        chave(QRectF(w_ / 2, y, w_ / 2, kMeio));
        return y + kMeio;
    }

    void emitente(const QRectF& r)
    {
        f_.caixa(r);
        QRectF area = r.adjusted(1, 1, -1, -1);
        // The logo is a square of at most 22, or it fills the whole area when ExpandeLogoMarca is
        // set. In that case no issuer text is drawn.
        if (!op_.Logo.isNull()) {
            const double lado = std::min(22.0, area.height());
            f_.imagem(op_.ExpandeLogoMarca ? area : QRectF(area.x(), area.y(), lado, lado), op_.Logo);
            if (op_.ExpandeLogoMarca)
                return;
            area.setLeft(area.left() + lado + 1);
        }
        const TEmit& e = m_.emit;
        const TEnderEmit& end = e.enderEmit;
        const double ptNome = f_.tamanhoQueCabe(QRectF(0, 0, area.width(), 8), e.xNome, 10, 6, true);
        // The name's measured height decides where the remaining lines start, 0.5 below it.
        const double alturaNome = f_.alturaTexto(e.xNome, area.width(), ptNome, true);
        f_.texto(QRectF(area.x(), area.y(), area.width(), alturaNome), e.xNome, ptNome, true);
        QString endereco = end.xLgr + QStringLiteral(", ") + end.nro;
        if (!end.xCpl.isEmpty())
            endereco += u' ' + end.xCpl;
        if (!end.xBairro.isEmpty())
            endereco += QStringLiteral(" - ") + end.xBairro;
        QStringList linhas;
        linhas << QStringLiteral("CNPJ/CPF: ") + documento::FormataCnpjCpf(e.CNPJCPF) + QStringLiteral("   IE: ") +
                      e.IE + QStringLiteral("   RNTRC: ") + m_.rodo.infANTT.RNTRC;
        linhas << endereco;
        linhas << end.xMun + QStringLiteral(" - ") + end.UF + QStringLiteral("   CEP: ") + FormataCep(end.CEP.toInt());
        if (!end.fone.isEmpty())
            linhas << QStringLiteral("TELEFONE: ") + FormataFone(end.fone);
        for (const QString& extra : {op_.Site, op_.Email})
            if (!extra.isEmpty())
                linhas << extra;
        const QRectF resto(area.x(), area.y() + alturaNome + 0.5, area.width(), area.height() - alturaNome - 0.5);
        const QString corpo = linhas.join(u'\n');
        // The body's size is fitted by tamanhoQueCabe with 7 and 5 as the size arguments.
        f_.texto(resto, corpo, f_.tamanhoQueCabe(resto, corpo, 7, 5));
    }

    void totaisEProtocolo(const QRectF& r)
    {
        f_.faixa(QRectF(r.x(), r.y(), r.width(), kFaixa), modal(m_.ide.modal));
        const TTot& t = m_.tot;
        double x = r.x();
        const double y = r.y() + kFaixa;
        const auto campo = [&](double fracao, const QString& rotulo, const QString& valor) {
            f_.campo(QRectF(x, y, r.width() * fracao, kCampo), rotulo, valor, 8, true, Qt::AlignHCenter);
            x += r.width() * fracao;
        };
        // The weight caption follows the cargo unit: tons for uTON, kilograms otherwise.
        const bool toneladas = t.cUnid == TpmdfeUnidCarga::uTON;
        campo(0.15, QStringLiteral("QTDE CT-e"), QString::number(t.qCTe));
        campo(0.15, QStringLiteral("QTDE NF-e"), QString::number(t.qNFe));
        campo(0.15, QStringLiteral("QTDE MDF-e"), QString::number(t.qMDFe));
        campo(0.27, toneladas ? QStringLiteral("PESO TOTAL (Ton)") : QStringLiteral("PESO TOTAL (Kg)"),
              FormataValor(t.qCarga, 4));
        campo(0.28, QStringLiteral("VALOR TOTAL DA CARGA"), FormataValor(t.vCarga));
        // The protocol box takes whatever height of r is left below the band and the totals row.
        const QRectF protocolo(r.x(), y + kCampo, r.width(), r.bottom() - y - kCampo);
        f_.caixa(protocolo);
        const QRectF dentro = protocolo.adjusted(1, 0.5, -1, -0.5);
        f_.texto(dentro, QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"), 5.5, true);
        double yTexto = dentro.y() + 3;
        // A protocol given in the options wins. Otherwise the number and receipt time from the
        // document are used, or nothing when the number is empty.
        const QString valor = !op_.Protocolo.isEmpty() ? op_.Protocolo
                              : m_.procMDFe.nProt.isEmpty()
                                  ? QString()
                                  : m_.procMDFe.nProt + QStringLiteral("  ") + FormataDataHora(m_.procMDFe.dhRecbto);
        if (!valor.isEmpty()) {
            f_.texto(QRectF(dentro.x(), yTexto, dentro.width(), 4), valor, 9, true, Qt::AlignHCenter | Qt::AlignTop);
            yTexto += 4.5;
        }
        // The contingency warning shows only while the document is not yet in one of the
        // authorized states.
        if (contingencia(m_) && !autorizado(m_)) {
            const QString aviso =
                QStringLiteral("EMISSÃO EM CONTINGÊNCIA. Obrigatória a autorização em 168 horas após esta Emissão (") +
                m_.ide.dhEmi.toString(QStringLiteral("dd/MM/yyyy HH:mm")) + u')';
            const double h = f_.alturaTexto(aviso, dentro.width(), 7, true);
            f_.texto(QRectF(dentro.x(), yTexto, dentro.width(), h), aviso, 7, true, Qt::AlignHCenter | Qt::AlignTop);
            yTexto += h + 0.5;
        }
        // The homologation notice fills whatever height is left at the bottom of the box.
        if (m_.ide.tpAmb == TFiscTipoAmbiente::taHomologacao)
            f_.texto(QRectF(dentro.x(), yTexto, dentro.width(), dentro.bottom() - yTexto), kHomologacao, 6.5, true,
                     Qt::AlignHCenter | Qt::AlignTop);
    }

    void chave(const QRectF& r)
    {
        f_.caixa(r);
        const QRectF dentro = r.adjusted(1, 0.5, -1, -0.5);
        f_.texto(dentro, QStringLiteral("CONTROLE DO FISCO"), 5.5, true, Qt::AlignHCenter | Qt::AlignTop);
        // The key is the Id with its "MDFe" prefix removed and passed through LimpaDocumento. The
        // bars are drawn only when something remains.
        const QString chave = documento::LimpaDocumento(QString(m_.infMDFe.Id).remove(QStringLiteral("MDFe")));
        constexpr double kBarras = 15;
        if (!chave.isEmpty())
            DesenhaCode128(f_, QRectF(dentro.x(), dentro.y() + 3, dentro.width(), kBarras), chave);
        const double y = dentro.y() + 3 + kBarras + 1;
        f_.texto(QRectF(dentro.x(), y, dentro.width(), 3), QStringLiteral("CHAVE DE ACESSO"), 5.5, true,
                 Qt::AlignHCenter | Qt::AlignTop);
        const QString grupos = FormataChaveAcesso(chave);
        f_.texto(QRectF(dentro.x(), y + 3, dentro.width(), 4.5), grupos,
                 std::min(9.0, 9 * dentro.width() * 0.95 / std::max(1.0, f_.larguraTexto(grupos, 9, true))), true,
                 Qt::AlignHCenter | Qt::AlignTop);
        f_.texto(QRectF(dentro.x(), y + 8, dentro.width(), 3),
                 QStringLiteral("Consulte em https://dfe-portal.svrs.rs.gov.br/mdfe/consulta"), 5.5, false,
                 Qt::AlignHCenter | Qt::AlignTop);
    }

    // First sheet: route, vehicles and drivers, toll vouchers, CIOT, insurance.
    double blocosDoModal(double y)
    {
        QStringList carrega, percurso;
        for (const TinfMunCarrega& c : m_.ide.infMunCarrega)
            carrega << c.xMunCarrega;
        for (const TinfPercurso& p : m_.ide.infPercurso)
            percurso << p.UFPer;
        double x = 0;
        const auto campo = [&](double fracao, const QString& rotulo, const QString& valor) {
            f_.campo(QRectF(x, y, w_ * fracao, kCampo), rotulo, valor, 7, true);
            x += w_ * fracao;
        };
        campo(0.34, QStringLiteral("MUNICÍPIOS DE CARREGAMENTO"), carrega.join(QStringLiteral(", ")));
        campo(0.2, QStringLiteral("PERCURSO"), percurso.join(QStringLiteral(" / ")));
        campo(0.2, QStringLiteral("INÍCIO DA VIAGEM"), FormataDataHora(m_.ide.dhIniViagem));
        campo(0.26, QStringLiteral("PRODUTO PREDOMINANTE"), m_.prodPred.xProd);
        y += kCampo;
        const Tabela v = veiculos(), c = condutores();
        // Both tables get the same row count so they end level. The y returned by the second call
        // serves both.
        const qsizetype linhas = std::max({v.linhas.size(), c.linhas.size(), qsizetype(1)});
        tabela(QRectF(0, y, w_ / 2, 0), QStringLiteral("VEÍCULO"), v, linhas);
        y = tabela(QRectF(w_ / 2, y, w_ / 2, 0), QStringLiteral("CONDUTOR"), c, linhas);
        const std::pair<QString, Tabela> outras[] = {{QStringLiteral("VALE PEDÁGIO"), valePedagio()},
                                                     {QStringLiteral("CIOT"), ciot()},
                                                     {QStringLiteral("SEGURO DA CARGA"), seguro()}};
        // Optional tables without rows are left out, matching alturaFixa.
        for (const auto& [titulo, t] : outras)
            if (!t.linhas.isEmpty())
                y = tabela(QRectF(0, y, w_, 0), titulo, t, t.linhas.size());
        return y;
    }

    // Must match the height tabela draws: band, caption row, then kLinha per row.
    static double alturaTabela(qsizetype linhas) { return kFaixa + kRotulos + double(linhas) * kLinha; }

    // A table under its title bar, `linhas` rows high; returns the y below it.
    double tabela(const QRectF& r, const QString& titulo, const Tabela& t, qsizetype linhas)
    {
        f_.faixa(QRectF(r.x(), r.y(), r.width(), kFaixa), titulo);
        const double h = kRotulos + double(linhas) * kLinha;
        const QRectF corpo(r.x(), r.y() + kFaixa, r.width(), h);
        f_.caixa(corpo);
        double x = r.x();
        for (int c = 0; c < t.rotulos.size(); ++c) {
            const double largura = r.width() * t.larguras[c];
            const QRectF celula(x + 1, corpo.y(), largura - 2, kRotulos);
            f_.texto(celula, t.rotulos[c], 5, true, Qt::AlignLeft | Qt::AlignVCenter);
            for (int l = 0; l < t.linhas.size(); ++l)
                celulaAjustada(QRectF(x + 1, corpo.y() + kRotulos + l * kLinha, largura - 2, kLinha),
                               t.linhas[l].value(c), kPtLinha, false);
            x += largura;
        }
        return corpo.bottom();
    }

    // One line of text in r, smaller as far as 5 pt when it is too wide, then cut.
    void celulaAjustada(const QRectF& r, const QString& texto, double pt, bool negrito)
    {
        if (texto.isEmpty())
            return;
        const double largura = f_.larguraTexto(texto, pt, negrito);
        // Example: 6.5 pt text 25 wide in a 20-wide cell becomes 6.5 × 19.4 / 25 ≈ 5.04 pt. Below
        // 5 pt it stops shrinking and is elided instead.
        const double tamanho = largura > r.width() * 0.97 ? std::max(5.0, pt * r.width() * 0.97 / largura) : pt;
        QFont fonte = f_.fonte(tamanho, negrito);
        f_.painter().setFont(fonte);
        f_.painter().setPen(Qt::black);
        const QString cortado =
            QFontMetricsF(fonte, f_.painter().device()).elidedText(texto, Qt::ElideRight, f_.emPixels(r).width());
        f_.painter().drawText(f_.emPixels(r), Qt::AlignLeft | Qt::AlignVCenter, cortado);
    }

    Tabela veiculos() const
    {
        Tabela t{{QStringLiteral("PLACA"), QStringLiteral("RENAVAM"), QStringLiteral("RNTRC")}, {0.3, 0.4, 0.3}, {}};
        const auto linha = [&](const TVeiculo& v) {
            // The owner's RNTRC is used only when both the owner's name and RNTRC are filled.
            // Otherwise the issuer's RNTRC is shown.
            const QString rntrc =
                !v.prop.xNome.isEmpty() && !v.prop.RNTRC.isEmpty() ? v.prop.RNTRC : m_.rodo.infANTT.RNTRC;
            t.linhas << QStringList{v.placa, v.RENAVAM, rntrc};
        };
        // The tractor always takes the first row, then each trailer in order.
        linha(m_.rodo.veicTracao);
        for (const TVeiculo& r : m_.rodo.veicReboque)
            linha(r);
        return t;
    }

    Tabela condutores() const
    {
        Tabela t{{QStringLiteral("CPF"), QStringLiteral("NOME")}, {0.3, 0.7}, {}};
        for (const TCondutorMDFe& c : m_.rodo.veicTracao.condutor)
            t.linhas << QStringList{documento::FormataCnpjCpf(c.CPF), c.xNome};
        return t;
    }

    Tabela valePedagio() const
    {
        Tabela t{{QStringLiteral("RESPONSÁVEL CNPJ/CPF"), QStringLiteral("FORNECEDORA CNPJ"),
                  QStringLiteral("Nº COMPROVANTE"), QStringLiteral("VALOR")},
                 {0.25, 0.25, 0.3, 0.2},
                 {}};
        for (const Tdisp& d : m_.rodo.infANTT.valePed.disp)
            t.linhas << QStringList{documento::FormataCnpjCpf(d.CNPJCPFPg.isEmpty() ? m_.emit.CNPJCPF : d.CNPJCPFPg),
                                    documento::FormataCnpjCpf(d.CNPJForn), d.nCompra, FormataValor(d.vValePed)};
        return t;
    }

    Tabela ciot() const
    {
        Tabela t{{QStringLiteral("CIOT"), QStringLiteral("RESPONSÁVEL CNPJ/CPF")}, {0.5, 0.5}, {}};
        for (const TinfCIOT& c : m_.rodo.infANTT.infCIOT)
            t.linhas << QStringList{c.CIOT, documento::FormataCnpjCpf(c.CNPJCPF)};
        return t;
    }

    Tabela seguro() const
    {
        Tabela t{{QStringLiteral("RESPONSÁVEL"), QStringLiteral("SEGURADORA"), QStringLiteral("CNPJ DA SEGURADORA"),
                  QStringLiteral("APÓLICE"), QStringLiteral("AVERBAÇÃO")},
                 {0.2, 0.22, 0.16, 0.14, 0.28},
                 {}};
        for (const TSeg& s : m_.seg) {
            const QString responsavel =
                (s.respSeg == TpmdfeRspSeg::rsEmitente ? QStringLiteral("EMITENTE") : QStringLiteral("CONTRATANTE")) +
                (s.CNPJCPF.isEmpty() ? QString() : u' ' + documento::FormataCnpjCpf(s.CNPJCPF));
            // Each averbação gets its own row, and only the first repeats the policy columns. With
            // no averbação, one row with a blank last column is still made.
            const QStringList averbacoes = s.nAver.isEmpty() ? QStringList{QString()} : s.nAver;
            for (int i = 0; i < averbacoes.size(); ++i)
                t.linhas << (i == 0 ? QStringList{responsavel, s.xSeg, documento::FormataCnpjCpf(s.CNPJ), s.nApol,
                                                  averbacoes[i]}
                                    : QStringList{{}, {}, {}, {}, averbacoes[i]});
        }
        return t;
    }

    double documentos(double y, const QList<LinhaDocumentos>& linhas)
    {
        f_.faixa(QRectF(0, y, w_, kFaixa), QStringLiteral("INFORMAÇÕES DA COMPOSIÇÃO DA CARGA"));
        y += kFaixa;
        // The body height of rows × kLinha + 1 matches what planeja subtracts per sheet (band + 1
        // + n × kLinha).
        const QRectF corpo(0, y, w_, double(linhas.size()) * kLinha + 1);
        f_.caixa(corpo);
        y += 0.5;
        for (const LinhaDocumentos& l : linhas) {
            if (l.titulo) {
                f_.preenche(QRectF(0.2, y, w_ - 0.4, kLinha), QColor(240, 240, 240));
                celulaAjustada(QRectF(1, y, w_ - 2, kLinha),
                               QStringLiteral("Município de Descarregamento: ") +
                                   m_.infDoc.infMunDescarga[l.municipio].xMunDescarga + u' ',
                               kPtLinha, true);
            } else {
                for (int c = 0; c < l.chaves.size(); ++c) {
                    // Two documents per row, each taking half the width: 10 for the type, the rest
                    // for the grouped key.
                    const double x = 1 + c * w_ / 2;
                    celulaAjustada(QRectF(x, y, 10, kLinha), l.tipos[c], kPtLinha, true);
                    celulaAjustada(QRectF(x + 10, y, w_ / 2 - 12, kLinha), FormataChaveAcesso(l.chaves[c]), kPtLinha,
                                   false);
                }
            }
            y += kLinha;
        }
        return corpo.bottom();
    }

    void observacaoEMarcas(double y, const QStringList& linhas)
    {
        f_.faixa(QRectF(0, y, w_, kFaixa), QStringLiteral("OBSERVAÇÃO"));
        y += kFaixa;
        const QStringList marcas = MarcasDAMDFe(m_, op_);
        // The text height is derived back from alturaObservacao, so the drawn box equals the
        // height planning reserved.
        const double texto = alturaObservacao(linhas.size()) - kFaixa - kMarca * marcas.size();
        f_.caixa(QRectF(0, y, w_, texto + kMarca * marcas.size()));
        f_.texto(QRectF(1, y + 1, w_ - 2, texto - 1), linhas.join(u'\n'), kPtObservacao);
        y += texto;
        for (const QString& marca : marcas) {
            f_.marcaDagua(QRectF(1, y, w_ - 2, kMarca), marca);
            y += kMarca;
        }
    }

    void rodape()
    {
        // The footer sits inside the last kRodape of the sheet, inset 0.5 from its top.
        const QRectF r(0, f_.altura() - kRodape + 0.5, w_, kRodape - 0.5);
        f_.texto(r, QStringLiteral("DATA / HORA DA IMPRESSÃO: ") + FormataDataHora(op_.Impressao), 5.5, false,
                 Qt::AlignLeft | Qt::AlignBottom);
        QStringList direita;
        for (const QString& t : {op_.Sistema, op_.Usuario})
            if (!t.isEmpty())
                direita << t;
        f_.texto(r, direita.join(QStringLiteral("   ")), 5.5, false, Qt::AlignRight | Qt::AlignBottom);
    }

    Folha& f_;
    const TMDFe& m_;
    const OpcoesDAMDFe& op_;
    double w_;
};

[[noreturn]] void semEspaco()
{
    throw EFiscException(QStringLiteral("Erro ao gerar DAMDFE. As margens não deixam espaço para o documento"));
}

// Documents sheet by sheet, a municipality's heading repeated where its list goes on; the
// observation closes the last sheet, or one of its own when no room is left.
QList<PlanoFolha> planeja(double altura, double fixa, double observacao, QList<LinhaDocumentos> restantes)
{
    QList<PlanoFolha> folhas;
    while (true) {
        PlanoFolha folha;
        // The first sheet also loses the fixed modal blocks; later sheets have only header and
        // footer.
        double livre = altura - kCabecalho - kRodape - (folhas.isEmpty() ? fixa : 0);
        if (!restantes.isEmpty()) {
            // Counts the rows that fit below the band and the 1 of padding. Example: livre 100
            // gives floor(95 / 3.6) = 26.
            const int cabem = int(std::floor((livre - kFaixa - 1) / kLinha + 1e-6));
            // Fewer than two rows cannot hold a heading and one document, so printing is refused.
            if (cabem < 2)
                semEspaco();
            // A sheet that continues a municipality's list gets that municipality's heading again.
            if (!restantes.constFirst().titulo)
                restantes.prepend(LinhaDocumentos{restantes.constFirst().municipio, true, {}, {}});
            // A heading never ends a sheet.
            int n = std::min(cabem, int(restantes.size()));
            // n can only shrink here while rows remain, so the pulled-back heading starts the next
            // sheet instead.
            if (n < restantes.size() && restantes[n - 1].titulo)
                --n;
            folha.documentos = restantes.mid(0, n);
            restantes.remove(0, n);
            livre -= kFaixa + 1 + n * kLinha;
        }
        // The observation goes only after the last document row and only when its whole height
        // still fits. Otherwise the loop opens a sheet of its own for it.
        if (restantes.isEmpty() && livre >= observacao)
            folha.observacao = true;
        const bool fim = folha.observacao;
        // A sheet that holds neither documents nor the observation would repeat forever, so
        // printing is refused. This happens when even a trimmed observation exceeds a blank sheet.
        if (folha.documentos.isEmpty() && !fim)
            semEspaco();
        folhas << folha;
        if (fim)
            return folhas;
    }
}

}  // namespace

QStringList MarcasDAMDFe(const TMDFe& m, const OpcoesDAMDFe& opcoes)
{
    QStringList marcas;
    const int cStat = m.procMDFe.cStat;
    // The homologation mark is independent of the status and can join any of the others.
    if (m.ide.tpAmb == TFiscTipoAmbiente::taHomologacao)
        marcas << kHomologacao;
    // At most one status mark follows the homologation mark, chosen in this order of precedence:
    // cancelled, closed, denied, not sent.
    if (opcoes.Cancelada || cStat == 101)
        marcas << QStringLiteral("MDF-e CANCELADO");
    else if (opcoes.Encerrado || cStat == 132)
        marcas << QStringLiteral("MDF-e ENCERRADO");
    else if (cStat == 110 || cStat == 301 || cStat == 302)
        marcas << QStringLiteral("MDF-e DENEGADO");
    else if (!autorizado(m) && !contingencia(m))
        marcas << QStringLiteral("MDF-E NÃO ENVIADO PARA SEFAZ");
    return marcas;
}

void RelatorioDAMDFe::Pinta(QPainter& painter, QSizeF areaMm, const std::function<void()>& novaFolha)
{
    Folha f(painter, areaMm);
    Pintor pintor(f, mdfe_, opcoes_);
    QStringList observacao = pintor.textoObservacao();
    // An observation longer than a sheet keeps the lines that fit.
    const double maximo = f.altura() - kCabecalho - kRodape;
    // Lines are dropped from the end until the block fits a sheet with only header and footer,
    // which is the room planeja gives a sheet of its own.
    while (!observacao.isEmpty() && pintor.alturaObservacao(observacao.size()) > maximo)
        observacao.removeLast();
    const QList<PlanoFolha> folhas =
        planeja(f.altura(), pintor.alturaFixa(), pintor.alturaObservacao(observacao.size()), linhasDocumentos(mdfe_));
    for (int i = 0; i < folhas.size(); ++i) {
        if (i > 0)
            novaFolha();
        // Every sheet gets the same observation lines; only the sheet whose plan sets observacao
        // draws them.
        pintor.folha(folhas[i], i, int(folhas.size()), observacao);
    }
}

}  // namespace tarvo::impressao
