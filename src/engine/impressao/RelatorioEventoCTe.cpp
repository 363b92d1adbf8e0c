/*
 * Paints the printed representation of one CT-e event onto sheets supplied by the caller. A local
 * painter built on PintorEvento draws, in order, the title, the document block, the event block, a
 * correction table for a CC-e or the protocol and justification for a cancellation, and the
 * footer. Each block draws at the shared vertical position y_ and moves it down. When the event's
 * CT-e is not loaded, the document block is taken from the characters of the event key.
 */
#include "engine/impressao/RelatorioEventoCTe.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/impressao/Folha.h"
#include "engine/impressao/Formatacao.h"
#include "engine/impressao/PintorEvento.h"
#include "engine/impressao/TextosDACTe.h"

namespace tarvo::impressao {

using namespace tarvo::eventos;

namespace {

class Pintor : public PintorEvento {
public:
    Pintor(Folha& f, const TItemEvento& e, const cte::TCTe* cte, const QDateTime& impressao,
           const std::function<void()>& novaFolha)
        : PintorEvento(f, e, impressao, novaFolha), cte_(cte)
    {
    }

    // The footer comes last because every block before it advances y_. Only a CC-e gets the
    // correction table and only a cancellation gets its protocol block; other types print the
    // generic blocks alone.
    void pinta()
    {
        titulo(TituloEvento(e_.InfEvento.tpEvento),
               cce() ? QStringLiteral("Não possui valor fiscal, simples representação da CC-e indicada abaixo.")
                     : QStringLiteral("Não possui valor fiscal, simples representação do evento indicado abaixo."),
               cce() ? QStringLiteral("CONSULTE A AUTENTICIDADE DA CARTA DE CORREÇÃO ELETRÔNICA NO SITE DA SEFAZ "
                                      "AUTORIZADORA.")
                     : QStringLiteral("CONSULTE A AUTENTICIDADE DO EVENTO NO SITE DA SEFAZ AUTORIZADORA."));
        documento();
        evento();
        if (e_.InfEvento.tpEvento == TFiscTipoEvento::teCCe)
            correcao();
        if (e_.InfEvento.tpEvento == TFiscTipoEvento::teCancelamento)
            cancelamento();
        rodape();
    }

private:
    bool cce() const { return e_.InfEvento.tpEvento == TFiscTipoEvento::teCCe; }

    void documento()
    {
        // Without a loaded CT-e the fields come from fixed positions of the cleaned key:
        // characters 20–21 are the model, 22–24 the series and 25–33 the number. Characters 4–5
        // and 2–3 give the emission as 'MM/20YY'. toInt drops leading zeros, so a series '001'
        // prints '1'; the model keeps both of its characters.
        const QString chave = documento::LimpaDocumento(e_.InfEvento.chCTe);
        faixa(QStringLiteral("CONHECIMENTO DE TRANSPORTE ELETRÔNICO"));
        const QString modelo = cte_ ? QString::number(cte_->ide.mod) : chave.mid(20, 2);
        const QString serie = cte_ ? QString::number(cte_->ide.serie) : QString::number(chave.mid(22, 3).toInt());
        const QString numero = cte_ ? QString::number(cte_->ide.nCT) : QString::number(chave.mid(25, 9).toInt());
        const QString emissao =
            cte_ ? FormataDataHora(cte_->ide.dhEmi) : chave.mid(4, 2) + u'/' + QStringLiteral("20") + chave.mid(2, 2);
        identificacao(modelo, serie, numero, cte_ != nullptr, emissao, chave);
        // With no CT-e only the identification row is drawn, because the issuer and taker rows
        // need the document.
        if (!cte_)
            return;
        const cte::TEmit& e = cte_->emit;
        linha({{0.5, QStringLiteral("EMITENTE"), e.xNome},
               {0.25, QStringLiteral("CNPJ/CPF"), documento::FormataCnpjCpf(e.CNPJ)},
               {0.25, QStringLiteral("INSCRIÇÃO ESTADUAL"), e.IE}});
        // For model 67 the taker is read straight from toma; for any other model Tomador picks it.
        const cte::TParticipante& t = cte_->ide.mod == 67 ? cte_->toma : Tomador(*cte_);
        linha({{0.5, QStringLiteral("TOMADOR DO SERVIÇO"), t.xNome},
               {0.25, QStringLiteral("CNPJ/CPF"), documento::FormataCnpjCpf(t.CNPJCPF)},
               {0.25, QStringLiteral("VALOR TOTAL DA PRESTAÇÃO"), FormataValor(cte_->vPrest.vTPrest)}});
    }

