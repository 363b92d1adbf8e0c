#pragma once

#include <QString>

// The event types of the CT-e and MDF-e event layouts and their codes.
namespace tarvo::eventos {

enum class TFiscTipoEvento {
    teCCe,
    teCancelamento,
    teEncerramento,
    teInclusaoCondutor,
    teEPEC,
    teMultiModal,
    tePrestDesacordo,
    teGTV,
    teComprEntrega,
    teCancComprEntrega,
    teInclusaoDFe,
    tePagamentoOperacao,
    teConfirmaServMDFe,
    teAlteracaoPagtoServMDFe,
    teCancPrestDesacordo,
    teInsucessoEntregaCTe,
    teCancInsucessoEntregaCTe,
    teVinculoPgto,
    teCancVinculoPgto
};

// The layout's six-digit code ("110111").
QString TipoEventoToStr(TFiscTipoEvento tipo);
// The type of a code; ok false (and teCCe) for a code the engine does not know.
TFiscTipoEvento StrToTipoEvento(bool& ok, const QString& codigo);
// descEvento, fixed per type ("Cancelamento", "Carta de Correcao", ...).
QString DescricaoEvento(TFiscTipoEvento tipo);
// The group element inside detEvento of a CT-e event ("evCancCTe", "evCCeCTe", ...); empty
// for types of the MDF-e.
QString GrupoEventoCTe(TFiscTipoEvento tipo);
// Event types that go to the document's authorizer (service "RecepcaoEvento"); the others go to
// "RecepcaoEventoAN".
bool EventoDaAutorizadora(TFiscTipoEvento tipo);

}  // namespace tarvo::eventos
