/*
 * Paints the printed representation of one MDF-e event in the same order as the CT-e event print:
 * title, document block, generic event block, a section for the event type, then the footer. The
 * manifest's key is read from the event's chCTe field. Without a loaded manifest, model, series,
 * number and emission month come from the key. With a loaded manifest, the print adds the issuer,
 * the loading and unloading UFs, the traction vehicle's plate and the authorization protocol.
 */
#include "engine/impressao/RelatorioEventoMDFe.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/impressao/Formatacao.h"
#include "engine/impressao/PintorEvento.h"

namespace tarvo::impressao {

using namespace tarvo::eventos;

namespace {

class Pintor : public PintorEvento {
public:
    Pintor(Folha& f, const TItemEvento& e, const mdfe::TMDFe* mdfe, const QDateTime& impressao,
           const std::function<void()>& novaFolha)
        : PintorEvento(f, e, impressao, novaFolha), mdfe_(mdfe)
    {
    }

    void pinta()
    {
        titulo(TituloEventoMDFe(e_.InfEvento.tpEvento),
               QStringLiteral("Não possui valor fiscal, simples representação do evento indicado abaixo."),
               QStringLiteral("CONSULTE A AUTENTICIDADE DO EVENTO NO SITE DA SEFAZ AUTORIZADORA."));
        documento();
        evento();
        // The 2 mm gap is added for every type, even for those that print nothing in the switch
        // below.
        y_ += 2;
        const TDetEvento& d = e_.InfEvento.detEvento;
        // Closing prints the protocol, the date as dd/MM/yyyy and the UF and municipality codes as
        // plain numbers. Cancellation prints the protocol and puts the justification in a text
        // box. Inclusion of a driver prints the name and the formatted CPF. Every other type,
        // including those that have a title in TituloEventoMDFe, adds nothing here.
        switch (e_.InfEvento.tpEvento) {
            case TFiscTipoEvento::teEncerramento:
                destaque(QStringLiteral("Protocolo do MDFe Encerrado: ") + d.nProt);
                destaque(QStringLiteral("Data do Encerramento       : ") +
                         d.dtEnc.toString(QStringLiteral("dd/MM/yyyy")));
                destaque(QStringLiteral("Código da UF               : ") + QString::number(d.cUF));
                destaque(QStringLiteral("Código do Município        : ") + QString::number(d.cMun));
                break;
            case TFiscTipoEvento::teCancelamento:
                destaque(QStringLiteral("Protocolo do MDFe Cancelado: ") + d.nProt);
                caixaDeTexto(QStringLiteral("Motivo do Cancelamento     : "), d.xJust);
                break;
            case TFiscTipoEvento::teInclusaoCondutor:
                faixa(QStringLiteral("Dados do Motorista"));
                destaque(QStringLiteral("Nome: ") + d.condutor.xNome);
                destaque(QStringLiteral("CPF : ") + documento::FormataCnpjCpf(d.condutor.CPF));
                break;
            default:
                break;
        }
        rodape();
    }

private:
    void documento()
    {
        // The key positions match the CT-e event print. Characters 20–21 are the model, and 22–24
        // the series and 25–33 the number with leading zeros dropped. Characters 4–5 and 2–3 give
        // the emission as 'MM/20YY'.
        const QString chave = documento::LimpaDocumento(e_.InfEvento.chCTe);
        faixa(QStringLiteral("MANIFESTO ELETRÔNICO DE DOCUMENTOS FISCAIS - MDF-e"));
        const QString modelo = mdfe_ ? QString::number(mdfe_->ide.mod) : chave.mid(20, 2);
        const QString serie = mdfe_ ? QString::number(mdfe_->ide.serie) : QString::number(chave.mid(22, 3).toInt());
        const QString numero = mdfe_ ? QString::number(mdfe_->ide.nMDF) : QString::number(chave.mid(25, 9).toInt());
        const QString emissao =
            mdfe_ ? FormataDataHora(mdfe_->ide.dhEmi) : chave.mid(4, 2) + u'/' + QStringLiteral("20") + chave.mid(2, 2);
        identificacao(modelo, serie, numero, mdfe_ != nullptr, emissao, chave);
        // Without a manifest only the identification row is drawn.
        if (!mdfe_)
            return;
        const mdfe::TEmit& e = mdfe_->emit;
        linha({{0.5, QStringLiteral("EMITENTE"), e.xNome},
               {0.25, QStringLiteral("CNPJ/CPF"), documento::FormataCnpjCpf(e.CNPJCPF)},
               {0.25, QStringLiteral("INSCRIÇÃO ESTADUAL"), e.IE}});
        // The plate is the traction vehicle's; other vehicles of the manifest are not shown here.
        linha({{0.25, QStringLiteral("UF DE CARREGAMENTO"), mdfe_->ide.UFIni},
               {0.25, QStringLiteral("UF DE DESCARREGAMENTO"), mdfe_->ide.UFFim},
               {0.25, QStringLiteral("PLACA"), mdfe_->rodo.veicTracao.placa},
               {0.25, QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO"), mdfe_->procMDFe.nProt}});
    }

    const mdfe::TMDFe* mdfe_;
};

}  // namespace

QString TituloEventoMDFe(TFiscTipoEvento tipo)
{
    switch (tipo) {
        case TFiscTipoEvento::teEncerramento:
            return QStringLiteral("ENCERRAMENTO");
        case TFiscTipoEvento::teCancelamento:
            return QStringLiteral("CANCELAMENTO");
        case TFiscTipoEvento::teInclusaoCondutor:
            return QStringLiteral("INCLUSÃO DE CONDUTOR");
        case TFiscTipoEvento::teInclusaoDFe:
            return QStringLiteral("INCLUSÃO DE DOCUMENTOS FISCAIS ELETRÔNICOS");
        case TFiscTipoEvento::tePagamentoOperacao:
            return QStringLiteral("PAGAMENTO DA OPERAÇÃO DE TRANSPORTE");
        case TFiscTipoEvento::teAlteracaoPagtoServMDFe:
            return QStringLiteral("ALTERAÇÃO DO PAGAMENTO DA OPERAÇÃO DE TRANSPORTE");
        case TFiscTipoEvento::teConfirmaServMDFe:
            return QStringLiteral("CONFIRMAÇÃO DO SERVIÇO DE TRANSPORTE");
        default:
            return {};
    }
}

// Folha and painter exist only for this call, and every further sheet comes through novaFolha.
void RelatorioEventoMDFe::Pinta(QPainter& painter, QSizeF areaMm, const std::function<void()>& novaFolha)
{
    Folha f(painter, areaMm);
    Pintor(f, evento_, mdfe_, impressao_, novaFolha).pinta();
}

}  // namespace tarvo::impressao
