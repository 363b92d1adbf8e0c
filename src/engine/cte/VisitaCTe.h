/*
 * Describes the content of a CT-e's infCte once, as function templates over a visitor, so that
 * writing and reading walk the same fields in the same order. Each function opens its group with
 * v.grupo and calls v.fim only when that call returned true, visiting its fields in layout order
 * in between. InfCte at the end calls the others in document order and picks the CT-e or CT-e OS
 * shape from ide.mod. The occurrence argument of campo is 1 for a required field, 0 for an
 * optional one and -1 for one the current case forbids. Values that the writer transforms are
 * visited through local copies and stored back when reading.
 */
#pragma once

#include "engine/cte/TCTe.h"
#include "engine/xml/GeradorXml.h"

// The content of infCte described once, walked by the XML writer and by the
// XML reader. A visitor V offers:
//   lendo()                                   true for the reader
//   campo(tipo, id, tag, min, max, occ, valor&, descricao[, parse])
//   dataHoraFuso(id, tag, occ, valor&, descricao)   date-time with the UF offset
//   cnpjCpf(id, valor&[, cPais])              the CNPJ/CPF pair
//   grupo(tag[, escrever[, descartaVazio]]) -> bool, then fim()
//   atributo(nome, valor&)                    attribute of the group just opened
//   lista(tag, itens&, funcao)                one group per item
// Element order, sizes and occurrences follow the CT-e 4.00 layout.
namespace tarvo::cte::visita {

using T = xml::TFiscTipoCampo;

template <class V>
void Endereco(V& v, TEndereco& e, bool emitente)
{
    // A foreign address goes out with the municipality "EXTERIOR" of the UF "EX".
    const bool exterior = !v.lendo() && !emitente && e.cPais != 0 && e.cPais != 1058;
    int cMun = exterior ? 9999999 : e.cMun;
    QString xMun = exterior ? QStringLiteral("EXTERIOR") : e.xMun;
    QString UF = exterior ? QStringLiteral("EX") : e.UF;
    v.campo(T::tcStr, "#001", "xLgr", 2, 255, 1, e.xLgr, "Logradouro");
    v.campo(T::tcStr, "#002", "nro", 1, 60, 1, e.nro, "Número");
    v.campo(T::tcStr, "#003", "xCpl", 1, 60, 0, e.xCpl, "Complemento");
    v.campo(T::tcStr, "#004", "xBairro", 2, 60, 1, e.xBairro, "Bairro");
    v.campo(T::tcInt, "#005", "cMun", 7, 7, 1, cMun, "Código do município");
    v.campo(T::tcStr, "#006", "xMun", 2, 60, 1, xMun, "Nome do município");
    v.campo(T::tcInt, "#007", "CEP", 8, 8, 0, e.CEP, "CEP");
    v.campo(T::tcStr, "#008", "UF", 2, 2, 1, UF, "Sigla da UF");
    // The emitter's address carries a phone. Other addresses carry a country code and name
    // instead, both optional.
    if (emitente) {
        v.campo(T::tcStr, "#009", "fone", 6, 14, 0, e.fone, "Telefone");
    } else {
        v.campo(T::tcInt, "#009", "cPais", 1, 4, 0, e.cPais, "Código do país");
        v.campo(T::tcStr, "#010", "xPais", 2, 60, 0, e.xPais, "Nome do país");
    }
    // The reader stores the visited municipality fields back into the model; the writer leaves the
    // model untouched.
    if (v.lendo())
        e.cMun = cMun, e.xMun = xMun, e.UF = UF;
}

// sender, forwarder, receiver, recipient and takers share one shape.
struct FormaParte {
    const char* tagEndereco;
    // Whether the party has the optional xFant, fone and ISUF fields. Each is visited only when
    // its flag is set, always in that order.
    bool xFant, fone, isuf;
};

// Visits a party's fields; the caller opens and closes the party's own group.
template <class V>
void Parte(V& v, TParticipante& p, FormaParte forma)
{
    v.cnpjCpf("#001", p.CNPJCPF, p.ender.cPais);
    v.campo(T::tcStr, "#002", "IE", 0, 14, 0, p.IE, "Inscrição estadual");
    v.campo(T::tcStr, "#003", "xNome", 2, 60, 1, p.xNome, "Razão social ou nome");
    if (forma.xFant)
        v.campo(T::tcStr, "#004", "xFant", 2, 60, 0, p.xFant, "Nome fantasia");
    if (forma.fone)
        v.campo(T::tcStr, "#005", "fone", 6, 14, 0, p.fone, "Telefone");
    if (forma.isuf)
        v.campo(T::tcStr, "#006", "ISUF", 8, 9, 0, p.ISUF, "Inscrição na SUFRAMA");
    // The address group sits between ISUF and email, so its place in this sequence must not move.
    if (v.grupo(forma.tagEndereco)) {
        Endereco(v, p.ender, false);
        v.fim();
    }
    v.campo(T::tcStr, "#007", "email", 1, 60, 0, p.email, "Endereço de email");
}

// Visits the fields of ide, with the caller opening and closing the group. os switches between the
// CT-e and CT-e OS layouts, and the field ids keep their CT-e numbering in both.
template <class V>
void Ide(V& v, TIde& ide, bool os)
{
    v.campo(T::tcInt, "#005", "cUF", 2, 2, 1, ide.cUF, "Código da UF do emitente");
    v.campo(T::tcInt, "#006", "cCT", 8, 8, 1, ide.cCT, "Código numérico que compõe a chave de acesso");
    v.campo(T::tcInt, "#007", "CFOP", 4, 4, 1, ide.CFOP, "Código fiscal de operações e prestações");
    v.campo(T::tcStr, "#008", "natOp", 1, 60, 1, ide.natOp, "Natureza da operação");
    v.campo(T::tcInt, "#009", "mod", 2, 2, 1, ide.mod, "Modelo do documento fiscal");
    v.campo(T::tcInt, "#010", "serie", 1, 3, 1, ide.serie, "Série do CT-e");
    v.campo(T::tcInt, "#011", "nCT", 1, 9, 1, ide.nCT, "Número do CT-e");
    v.dataHoraFuso("#012", "dhEmi", 1, ide.dhEmi, "Data e hora de emissão do CT-e");
    v.campo(T::tcStr, "#013", "tpImp", 1, 1, 1, ide.tpImp, "Formato de impressão do DACTE");
    v.campo(T::tcStr, "#014", "tpEmis", 1, 1, 1, ide.tpEmis, "Forma de emissão do CT-e");
    v.campo(T::tcInt, "#015", "cDV", 1, 1, 1, ide.cDV, "Dígito verificador da chave de acesso");
    v.campo(T::tcStr, "#016", "tpAmb", 1, 1, 1, ide.tpAmb, "Tipo do ambiente");
    v.campo(T::tcStr, "#017", "tpCTe", 1, 1, 1, ide.tpCTe, "Tipo do CT-e");
    v.campo(T::tcStr, "#018", "procEmi", 1, 1, 1, ide.procEmi, "Identificador do processo de emissão");
    v.campo(T::tcStr, "#019", "verProc", 1, 20, 1, ide.verProc, "Versão do processo de emissão");
    if (!os)
        v.campo(T::tcStr, "#020", "indGlobalizado", 1, 1, ide.indGlobalizado == TIndicador::tiSim ? 0 : -1,
                ide.indGlobalizado, "Indicador de CT-e globalizado");
    v.campo(T::tcInt, "#021", "cMunEnv", 7, 7, 1, ide.cMunEnv, "Código do município de envio");
    v.campo(T::tcStr, "#022", "xMunEnv", 2, 60, 1, ide.xMunEnv, "Nome do município de envio");
    v.campo(T::tcStr, "#023", "UFEnv", 2, 2, 1, ide.UFEnv, "Sigla da UF de envio");
    v.campo(T::tcStr, "#024", "modal", 2, 2, 1, ide.modal, "Modal");
    v.campo(T::tcStr, "#025", "tpServ", 1, 1, 1, ide.tpServ, "Tipo do serviço");
    // In the OS layout indIEToma follows tpServ. The CT-e layout places it after the retira fields
    // instead.
    if (os)
        v.campo(T::tcStr, "#026", "indIEToma", 1, 1, 1, ide.indIEToma, "Indicador do papel do tomador");
    // Start and end municipalities are required in a CT-e and optional in a CT-e OS.
    const int ocorrenciaMun = os ? 0 : 1;
    v.campo(T::tcInt, "#027", "cMunIni", 7, 7, ocorrenciaMun, ide.cMunIni, "Código do município de início");
    v.campo(T::tcStr, "#028", "xMunIni", 2, 60, ocorrenciaMun, ide.xMunIni, "Nome do município de início");
    v.campo(T::tcStr, "#029", "UFIni", 2, 2, ocorrenciaMun, ide.UFIni, "UF do início da prestação");
    v.campo(T::tcInt, "#030", "cMunFim", 7, 7, ocorrenciaMun, ide.cMunFim, "Código do município de término");
    v.campo(T::tcStr, "#031", "xMunFim", 2, 60, ocorrenciaMun, ide.xMunFim, "Nome do município de término");
    v.campo(T::tcStr, "#032", "UFFim", 2, 2, ocorrenciaMun, ide.UFFim, "UF do término da prestação");
    if (os) {
        // The OS replaces retira and the taker groups with a list of UFs, one infPercurso per
        // item.
        v.lista("infPercurso", ide.infPercurso, [&](TinfPercurso& p) {
            v.campo(T::tcStr, "#033", "UFPer", 2, 2, 1, p.UFPer, "Sigla da UF de percurso");
        });
    } else {
        v.campo(T::tcStr, "#033", "retira", 1, 1, 1, ide.retira, "Indicador se o recebedor retira no aeroporto");
        v.campo(T::tcStr, "#034", "xDetRetira", 1, 160, 0, ide.xDetRetira, "Detalhes do retira");
        v.campo(T::tcStr, "#035", "indIEToma", 1, 1, 1, ide.indIEToma, "Indicador do papel do tomador");
        // toma3 and toma4 exclude each other. A taker of kind tmOutros goes out as toma4 with full
        // identification; any other kind goes out as toma3 with only its code.
        const bool outros = ide.toma03.toma == TpcteTomador::tmOutros;
        if (v.grupo("toma3", !outros)) {
            v.campo(T::tcStr, "#036", "toma", 1, 1, 1, ide.toma03.toma, "Tomador do serviço");
            v.fim();
        }
        if (v.grupo("toma4", outros)) {
            // When reading, finding toma4 is what marks the taker as tmOutros in toma03. When
            // writing, the value is already tmOutros.
            ide.toma03.toma = TpcteTomador::tmOutros;
            v.campo(T::tcStr, "#037", "toma", 1, 1, 1, ide.toma4.toma, "Tomador do serviço");
            TParticipante& p = ide.toma4;
            v.cnpjCpf("#038", p.CNPJCPF, p.ender.cPais);
            v.campo(T::tcStr, "#039", "IE", 0, 14, 0, p.IE, "Inscrição estadual");
            v.campo(T::tcStr, "#040", "xNome", 2, 60, 1, p.xNome, "Razão social ou nome");
            v.campo(T::tcStr, "#041", "xFant", 2, 60, 0, p.xFant, "Nome fantasia");
            v.campo(T::tcStr, "#042", "fone", 6, 14, 0, p.fone, "Telefone");
            if (v.grupo("enderToma")) {
                Endereco(v, p.ender, false);
                v.fim();
            }
            v.campo(T::tcStr, "#043", "email", 1, 60, 0, p.email, "Endereço de email");
            v.fim();
        }
    }
    // Contingency fields are written only when dhCont is set, while the reader always looks for
    // them. Both fields are optional.
    if (!ide.dhCont.isNull() || v.lendo()) {
        v.dataHoraFuso("#044", "dhCont", 0, ide.dhCont, "Data e hora da entrada em contingência");
        v.campo(T::tcStr, "#045", "xJust", 15, 256, 0, ide.xJust, "Justificativa da entrada em contingência");
    }
}

// The three date groups partition TpcteTipoDataPeriodo and the three hour groups partition
// TpcteTipoHorarioIntervalo, so the writer emits exactly one of each. The reader gets tpPer and
// tpHor from whichever group is present.
template <class V>
void Entrega(V& v, TEntrega& e)
{
    using P = TpcteTipoDataPeriodo;
    using H = TpcteTipoHorarioIntervalo;
    if (!v.grupo("Entrega"))
        return;
    if (v.grupo("semData", e.tpPer == P::tdSemData)) {
        v.campo(T::tcStr, "#001", "tpPer", 1, 1, 1, e.tpPer, "Tipo de data/período programado");
        v.fim();
    }
    if (v.grupo("comData", e.tpPer == P::tdNaData || e.tpPer == P::tdAteData || e.tpPer == P::tdApartirData)) {
        v.campo(T::tcStr, "#002", "tpPer", 1, 1, 1, e.tpPer, "Tipo de data/período programado");
        v.campo(T::tcDat, "#003", "dProg", 10, 10, 1, e.dProg, "Data programada");
        v.fim();
    }
    if (v.grupo("noPeriodo", e.tpPer == P::tdNoPeriodo)) {
        v.campo(T::tcStr, "#004", "tpPer", 1, 1, 1, e.tpPer, "Tipo de data/período programado");
        v.campo(T::tcDat, "#005", "dIni", 10, 10, 1, e.dIni, "Data inicial");
        v.campo(T::tcDat, "#006", "dFim", 10, 10, 1, e.dFim, "Data final");
        v.fim();
    }
    if (v.grupo("semHora", e.tpHor == H::thSemHorario)) {
        v.campo(T::tcStr, "#007", "tpHor", 1, 1, 1, e.tpHor, "Tipo de hora");
        v.fim();
    }
    if (v.grupo("comHora", e.tpHor == H::thNoHorario || e.tpHor == H::thAteHorario || e.tpHor == H::thApartirHorario)) {
        v.campo(T::tcStr, "#008", "tpHor", 1, 1, 1, e.tpHor, "Tipo de hora");
        v.campo(T::tcHor, "#009", "hProg", 8, 8, 1, e.hProg, "Hora programada");
        v.fim();
    }
    if (v.grupo("noInter", e.tpHor == H::thNoIntervalo)) {
        v.campo(T::tcStr, "#010", "tpHor", 1, 1, 1, e.tpHor, "Tipo de hora");
        v.campo(T::tcHor, "#011", "hIni", 8, 8, 1, e.hIni, "Hora inicial");
        v.campo(T::tcHor, "#012", "hFim", 8, 8, 1, e.hFim, "Hora final");
        v.fim();
    }
    v.fim();
}

// Shared by ObsCont and ObsFisco, which differ only in tag and text limit (160 and 60 characters).
// xCampo is an attribute of each item's group, so it is visited right after the item opens and
// before the text.
template <class V>
void Obs(V& v, const char* tag, QList<TObs>& itens, int maxTexto)
{
    v.lista(tag, itens, [&](TObs& o) {
        v.atributo("xCampo", o.xCampo);
        v.campo(T::tcStr, "#001", "xTexto", 1, maxTexto, 1, o.xTexto, "Conteúdo do campo");
    });
}

template <class V>
void Compl(V& v, TCompl& c, bool os)
{
    // compl is opened with both flags true, so whether it appears is left to the visitor. The same
    // holds for fluxo, infDoc, docAnt, cobr, fat and infTribFed.
    if (!v.grupo("compl", true, true))
        return;
    v.campo(T::tcStr, "#060", "xCaracAd", 1, 15, 0, c.xCaracAd, "Característica adicional do transporte");
    v.campo(T::tcStr, "#061", "xCaracSer", 1, 30, 0, c.xCaracSer, "Característica adicional do serviço");
    v.campo(T::tcStr, "#062", "xEmi", 1, 20, 0, c.xEmi, "Funcionário emissor do CT-e");
    // The OS layout has no fluxo, Entrega, origCalc or destCalc. It keeps only the three
    // characteristics, xObs and the two observation lists.
    if (!os) {
        if (v.grupo("fluxo", true, true)) {
            v.campo(T::tcStr, "#064", "xOrig", 1, 60, 0, c.fluxo.xOrig, "Sigla ou código interno da filial de origem");
            v.lista("pass", c.fluxo.pass, [&](TPass& p) {
                v.campo(T::tcStr, "#066", "xPass", 1, 15, 0, p.xPass, "Sigla ou código interno da filial de passagem");
            });
            v.campo(T::tcStr, "#067", "xDest", 1, 60, 0, c.fluxo.xDest, "Sigla ou código interno da filial de destino");
            v.campo(T::tcStr, "#068", "xRota", 1, 10, 0, c.fluxo.xRota, "Código da rota de entrega");
            v.fim();
        }
        Entrega(v, c.Entrega);
        v.campo(T::tcStr, "#088", "origCalc", 2, 40, 0, c.origCalc, "Município de origem para cálculo do frete");
        v.campo(T::tcStr, "#089", "destCalc", 2, 40, 0, c.destCalc, "Município de destino para cálculo do frete");
    }
    v.campo(T::tcStr, "#090", "xObs", 1, 2000, 0, c.xObs, "Observações gerais");
    Obs(v, "ObsCont", c.ObsCont, 160);
    Obs(v, "ObsFisco", c.ObsFisco, 60);
    v.fim();
}

// Unlike Ide and Parte, Emit opens and closes its own group.
template <class V>
void Emit(V& v, TEmit& e, bool os)
{
    if (!v.grupo("emit"))
        return;
    v.cnpjCpf("#097", e.CNPJ);
    // IE is required for a CT-e OS and optional for a CT-e.
    v.campo(T::tcStr, "#099", "IE", 2, 14, os ? 1 : 0, e.IE, "Inscrição estadual do emitente");
    v.campo(T::tcStr, "#100", "IEST", 2, 14, 0, e.IEST, "Inscrição estadual do substituto tributário");
    v.campo(T::tcStr, "#101", "xNome", 2, 60, 1, e.xNome, "Razão social ou nome do emitente");
    v.campo(T::tcStr, "#102", "xFant", 1, 60, 0, e.xFant, "Nome fantasia");
    if (v.grupo("enderEmit")) {
        // Passing true gives the emitter's address a phone field and exempts it from the
        // foreign-address substitution.
        Endereco(v, e.enderEmit, true);
        v.fim();
    }
    v.campo(T::tcStr, "#114", "CRT", 1, 1, 1, e.CRT, "Código do regime tributário");
    v.fim();
}

template <class V>
void VPrest(V& v, TVPrest& p)
{
    if (!v.grupo("vPrest"))
        return;
    v.campo(T::tcDe2, "#208", "vTPrest", 1, 15, 1, p.vTPrest, "Valor total da prestação do serviço");
    v.campo(T::tcDe2, "#209", "vRec", 1, 15, 1, p.vRec, "Valor a receber");
    v.lista("Comp", p.Comp, [&](TComp& c) {
        v.campo(T::tcStr, "#211", "xNome", 1, 15, 1, c.xNome, "Nome do componente");
        v.campo(T::tcDe2, "#212", "vComp", 1, 15, 1, c.vComp, "Valor do componente");
    });
    v.fim();
}

template <class V>
void Icms(V& v, TICMS& i)
{
    using C = TCSTIcms;
    // Visits CST and records which group was found. SituTrib is set to the group's value first,
    // and only plain codes are parsed back, because "90" stands for cst90, for cstICMSOutraUF and,
    // as written here, for cstICMSSN.
    auto cst = [&](C codigo) {
        i.SituTrib = codigo;
        QString texto = EnumToStr(codigo == C::cstICMSSN ? C::cst90 : codigo);
        v.campo(T::tcStr, "#215", "CST", 2, 2, 1, texto, "Classificação tributária do serviço");
        if (v.lendo() && codigo != C::cstICMSSN && codigo != C::cstICMSOutraUF)
            i.SituTrib = StrToEnum<C>(texto);
    };
    // pRedBC (never, required or optional), vBC, pICMS and vICMS of groups 00, 20 and 90
    auto baseAliquotaValor = [&](int ocorrenciaReducao) {
        v.campo(T::tcDe2, "#220", "pRedBC", 1, 5, ocorrenciaReducao, i.pRedBC, "Percentual de redução da BC");
        v.campo(T::tcDe2, "#221", "vBC", 1, 15, 1, i.vBC, "Valor da BC do ICMS");
        v.campo(T::tcDe2, "#222", "pICMS", 1, 5, 1, i.pICMS, "Alíquota do ICMS");
        v.campo(T::tcDe2, "#223", "vICMS", 1, 15, 1, i.vICMS, "Valor do ICMS");
    };
    // Exactly one CST group is written, chosen by SituTrib; each group's condition tests a
    // different set of values.
    if (!v.grupo("ICMS"))
        return;
    if (v.grupo("ICMS00", i.SituTrib == C::cst00)) {
        cst(C::cst00);
        // Through the argument of baseAliquotaValor, 00 forbids pRedBC, 20 requires it and 90
        // leaves it optional.
        baseAliquotaValor(-1);
        v.fim();
    }
    if (v.grupo("ICMS20", i.SituTrib == C::cst20)) {
        cst(C::cst20);
        baseAliquotaValor(1);
        v.fim();
    }
    // Four situations share the ICMS45 group and are told apart only by the CST text.
    const bool c45 =
        i.SituTrib == C::cst40 || i.SituTrib == C::cst41 || i.SituTrib == C::cst45 || i.SituTrib == C::cst51;
    if (v.grupo("ICMS45", c45)) {
        cst(i.SituTrib);
        v.fim();
    }
    if (v.grupo("ICMS60", i.SituTrib == C::cst60)) {
        cst(C::cst60);
        v.campo(T::tcDe2, "#227", "vBCSTRet", 1, 15, 1, i.vBCSTRet, "Valor da BC do ICMS ST retido");
        v.campo(T::tcDe2, "#228", "vICMSSTRet", 1, 15, 1, i.vICMSSTRet, "Valor do ICMS ST retido");
        v.campo(T::tcDe2, "#229", "pICMSSTRet", 1, 5, 1, i.pICMSSTRet, "Alíquota do ICMS");
        v.campo(T::tcDe2, "#230", "vCred", 1, 15, 0, i.vCred, "Valor do crédito outorgado/presumido");
        v.fim();
    }
    if (v.grupo("ICMS90", i.SituTrib == C::cst90)) {
        cst(C::cst90);
        baseAliquotaValor(0);
        v.campo(T::tcDe2, "#236", "vCred", 1, 15, 0, i.vCred, "Valor do crédito outorgado/presumido");
        v.fim();
    }
    if (v.grupo("ICMSOutraUF", i.SituTrib == C::cstICMSOutraUF)) {
        cst(C::cstICMSOutraUF);
        v.campo(T::tcDe2, "#238", "pRedBCOutraUF", 1, 5, 0, i.pRedBCOutraUF, "Percentual de redução da BC");
        v.campo(T::tcDe2, "#239", "vBCOutraUF", 1, 15, 1, i.vBCOutraUF, "Valor da BC do ICMS");
        v.campo(T::tcDe2, "#240", "pICMSOutraUF", 1, 5, 1, i.pICMSOutraUF, "Alíquota do ICMS");
        v.campo(T::tcDe2, "#241", "vICMSOutraUF", 1, 15, 1, i.vICMSOutraUF, "Valor do ICMS devido outra UF");
        v.fim();
    }
    if (v.grupo("ICMSSN", i.SituTrib == C::cstICMSSN)) {
        cst(C::cstICMSSN);
        v.campo(T::tcStr, "#243", "indSN", 1, 1, 1, i.indSN,
                "Indica se o contribuinte é optante pelo Simples Nacional");
        v.fim();
    }
    v.fim();
}

template <class V>
void IbsCbs(V& v, TIBSCBS& t)
{
    // IBSCBS is written only when CST or cClassTrib is filled.
    if (!v.grupo("IBSCBS", !t.CST.isEmpty() || !t.cClassTrib.isEmpty()))
        return;
    v.campo(T::tcStr, "#001", "CST", 3, 3, 1, t.CST, "Código de situação tributária do IBS/CBS");
    v.campo(T::tcStr, "#002", "cClassTrib", 6, 6, 1, t.cClassTrib, "Código de classificação tributária do IBS/CBS");
    // The bool goes through an int: the writer sends 1 or 0, and the reader sets indDoacao true
    // only when the value read is 1.
    int doacao = t.indDoacao ? 1 : 0;
    v.campo(T::tcInt, "#003", "indDoacao", 1, 1, 0, doacao, "Indicador de doação");
    t.indDoacao = doacao == 1;
    TgIBSCBS& g = t.gIBSCBS;
    // gIBSCBS appears when the base or any of the three rates is non-zero. Inside it, the UF,
    // municipal and CBS subgroups are always opened, with vIBS between the municipal and CBS
    // parts.
    if (v.grupo("gIBSCBS", g.vBC != 0 || g.gIBSUF.pIBS != 0 || g.gIBSMun.pIBS != 0 || g.gCBS.pCBS != 0)) {
        v.campo(T::tcDe2, "#004", "vBC", 1, 15, 1, g.vBC, "Base de cálculo do IBS e da CBS");
        if (v.grupo("gIBSUF")) {
            v.campo(T::tcDe4, "#005", "pIBSUF", 1, 7, 1, g.gIBSUF.pIBS, "Alíquota do IBS de competência da UF");
            v.campo(T::tcDe2, "#006", "vIBSUF", 1, 15, 1, g.gIBSUF.vIBS, "Valor do IBS de competência da UF");
            v.fim();
        }
        if (v.grupo("gIBSMun")) {
            v.campo(T::tcDe4, "#007", "pIBSMun", 1, 7, 1, g.gIBSMun.pIBS, "Alíquota do IBS do município");
            v.campo(T::tcDe2, "#008", "vIBSMun", 1, 15, 1, g.gIBSMun.vIBS, "Valor do IBS do município");
            v.fim();
        }
        v.campo(T::tcDe2, "#009", "vIBS", 1, 15, 1, g.vIBS, "Valor total do IBS");
        if (v.grupo("gCBS")) {
            v.campo(T::tcDe4, "#010", "pCBS", 1, 7, 1, g.gCBS.pCBS, "Alíquota da CBS");
            v.campo(T::tcDe2, "#011", "vCBS", 1, 15, 1, g.gCBS.vCBS, "Valor da CBS");
            v.fim();
        }
        v.fim();
    }
    v.fim();
}

template <class V>
void Imp(V& v, TImp& imp, bool os)
{
    if (!v.grupo("imp"))
        return;
    Icms(v, imp.ICMS);
    v.campo(T::tcDe2, "#250", "vTotTrib", 1, 15, 0, imp.vTotTrib, "Valor total dos tributos");
    v.campo(T::tcStr, "#251", "infAdFisco", 1, 2000, 0, imp.infAdFisco, "Informações adicionais de interesse do Fisco");
    TICMSUFFim& f = imp.ICMSUFFim;
    // ICMSUFFim is written only with a non-zero vBCUFFim; all seven of its fields are then
    // required.
    if (v.grupo("ICMSUFFim", f.vBCUFFim != 0)) {
        v.campo(T::tcDe2, "#253", "vBCUFFim", 1, 15, 1, f.vBCUFFim, "Valor da BC do ICMS na UF de término");
        v.campo(T::tcDe2, "#254", "pFCPUFFim", 1, 5, 1, f.pFCPUFFim, "Percentual do ICMS relativo ao FCP");
        v.campo(T::tcDe2, "#255", "pICMSUFFim", 1, 5, 1, f.pICMSUFFim, "Alíquota interna da UF de término");
        v.campo(T::tcDe2, "#256", "pICMSInter", 1, 5, 1, f.pICMSInter, "Alíquota interestadual");
        v.campo(T::tcDe2, "#257", "vFCPUFFim", 1, 15, 1, f.vFCPUFFim, "Valor do ICMS relativo ao FCP");
        v.campo(T::tcDe2, "#258", "vICMSUFFim", 1, 15, 1, f.vICMSUFFim,
                "Valor do ICMS de partilha para a UF de término");
        v.campo(T::tcDe2, "#259", "vICMSUFIni", 1, 15, 1, f.vICMSUFIni,
                "Valor do ICMS de partilha para a UF de início");
        v.fim();
    }
    // The os test comes first, so for a CT-e the infTribFed group is neither opened nor read.
    if (os && v.grupo("infTribFed", true, true)) {
        TinfTribFed& t = imp.infTribFed;
        v.campo(T::tcDe2, "#261", "vPIS", 1, 15, 0, t.vPIS, "Valor do PIS");
        v.campo(T::tcDe2, "#262", "vCOFINS", 1, 15, 0, t.vCOFINS, "Valor do COFINS");
        v.campo(T::tcDe2, "#263", "vIR", 1, 15, 0, t.vIR, "Valor do Imposto de Renda");
        v.campo(T::tcDe2, "#264", "vINSS", 1, 15, 0, t.vINSS, "Valor do INSS");
        v.campo(T::tcDe2, "#265", "vCSLL", 1, 15, 0, t.vCSLL, "Valor do CSLL");
        v.fim();
    }
    // IBSCBS follows the federal taxes and precedes vTotDFe, in both layouts.
    IbsCbs(v, imp.IBSCBS);
    v.campo(T::tcDe2, "#270", "vTotDFe", 1, 15, 0, imp.vTotDFe, "Valor total do documento fiscal");
    v.fim();
}

// Serves the seal lists of load units, transport units and containers, each under its own tag.
template <class V>
void Lacres(V& v, const char* tag, QList<TLacre>& lacres)
{
    v.lista(tag, lacres,
            [&](TLacre& l) { v.campo(T::tcStr, "#001", "nLacre", 1, 20, 1, l.nLacre, "Número do lacre"); });
}

template <class V>
void UnidCarga(V& v, QList<TInfUnidCarga>& itens)
{
    // Called at document level and inside each transport unit, so load units can nest one level
    // under transport units.
    v.lista("infUnidCarga", itens, [&](TInfUnidCarga& u) {
        v.campo(T::tcStr, "#001", "tpUnidCarga", 1, 1, 1, u.tpUnidCarga, "Tipo da unidade de carga");
        v.campo(T::tcStr, "#002", "idUnidCarga", 1, 20, 1, u.idUnidCarga, "Identificação da unidade de carga");
        Lacres(v, "lacUnidCarga", u.lacUnidCarga);
        v.campo(T::tcDe2, "#003", "qtdRat", 1, 5, 0, u.qtdRat, "Quantidade rateada");
    });
}

template <class V>
void Unidades(V& v, QList<TInfUnidCarga>& carga, QList<TInfUnidTransp>& transp)
{
    // Load units come before transport units in the layout.
    UnidCarga(v, carga);
    v.lista("infUnidTransp", transp, [&](TInfUnidTransp& u) {
        v.campo(T::tcStr, "#001", "tpUnidTransp", 1, 1, 1, u.tpUnidTransp, "Tipo da unidade de transporte");
        v.campo(T::tcStr, "#002", "idUnidTransp", 1, 20, 1, u.idUnidTransp, "Identificação da unidade de transporte");
        Lacres(v, "lacUnidTransp", u.lacUnidTransp);
        UnidCarga(v, u.infUnidCarga);
        v.campo(T::tcDe2, "#003", "qtdRat", 1, 5, 0, u.qtdRat, "Quantidade rateada");
    });
}

template <class V>
void InfDoc(V& v, TInfDoc& d)
{
    if (!v.grupo("infDoc", true, true))
        return;
    // infNF, infNFe and infOutros items follow in that order, each carrying its own load and
    // transport units.
    v.lista("infNF", d.infNF, [&](TInfNF& n) {
        v.campo(T::tcStr, "#283", "nRoma", 1, 20, 0, n.nRoma, "Número do romaneio da NF");
        v.campo(T::tcStr, "#284", "nPed", 1, 20, 0, n.nPed, "Número do pedido da NF");
        v.campo(T::tcStr, "#285", "mod", 2, 2, 1, n.mod, "Modelo da nota fiscal");
        v.campo(T::tcStr, "#286", "serie", 1, 3, 1, n.serie, "Série");
        v.campo(T::tcStr, "#287", "nDoc", 1, 20, 1, n.nDoc, "Número");
        v.campo(T::tcDat, "#288", "dEmi", 10, 10, 1, n.dEmi, "Data de emissão");
        v.campo(T::tcDe2, "#289", "vBC", 1, 15, 1, n.vBC, "Valor da base de cálculo do ICMS");
        v.campo(T::tcDe2, "#290", "vICMS", 1, 15, 1, n.vICMS, "Valor total do ICMS");
        v.campo(T::tcDe2, "#291", "vBCST", 1, 15, 1, n.vBCST, "Valor da BC do ICMS ST");
        v.campo(T::tcDe2, "#292", "vST", 1, 15, 1, n.vST, "Valor total do ICMS ST");
        v.campo(T::tcDe2, "#293", "vProd", 1, 15, 1, n.vProd, "Valor total dos produtos");
        v.campo(T::tcDe2, "#294", "vNF", 1, 15, 1, n.vNF, "Valor total da NF");
        v.campo(T::tcInt, "#295", "nCFOP", 4, 4, 1, n.nCFOP, "CFOP predominante");
        v.campo(T::tcDe3, "#296", "nPeso", 1, 15, 0, n.nPeso, "Peso total em Kg");
        v.campo(T::tcStr, "#297", "PIN", 2, 9, 0, n.PIN, "PIN SUFRAMA");
        v.campo(T::tcDat, "#298", "dPrev", 10, 10, 0, n.dPrev, "Data prevista de entrega");
        Unidades(v, n.infUnidCarga, n.infUnidTransp);
    });
    v.lista("infNFe", d.infNFe, [&](TInfNFe& n) {
        v.campo(T::tcStr, "#300", "chave", 44, 44, 1, n.chave, "Chave de acesso da NF-e");
        v.campo(T::tcStr, "#301", "PIN", 2, 9, 0, n.PIN, "PIN SUFRAMA");
        v.campo(T::tcDat, "#302", "dPrev", 10, 10, 0, n.dPrev, "Data prevista de entrega");
        Unidades(v, n.infUnidCarga, n.infUnidTransp);
    });
    v.lista("infOutros", d.infOutros, [&](TInfOutros& o) {
        v.campo(T::tcStr, "#304", "tpDoc", 2, 2, 1, o.tpDoc, "Tipo de documento originário");
        v.campo(T::tcStr, "#305", "descOutros", 1, 100, 0, o.descOutros, "Descrição do documento");
        v.campo(T::tcStr, "#306", "nDoc", 1, 20, 0, o.nDoc, "Número do documento");
        v.campo(T::tcDat, "#307", "dEmi", 10, 10, 0, o.dEmi, "Data de emissão");
        v.campo(T::tcDe2, "#308", "vDocFisc", 1, 15, 0, o.vDocFisc, "Valor do documento");
        v.campo(T::tcDat, "#309", "dPrev", 10, 10, 0, o.dPrev, "Data prevista de entrega");
        Unidades(v, o.infUnidCarga, o.infUnidTransp);
    });
    v.fim();
}

template <class V>
void DocAnt(V& v, TDocAnt& d)
{
    if (!v.grupo("docAnt", true, true))
        return;
    // The lists are nested: each emitter of previous documents holds idDocAnt groups, and each of
    // those holds paper (idDocAntPap) and electronic (idDocAntEle) references.
    v.lista("emiDocAnt", d.emiDocAnt, [&](TEmiDocAnt& e) {
        v.cnpjCpf("#313", e.CNPJCPF);
        v.campo(T::tcStr, "#315", "IE", 2, 14, 1, e.IE, "Inscrição estadual");
        v.campo(T::tcStr, "#316", "UF", 2, 2, 1, e.UF, "Sigla da UF");
        v.campo(T::tcStr, "#317", "xNome", 1, 60, 1, e.xNome, "Razão social ou nome do expedidor");
        v.lista("idDocAnt", e.idDocAnt, [&](TIdDocAnt& id) {
            v.lista("idDocAntPap", id.idDocAntPap, [&](TIdDocAntPap& p) {
                v.campo(T::tcStr, "#320", "tpDoc", 2, 2, 1, p.tpDoc, "Tipo do documento de transporte anterior");
                v.campo(T::tcStr, "#321", "serie", 1, 3, 1, p.serie, "Série do documento fiscal");
                v.campo(T::tcStr, "#322", "subser", 1, 2, 0, p.subser, "Subsérie do documento fiscal");
                v.campo(T::tcStr, "#323", "nDoc", 1, 30, 1, p.nDoc, "Número do documento fiscal");
                v.campo(T::tcDat, "#324", "dEmi", 10, 10, 1, p.dEmi, "Data de emissão");
            });
            v.lista("idDocAntEle", id.idDocAntEle, [&](TIdDocAntEle& el) {
                v.campo(T::tcStr, "#326", "chCTe", 44, 44, 1, el.chCTe, "Chave de acesso do CT-e");
            });
        });
    });
    v.fim();
}

// RNTRC is required. Each occ item has a required number and date, and an emiOcc group with the
// issuer's data.
template <class V>
void Rodo(V& v, TRodo& r)
{
    if (!v.grupo("rodo"))
        return;
    v.campo(T::tcStr, "#001", "RNTRC", 8, 8, 1, r.RNTRC, "Registro nacional de transportadores rodoviários de carga");
    v.lista("occ", r.occ, [&](TOcc& o) {
        v.campo(T::tcStr, "#003", "serie", 1, 3, 0, o.serie, "Série da OCC");
        v.campo(T::tcInt, "#004", "nOcc", 1, 6, 1, o.nOcc, "Número da ordem de coleta");
        v.campo(T::tcDat, "#005", "dEmi", 10, 10, 1, o.dEmi, "Data de emissão da ordem de coleta");
        if (v.grupo("emiOcc")) {
            v.cnpjCpf("#007", o.emiOcc.CNPJ);
            v.campo(T::tcStr, "#008", "cInt", 1, 10, 0, o.emiOcc.cInt, "Código interno de uso da transportadora");
            v.campo(T::tcStr, "#009", "IE", 2, 14, 1, o.emiOcc.IE, "Inscrição estadual");
            v.campo(T::tcStr, "#010", "UF", 2, 2, 1, o.emiOcc.UF, "Sigla da UF");
            v.campo(T::tcStr, "#011", "fone", 6, 14, 0, o.emiOcc.fone, "Telefone");
            v.fim();
        }
    });
    v.fim();
}

template <class V>
void RodoOS(V& v, TRodoOS& r)
{
    if (!v.grupo("rodoOS"))
        return;
    // TAF and NroRegEstadual exclude each other. A non-blank TAF is required and makes
    // NroRegEstadual forbidden. A TAF of only spaces makes NroRegEstadual required and forbids
    // TAF.
    const bool taf = !r.TAF.trimmed().isEmpty();
    v.campo(T::tcStr, "#001", "TAF", 12, 12, taf ? 1 : -1, r.TAF, "Termo de autorização de fretamento");
    v.campo(T::tcStr, "#002", "NroRegEstadual", 25, 25, taf ? -1 : 1, r.NroRegEstadual, "Número do registro estadual");
    // veic is written only with a non-blank placa, and prop inside it only with a non-blank owner
    // name.
    if (v.grupo("veic", !r.veic.placa.trimmed().isEmpty())) {
        v.campo(T::tcStr, "#004", "placa", 7, 7, 1, r.veic.placa, "Placa do veículo");
        v.campo(T::tcStr, "#005", "RENAVAM", 9, 11, 0, r.veic.RENAVAM, "RENAVAM do veículo");
        TProp& p = r.veic.prop;
        if (v.grupo("prop", !p.xNome.trimmed().isEmpty())) {
            v.cnpjCpf("#007", p.CNPJCPF);
            // The owner follows the same TAF-or-registration rule as the service.
            const bool tafProp = !p.TAF.trimmed().isEmpty();
            v.campo(T::tcStr, "#009", "TAF", 12, 12, tafProp ? 1 : -1, p.TAF, "Termo de autorização de fretamento");
            v.campo(T::tcStr, "#010", "NroRegEstadual", 25, 25, tafProp ? -1 : 1, p.NroRegEstadual,
                    "Número do registro estadual");
            v.campo(T::tcStr, "#011", "xNome", 2, 60, 1, p.xNome, "Razão social ou nome do proprietário");
            // IE and UF go together: both are required when IE is non-blank and both are forbidden
            // otherwise.
            const int comIE = p.IE.trimmed().isEmpty() ? -1 : 1;
            v.campo(T::tcStr, "#012", "IE", 2, 14, comIE, p.IE, "Inscrição estadual");
            v.campo(T::tcStr, "#013", "UF", 2, 2, comIE, p.UF, "Sigla da UF");
            v.campo(T::tcStr, "#014", "tpProp", 1, 1, 1, p.tpProp, "Tipo de proprietário");
            v.fim();
        }
        v.campo(T::tcStr, "#015", "UF", 2, 2, 0, r.veic.UF, "UF de licenciamento do veículo");
        v.fim();
    }
    TinfFretamento& f = r.infFretamento;
    // infFretamento appears for eventual or continuous chartering. dhViagem is optional for
    // eventual chartering and forbidden for continuous.
    if (v.grupo("infFretamento", f.tpFretamento != TpcteTipoFretamento::tfNenhum)) {
        v.campo(T::tcStr, "#017", "tpFretamento", 1, 1, 1, f.tpFretamento, "Tipo de fretamento");
        v.dataHoraFuso("#018", "dhViagem", f.tpFretamento == TpcteTipoFretamento::tfEventual ? 0 : -1, f.dhViagem,
                       "Data e hora da viagem");
        v.fim();
    }
    v.fim();
}

// vPrest, vAFRMM, xNavio, direc and irin are required; the barge and container lists, nViag and
// tpNav are optional.
template <class V>
void Aquav(V& v, TAquav& a)
{
    if (!v.grupo("aquav"))
        return;
    v.campo(T::tcDe2, "#001", "vPrest", 1, 15, 1, a.vPrest, "Valor da prestação base de cálculo do AFRMM");
    v.campo(T::tcDe2, "#002", "vAFRMM", 1, 15, 1, a.vAFRMM, "AFRMM");
    v.campo(T::tcStr, "#003", "xNavio", 1, 60, 1, a.xNavio, "Identificação do navio");
    v.lista("balsa", a.balsa,
            [&](TBalsa& b) { v.campo(T::tcStr, "#005", "xBalsa", 1, 60, 1, b.xBalsa, "Identificador da balsa"); });
    v.campo(T::tcStr, "#006", "nViag", 1, 10, 0, a.nViag, "Número da viagem");
    v.campo(T::tcStr, "#007", "direc", 1, 1, 1, a.direc, "Direção");
    v.campo(T::tcStr, "#008", "irin", 1, 10, 1, a.irin, "Irin do navio");
    v.lista("detCont", a.detCont, [&](TDetCont& d) {
        v.campo(T::tcStr, "#010", "nCont", 1, 20, 1, d.nCont, "Identificação do container");
        Lacres(v, "lacre", d.lacre);
        if (v.grupo("infDoc", true, true)) {
            v.lista("infNF", d.infNF, [&](TInfDocCont& n) {
                v.campo(T::tcStr, "#015", "serie", 1, 3, 1, n.serie, "Série");
                v.campo(T::tcStr, "#016", "nDoc", 1, 20, 1, n.nDoc, "Número");
                v.campo(T::tcDe2, "#017", "unidRat", 1, 5, 0, n.unidRat, "Unidade de medida rateada");
            });
            v.lista("infNFe", d.infNFe, [&](TInfDocCont& n) {
                v.campo(T::tcStr, "#019", "chave", 44, 44, 1, n.chave, "Chave de acesso da NF-e");
                v.campo(T::tcDe2, "#020", "unidRat", 1, 5, 0, n.unidRat, "Unidade de medida rateada");
            });
            v.fim();
        }
    });
    v.campo(T::tcStr, "#021", "tpNav", 1, 1, 0, a.tpNav, "Tipo de navegação");
    v.fim();
}

// Every field of the invoice and of the duplicates is optional.
template <class V>
void Cobr(V& v, TCobr& c)
{
    if (!v.grupo("cobr", true, true))
        return;
    if (v.grupo("fat", true, true)) {
        v.campo(T::tcStr, "#001", "nFat", 1, 60, 0, c.fat.nFat, "Número da fatura");
        v.campo(T::tcDe2, "#002", "vOrig", 1, 15, 0, c.fat.vOrig, "Valor original da fatura");
        v.campo(T::tcDe2, "#003", "vDesc", 1, 15, 0, c.fat.vDesc, "Valor do desconto da fatura");
        v.campo(T::tcDe2, "#004", "vLiq", 1, 15, 0, c.fat.vLiq, "Valor líquido da fatura");
        v.fim();
    }
    v.lista("dup", c.dup, [&](TDup& d) {
        v.campo(T::tcStr, "#006", "nDup", 1, 60, 0, d.nDup, "Número da duplicata");
        v.campo(T::tcDat, "#007", "dVenc", 10, 10, 0, d.dVenc, "Data de vencimento da duplicata");
        v.campo(T::tcDe2, "#008", "vDup", 1, 15, 0, d.vDup, "Valor da duplicata");
    });
    v.fim();
}

template <class V>
void InfCteSub(V& v, TInfCteSub& s, bool escrever)
{
    // The caller passes escrever true only for a substitute CT-e. indAlteraToma inside is written
    // only when it is tiSim.
    if (!v.grupo("infCteSub", escrever))
        return;
    v.campo(T::tcStr, "#001", "chCte", 44, 44, 1, s.chCte, "Chave de acesso do CT-e a ser substituído");
    v.campo(T::tcStr, "#002", "indAlteraToma", 1, 1, s.indAlteraToma == TIndicador::tiSim ? 0 : -1, s.indAlteraToma,
            "Indicador de CT-e alteração de tomador");
    v.fim();
}

template <class V>
void InfModal(V& v, TCTe& c, bool os)
{
    if (!v.grupo("infModal"))
        return;
    // versaoModal is always written as "4.00"; a value read lands in this local and is dropped.
    QString versao = QStringLiteral("4.00");
    v.atributo("versaoModal", versao);
    // Only three modal groups are visited here: rodoOS for the OS model, aquav for the waterway
    // modal and rodo for every other modal code.
    if (os)
        RodoOS(v, c.infCTeNorm.rodoOS);
    else if (c.ide.modal == TpcteModal::mdAquaviario)
        Aquav(v, c.infCTeNorm.aquav);
    else
        Rodo(v, c.infCTeNorm.rodo);
    v.fim();
}

template <class V>
void InfCTeNorm(V& v, TCTe& c)
{
    // Visits the contents only; the caller opens and closes infCTeNorm.
    TInfCTeNorm& n = c.infCTeNorm;
    if (v.grupo("infCarga")) {
        v.campo(T::tcDe2, "#273", "vCarga", 1, 15, 0, n.infCarga.vCarga, "Valor total da carga");
        v.campo(T::tcStr, "#274", "proPred", 1, 60, 1, n.infCarga.proPred, "Produto predominante");
        v.campo(T::tcStr, "#275", "xOutCat", 1, 30, 0, n.infCarga.xOutCat, "Outras características da carga");
        v.lista("infQ", n.infCarga.infQ, [&](TInfQ& q) {
            v.campo(T::tcStr, "#277", "cUnid", 2, 2, 1, q.cUnid, "Código da unidade de medida");
            v.campo(T::tcStr, "#278", "tpMed", 1, 20, 1, q.tpMed, "Tipo da medida");
            v.campo(T::tcDe4, "#279", "qCarga", 1, 15, 1, q.qCarga, "Quantidade");
        });
        v.campo(T::tcDe2, "#280", "vCargaAverb", 1, 15, 0, n.infCarga.vCargaAverb, "Valor da carga para averbação");
        v.fim();
    }
    InfDoc(v, n.infDoc);
    DocAnt(v, n.docAnt);
    InfModal(v, c, false);
    v.lista("veicNovos", n.veicNovos, [&](TVeicNovos& vn) {
        v.campo(T::tcStr, "#331", "chassi", 17, 17, 1, vn.chassi, "Chassi do veículo");
        v.campo(T::tcStr, "#332", "cCor", 1, 4, 1, vn.cCor, "Cor do veículo");
        v.campo(T::tcStr, "#333", "xCor", 1, 40, 1, vn.xCor, "Descrição da cor");
        v.campo(T::tcStr, "#334", "cMod", 1, 6, 1, vn.cMod, "Código marca modelo");
        v.campo(T::tcDe2, "#335", "vUnit", 1, 15, 1, vn.vUnit, "Valor unitário do veículo");
        v.campo(T::tcDe2, "#336", "vFrete", 1, 15, 1, vn.vFrete, "Frete unitário");
    });
    Cobr(v, n.cobr);
    InfCteSub(v, n.infCteSub, c.ide.tpCTe == TpcteTipoCTe::tcSubstituto);
    // infGlobalizado follows the same tiSim test that made Ide write indGlobalizado.
    if (v.grupo("infGlobalizado", c.ide.indGlobalizado == TIndicador::tiSim)) {
        v.campo(T::tcStr, "#351", "xObs", 15, 256, 1, n.infGlobalizado.xObs, "Preencher com informações adicionais");
        v.fim();
    }
    // infServVinc is written only when there is at least one multimodal CT-e key.
    if (v.grupo("infServVinc", !n.infServVinc.infCTeMultimodal.isEmpty())) {
        v.lista("infCTeMultimodal", n.infServVinc.infCTeMultimodal, [&](TInfCTeMultimodal& m) {
            v.campo(T::tcStr, "#354", "chCTeMultimodal", 44, 44, 1, m.chCTeMultimodal, "Chave do CT-e multimodal");
        });
        v.fim();
    }
}

// Visits the OS contents of infCTeNorm, with the caller opening and closing the group.
template <class V>
void InfCTeNormOS(V& v, TCTe& c)
{
    TInfCTeNorm& n = c.infCTeNorm;
    if (v.grupo("infServico")) {
        v.campo(T::tcStr, "#001", "xDescServ", 1, 30, 1, n.infServico.xDescServ, "Descrição do serviço prestado");
        // infQ appears only with a non-zero qCarga.
        if (v.grupo("infQ", n.infServico.qCarga != 0)) {
            v.campo(T::tcDe4, "#003", "qCarga", 1, 15, 1, n.infServico.qCarga, "Quantidade");
            v.fim();
        }
        v.fim();
    }
    v.lista("seg", n.seg, [&](TSeg& s) {
        v.campo(T::tcStr, "#005", "respSeg", 1, 1, 1, s.respSeg, "Responsável pelo seguro");
        v.campo(T::tcStr, "#006", "xSeg", 1, 30, 0, s.xSeg, "Nome da seguradora");
        v.campo(T::tcStr, "#007", "nApol", 1, 20, 0, s.nApol, "Número da apólice");
    });
    // The modal group is visited only for the road modal.
    if (c.ide.modal == TpcteModal::mdRodoviario)
        InfModal(v, c, true);
    // Unlike in the CT-e layout, infCteSub comes before cobr here.
    InfCteSub(v, n.infCteSub, c.ide.tpCTe == TpcteTipoCTe::tcSubstituto);
    Cobr(v, n.cobr);
}

template <class V>
void AutXML(V& v, QList<TautXML>& itens)
{
    v.lista("autXML", itens, [&](TautXML& a) { v.cnpjCpf("#380", a.CNPJCPF); });
}

template <class V>
void InfRespTec(V& v, TInfRespTec& r)
{
    // infRespTec is written only with a CNPJ.
    if (!v.grupo("infRespTec", !r.CNPJ.isEmpty()))
        return;
    v.cnpjCpf("#391", r.CNPJ);
    v.campo(T::tcStr, "#392", "xContato", 2, 60, 1, r.xContato, "Nome da pessoa a ser contatada");
    v.campo(T::tcStr, "#393", "email", 6, 60, 1, r.email, "Email da pessoa jurídica a ser contatada");
    v.campo(T::tcStr, "#394", "fone", 7, 12, 1, r.fone, "Telefone da pessoa jurídica a ser contatada");
    // When writing without a hashCSRT, idCSRT and hashCSRT are forbidden. Otherwise, and always
    // when reading, both are optional.
    const int comCsrt = r.hashCSRT.isEmpty() && !v.lendo() ? -1 : 0;
    v.campo(T::tcInt, "#395", "idCSRT", 3, 3, comCsrt, r.idCSRT, "Identificador do CSRT");
    v.campo(T::tcStr, "#396", "hashCSRT", 28, 28, comCsrt, r.hashCSRT, "Hash do CSRT");
    v.fim();
}

// The groups inside infCte, by model.
template <class V>
void InfCte(V& v, TCTe& c)
{
    // The model number alone picks the OS layout. 67 is the code of moCTeOS; every other value
    // gets the CT-e layout.
    const bool os = c.ide.mod == 67;
    // A complement CT-e omits infCTeNorm and lists instead the keys of the CT-e it complements.
    const bool complemento = c.ide.tpCTe == TpcteTipoCTe::tcComplemento;
    if (v.grupo("ide")) {
        Ide(v, c.ide, os);
        v.fim();
    }
    Compl(v, c.compl_, os);
    Emit(v, c.emit, os);
    if (os) {
        // A CT-e OS has a single taker group, written only when its name is set, with xFant and
        // fone but no ISUF.
        if (v.grupo("toma", !c.toma.xNome.isEmpty())) {
            Parte(v, c.toma, {"enderToma", true, true, false});
            v.fim();
        }
    } else {
        // Sender, forwarder, receiver and recipient share Parte. Only the sender has xFant and
        // only the recipient has ISUF, and each party is written only when its name is set.
        const struct {
            const char* tag;
            TParticipante& parte;
            FormaParte forma;
        } partes[] = {
            {"rem", c.rem, {"enderReme", true, true, false}},
            {"exped", c.exped, {"enderExped", false, true, false}},
            {"receb", c.receb, {"enderReceb", false, true, false}},
            {"dest", c.dest, {"enderDest", false, true, true}},
        };
        for (const auto& p : partes)
            if (v.grupo(p.tag, !p.parte.xNome.isEmpty())) {
                Parte(v, p.parte, p.forma);
                v.fim();
            }
    }
    VPrest(v, c.vPrest);
    Imp(v, c.imp, os);
    if (v.grupo("infCTeNorm", !complemento)) {
        if (os)
            InfCTeNormOS(v, c);
        else
            InfCTeNorm(v, c);
        v.fim();
    }
    // The writer visits infCteComp only for a complement, while the reader always looks for it.
    if (complemento || v.lendo())
        v.lista("infCteComp", c.infCteComp, [&](TInfCteComp& ic) {
            v.campo(T::tcStr, "#370", "chCTe", 44, 44, 1, ic.chCTe, "Chave do CT-e complementado");
        });
    AutXML(v, c.autXML);
    InfRespTec(v, c.infRespTec);
}

}  // namespace tarvo::cte::visita
