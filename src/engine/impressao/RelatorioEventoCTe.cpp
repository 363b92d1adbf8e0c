#include "engine/impressao/RelatorioEventoCTe.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/impressao/CodigoBarras.h"
#include "engine/impressao/Folha.h"
#include "engine/impressao/Formatacao.h"
#include "engine/impressao/TextosDACTe.h"

namespace tarvo::impressao {

using namespace tarvo::eventos;

namespace {

constexpr double kTitulo = 4;
constexpr double kCampo = 8;
constexpr double kRodape = 4;

struct Celula {
    double largura;
    QString rotulo, valor;
};

class Pintor {
public:
    Pintor(Folha& f, const TItemEvento& e, const cte::TCTe* cte, const QDateTime& impressao,
           const std::function<void()>& novaFolha)
        : f_(f), e_(e), cte_(cte), impressao_(impressao), novaFolha_(novaFolha)
    {
    }

    void pinta()
    {
        titulo();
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

    void linha(std::initializer_list<Celula> celulas, double pt = 7)
    {
        double x = 0;
        for (const Celula& c : celulas) {
            f_.campo(QRectF(x, y_, f_.largura() * c.largura, kCampo), c.rotulo, c.valor, pt, true);
            x += f_.largura() * c.largura;
        }
        y_ += kCampo;
    }

    void faixa(const QString& t)
    {
        f_.faixa(QRectF(0, y_, f_.largura(), kTitulo), t);
        y_ += kTitulo;
    }

    void titulo()
    {
        const QRectF r(0, 0, f_.largura(), 24);
        f_.caixa(r);
        f_.texto(QRectF(0, 2, r.width(), 8), TituloEvento(e_.InfEvento.tpEvento), 14, true, Qt::AlignCenter);
        f_.texto(QRectF(0, 11, r.width(), 5),
                 cce() ? QStringLiteral("Não possui valor fiscal, simples representação da CC-e indicada abaixo.")
                       : QStringLiteral("Não possui valor fiscal, simples representação do evento indicado abaixo."),
                 8, false, Qt::AlignCenter);
        f_.texto(QRectF(0, 16.5, r.width(), 5),
                 cce() ? QStringLiteral("CONSULTE A AUTENTICIDADE DA CARTA DE CORREÇÃO ELETRÔNICA NO SITE DA SEFAZ "
                                        "AUTORIZADORA.")
                       : QStringLiteral("CONSULTE A AUTENTICIDADE DO EVENTO NO SITE DA SEFAZ AUTORIZADORA."),
                 7, true, Qt::AlignCenter);
        y_ = r.bottom() + 2;
    }

    void documento()
    {
        const QString chave = documento::LimpaDocumento(e_.InfEvento.chCTe);
        faixa(QStringLiteral("CONHECIMENTO DE TRANSPORTE ELETRÔNICO"));
        const QString modelo = cte_ ? QString::number(cte_->ide.mod) : chave.mid(20, 2);
        const QString serie = cte_ ? QString::number(cte_->ide.serie) : QString::number(chave.mid(22, 3).toInt());
        const QString numero = cte_ ? QString::number(cte_->ide.nCT) : QString::number(chave.mid(25, 9).toInt());
        const QString emissao =
            cte_ ? FormataDataHora(cte_->ide.dhEmi) : chave.mid(4, 2) + u'/' + QStringLiteral("20") + chave.mid(2, 2);
        linha({{0.08, QStringLiteral("MODELO"), modelo},
               {0.08, QStringLiteral("SÉRIE"), serie},
               {0.12, QStringLiteral("NÚMERO"), numero},
               {0.2, cte_ ? QStringLiteral("DATA DE EMISSÃO") : QStringLiteral("MÊS / ANO DA EMISSÃO"), emissao},
               {0.52, QStringLiteral("CHAVE DE ACESSO"), FormataChaveAcesso(chave)}});
        if (!chave.isEmpty()) {
            DesenhaCode128(f_, QRectF(0, y_ + 1, f_.largura(), 15), chave);
            y_ += 17;
        }
        if (!cte_)
            return;
        const cte::TEmit& e = cte_->emit;
        linha({{0.5, QStringLiteral("EMITENTE"), e.xNome},
               {0.25, QStringLiteral("CNPJ/CPF"), documento::FormataCnpjCpf(e.CNPJ)},
               {0.25, QStringLiteral("INSCRIÇÃO ESTADUAL"), e.IE}});
        const cte::TParticipante& t = cte_->ide.mod == 67 ? cte_->toma : Tomador(*cte_);
        linha({{0.5, QStringLiteral("TOMADOR DO SERVIÇO"), t.xNome},
               {0.25, QStringLiteral("CNPJ/CPF"), documento::FormataCnpjCpf(t.CNPJCPF)},
               {0.25, QStringLiteral("VALOR TOTAL DA PRESTAÇÃO"), FormataValor(cte_->vPrest.vTPrest)}});
    }

    void evento()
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
        const QString status = r.cStat == 0 ? QString() : QString::number(r.cStat) + QStringLiteral(" - ") + r.xMotivo;
        linha({{0.5, QStringLiteral("STATUS"), status},
               {0.25, QStringLiteral("PROTOCOLO"), r.nProt},
               {0.25, QStringLiteral("DATA E HORA DO REGISTRO"), FormataDataHora(r.dhRegEvento)}});
    }

