#pragma once

#include "engine/cte/TCTe.h"

#include <QList>
#include <QString>

// The contents of the DACTE fields, derived from the document.
namespace tarvo::impressao {

QString DescricaoTipoCTe(cte::TpcteTipoCTe tipo);
QString DescricaoTipoServico(cte::TpcteTipoServico tipo);
QString DescricaoModal(cte::TpcteModal modal);
QString DescricaoRespSeg(cte::TpcteRspSeg responsavel);
// CST of the ICMS group and its description, e.g. "00 - TRIBUTAÇÃO NORMAL DO ICMS".
QString ClassificacaoTributaria(const cte::TICMS& icms);

// The taker: toma4 when given, else the party toma3 points to.
const cte::TParticipante& Tomador(const cte::TCTe& cte);
// "street, number, complement, district".
QString EnderecoParticipante(const cte::TEndereco& e);

// One line of "DOCUMENTOS ORIGINÁRIOS".
struct LinhaDocumento {
    QString tipo, emitente, serieNumero;
};
QList<LinhaDocumento> DocumentosOriginarios(const cte::TCTe& cte);

// The five quantity boxes (gross, calculation and measured weight in kg, cubage, volumes).
struct Quantidades {
    QString pesoBruto, pesoBase, pesoAferido, cubagem, volumes;
};
Quantidades QuantidadesCarga(const cte::TInfCarga& carga, int casas);

// A document issued in FS-DA contingency and not yet authorized: its DACTE carries the second
// barcode "Dados do CT-e".
bool ImpressoEmFSDA(const cte::TCTe& cte);
// The 36 digits of "Dados do CT-e": UF code of the recipient (else the sender; the taker on
// model 67; 99 abroad), emission form, its CNPJ or CPF (zeros abroad), the total of the service
// in cents, 1/2 for own ICMS and for ICMS by substitution, day of emission, modulus-11 digit.
QString DadosCTeFSDA(const cte::TCTe& cte);

}  // namespace tarvo::impressao
