#pragma once

#include "cte/cartacorrecao/LinhasCartaCorrecao.h"

#include <QDateTime>
#include <QString>

namespace tarvo {
class TDM;
class Interacao;
}  // namespace tarvo

namespace tarvo::cte {

class ContabilidadeCartaCorrecao;

// The correction letter of one CT-e: its rows, and the sending and printing of the event on the
// current row, through the engine components of the main data module. `digitosSeq` is the
// width of SEQ in the name of the saved event (2 in the classic editor, 3 in the grid editor).
// Engine and database failures are thrown with their messages.
class CartaCorrecaoCte {
public:
    CartaCorrecaoCte(TDM& dm, Interacao& interacao, ContabilidadeCartaCorrecao& contabilidade, int codCte, int codEmp,
                     int digitosSeq);

    LinhasCartaCorrecao& linhas() { return m_linhas; }

    // Sends the letter of the current row: every row of the CT-e as a correction, the row's SEQ
    // as the event's sequence. On registration the processed event is saved, the row marked
    // sent, the accounting told, and the event printed and written as PDF. False when a check
    // stopped it (the operator was told why).
    bool Enviar();
    // Prints the event of the current (sent) row and writes its PDF; false when a check stopped it.
    bool Imprimir();

    // The processed event saved by the last successful send.
    const QString& arquivoEvento() const { return m_arquivoEvento; }

private:
    struct DadosCte {
        QString chave;
        QDateTime dhEmi;
        int serie = 0;
        int numero = 0;
    };

    DadosCte leCte() const;
    bool carregaCte(const DadosCte& cte);
    void montaEvento(const DadosCte& cte, int seq);
    QString salvaEvento(const DadosCte& cte, int seq, const QDateTime& envio);
    void marcaEnviada(int seq, const QDateTime& envio);
    void imprimeEvento();
    bool informa(const QString& mensagem, const QString& titulo, const QString& tipo = QStringLiteral("INFO"),
                 const QString& detalhe = {});

    TDM& m_dm;
    Interacao& m_interacao;
    ContabilidadeCartaCorrecao& m_contabilidade;
    LinhasCartaCorrecao m_linhas;
    int m_digitosSeq;
    QString m_arquivoEvento;
};

}  // namespace tarvo::cte
