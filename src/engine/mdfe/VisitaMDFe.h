/*
 * Describes the content of infMDFe once, as function templates over a visitor, so the same calls
 * drive both writing and reading of the XML. InfMDFe is the entry point and calls the group
 * templates in layout order. Each group template opens its element with grupo, visits its fields
 * and children, then closes it with fim, so every successful grupo is paired with one fim. Where
 * writing and reading differ, the templates branch on lendo(). The writer omits groups or choices
 * based on the model's contents, while the reader tries every alternative as optional.
 */
#pragma once

#include "engine/mdfe/TMDFe.h"
#include "engine/xml/GeradorXml.h"

// The content of infMDFe described once, walked by the XML writer and by the XML
// reader. A visitor V offers:
//   lendo()                                   true for the reader
//   campo(tipo, id, tag, min, max, occ, valor&, descricao[, parse])
//   dataHoraFuso(id, tag, occ, valor&, descricao)   date-time with the UF offset
//   cnpjCpf(id, valor&, ocorrencia[, tagCnpj, tagCpf])   the CNPJ/CPF choice
//   grupo(tag[, escrever]) -> bool, then fim()
//   atributo(nome, valor&)                    attribute of the group just opened
//   lista(tag, itens&, funcao)                one group per item
//   valores(id, tag, min, max, textos&, descricao)   a repeated leaf element
// Element order, sizes and occurrences follow the MDF-e 3.00 layout and its road modal.
namespace tarvo::mdfe::visita {

using T = xml::TFiscTipoCampo;

// An indicator whose only value is "1" (absent otherwise).
template <class V>
void Indicador(V& v, const char* id, const char* tag, bool& valor, const char* descricao)
{
    // On writing, true maps to "1" and false to an empty text passed as optional, so a false flag
    // is left out. On reading, the flag is set only when the text read is exactly "1", so an
    // absent element and "0" both give false.
    QString texto = valor ? QStringLiteral("1") : QString();
    v.campo(T::tcStr, id, tag, 1, 1, 0, texto, descricao);
    if (v.lendo())
        valor = texto == u"1";
}

template <class V>
void Lacres(V& v, const char* tag, QList<TLacre>& itens)
{
    // Each seal becomes one group under `tag` holding a required nLacre. The same helper serves
    // lacRodo, lacUnidTransp, lacUnidCarga and the manifest's lacres.
    v.lista(tag, itens, [&](TLacre& l) { v.campo(T::tcStr, "#001", "nLacre", 1, 60, 1, l.nLacre, "Número do lacre"); });
}

template <class V>
void Ide(V& v, TIde& ide)
{
    // The calls run in the layout's order for ide, so reordering them changes the element order in
    // the XML. tpTransp alone is optional here (occurrence 0); RegrasDeNegocioMDFe rejects it for
    // own-cargo issuers.
    v.campo(T::tcInt, "#005", "cUF", 2, 2, 1, ide.cUF, "Código da UF do emitente");
    v.campo(T::tcStr, "#006", "tpAmb", 1, 1, 1, ide.tpAmb, "Tipo do ambiente");
    v.campo(T::tcStr, "#007", "tpEmit", 1, 1, 1, ide.tpEmit, "Tipo do emitente");
    v.campo(T::tcStr, "#008", "tpTransp", 1, 1, 0, ide.tpTransp, "Tipo do transportador");
    v.campo(T::tcInt, "#009", "mod", 2, 2, 1, ide.mod, "Modelo do manifesto");
    v.campo(T::tcInt, "#010", "serie", 1, 3, 1, ide.serie, "Série do manifesto");
    v.campo(T::tcInt, "#011", "nMDF", 1, 9, 1, ide.nMDF, "Número do manifesto");
    // cMDF is declared with eight digits as both its minimum and its maximum size.
    v.campo(T::tcInt, "#012", "cMDF", 8, 8, 1, ide.cMDF, "Código numérico que compõe a chave de acesso");
    v.campo(T::tcInt, "#013", "cDV", 1, 1, 1, ide.cDV, "Dígito verificador da chave de acesso");
    v.campo(T::tcStr, "#014", "modal", 1, 1, 1, ide.modal, "Modalidade de transporte");
    v.dataHoraFuso("#015", "dhEmi", 1, ide.dhEmi, "Data e hora de emissão do manifesto");
    v.campo(T::tcStr, "#016", "tpEmis", 1, 1, 1, ide.tpEmis, "Forma de emissão do manifesto");
    v.campo(T::tcStr, "#017", "procEmi", 1, 1, 1, ide.procEmi, "Processo de emissão");
    v.campo(T::tcStr, "#018", "verProc", 1, 20, 1, ide.verProc, "Versão do processo de emissão");
    v.campo(T::tcStr, "#019", "UFIni", 2, 2, 1, ide.UFIni, "Sigla da UF do carregamento");
    v.campo(T::tcStr, "#020", "UFFim", 2, 2, 1, ide.UFFim, "Sigla da UF do descarregamento");
    // Each loading municipality and each route UF is one repeated group; an empty list visits
    // nothing.
    v.lista("infMunCarrega", ide.infMunCarrega, [&](TinfMunCarrega& m) {
        v.campo(T::tcInt, "#022", "cMunCarrega", 7, 7, 1, m.cMunCarrega, "Código do município de carregamento");
        v.campo(T::tcStr, "#023", "xMunCarrega", 2, 60, 1, m.xMunCarrega, "Nome do município de carregamento");
    });
    v.lista("infPercurso", ide.infPercurso,
            [&](TinfPercurso& p) { v.campo(T::tcStr, "#025", "UFPer", 2, 2, 1, p.UFPer, "Sigla da UF de percurso"); });
    // dhIniViagem is optional, unlike dhEmi. Both go through dataHoraFuso, so the UF's time offset
    // is applied.
    v.dataHoraFuso("#026", "dhIniViagem", 0, ide.dhIniViagem, "Data e hora previstas do início da viagem");
}

template <class V>
void Emit(V& v, TEmit& e)
{
    // When grupo returns false, the function returns without calling fim. The nested enderEmit is
    // closed before emit, which keeps the opens and closes balanced.
    if (!v.grupo("emit"))
        return;
    // cnpjCpf chooses between the CNPJ and CPF elements for the single CNPJCPF text, which is
    // required here.
    v.cnpjCpf("#028", e.CNPJCPF, 1);
    v.campo(T::tcStr, "#030", "IE", 2, 14, 0, e.IE, "Inscrição estadual");
    v.campo(T::tcStr, "#031", "xNome", 2, 60, 1, e.xNome, "Razão social ou nome");
    v.campo(T::tcStr, "#032", "xFant", 1, 60, 0, e.xFant, "Nome fantasia");
    if (v.grupo("enderEmit")) {
        TEnderEmit& d = e.enderEmit;
        v.campo(T::tcStr, "#034", "xLgr", 2, 60, 1, d.xLgr, "Logradouro");
        v.campo(T::tcStr, "#035", "nro", 1, 60, 1, d.nro, "Número");
        v.campo(T::tcStr, "#036", "xCpl", 1, 60, 0, d.xCpl, "Complemento");
        v.campo(T::tcStr, "#037", "xBairro", 2, 60, 1, d.xBairro, "Bairro");
        v.campo(T::tcInt, "#038", "cMun", 7, 7, 1, d.cMun, "Código do município");
        v.campo(T::tcStr, "#039", "xMun", 2, 60, 1, d.xMun, "Nome do município");
        v.campo(T::tcStr, "#040", "CEP", 8, 8, 0, d.CEP, "CEP");
        v.campo(T::tcStr, "#041", "UF", 2, 2, 1, d.UF, "Sigla da UF");
        v.campo(T::tcStr, "#042", "fone", 7, 12, 0, d.fone, "Telefone");
        v.campo(T::tcStr, "#043", "email", 1, 60, 0, d.email, "Endereço de email");
        v.fim();
    }
    v.fim();
}

template <class V>
void Proprietario(V& v, TProp& p)
{
    // The second argument of grupo is !xNome.isEmpty(). On writing, an owner without a name is
    // therefore left out together with its CNPJ/CPF, RNTRC and other fields.
    if (!v.grupo("prop", !p.xNome.isEmpty()))
        return;
    v.cnpjCpf("#001", p.CNPJCPF, 1);
    v.campo(T::tcStr, "#002", "RNTRC", 8, 8, 1, p.RNTRC, "RNTRC do proprietário");
    v.campo(T::tcStr, "#003", "xNome", 2, 60, 1, p.xNome, "Razão social ou nome do proprietário");
    // IE has a minimum size of zero yet occurrence 1, so even an empty IE is visited as required.
    v.campo(T::tcStr, "#004", "IE", 0, 14, 1, p.IE, "Inscrição estadual do proprietário");
    v.campo(T::tcStr, "#005", "UF", 2, 2, 1, p.UF, "UF do proprietário");
    v.campo(T::tcStr, "#006", "tpProp", 1, 1, 1, p.tpProp, "Tipo do proprietário");
    v.fim();
}

template <class V>
void Veiculo(V& v, TVeiculo& vei, bool tracao)
{
    // Visits only the vehicle's fields; the caller opens veicTracao, or each veicReboque item,
    // around it.
    v.campo(T::tcStr, "#001", "cInt", 1, 10, 0, vei.cInt, "Código interno do veículo");
    v.campo(T::tcStr, "#002", "placa", 7, 7, 1, vei.placa, "Placa do veículo");
    v.campo(T::tcStr, "#003", "RENAVAM", 9, 11, 0, vei.RENAVAM, "RENAVAM do veículo");
    v.campo(T::tcInt, "#004", "tara", 1, 6, 1, vei.tara, "Tara em KG");
    // capKG is optional for the traction vehicle and required for a trailer. Drivers and tpRod are
    // visited only for the traction vehicle.
    v.campo(T::tcInt, "#005", "capKG", 1, 6, tracao ? 0 : 1, vei.capKG, "Capacidade em KG");
    v.campo(T::tcInt, "#006", "capM3", 1, 3, 0, vei.capM3, "Capacidade em M3");
    Proprietario(v, vei.prop);
    if (tracao) {
        v.lista("condutor", vei.condutor, [&](TCondutorMDFe& c) {
            v.campo(T::tcStr, "#008", "xNome", 2, 60, 1, c.xNome, "Nome do condutor");
            v.campo(T::tcStr, "#009", "CPF", 11, 11, 1, c.CPF, "CPF do condutor");
        });
        v.campo(T::tcStr, "#010", "tpRod", 2, 2, 1, vei.tpRod, "Tipo de rodado");
    }
    v.campo(T::tcStr, "#011", "tpCar", 2, 2, 1, vei.tpCar, "Tipo de carroceria");
    v.campo(T::tcStr, "#012", "UF", 2, 2, 0, vei.UF, "UF de licenciamento do veículo");
}

// The payer or contracting party: CPF, CNPJ or the foreigner's identification.
template <class V>
void Identificacao(V& v, QString& cnpjCpf, QString& idEstrangeiro)
{
    // On writing, a foreign identification takes precedence: only idEstrangeiro is written, as
    // required, and the CNPJ/CPF is skipped even if it is set.
    if (!idEstrangeiro.isEmpty() && !v.lendo()) {
        v.campo(T::tcStr, "#002", "idEstrangeiro", 2, 20, 1, idEstrangeiro, "Identificação do estrangeiro");
        return;
    }
    // Otherwise, on writing, the CNPJ/CPF is required and idEstrangeiro follows as optional. On
    // reading, both are tried as optional, because the XML may carry either one.
    v.cnpjCpf("#001", cnpjCpf, v.lendo() ? 0 : 1);
    v.campo(T::tcStr, "#002", "idEstrangeiro", 2, 20, 0, idEstrangeiro, "Identificação do estrangeiro");
}

template <class V>
void InfPag(V& v, TinfPag& p)
{
    v.campo(T::tcStr, "#001", "xNome", 2, 60, 0, p.xNome, "Nome do responsável pelo pagamento");
    // The identification sits between xNome and Comp, following the payment group's element order.
    Identificacao(v, p.CNPJCPF, p.idEstrangeiro);
    v.lista("Comp", p.Comp, [&](TComp& c) {
        v.campo(T::tcStr, "#004", "tpComp", 2, 2, 1, c.tpComp, "Tipo do componente");
        v.campo(T::tcDe2, "#005", "vComp", 1, 13, 1, c.vComp, "Valor do componente");
        v.campo(T::tcStr, "#006", "xComp", 2, 60, 0, c.xComp, "Descrição do componente");
    });
    v.campo(T::tcDe2, "#007", "vContrato", 1, 13, 1, p.vContrato, "Valor total do contrato");
    // indAltoDesemp and indAntecipaAdiant exist only as "1"; Indicador leaves a false flag out.
    Indicador(v, "#008", "indAltoDesemp", p.indAltoDesemp, "Indicador de alto desempenho");
    v.campo(T::tcStr, "#009", "indPag", 1, 1, 1, p.indPag, "Indicador da forma de pagamento");
    v.campo(T::tcDe2, "#010", "vAdiant", 1, 13, 0, p.vAdiant, "Valor do adiantamento");
    Indicador(v, "#011", "indAntecipaAdiant", p.indAntecipaAdiant, "Indicador de antecipação do adiantamento");
    v.lista("infPrazo", p.infPrazo, [&](TinfPrazo& pr) {
        v.campo(T::tcInt, "#013", "nParcela", 3, 3, 1, pr.nParcela, "Número da parcela");
        v.campo(T::tcDat, "#014", "dVenc", 10, 10, 1, pr.dVenc, "Data de vencimento");
        v.campo(T::tcDe2, "#015", "vParcela", 1, 13, 1, pr.vParcela, "Valor da parcela");
    });
    v.campo(T::tcStr, "#016", "tpAntecip", 1, 1, 0, p.tpAntecip, "Tipo de permissão de antecipação");
    // infBanc holds a single choice. On writing, the first non-empty option wins, in the order
    // bank, IPEF, PIX. PIX is the fallback even when empty, visited as required. E.g. codBanco
    // empty and CNPJIPEF set gives ipef true and pix false. A codAgencia without codBanco does not
    // select the bank. On reading, all three flags are true and every field is optional.
    if (v.grupo("infBanc")) {
        TinfBanc& b = p.infBanc;
        const bool banco = !b.codBanco.isEmpty() || v.lendo();
        const bool ipef = (!banco && !b.CNPJIPEF.isEmpty()) || v.lendo();
        const bool pix = (!banco && !ipef) || v.lendo();
        if (banco) {
            v.campo(T::tcStr, "#018", "codBanco", 3, 5, v.lendo() ? 0 : 1, b.codBanco, "Número do banco");
            v.campo(T::tcStr, "#019", "codAgencia", 1, 10, v.lendo() ? 0 : 1, b.codAgencia, "Número da agência");
        }
        // CNPJIPEF goes through cnpjCpf with the same tag for both choices, so only that one
        // element name is ever used.
        if (ipef)
            v.cnpjCpf("#020", b.CNPJIPEF, 0, "CNPJIPEF", "CNPJIPEF");
        if (pix)
            v.campo(T::tcStr, "#021", "PIX", 2, 60, v.lendo() ? 0 : 1, b.PIX, "Chave PIX");
        v.fim();
    }
}

template <class V>
void InfANTT(V& v, TinfANTT& a)
{
    if (!v.grupo("infANTT"))
        return;
    // RNTRC is optional in the layout; ProblemasDoManifesto requires it for carriers of
    // third-party cargo.
    v.campo(T::tcStr, "#001", "RNTRC", 8, 8, 0, a.RNTRC, "RNTRC do emitente");
    v.lista("infCIOT", a.infCIOT, [&](TinfCIOT& c) {
        v.campo(T::tcStr, "#003", "CIOT", 12, 12, 0, c.CIOT, "Código identificador da operação de transporte");
        v.cnpjCpf("#004", c.CNPJCPF, 1);
    });
    TvalePed& vp = a.valePed;
    // valePed is written only when there is at least one disp item.
    if (v.grupo("valePed", !vp.disp.isEmpty())) {
        v.lista("disp", vp.disp, [&](Tdisp& d) {
            v.campo(T::tcStr, "#007", "CNPJForn", 14, 14, 1, d.CNPJForn, "CNPJ da fornecedora do vale-pedágio");
            // The payer's CNPJ/CPF, written as CNPJPg or CPFPg, is visited when it is set or when
            // reading.
            if (!d.CNPJCPFPg.isEmpty() || v.lendo())
                v.cnpjCpf("#008", d.CNPJCPFPg, 0, "CNPJPg", "CPFPg");
            v.campo(T::tcStr, "#009", "nCompra", 1, 20, 0, d.nCompra, "Número do comprovante de compra");
            v.campo(T::tcDe2, "#010", "vValePed", 1, 13, 1, d.vValePed, "Valor do vale-pedágio");
            v.campo(T::tcStr, "#011", "tpValePed", 2, 2, 0, d.tpValePed, "Tipo do vale-pedágio");
        });
        // The axle count passes through a local categCombVeic text. On writing, 3 axles give "04",
        // while 0 or 1 axle gives an empty optional element. On reading, "04" turns back into 3
        // axles through EixosDaCategoria, and an unknown code gives 0.
        QString categoria = CategoriaCombinacaoVeicular(vp.eixos);
        v.campo(T::tcStr, "#012", "categCombVeic", 2, 2, 0, categoria, "Categoria de combinação veicular");
        if (v.lendo())
            vp.eixos = EixosDaCategoria(categoria);
        v.fim();
    }
    v.lista("infContratante", a.infContratante, [&](TinfContratante& c) {
        v.campo(T::tcStr, "#014", "xNome", 2, 60, 0, c.xNome, "Nome do contratante");
        Identificacao(v, c.CNPJCPF, c.idEstrangeiro);
        // infContrato is written only when a contract number is set; both of its fields are then
        // required.
        if (v.grupo("infContrato", !c.NroContrato.isEmpty())) {
            v.campo(T::tcStr, "#016", "NroContrato", 1, 20, 1, c.NroContrato, "Número do contrato");
            v.campo(T::tcDe2, "#017", "vContratoGlobal", 1, 13, 1, c.vContratoGlobal, "Valor global do contrato");
            v.fim();
        }
    });
    // Each payment item is visited by InfPag inside its own infPag group.
    v.lista("infPag", a.infPag, [&](TinfPag& p) { InfPag(v, p); });
    v.fim();
}

template <class V>
void Rodo(V& v, Trodo& r)
{
    // The road group's children follow the layout order: infANTT, traction vehicle, trailers, port
    // scheduling code, then seals.
    if (!v.grupo("rodo"))
        return;
    InfANTT(v, r.infANTT);
    if (v.grupo("veicTracao")) {
        Veiculo(v, r.veicTracao, true);
        v.fim();
    }
    // Trailers are visited with tracao false. The limit of three is checked in
    // ProblemasDoManifesto, not here.
    v.lista("veicReboque", r.veicReboque, [&](TVeiculo& vei) { Veiculo(v, vei, false); });
    v.campo(T::tcStr, "#030", "codAgPorto", 0, 16, 0, r.codAgPorto, "Código de agendamento no porto");
    Lacres(v, "lacRodo", r.lacRodo);
    v.fim();
}

template <class V>
void InfModal(V& v, TMDFe& m)
{
    if (!v.grupo("infModal"))
        return;
    // versaoModal is a local fixed at "3.00". On writing, this value is emitted; on reading, the
    // value read lands in this local and is discarded.
    QString versao = QStringLiteral("3.00");
    v.atributo("versaoModal", versao);
    // Only Rodo is visited inside infModal, whatever ide.modal holds.
    Rodo(v, m.rodo);
    v.fim();
}

template <class V>
void Unidades(V& v, QList<TinfUnidTransp>& unidades)
{
    // Each transport unit holds its seals and its own list of cargo units, and each cargo unit
    // holds its seals. A unit's qtdRat comes after its nested cargo units.
    v.lista("infUnidTransp", unidades, [&](TinfUnidTransp& u) {
        v.campo(T::tcStr, "#001", "tpUnidTransp", 1, 1, 1, u.tpUnidTransp, "Tipo da unidade de transporte");
        v.campo(T::tcStr, "#002", "idUnidTransp", 1, 20, 1, u.idUnidTransp, "Identificação da unidade de transporte");
        Lacres(v, "lacUnidTransp", u.lacUnidTransp);
        v.lista("infUnidCarga", u.infUnidCarga, [&](TinfUnidCarga& c) {
            v.campo(T::tcStr, "#004", "tpUnidCarga", 1, 1, 1, c.tpUnidCarga, "Tipo da unidade de carga");
            v.campo(T::tcStr, "#005", "idUnidCarga", 1, 20, 1, c.idUnidCarga, "Identificação da unidade de carga");
            Lacres(v, "lacUnidCarga", c.lacUnidCarga);
            v.campo(T::tcDe2, "#006", "qtdRat", 1, 3, 0, c.qtdRat, "Quantidade rateada");
        });
        v.campo(T::tcDe2, "#007", "qtdRat", 1, 3, 0, u.qtdRat, "Quantidade rateada");
    });
}

template <class V>
void Documentos(V& v, const char* tag, const char* tagChave, QList<TDocTransportado>& docs, bool codigoBarras)
{
    v.lista(tag, docs, [&](TDocTransportado& d) {
        // tagChave names the key element (chCTe, chNFe or chMDFe), which is required with exactly
        // 44 characters.
        v.campo(T::tcStr, "#001", tagChave, 44, 44, 1, d.chave, "Chave de acesso do documento");
        // SegCodBarra is visited only for the CT-e and NF-e lists. For carried MDF-e, codigoBarras
        // is false, so a SegCodBarra set there is neither written nor read.
        if (codigoBarras)
            v.campo(T::tcStr, "#002", "SegCodBarra", 36, 36, 0, d.SegCodBarra, "Segundo código de barras");
        Indicador(v, "#003", "indReentrega", d.indReentrega, "Indicador de reentrega");
        Unidades(v, d.infUnidTransp);
        v.lista("peri", d.peri, [&](Tperi& p) {
            v.campo(T::tcStr, "#005", "nONU", 4, 4, 1, p.nONU, "Número ONU/UN");
            v.campo(T::tcStr, "#006", "xNomeAE", 1, 150, 0, p.xNomeAE, "Nome apropriado para embarque");
            v.campo(T::tcStr, "#007", "xClaRisco", 1, 40, 0, p.xClaRisco, "Classe de risco");
            v.campo(T::tcStr, "#008", "grEmb", 1, 6, 0, p.grEmb, "Grupo de embalagem");
            v.campo(T::tcStr, "#009", "qTotProd", 1, 20, 1, p.qTotProd, "Quantidade total do produto");
            v.campo(T::tcStr, "#010", "qVolTipo", 1, 60, 0, p.qVolTipo, "Quantidade e tipo de volumes");
        });
    });
}

template <class V>
void InfDoc(V& v, TinfDoc& d)
{
    if (!v.grupo("infDoc"))
        return;
    // For each unloading municipality, the CT-e, NF-e and carried MDF-e lists follow in that
    // order, each under its own element and key tag.
    v.lista("infMunDescarga", d.infMunDescarga, [&](TinfMunDescarga& m) {
        v.campo(T::tcInt, "#045", "cMunDescarga", 7, 7, 1, m.cMunDescarga, "Código do município de descarregamento");
        v.campo(T::tcStr, "#046", "xMunDescarga", 2, 60, 1, m.xMunDescarga, "Nome do município de descarregamento");
        Documentos(v, "infCTe", "chCTe", m.infCTe, true);
        Documentos(v, "infNFe", "chNFe", m.infNFe, true);
        Documentos(v, "infMDFeTransp", "chMDFe", m.infMDFeTransp, false);
    });
    v.fim();
}

template <class V>
void Seguros(V& v, QList<TSeg>& seguros)
{
    // On writing, items with an insurer name are copied out and only the copy is listed, so items
    // without one never reach the XML and the model stays untouched. On reading, the list is
    // filled in place.
    QList<TSeg> comSeguradora;
    if (!v.lendo())
        for (const TSeg& s : std::as_const(seguros))
            if (!s.xSeg.isEmpty())
                comSeguradora << s;
    v.lista("seg", v.lendo() ? seguros : comSeguradora, [&](TSeg& s) {
        if (v.grupo("infResp")) {
            v.campo(T::tcStr, "#001", "respSeg", 1, 1, 1, s.respSeg, "Responsável pelo seguro");
            // The responsible party's CNPJ/CPF is visited when it is set or when reading.
            if (!s.CNPJCPF.isEmpty() || v.lendo())
                v.cnpjCpf("#002", s.CNPJCPF, 0);
            v.fim();
        }
        // infSeg is flagged on xSeg. On writing, every listed item has it, since the filter above
        // kept only those.
        if (v.grupo("infSeg", !s.xSeg.isEmpty())) {
            v.campo(T::tcStr, "#004", "xSeg", 1, 30, 1, s.xSeg, "Nome da seguradora");
            // The insurer's document uses the CNPJ tag for both choices, so no CPF element is
            // produced.
            v.cnpjCpf("#005", s.CNPJ, 1, "CNPJ", "CNPJ");
            v.fim();
        }
        v.campo(T::tcStr, "#006", "nApol", 1, 20, 0, s.nApol, "Número da apólice");
        // Each averbação number becomes one repeated nAver element.
        v.valores("#007", "nAver", 1, 40, s.nAver, "Número da averbação");
    });
}

template <class V>
void LocalLotacao(V& v, const char* tag, TLocalLotacao& l)
{
    if (!v.grupo(tag))
        return;
    // On writing, CEP and coordinates exclude each other. A non-empty CEP is written as required
    // and the coordinates are skipped; without a CEP, latitude and longitude are both written as
    // required. On reading, all three are tried as optional.
    const bool cep = !l.CEP.isEmpty() || v.lendo();
    if (cep)
        v.campo(T::tcStr, "#001", "CEP", 8, 8, v.lendo() ? 0 : 1, l.CEP, "CEP");
    if (!cep || v.lendo()) {
        v.campo(T::tcStr, "#002", "latitude", 1, 20, v.lendo() ? 0 : 1, l.latitude, "Latitude");
        v.campo(T::tcStr, "#003", "longitude", 1, 20, v.lendo() ? 0 : 1, l.longitude, "Longitude");
    }
    v.fim();
}

template <class V>
void ProdPred(V& v, TprodPred& p)
{
    // prodPred is written only when xProd is set; ProblemasDoManifesto requires it for the road
    // modal.
    if (!v.grupo("prodPred", !p.xProd.isEmpty()))
        return;
    v.campo(T::tcStr, "#001", "tpCarga", 2, 2, 1, p.tpCarga, "Tipo de carga");
    v.campo(T::tcStr, "#002", "xProd", 1, 120, 1, p.xProd, "Descrição do produto predominante");
    v.campo(T::tcStr, "#003", "cEAN", 0, 14, 0, p.cEAN, "GTIN do produto");
    v.campo(T::tcStr, "#004", "NCM", 2, 8, 0, p.NCM, "Código NCM");
    // infLotacao depends only on the loading place: a CEP or a latitude there opens it. A
    // longitude alone, or a filled unloading place, does not. Once the group is open, both places
    // are visited.
    const bool lotacao = !p.infLocalCarrega.CEP.isEmpty() || !p.infLocalCarrega.latitude.isEmpty();
    if (v.grupo("infLotacao", lotacao)) {
        LocalLotacao(v, "infLocalCarrega", p.infLocalCarrega);
        LocalLotacao(v, "infLocalDescarrega", p.infLocalDescarrega);
        v.fim();
    }
    v.fim();
}

template <class V>
void Tot(V& v, TTot& t)
{
    if (!v.grupo("tot"))
        return;
    // The document counts are optional; vCarga uses two decimals and qCarga four.
    v.campo(T::tcInt, "#001", "qCTe", 1, 6, 0, t.qCTe, "Quantidade de CT-e");
    v.campo(T::tcInt, "#002", "qNFe", 1, 6, 0, t.qNFe, "Quantidade de NF-e");
    v.campo(T::tcInt, "#003", "qMDFe", 1, 6, 0, t.qMDFe, "Quantidade de MDF-e");
    v.campo(T::tcDe2, "#004", "vCarga", 1, 13, 1, t.vCarga, "Valor total da carga");
    v.campo(T::tcStr, "#005", "cUnid", 2, 2, 1, t.cUnid, "Unidade de medida do peso");
    v.campo(T::tcDe4, "#006", "qCarga", 1, 11, 1, t.qCarga, "Peso bruto total");
    v.fim();
}

// The groups inside infMDFe.
template <class V>
void InfMDFe(V& v, TMDFe& m)
{
    // The groups are visited here in the order they appear under infMDFe. The Id attribute,
    // infMDFeSupl, procMDFe and the signature are not part of this walk.
    if (v.grupo("ide")) {
        Ide(v, m.ide);
        v.fim();
    }
    Emit(v, m.emit);
    InfModal(v, m);
    InfDoc(v, m.infDoc);
    Seguros(v, m.seg);
    ProdPred(v, m.prodPred);
    Tot(v, m.tot);
    Lacres(v, "lacres", m.lacres);
    v.lista("autXML", m.autXML, [&](TautXML& a) { v.cnpjCpf("#060", a.CNPJCPF, 1); });
    // infAdic appears when either text is set, and each text inside it is optional.
    if (v.grupo("infAdic", !m.infAdic.infAdFisco.isEmpty() || !m.infAdic.infCpl.isEmpty())) {
        v.campo(T::tcStr, "#062", "infAdFisco", 1, 2000, 0, m.infAdic.infAdFisco, "Informações adicionais ao fisco");
        v.campo(T::tcStr, "#063", "infCpl", 1, 5000, 0, m.infAdic.infCpl, "Informações complementares");
        v.fim();
    }
    TinfRespTec& r = m.infRespTec;
    // infRespTec is keyed on the CNPJ; its contact fields are then required.
    if (v.grupo("infRespTec", !r.CNPJ.isEmpty())) {
        v.cnpjCpf("#065", r.CNPJ, 1, "CNPJ", "CNPJ");
        v.campo(T::tcStr, "#066", "xContato", 2, 60, 1, r.xContato, "Nome da pessoa a ser contatada");
        v.campo(T::tcStr, "#067", "email", 6, 60, 1, r.email, "Email da pessoa jurídica a ser contatada");
        v.campo(T::tcStr, "#068", "fone", 7, 12, 1, r.fone, "Telefone da pessoa jurídica a ser contatada");
        // When writing without a hash, both CSRT fields receive occurrence -1. On reading, or when
        // a hash is set, they receive 0.
        const int comCsrt = r.hashCSRT.isEmpty() && !v.lendo() ? -1 : 0;
        v.campo(T::tcInt, "#069", "idCSRT", 3, 3, comCsrt, r.idCSRT, "Identificador do CSRT");
        v.campo(T::tcStr, "#070", "hashCSRT", 28, 28, comCsrt, r.hashCSRT, "Hash do CSRT");
        v.fim();
    }
}

}  // namespace tarvo::mdfe::visita
