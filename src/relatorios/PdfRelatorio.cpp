/*
 * Writes a PDF 1.4 file straight to a QIODevice, one object at a time, and records each object's
 * byte offset for the cross-reference table written at the end. Objects 1 to 4 (catalog, page
 * tree, shared resources, info) get fixed numbers reserved at construction and are written out of
 * order: the info object first, the other three only in termina, once all sheets, fonts, images
 * and transparency states are known. Each sheet's drawing operators collect in conteudo_ and go
 * out compressed when fechaFolha closes the sheet. Images are written the first time they are
 * drawn, and fonts at the end, as subsets of the glyphs used. Callers construct, draw, call
 * novaFolha between sheets, and then call termina once.
 */
#include "relatorios/PdfRelatorio.h"

#include "relatorios/SubconjuntoFonte.h"

#include <QDateTime>
#include <QPainter>
#include <QtEndian>

#include <charconv>
#include <cmath>
#include <zlib.h>

namespace tarvo::relatorios {

namespace {

// 72 points per inch divided by 25.4 mm per inch.
constexpr double kPtPorMm = 72 / 25.4;
constexpr double kEspessuraLinhaMm = 0.2;
constexpr int kCatalogo = 1;
constexpr int kPaginas = 2;
constexpr int kRecursos = 3;
constexpr int kInformacoes = 4;
constexpr char kHex[] = "0123456789ABCDEF";

// zlib at its fastest level. compressBound sizes the buffer for the worst case, and `tamanho`
// comes back holding the real size, which the buffer is trimmed to.
QByteArray comprime(const QByteArray& dados)
{
    uLongf tamanho = compressBound(static_cast<uLong>(dados.size()));
    QByteArray saida(static_cast<qsizetype>(tamanho), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(saida.data()), &tamanho, reinterpret_cast<const Bytef*>(dados.constData()),
              static_cast<uLong>(dados.size()), Z_BEST_SPEED);
    saida.resize(static_cast<qsizetype>(tamanho));
    return saida;
}

// An indirect reference with generation 0, for example 7 gives "7 0 R".
QByteArray ref(int numero)
{
    return QByteArray::number(numero) + " 0 R";
}

// Four uppercase hex digits of the low 16 bits; for example, 0x41 gives "0041".
void hex16(QByteArray& saida, quint32 v)
{
    saida += kHex[(v >> 12) & 0xf];
    saida += kHex[(v >> 8) & 0xf];
    saida += kHex[(v >> 4) & 0xf];
    saida += kHex[v & 0xf];
}

// A text string in UTF-16 with its byte-order mark: any name or title is kept as written.
QByteArray textoPdf(const QString& texto)
{
    QByteArray saida = "<FEFF";
    for (QChar c : texto)
        hex16(saida, c.unicode());
    return saida + '>';
}

// The font's PostScript name, as a PDF name takes it.
QByteArray nomeFonte(const QRawFont& f, int indice)
{
    // For example, family "DejaVu Sans" with style "Bold" gives "DejaVuSans-Bold". "Book" and
    // "Regular" add no suffix, and spaces and non-ASCII characters are dropped.
    QString nome = f.familyName();
    const QString estilo = f.styleName();
    if (!estilo.isEmpty() && estilo != QLatin1String("Book") && estilo != QLatin1String("Regular"))
        nome += u'-' + estilo;
    QByteArray saida;
    for (QChar c : nome)
        if ((c.isLetterOrNumber() && c.unicode() < 128) || c == u'-')
            saida += static_cast<char>(c.unicode());
    // Subset fonts are named by a tag of six capitals.
    const QByteArray marca = QByteArray("TARV") + char('A' + indice / 26 % 26) + char('A' + indice % 26);
    // Index 0 gives "TARVAA+" and index 27 gives "TARVBB+". The tag wraps after 676 fonts.
    return marca + '+' + saida;
}

// Characters above U+FFFF are written as a UTF-16 surrogate pair; for example, U+1F600 gives
// D83DDE00.
QByteArray unicodeHex(char32_t c)
{
    QByteArray saida;
    if (c > 0xffff) {
        hex16(saida, QChar::highSurrogate(c));
        hex16(saida, QChar::lowSurrogate(c));
    } else {
        hex16(saida, c);
    }
    return saida;
}

// Builds the ToUnicode CMap that maps glyph ids back to characters, so text can be copied and
// searched. Glyphs with no recorded character are left out. Entries go in bfchar blocks of at most
// 100, so 250 glyphs give blocks of 100, 100 and 50.
QByteArray mapaUnicode(const QHash<quint32, char32_t>& caracteres, const QList<quint32>& glifos)
{
    QByteArray saida =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    QList<quint32> comCaractere;
    for (quint32 g : glifos)
        if (caracteres.contains(g))
            comCaractere << g;
    for (qsizetype i = 0; i < comCaractere.size(); i += 100) {
        const qsizetype n = qMin<qsizetype>(100, comCaractere.size() - i);
        saida += QByteArray::number(n) + " beginbfchar\n";
        for (qsizetype j = i; j < i + n; ++j) {
            saida += '<';
            hex16(saida, comCaractere.at(j));
            saida += "> <" + unicodeHex(caracteres.value(comCaractere.at(j))) + ">\n";
        }
        saida += "endbfchar\n";
    }
    return saida + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

}  // namespace

// posicoes_ starts with five zeros: entry 0 is the free head of the cross-reference table, and
// entries 1 to 4 are the fixed objects.
PdfRelatorio::PdfRelatorio(QIODevice& destino, const QPageLayout& layout, FontesRelatorio& fontes,
                           const QString& criador)
    : destino_(destino), fontes_(fontes), posicoes_(kInformacoes + 1, 0)
{
    const QRectF pagina = layout.fullRect(QPageLayout::Point);
    larguraPt_ = pagina.width();
    alturaPt_ = pagina.height();
    margemMm_ = layout.paintRect(QPageLayout::Millimeter).topLeft();
    escreve("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    // The info object is written at once, since it needs nothing from the drawing.
    iniciaObjeto(kInformacoes);
    escreve("<< /Creator " + textoPdf(criador) + " /Producer " + textoPdf(criador) + " /CreationDate (D:" +
            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + ") >>\nendobj\n");
    conteudo_.reserve(1 << 20);
    iniciaFolha();
}

// Resets the cached state because a new sheet's content stream starts from the default graphics
// state. The opaque black in corAtual_ matches the default fill, so black text emits no colour
// operator. The 0.2 mm line width is written as "0.57" points.
void PdfRelatorio::iniciaFolha()
{
    conteudo_.clear();
    fonteAtual_ = -1;
    ptAtual_ = 0;
    corAtual_ = 0xff000000;
    tracejado_ = false;
    numero(kEspessuraLinhaMm * kPtPorMm);
    conteudo_ += "w\n";
}

// An object's number is its index in posicoes_. Its offset stays 0 until iniciaObjeto writes it.
int PdfRelatorio::novoObjeto()
{
    posicoes_ << 0;
    return static_cast<int>(posicoes_.size()) - 1;
}

// Records the offset before the "obj" header, which is where the cross-reference table must point.
void PdfRelatorio::iniciaObjeto(int numero)
{
    posicoes_[numero] = escritos_;
    escreve(QByteArray::number(numero) + " 0 obj\n");
}

// A short write throws FalhaGravacaoPdf. escritos_ counts the bytes written so far and serves as
// the next object's offset.
void PdfRelatorio::escreve(const QByteArray& dados)
{
    if (destino_.write(dados) != dados.size())
        throw FalhaGravacaoPdf{};
    escritos_ += dados.size();
}

// /Length must be the compressed size, so the data is compressed before the dictionary is written.
void PdfRelatorio::escreveFluxo(int numero, const QByteArray& dicionario, const QByteArray& dados)
{
    const QByteArray comprimido = comprime(dados);
    iniciaObjeto(numero);
    escreve("<< " + dicionario + " /Filter /FlateDecode /Length " + QByteArray::number(comprimido.size()) +
            " >>\nstream\n");
    escreve(comprimido);
    escreve("\nendstream\nendobj\n");
}

double PdfRelatorio::x(double mm) const
{
    return (margemMm_.x() + mm) * kPtPorMm;
}

// Turns millimetres down from the printable area's top into points up from the page's bottom.
// Example: page height 841.89 pt, top margin 10 mm, y = 0 gives 841.89 − 28.35 = 813.54.
double PdfRelatorio::y(double mm) const
{
    return alturaPt_ - (margemMm_.y() + mm) * kPtPorMm;
}

// Two decimals at most, then a blank.
void PdfRelatorio::numero(double v)
{
    // Rounds to hundredths and drops trailing zeros: 12.3456 gives "12.35 ", 3.1 gives "3.1 " and
    // 2 gives "2 ". A value that rounds to zero, such as −0.004, prints as "0 " with no sign.
    long long centesimos = std::llround(v * 100);
    if (centesimos < 0) {
        conteudo_ += '-';
        centesimos = -centesimos;
    }
    char buffer[24];
    char* fim = std::to_chars(buffer, buffer + sizeof buffer, centesimos / 100).ptr;
    const int fracao = static_cast<int>(centesimos % 100);
    if (fracao != 0) {
        *fim++ = '.';
        *fim++ = static_cast<char>('0' + fracao / 10);
        if (fracao % 10 != 0)
            *fim++ = static_cast<char>('0' + fracao % 10);
    }
    *fim++ = ' ';
    conteudo_.append(buffer, fim - buffer);
}

// Closes an open BT block, because path, fill and image operators are not allowed inside a text
// object.
void PdfRelatorio::saiDoTexto()
{
    if (emTexto_) {
        conteudo_ += "ET\n";
        emTexto_ = false;
    }
}

// Sets only the fill colour, and skips the operator when the colour is unchanged. Strokes keep
// their default colour.
void PdfRelatorio::cor(const QColor& c)
{
    const QRgb rgb = c.rgb();
    if (rgb == corAtual_)
        return;
    corAtual_ = rgb;
    // Greys use the single-value operator; for example, (128,128,128) gives "0.502 g".
    if (qRed(rgb) == qGreen(rgb) && qGreen(rgb) == qBlue(rgb)) {
        conteudo_ += QByteArray::number(qRed(rgb) / 255.0, 'g', 3) + " g\n";
        return;
    }
    conteudo_ += QByteArray::number(qRed(rgb) / 255.0, 'g', 3) + ' ' + QByteArray::number(qGreen(rgb) / 255.0, 'g', 3) +
                 ' ' + QByteArray::number(qBlue(rgb) / 255.0, 'g', 3) + " rg\n";
}

// Inside one BT block, Td moves relative to the previous line start, so offsets are taken from
// linhaTexto_. A new block starts again from the origin.
void PdfRelatorio::texto(QPointF base, const TextoMedido& texto, double pt, bool negrito, const QColor& c)
{
    Q_UNUSED(negrito)
    if (texto.trechos.isEmpty())
        return;
    // Translucent: in a state of its own, put back afterwards.
    const bool translucido = c.alpha() < 255;
    const QRgb corAntes = corAtual_;
    const int fonteAntes = fonteAtual_;
    const double ptAntes = ptAtual_;
    if (translucido) {
        saiDoTexto();
        // One graphics state per alpha value, named /T1, /T2 and so on in order of first use.
        // Their dictionaries are written in termina.
        QByteArray& nome = transparencias_[c.alpha()];
        if (nome.isEmpty())
            nome = "/T" + QByteArray::number(transparencias_.size());
        // q saves the graphics state here, and the later "ET Q" restores it, which is why the
        // cached colour, font and size are set back afterwards.
        conteudo_ += "q " + nome + " gs\n";
    }
    cor(c);
    const QPointF inicio(x(base.x()), y(base.y()));
    if (!emTexto_) {
        conteudo_ += "BT\n";
        emTexto_ = true;
        linhaTexto_ = QPointF();
    }
    numero(inicio.x() - linhaTexto_.x());
    numero(inicio.y() - linhaTexto_.y());
    conteudo_ += "Td ";
    linhaTexto_ = inicio;
    for (const TrechoGlifos& trecho : texto.trechos) {
        // Tf is emitted only when the font or the size changes.
        if (trecho.fonte != fonteAtual_ || pt != ptAtual_) {
            fonteAtual_ = trecho.fonte;
            ptAtual_ = pt;
            conteudo_ += "/F" + QByteArray::number(trecho.fonte) + ' ';
            numero(pt);
            conteudo_ += "Tf ";
        }
        // Marks every glyph id drawn, per font index. termina and escreveFonte use these marks to
        // choose the fonts, subsets and widths to write.
        if (glifosUsados_.size() <= static_cast<size_t>(trecho.fonte))
            glifosUsados_.resize(trecho.fonte + 1);
        std::vector<bool>& usados = glifosUsados_[trecho.fonte];
        conteudo_ += '<';
        for (quint32 g : trecho.glifos) {
            // Grows 256 slots past the glyph needed, to limit repeated resizing.
            if (usados.size() <= g)
                usados.resize(g + 256);
            usados[g] = true;
            // With Identity-H encoding, each glyph is written as its 2-byte glyph id.
            hex16(conteudo_, g);
        }
        conteudo_ += ">Tj\n";
    }
    if (translucido) {
        conteudo_ += "ET Q\n";
        emTexto_ = false;
        corAtual_ = corAntes;
        fonteAtual_ = fonteAntes;
        ptAtual_ = ptAntes;
    }
}

// The dash state is cached per sheet. Lines use the width set in iniciaFolha.
void PdfRelatorio::linha(QPointF a, QPointF b, bool tracejada)
{
    saiDoTexto();
    if (tracejada != tracejado_) {
        tracejado_ = tracejada;
        conteudo_ += tracejada ? "[2.27 1.13] 0 d\n" : "[] 0 d\n";
    }
    numero(x(a.x()));
    numero(y(a.y()));
    conteudo_ += "m ";
    numero(x(b.x()));
    numero(y(b.y()));
    conteudo_ += "l S\n";
}

void PdfRelatorio::preenche(const QRectF& r, const QColor& c)
{
    saiDoTexto();
    cor(c);
    // "re" takes the lower-left corner, which is the rectangle's bottom edge in millimetres.
    numero(x(r.left()));
    numero(y(r.bottom()));
    numero(r.width() * kPtPorMm);
    numero(r.height() * kPtPorMm);
    conteudo_ += "re f\n";
}

void PdfRelatorio::imagem(const QRectF& r, const QImage& imagem)
{
    if (imagem.isNull())
        return;
    saiDoTexto();
    // Keyed by cacheKey, so the same image is written only once, and later sheets reuse it through
    // the shared resources.
    QByteArray& nome = imagens_[imagem.cacheKey()];
    if (nome.isEmpty()) {
        nome = "/I" + QByteArray::number(imagens_.size());
        // On white paper: what is transparent shows the paper.
        QImage rgb(imagem.size(), QImage::Format_RGB888);
        rgb.fill(Qt::white);
        QPainter p(&rgb);
        p.drawImage(0, 0, imagem);
        p.end();
        QByteArray pixels;
        pixels.reserve(qsizetype(rgb.width()) * rgb.height() * 3);
        // Rows are copied one by one, width × 3 bytes each, which leaves out any padding at the
        // end of a QImage scanline.
        for (int linha = 0; linha < rgb.height(); ++linha)
            pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(linha)), qsizetype(rgb.width()) * 3);
        const int objeto = novoObjeto();
        escreveFluxo(objeto,
                     "/Type /XObject /Subtype /Image /Width " + QByteArray::number(rgb.width()) + " /Height " +
                         QByteArray::number(rgb.height()) + " /ColorSpace /DeviceRGB /BitsPerComponent 8",
                     pixels);
        recursosImagens_ += nome + ' ' + ref(objeto) + ' ';
    }
    // The "cm" matrix scales the unit square to the rectangle's size and moves it to its
    // bottom-left corner.
    conteudo_ += "q ";
    numero(r.width() * kPtPorMm);
    conteudo_ += "0 0 ";
    numero(r.height() * kPtPorMm);
    numero(x(r.left()));
    numero(y(r.bottom()));
    conteudo_ += "cm " + nome + " Do Q\n";
}

// The content stream is written before its page object. Every page points to the one shared
// resources object, which is written only in termina.
void PdfRelatorio::fechaFolha()
{
    saiDoTexto();
    const int conteudo = novoObjeto();
    escreveFluxo(conteudo, QByteArray(), conteudo_);
    const int folha = novoObjeto();
    iniciaObjeto(folha);
    escreve("<< /Type /Page /Parent " + ref(kPaginas) + " /Resources " + ref(kRecursos) + " /Contents " +
            ref(conteudo) + " >>\nendobj\n");
    folhas_ << folha;
}

void PdfRelatorio::novaFolha()
{
    fechaFolha();
    iniciaFolha();
}

// Writes a Type0 font with Identity-H encoding over a CIDFontType2 whose CIDs equal glyph ids, so
// the ids that texto writes need no re-encoding. milesimos turns font units into thousandths of an
// em: with 2048 units per em, an advance of 1233 gives 602.
void PdfRelatorio::escreveFonte(int indice, int numero)
{
    const QRawFont& fonte = fontes_.fonte(indice);
    QList<quint32> glifos;
    const std::vector<bool>& usados = glifosUsados_.at(indice);
    for (size_t g = 0; g < usados.size(); ++g)
        if (usados[g])
            glifos << static_cast<quint32>(g);
    const double unidades = fonte.unitsPerEm();
    const auto milesimos = [unidades](double v) { return QByteArray::number(std::lround(v * 1000 / unidades)); };
    const QByteArray nome = nomeFonte(fonte, indice);

    const QByteArray subconjunto = SubconjuntoTrueType(fonte, QSet<quint32>(glifos.cbegin(), glifos.cend()));
    QByteArray arquivo;
    // When the subset comes back empty, there is no FontFile2 and the font is not embedded.
    if (!subconjunto.isEmpty()) {
        const int objetoArquivo = novoObjeto();
        escreveFluxo(objetoArquivo, "/Length1 " + QByteArray::number(subconjunto.size()), subconjunto);
        arquivo = " /FontFile2 " + ref(objetoArquivo);
    }
    const QByteArray head = fonte.fontTable("head");
    // Reads signed 16-bit values from the head table at the given offset. A table shorter than 54
    // bytes gives 0 for each corner.
    const auto caixa = [&](int pos) {
        return milesimos(head.size() >= 54 ? qFromBigEndian<qint16>(head.constData() + pos) : 0);
    };
    const int descritor = novoObjeto();
    iniciaObjeto(descritor);
    escreve("<< /Type /FontDescriptor /FontName /" + nome + " /Flags 32 /FontBBox [" + caixa(36) + ' ' + caixa(38) +
            ' ' + caixa(40) + ' ' + caixa(42) + "] /ItalicAngle 0 /Ascent " + milesimos(fonte.ascent()) + " /Descent " +
            milesimos(-fonte.descent()) + " /CapHeight " + milesimos(fonte.capHeight()) + " /StemV 80" + arquivo +
            " >>\nendobj\n");

    // One /W entry per used glyph; any other glyph takes the default width of 1000.
    QByteArray larguras;
    const QList<QPointF> avancos = fonte.advancesForGlyphIndexes(glifos, QRawFont::UseDesignMetrics);
    for (qsizetype i = 0; i < glifos.size(); ++i)
        larguras += QByteArray::number(glifos.at(i)) + " [" + milesimos(avancos.value(i).x()) + "] ";
    const int cid = novoObjeto();
    iniciaObjeto(cid);
    escreve("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + nome +
            " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
            ref(descritor) + " /CIDToGIDMap /Identity /DW 1000 /W [" + larguras + "] >>\nendobj\n");

    const int unicode = novoObjeto();
    escreveFluxo(unicode, QByteArray(), mapaUnicode(fontes_.caracteres(indice), glifos));

    // The Type0 dictionary goes under the number termina reserved, and only after the parts it
    // refers to.
    iniciaObjeto(numero);
    escreve("<< /Type /Font /Subtype /Type0 /BaseFont /" + nome + " /Encoding /Identity-H /DescendantFonts [" +
            ref(cid) + "] /ToUnicode " + ref(unicode) + " >>\nendobj\n");
}

// Runs in a fixed order: close the last sheet, write the fonts, then the resources, the page tree,
// the catalog, and last the cross-reference table and trailer.
void PdfRelatorio::termina()
{
    fechaFolha();
    QByteArray recursosFontes;
    for (size_t i = 0; i < glifosUsados_.size(); ++i) {
        // A font index never drawn gets no object and no /F entry, which matches the names texto
        // wrote.
        if (glifosUsados_[i].empty())
            continue;
        const int objeto = novoObjeto();
        escreveFonte(static_cast<int>(i), objeto);
        recursosFontes += "/F" + QByteArray::number(static_cast<int>(i)) + ' ' + ref(objeto) + ' ';
    }
    QByteArray estados;
    for (auto it = transparencias_.cbegin(); it != transparencias_.cend(); ++it) {
        // Alpha 153 gives 0.6, applied to both fill and stroke.
        const QByteArray alfa = QByteArray::number(it.key() / 255.0, 'g', 3);
        estados += it.value() + " << /ca " + alfa + " /CA " + alfa + " >> ";
    }
    iniciaObjeto(kRecursos);
    escreve("<< /ProcSet [/PDF /Text /ImageC] /Font << " + recursosFontes + ">> /XObject << " + recursosImagens_ +
            ">> /ExtGState << " + estados + ">> >>\nendobj\n");

    QByteArray filhos;
    for (int f : std::as_const(folhas_))
        filhos += ref(f) + ' ';
    iniciaObjeto(kPaginas);
    // The MediaBox uses the full page size in points, shared by every sheet through the page tree.
    escreve("<< /Type /Pages /Kids [" + filhos + "] /Count " + QByteArray::number(folhas_.size()) + " /MediaBox [0 0 " +
            QByteArray::number(larguraPt_, 'f', 2) + ' ' + QByteArray::number(alturaPt_, 'f', 2) + "] >>\nendobj\n");
    iniciaObjeto(kCatalogo);
    escreve("<< /Type /Catalog /Pages " + ref(kPaginas) + " >>\nendobj\n");

    const qint64 tabela = escritos_;
    // Each entry is exactly 20 bytes, ending in CRLF. Entry 0 is the head of the free list.
    QByteArray xref = "xref\n0 " + QByteArray::number(posicoes_.size()) + "\n0000000000 65535 f\r\n";
    for (qsizetype i = 1; i < posicoes_.size(); ++i)
        xref += QByteArray::number(posicoes_.at(i)).rightJustified(10, '0') + " 00000 n\r\n";
    xref += "trailer\n<< /Size " + QByteArray::number(posicoes_.size()) + " /Root " + ref(kCatalogo) + " /Info " +
            ref(kInformacoes) + " >>\nstartxref\n" + QByteArray::number(tabela) + "\n%%EOF\n";
    escreve(xref);
}

}  // namespace tarvo::relatorios
