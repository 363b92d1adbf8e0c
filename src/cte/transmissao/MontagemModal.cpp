/*
 * Builds the transport-mode part of the CT-e. modal dispatches on ide.modal to rodoviario or
 * aquaviario, fills nothing for any other mode, and then adds a note for a positive insurance
 * value. rodoviario reads the vehicles and drivers linked to this CT-e by COD_EMP and COD, in the
 * order of C.ORDEM. It appends each of them both to the document and to the observations, then
 * adds the toll vouchers. veiculo turns one VEICULOS row into a TVeic and fills the owner only for
 * a third-party vehicle.
 */
#include "cte/transmissao/LinhasBanco.h"
#include "cte/transmissao/MontagemCte.h"
#include "engine/comum/Texto.h"

#include <cmath>

namespace tarvo::cte {

using namespace texto;

namespace {

// A number stored as floating point, as the text of its integer.
QString inteiroComoTexto(const QVariant& valor)
{
    // std::llround rounds halves away from zero, e.g. 12345678.5 gives "12345679". A null value
    // converts to 0.0 and gives "0".
    return QString::number(qint64(std::llround(valor.toDouble())));
}

// Rounded to the nearest integer, halves to even.
int inteiroPar(const QVariant& valor)
{
    // Under the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(valor.toDouble()));
}

TVeic veiculo(const QVariantMap& v)
{
    TVeic veic;
    veic.cInt = texto(v, QStringLiteral("COD"));
    veic.RENAVAM = texto(v, QStringLiteral("RENAVAM"));
    veic.placa = texto(v, QStringLiteral("PLACA"));
    // A null column leaves the TVeic default for that field instead of writing 0.
    if (!v.value(QStringLiteral("TARA_KG")).isNull())
        veic.tara = inteiroPar(v.value(QStringLiteral("TARA_KG")));
    if (!v.value(QStringLiteral("CAPACIDADE_M3")).isNull())
        veic.capM3 = inteiroPar(v.value(QStringLiteral("CAPACIDADE_M3")));
    if (!v.value(QStringLiteral("CAPACIDADE_KG")).isNull())
        veic.capKG = inteiroPar(v.value(QStringLiteral("CAPACIDADE_KG")));
    defineEnum(veic.tpProp, v.value(QStringLiteral("PROPRIEDADE_VEIC")));
    if (!v.value(QStringLiteral("TIPO_VEICULO")).isNull())
        veic.tpVeic = StrToEnum<TpcteTipoVeiculo>(completaEsquerda(texto(v, QStringLiteral("TIPO_VEICULO")), 1));
    if (!v.value(QStringLiteral("TIPO_RODADO")).isNull())
        veic.tpRod = StrToEnum<TpcteTipoRodado>(completaEsquerda(texto(v, QStringLiteral("TIPO_RODADO")), 2));
    if (!v.value(QStringLiteral("TIPO_CARROCERIA")).isNull())
        veic.tpCar = StrToEnum<TpcteTipoCarroceria>(completaEsquerda(texto(v, QStringLiteral("TIPO_CARROCERIA")), 2));
    veic.UF = texto(v, QStringLiteral("UF_LICENCIADO"));
    // Owner data goes in only for a third-party vehicle; the P_ columns are ignored otherwise.
    if (veic.tpProp == TpcteTipoPropriedade::tpTerceiro) {
        TProp& prop = veic.prop;
        // The CNPJ wins when both are present; the CPF is used only when P_CNPJ is null.
        prop.CNPJCPF = v.value(QStringLiteral("P_CNPJ")).isNull() ? semPontuacao(texto(v, QStringLiteral("P_CPF")))
                                                                  : semPontuacao(texto(v, QStringLiteral("P_CNPJ")));
        prop.RNTRC = inteiroComoTexto(v.value(QStringLiteral("P_RNTRC")));
        prop.xNome = texto(v, QStringLiteral("P_NOME"));
        prop.IE = texto(v, QStringLiteral("P_IE"));
        prop.UF = texto(v, QStringLiteral("P_UF"));
        defineEnum(prop.tpProp, v.value(QStringLiteral("P_TIPO")));
    }
    return veic;
}

}  // namespace

void MontagemCte::modal()
{
    // Any other mode leaves both the road and the waterway groups empty.
    if (m_cte.ide.modal == TpcteModal::mdRodoviario)
        rodoviario();
    else if (m_cte.ide.modal == TpcteModal::mdAquaviario)
        aquaviario();
    const double seguro = campo(QStringLiteral("VALOR_SEGURO")).toDouble();
    // Zero or negative insurance adds no note.
    if (seguro > 0)
        m_observacoes.adiciona(QStringLiteral("SEGURO = R$ ") + formata2Casas(seguro));
}

void MontagemCte::rodoviario()
{
    TRodo& rodo = m_cte.infCTeNorm.rodo;
    // The RNTRC is written as integer text padded on the left to 8 characters.
    rodo.RNTRC = completaEsquerda(inteiroComoTexto(campo(QStringLiteral("RNTRC"))), 8);
    rodo.dPrev = campo(QStringLiteral("DATA_PREVISTA_ENTREGA")).toDate();
    defineEnum(rodo.lota, campo(QStringLiteral("LOTACAO")));
    rodo.CIOT = inteiroComoTexto(campo(QStringLiteral("CIOT")));

    // The same company and CT-e key binds both the vehicle query and the driver query.
    const QVariantMap chave{{QStringLiteral("emp"), campo(QStringLiteral("COD_EMP"))},
                            {QStringLiteral("cod"), campo(QStringLiteral("COD"))}};
    const QList<QVariantMap> veiculos = m_leitura.linhas(
        QStringLiteral("SELECT V.* FROM CTE_VEICULOS C INNER JOIN VEICULOS V ON (V.COD = C.COD_VEICULO AND "
                       "V.COD_EMP = C.COD_EMP) WHERE C.COD_EMP = :emp AND C.COD_CTE = :cod ORDER BY C.ORDEM"),
        chave);
    // Each vehicle is listed in the observations as plate(RENAVAM) and then added to rodo.veic,
    // both in ORDEM order.
    for (const QVariantMap& v : veiculos) {
        m_observacoes.adiciona(QStringLiteral("VEICULO : %1(%2)")
                                   .arg(texto(v, QStringLiteral("PLACA")), texto(v, QStringLiteral("RENAVAM"))));
        rodo.veic.append(veiculo(v));
    }
    const QList<QVariantMap> motoristas = m_leitura.linhas(
        QStringLiteral("SELECT F.NOME_FUN, F.CPF_FUN FROM CTE_MOTORISTAS C INNER JOIN FUNCIONARIO F ON "
                       "(F.COD_FUN = C.COD_FUNCIONARIO) WHERE C.COD_EMP = :emp AND C.COD_CTE = :cod ORDER BY C.ORDEM"),
        chave);
    for (const QVariantMap& m : motoristas) {
        const QString nome = texto(m, QStringLiteral("NOME_FUN"));
        const QString cpf = texto(m, QStringLiteral("CPF_FUN"));
        m_observacoes.adiciona(QStringLiteral("MOTORISTA : %1(%2)").arg(nome, cpf));
        // The observation shows the CPF as stored, while the document receives it without
        // punctuation.
        rodo.moto.append(TMoto{nome, semPontuacao(cpf)});
    }
    // Each CTE_VALE_PEDAGIO row becomes one voucher, with both CNPJs stripped of punctuation.
    for (const QVariantMap& p : dependentes(QStringLiteral("CTE_VALE_PEDAGIO")))
        rodo.valePed.append(TValePed{
            semPontuacao(texto(p, QStringLiteral("CNPJ_FORN"))), texto(p, QStringLiteral("NUMERO_COMPROVANTE")),
            semPontuacao(texto(p, QStringLiteral("CNPJ_PAG"))), p.value(QStringLiteral("VALOR")).toDouble()});
}

void MontagemCte::aquaviario()
{
    TAquav& aquav = m_cte.infCTeNorm.aquav;
    aquav.vPrest = campo(QStringLiteral("AQUA_VPREST")).toDouble();
    aquav.vAFRMM = campo(QStringLiteral("AQUA_VAFRMM")).toDouble();
    aquav.nBooking = textoCampo(QStringLiteral("AQUA_NUM_BOOKING"));
    aquav.nCtrl = textoCampo(QStringLiteral("AQUA_CONTROLE"));
    aquav.xNavio = textoCampo(QStringLiteral("AQUA_NAVIO"));
    aquav.nViag = textoCampo(QStringLiteral("AQUA_NUM_VIAGEM"));
    defineEnum(aquav.direc, campo(QStringLiteral("AQUA_DIRECAO")));
    aquav.prtEmb = textoCampo(QStringLiteral("AQUA_PORTO_EMBARQUE"));
    aquav.prtTrans = textoCampo(QStringLiteral("AQUA_PROTO_TRANSBORDO"));
    aquav.prtDest = textoCampo(QStringLiteral("AQUA_PORTO_DESTINO"));
    defineEnum(aquav.tpNav, campo(QStringLiteral("AQUA_TIPO_NAV")));
    aquav.irin = textoCampo(QStringLiteral("AQUA_IRIN"));
    // Each CTE_BALSAS row adds one barge by its name.
    for (const QVariantMap& b : dependentes(QStringLiteral("CTE_BALSAS")))
        aquav.balsa.append(TBalsa{texto(b, QStringLiteral("BALSA"))});
}

}  // namespace tarvo::cte
