/*
 * Maps each event type to its six-digit layout code, its fixed description, its CT-e group element
 * and whether it goes to the authorizer, all kept in one constant table. Every public function
 * finds its type's row by a linear search of that table, and StrToTipoEvento walks the same rows
 * by code, so a type and its code are defined in one place. Each enumerator has a row; a value
 * with no row reads as the first row, the CC-e.
 */
#include "engine/eventos/TiposEvento.h"

#include <array>

namespace tarvo::eventos {

namespace {

// One row per event type; an empty grupoCTe marks the MDF-e types, which have no group element
// inside a CT-e detEvento.
struct DadosTipo {
    TFiscTipoEvento tipo;
    const char* codigo;
    const char* descricao;
    const char* grupoCTe;
    bool autorizadora;
};

// Codes of the CT-e 4.00 and MDF-e 3.00 event layouts. The payment-link events of the tax
// reform follow the code the NF-e gave them (110300/110301); the engine never sends them.
constexpr std::array<DadosTipo, 19> kTipos{{
    {TFiscTipoEvento::teCCe, "110110", "Carta de Correcao", "evCCeCTe", true},
    {TFiscTipoEvento::teCancelamento, "110111", "Cancelamento", "evCancCTe", true},
    {TFiscTipoEvento::teEncerramento, "110112", "Encerramento", "", false},
    {TFiscTipoEvento::teInclusaoCondutor, "110114", "Inclusao Condutor", "", false},
    {TFiscTipoEvento::teEPEC, "110113", "EPEC", "evEPECCTe", false},
    {TFiscTipoEvento::teMultiModal, "110160", "Registro Multimodal", "evRegMultimodal", true},
    {TFiscTipoEvento::tePrestDesacordo, "610110", "Prestacao do Servico em Desacordo", "evPrestDesacordo", true},
    {TFiscTipoEvento::teGTV, "110170", "Informacoes da GTV", "evGTV", true},
    {TFiscTipoEvento::teComprEntrega, "110180", "Comprovante de Entrega do CT-e", "evCECTe", true},
    {TFiscTipoEvento::teCancComprEntrega, "110181", "Cancelamento do Comprovante de Entrega do CT-e", "evCancCECTe",
     true},
    {TFiscTipoEvento::teInclusaoDFe, "110115", "Inclusao DF-e", "", false},
    {TFiscTipoEvento::tePagamentoOperacao, "110116", "Pagamento Operacao MDF-e", "", false},
    {TFiscTipoEvento::teConfirmaServMDFe, "110117", "Confirmacao Servico Transporte", "", false},
    {TFiscTipoEvento::teAlteracaoPagtoServMDFe, "110118", "Alteracao Pagamento Servico MDFe", "", false},
    {TFiscTipoEvento::teCancPrestDesacordo, "610111", "Cancelamento Prestacao do Servico em Desacordo",
     "evCancPrestDesacordo", true},
    {TFiscTipoEvento::teInsucessoEntregaCTe, "110190", "Insucesso na Entrega do CT-e", "evIECTe", true},
    {TFiscTipoEvento::teCancInsucessoEntregaCTe, "110191", "Cancelamento do Insucesso de Entrega do CT-e",
     "evCancIECTe", true},
    {TFiscTipoEvento::teVinculoPgto, "110300", "Vinculacao de Pagamento", "evVincPgto", true},
    {TFiscTipoEvento::teCancVinculoPgto, "110301", "Cancelamento da Vinculacao de Pagamento", "evCancVincPgto", true},
}};

// Linear search over the 19 rows; a value with no row returns row 0, so it is reported as the CC-e
// rather than failing.
const DadosTipo& Dados(TFiscTipoEvento tipo)
{
    for (const DadosTipo& d : kTipos)
        if (d.tipo == tipo)
            return d;
    return kTipos[0];
}

}  // namespace

QString TipoEventoToStr(TFiscTipoEvento tipo)
{
    return QString::fromLatin1(Dados(tipo).codigo);
}

TFiscTipoEvento StrToTipoEvento(bool& ok, const QString& codigo)
{
    // The code is trimmed before comparing, so " 110111 " matches the cancellation; the codes in
    // the table are distinct, so at most one row matches.
    for (const DadosTipo& d : kTipos)
        if (codigo.trimmed() == QLatin1String(d.codigo)) {
            ok = true;
            return d.tipo;
        }
    // teCCe is also a real result, so callers must check ok to tell a CC-e code from an unknown
    // one.
    ok = false;
    return TFiscTipoEvento::teCCe;
}

QString DescricaoEvento(TFiscTipoEvento tipo)
{
    return QString::fromLatin1(Dados(tipo).descricao);
}

QString GrupoEventoCTe(TFiscTipoEvento tipo)
{
    return QString::fromLatin1(Dados(tipo).grupoCTe);
}

// True sends the event to the document's authorizer; false marks the types that go to the national
// service instead.
bool EventoDaAutorizadora(TFiscTipoEvento tipo)
{
    return Dados(tipo).autorizadora;
}

}  // namespace tarvo::eventos
