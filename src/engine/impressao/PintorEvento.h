#pragma once

#include "engine/eventos/EventoCTe.h"
#include "engine/impressao/Folha.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <initializer_list>

namespace tarvo::impressao {

// The blocks that the printed events of every document share: the title box, the event and
// its registration, a text under a title bar and the footer. Paints from the top down.
class PintorEvento {
public:
    struct Celula {
        double largura;  // fraction of the width
        QString rotulo, valor;
    };

    PintorEvento(Folha& f, const eventos::TItemEvento& e, const QDateTime& impressao,
                 const std::function<void()>& novaFolha)
        : f_(f), e_(e), impressao_(impressao), novaFolha_(novaFolha)
    {
    }
    virtual ~PintorEvento() = default;

protected:
    // The event's title, the subtitle under it and the authenticity line.
    void titulo(const QString& titulo, const QString& subtitulo, const QString& consulta);
    // Model, series, number, emission (the document's date-time, or month / year read from the
    // key when the document is not loaded) and key of the event's document, with the bars of the key.
    void identificacao(const QString& modelo, const QString& serie, const QString& numero, bool dataCompleta,
                       const QString& emissao, const QString& chave);
    void evento();
    void linha(std::initializer_list<Celula> celulas, double pt = 7);
    void faixa(const QString& t);
    void caixaDeTexto(const QString& rotulo, const QString& texto);
    // A bold line of text, fixed-width so that captions padded with blanks line up.
    void destaque(const QString& texto);
    void rodape();

    static constexpr double kCampo = 8;
    static constexpr double kRodape = 4;

    Folha& f_;
    const eventos::TItemEvento& e_;
    const QDateTime& impressao_;
    const std::function<void()>& novaFolha_;
    double y_ = 0;
};

}  // namespace tarvo::impressao