    void caixaDeTexto(const QString& rotulo, const QString& texto)
    {
        y_ += 2;
        faixa(rotulo);
        const double altura = f_.alturaTexto(texto, f_.largura() - 2, 7) + 2;
        f_.caixa(QRectF(0, y_, f_.largura(), altura));
        f_.texto(QRectF(1, y_ + 1, f_.largura() - 2, altura - 1), texto, 7);
        y_ += altura;
    }

    void correcao()
    {
        caixaDeTexto(QStringLiteral("CONDIÇÕES DE USO"), kCondicaoUsoCCe);
        y_ += 2;
        faixa(QStringLiteral("CORREÇÕES A SEREM CONSIDERADAS"));
        cabecalhoTabela();
        for (const TInfCorrecao& c : e_.InfEvento.detEvento.infCorrecao) {
            if (c.grupoAlterado.isEmpty() && c.campoAlterado.isEmpty() && c.valorAlterado.isEmpty())
                continue;
            const double alturaLinha = std::max(4.0, f_.alturaTexto(c.valorAlterado, larguraValor() - 2, 6.5) + 1);
            if (y_ + alturaLinha > f_.altura() - kRodape) {
                rodape();
                novaFolha_();
                y_ = 0;
                cabecalhoTabela();
            }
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
        f_.texto(QRectF(1, y_, f_.largura() - 2, 5),
                 QStringLiteral("Protocolo do CTe Cancelado: ") + e_.InfEvento.detEvento.nProt, 8, true);
        y_ += 5;
        caixaDeTexto(QStringLiteral("JUSTIFICATIVA"), e_.InfEvento.detEvento.xJust);
    }

    void rodape()
    {
        f_.texto(QRectF(0, f_.altura() - kRodape + 1, f_.largura(), kRodape - 1),
                 QStringLiteral("DATA E HORA DA IMPRESSÃO: ") + FormataDataHora(impressao_), 6, false,
                 Qt::AlignRight | Qt::AlignBottom);
    }

    Folha& f_;
    const TItemEvento& e_;
    const cte::TCTe* cte_;
    const QDateTime& impressao_;
    const std::function<void()>& novaFolha_;
    double y_ = 0;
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

void RelatorioEventoCTe::Pinta(QPainter& painter, QSizeF areaMm, const std::function<void()>& novaFolha)
{
    Folha f(painter, areaMm);
    Pintor(f, evento_, cte_, impressao_, novaFolha).pinta();
}

}  // namespace tarvo::impressao
