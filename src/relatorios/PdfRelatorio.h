#pragma once

#include "relatorios/SuperficieRelatorio.h"

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QPageLayout>

#include <vector>

namespace tarvo::relatorios {

// Thrown when the destination takes fewer bytes than it was given (a full disk, for instance).
struct FalhaGravacaoPdf {};

// The report's own PDF: one text operator per text, the fonts embedded once (only the glyphs
// used, with the characters they stand for, so the text can be searched and copied), lines and
// fills as paths, images as image objects, and each sheet's content compressed at zlib's fastest
// level. Written as the sheets are drawn.
class PdfRelatorio : public SuperficieRelatorio {
public:
    PdfRelatorio(QIODevice& destino, const QPageLayout& layout, FontesRelatorio& fontes, const QString& criador);

    void texto(QPointF base, const TextoMedido& texto, double pt, bool negrito, const QColor& cor) override;
    void linha(QPointF a, QPointF b, bool tracejada) override;
    void preenche(const QRectF& r, const QColor& cor) override;
    void imagem(const QRectF& r, const QImage& imagem) override;

    void novaFolha();
    // Closes the last sheet and writes the fonts, the page tree and the cross-reference table.
    void termina();

private:
    int novoObjeto();
    void iniciaObjeto(int numero);
    void escreve(const QByteArray& dados);
    void escreveFluxo(int numero, const QByteArray& dicionario, const QByteArray& dados);
    void iniciaFolha();
    void fechaFolha();
    void saiDoTexto();
    void cor(const QColor& c);
    void numero(double v);
    double x(double mm) const;
    double y(double mm) const;
    void escreveFonte(int indice, int numero);

    QIODevice& destino_;
    FontesRelatorio& fontes_;
    qint64 escritos_ = 0;
    QList<qint64> posicoes_;  // of each object, by number
    double larguraPt_;
    double alturaPt_;
    QPointF margemMm_;
    QList<int> folhas_;  // page objects
    QList<int> objetosFontes_;
    std::vector<std::vector<bool>> glifosUsados_;
    QHash<qint64, QByteArray> imagens_;  // name of each image drawn, by its cache key
    QByteArray recursosImagens_;
    QHash<int, QByteArray> transparencias_;  // by alpha
    QByteArray conteudo_;
    bool emTexto_ = false;
    QPointF linhaTexto_;
    int fonteAtual_ = -1;
    double ptAtual_ = 0;
    QRgb corAtual_ = 0xff000000;
    bool tracejado_ = false;
};

}  // namespace tarvo::relatorios