    void correcao()
    {
        caixaDeTexto(QStringLiteral("CONDIÇÕES DE USO"), kCondicaoUsoCCe);
        y_ += 2;
        faixa(QStringLiteral("CORREÇÕES A SEREM CONSIDERADAS"));
        cabecalhoTabela();
        // A row whose group, field and value are all empty is skipped and takes no space. Each row
        // is at least 4 mm tall; otherwise it is the value's text height at 6.5 pt plus 1 mm. That
        // height is measured in the value column less its 2 mm inset, so a value needing 7 mm
        // gives an 8 mm row.
        for (const TInfCorrecao& c : e_.InfEvento.detEvento.infCorrecao) {
            if (c.grupoAlterado.isEmpty() && c.campoAlterado.isEmpty() && c.valorAlterado.isEmpty())
                continue;
            const double alturaLinha = std::max(4.0, f_.alturaTexto(c.valorAlterado, larguraValor() - 2, 6.5) + 1);
            // A row that would reach into the footer space ends the sheet. The footer goes on the
            // current sheet, the caller starts a new one, y_ restarts at 0 and the header row is
            // repeated before the row is drawn.
            if (y_ + alturaLinha > f_.altura() - kRodape) {
                rodape();
                novaFolha_();
                y_ = 0;
                cabecalhoTabela();
            }
            // A zero or negative item number leaves the item column blank.
            const QString item = c.nroItemAlterado > 0 ? QString::number(c.nroItemAlterado) : QString();
            linhaTabela({c.grupoAlterado, c.campoAlterado, c.valorAlterado, item}, alturaLinha, 6.5, false);
        }
    }

    double larguraValor() const { return f_.largura() * 0.58; }

    void cabecalhoTabela()
    {
        linhaTabela({QStringLiteral("GRUPO ALTERADO"), QStringLiteral("CAMPO ALTERADO"),
                     QStringLiteral("VALOR ALTERADO"), QStringLiteral("ITEM")},
                    4, 5.5, true);
    }

    // The column widths are 16%, 16%, 58% and 10% of the sheet width, which fill it exactly. Each
    // text sits 1 mm in from the sides of its box and 0.5 mm below its top, and an entry missing
    // from textos prints empty through value(i).
    void linhaTabela(const QStringList& textos, double altura, double pt, bool negrito)
    {
        const double w = f_.largura();
        const double larguras[] = {w * 0.16, w * 0.16, larguraValor(), w * 0.10};
        double x = 0;
        for (int i = 0; i < 4; ++i) {
            f_.caixa(QRectF(x, y_, larguras[i], altura));
            f_.texto(QRectF(x + 1, y_ + 0.5, larguras[i] - 2, altura - 0.5), textos.value(i), pt, negrito);
            x += larguras[i];
        }
        y_ += altura;
    }

    void cancelamento()
    {
        y_ += 2;
        destaque(QStringLiteral("Protocolo do CTe Cancelado: ") + e_.InfEvento.detEvento.nProt);
        caixaDeTexto(QStringLiteral("JUSTIFICATIVA"), e_.InfEvento.detEvento.xJust);
    }

    const cte::TCTe* cte_;
};

}  // namespace

QString TituloEvento(TFiscTipoEvento tipo)
{
    switch (tipo) {
        case TFiscTipoEvento::teCCe:
            return QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA");
        case TFiscTipoEvento::teCancelamento:
            return QStringLiteral("CANCELAMENTO");
        case TFiscTipoEvento::teEPEC:
            return QStringLiteral("EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC");
        case TFiscTipoEvento::teMultiModal:
            return QStringLiteral("REGISTROS DO MULTIMODAL");
        case TFiscTipoEvento::teGTV:
            return QStringLiteral("INFORMAÇÕES DA GTV");
        case TFiscTipoEvento::teComprEntrega:
            return QStringLiteral("COMPROVANTE DE ENTREGA");
        case TFiscTipoEvento::teCancComprEntrega:
            return QStringLiteral("CANCELAMENTO DO COMPROVANTE DE ENTREGA");
        case TFiscTipoEvento::teInsucessoEntregaCTe:
            return QStringLiteral("INSUCESSO NA ENTREGA");
        case TFiscTipoEvento::teCancInsucessoEntregaCTe:
            return QStringLiteral("CANCELAMENTO DO INSUCESSO NA ENTREGA");
        case TFiscTipoEvento::tePrestDesacordo:
            return QStringLiteral("PRESTAÇÃO DE SERVIÇO EM DESACORDO");
        case TFiscTipoEvento::teCancPrestDesacordo:
            return QStringLiteral("CANCELAMENTO DA PRESTAÇÃO DE SERVIÇO EM DESACORDO");
        default:
            return {};
    }
}

// The Folha lives only for this call. The painter draws every sheet through it and asks novaFolha
// for each further sheet.
void RelatorioEventoCTe::Pinta(QPainter& painter, QSizeF areaMm, const std::function<void()>& novaFolha)
{
    Folha f(painter, areaMm);
    Pintor(f, evento_, cte_, impressao_, novaFolha).pinta();
}

}  // namespace tarvo::impressao
