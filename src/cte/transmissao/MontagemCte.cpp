/*
 * Assembles the identification and the parties of one engine CT-e from the stored CT-e row and the
 * company row, both held by reference. Reference tables are read through the shared LeituraBanco.
 * Parties are fetched one at a time into the single TDadosCliente m_cliente, so each look-up must
 * be copied out before the next one overwrites it. A failed look-up shows its role's message and
 * makes partes() return false; identificacao() always returns true.
 */
#include "cte/transmissao/MontagemCte.h"

#include "cte/transmissao/LinhasBanco.h"
#include "db/Consulta.h"
#include "engine/comum/Texto.h"
#include "engine/cte/ChaveCTe.h"
#include "shell/Interacao.h"

namespace tarvo::cte {

using namespace texto;

namespace {

const QString kTituloEnvio = QStringLiteral("Envio de Cte");

// A date and a time stored apart, as one date-time.
QDateTime dataHora(const QVariant& data, const QVariant& hora)
{
    return QDateTime(data.toDate(), hora.toTime());
}

}  // namespace

// m_cliente reads through the same LeituraBanco, so client look-ups share the assembly's
// transaction. The row maps are kept by reference and must outlive this object.
MontagemCte::MontagemCte(LeituraBanco& leitura, Interacao& interacao, TCTe& cte, const QVariantMap& linhaCte,
                         const QVariantMap& empresa)
    : m_leitura(leitura), m_interacao(interacao), m_cte(cte), m_linha(linhaCte), m_empresa(empresa), m_cliente(leitura)
{
}

QList<QVariantMap> MontagemCte::dependentes(const QString& tabela, const QString& colunas) const
{
    // Returns the rows of a dependent table for this CT-e, filtered by the row's COD_EMP and COD
    // and sorted by ORDEM. The table and column names are pasted into the SQL text, so only fixed
    // names belong there.
    return m_leitura.linhas(
        QStringLiteral("SELECT %1 FROM %2 WHERE COD_EMP = :emp AND COD_CTE = :cod ORDER BY ORDEM").arg(colunas, tabela),
        {{QStringLiteral("emp"), campo(QStringLiteral("COD_EMP"))},
         {QStringLiteral("cod"), campo(QStringLiteral("COD"))}});
}

bool MontagemCte::identificacao()
{
    m_cte.infCTe.versao = 4.00;
    TIde& ide = m_cte.ide;
    const QString municipioEmpresa = texto(m_empresa, QStringLiteral("CODIGO_MUNICIPIO"));
    // The UF code is the first two digits of the company's municipality code: "3550308" gives 35,
    // while cMunEnv below takes the whole 3550308.
    ide.cUF = municipioEmpresa.left(2).toInt();
    ide.CFOP = campo(QStringLiteral("CFOP")).toInt();
    // The reference table holds CFOP names longer than the document's 60 characters.
    ide.natOp = m_leitura
                    .linha(QStringLiteral("SELECT NOME_CFO FROM CFOP WHERE COD_CFO = :cod"),
                           {{QStringLiteral("cod"), campo(QStringLiteral("CFOP"))}})
                    .value(QStringLiteral("NOME_CFO"))
                    .toString()
                    .left(60);
    defineEnum(ide.forPag, campo(QStringLiteral("FORMA_PAG")));
    ide.mod = 57;
    // A row without a series is given series 999 and number 9999, and cCT is then derived from
    // those values.
    if (campo(QStringLiteral("SERIE")).isNull()) {
        ide.serie = 999;
        ide.nCT = 9999;
    } else {
        ide.serie = campo(QStringLiteral("SERIE")).toInt();
        ide.nCT = campo(QStringLiteral("NUMERO")).toInt();
    }
    ide.cCT = CodigoNumericoDaNumeracao(ide.serie, ide.nCT);
    ide.dhEmi = dataHora(campo(QStringLiteral("ENVIO_DATA")), campo(QStringLiteral("ENVIO_HORA")));
    ide.tpImp = TpcteTipoImpressao::tiRetrato;
    // tpCTe keeps its earlier value when MODO is NULL, and the switch below uses tpCTe to decide
    // what CHAVE_REF means.
    defineEnum(ide.tpCTe, campo(QStringLiteral("MODO")));
    ide.procEmi = TpcteProcEmi::peAplicativoContribuinte;
    ide.verProc = QStringLiteral("2.00");

    const QString chaveRef = textoCampo(QStringLiteral("CHAVE_REF"));
    // CHAVE_REF becomes the referenced key of a normal CT-e, the complemented key, the annulled
    // key with its date, or the substituted key; other types ignore it.
    switch (ide.tpCTe) {
        case TpcteTipoCTe::tcNormal:
            ide.refCTE = chaveRef;
            break;
        case TpcteTipoCTe::tcComplemento:
            m_cte.infCteComp.append(TInfCteComp{chaveRef});
            break;
        case TpcteTipoCTe::tcAnulacao:
            m_cte.infCteAnu.chCTe = chaveRef;
            m_cte.infCteAnu.dEmi = campo(QStringLiteral("CHAVE_REF_DH")).toDate();
            break;
        case TpcteTipoCTe::tcSubstituto: {
            TInfCteSub& sub = m_cte.infCTeNorm.infCteSub;
            sub.chCte = chaveRef;
            sub.tomaICMS.refNFe = textoCampo(QStringLiteral("NFE_ANULACAO"));
            // indAlteraToma is set only for "S"; otherwise it keeps its earlier value.
            if (textoCampo(QStringLiteral("INDALTERATOMA")) == QLatin1String("S"))
                sub.indAlteraToma = TIndicador::tiSim;
            break;
        }
        default:
            break;
    }

    ide.cMunEnv = municipioEmpresa.toInt();
    ide.xMunEnv = texto(m_empresa, QStringLiteral("CID_EMP"));
    ide.UFEnv = texto(m_empresa, QStringLiteral("EST_EMP"));
    const int modelo = campo(QStringLiteral("MODELO")).toInt();
    // Only models 0 and 1 set a modal; any other value leaves it untouched.
    if (modelo == 0)
        ide.modal = TpcteModal::mdRodoviario;
    else if (modelo == 1)
        ide.modal = TpcteModal::mdAquaviario;
    defineEnum(ide.tpServ, campo(QStringLiteral("TIPO_SERVICO")));

    const QString sqlMunicipio = QStringLiteral("SELECT DESCRICAO, UF FROM MUNICIPIOS WHERE CODIGO_MUNICIPIO = :cod");
    // The names and UFs of the start and end municipalities come from MUNICIPIOS, while their
    // codes come straight from the row. A code with no table row gives an empty name and UF.
    const QVariantMap inicio =
        m_leitura.linha(sqlMunicipio, {{QStringLiteral("cod"), campo(QStringLiteral("INI_IBGE"))}});
    ide.cMunIni = campo(QStringLiteral("INI_IBGE")).toInt();
    ide.xMunIni = texto(inicio, QStringLiteral("DESCRICAO"));
    ide.UFIni = texto(inicio, QStringLiteral("UF"));
    const QVariantMap fim = m_leitura.linha(sqlMunicipio, {{QStringLiteral("cod"), campo(QStringLiteral("FIM_IBGE"))}});
    ide.cMunFim = campo(QStringLiteral("FIM_IBGE")).toInt();
    ide.xMunFim = texto(fim, QStringLiteral("DESCRICAO"));
    ide.UFFim = texto(fim, QStringLiteral("UF"));

    ide.retira = textoCampo(QStringLiteral("RETIRA")) == QLatin1String("S") ? TpcteRetira::rtSim : TpcteRetira::rtNao;
    ide.xDetRetira = textoCampo(QStringLiteral("RETIRA_DETALHE"));
    ide.indGlobalizado = TIndicador::tiNao;
    // COM_TOMADOR also drives partes(), which reads it as an integer.
    defineEnum(ide.toma03.toma, campo(QStringLiteral("COM_TOMADOR")));
    return true;
}

bool MontagemCte::buscaCliente(const QString& colunaCodigo, const QString& papel)
{
    QString retorno;
    // The code is read as an integer, so NULL looks up client 0. On failure, the message is the
    // role label followed by the reason BuscaCliente gave.
    if (m_cliente.BuscaCliente(campo(colunaCodigo).toInt(), retorno))
        return true;
    m_interacao.ExibeMensagem(papel + retorno, kTituloEnvio, QStringLiteral("ERRO"));
    return false;
}

void MontagemCte::preencheParte(TParticipante& parte, bool comFantasia, bool comFone) const
{
    // Copies whatever client the last successful look-up loaded.
    const TDadosCliente& c = m_cliente;
    parte.CNPJCPF = c.CNPJCPF;
    parte.IE = c.IE;
    parte.xNome = c.Nome;
    // Trade name and phone are copied only when asked for: the toma4 party gets both, the sender
    // only the trade name, and the other parties neither.
    if (comFantasia)
        parte.xFant = c.Fantasia;
    if (comFone)
        parte.fone = c.Fone;
    TEndereco& e = parte.ender;
    e.xLgr = c.Endereco;
    e.nro = c.Numero;
    e.xCpl = c.Complemento;
    e.xBairro = c.Bairro;
    e.cMun = c.Ibge;
    e.xMun = c.Cidade;
    e.CEP = c.Cep;
    e.UF = c.Estado;
    e.cPais = c.cPais;
    e.xPais = c.Pais;
    parte.email = c.Email;
}

bool MontagemCte::partes()
{
    const int tomador = campo(QStringLiteral("COM_TOMADOR")).toInt();
    // Code 4 makes the payer a separate party. It is looked up before any other party, so its
    // failure stops the assembly first.
    if (tomador == 4) {
        m_cte.ide.toma4.toma = TpcteTomador::tmOutros;
        if (!buscaCliente(QStringLiteral("COD_TOMADOR"), QStringLiteral("Tomador :")))
            return false;
        preencheParte(m_cte.ide.toma4, true, true);
    }

    TEmit& emit = m_cte.emit;
    const QString ie = texto(m_empresa, QStringLiteral("INSC_EMP")).trimmed();
    emit.IE = ie.isEmpty() || ie == QLatin1String("ISENTO") ? QStringLiteral("1234567890") : ie;
    emit.CNPJ = semPontuacao(texto(m_empresa, QStringLiteral("CNPJ_EMP")));
    emit.xNome = texto(m_empresa, QStringLiteral("RAZAO_EMP"));
    emit.xFant = texto(m_empresa, QStringLiteral("FANTASIA_EMP"));
    TEndereco& ender = emit.enderEmit;
    ender.xLgr = texto(m_empresa, QStringLiteral("END_EMP"));
    ender.nro = texto(m_empresa, QStringLiteral("NUMERO_EMP"));
    ender.xCpl.clear();
    ender.xBairro = texto(m_empresa, QStringLiteral("BAI_EMP"));
    ender.cMun = texto(m_empresa, QStringLiteral("CODIGO_MUNICIPIO")).toInt();
    ender.xMun = texto(m_empresa, QStringLiteral("CID_EMP"));
    // Punctuation is removed and the rest is read as an integer; text that does not read as a
    // number gives 0.
    ender.CEP = semPontuacao(texto(m_empresa, QStringLiteral("CEP_EMP"))).trimmed().toInt();
    ender.UF = texto(m_empresa, QStringLiteral("EST_EMP"));
    ender.fone = soDigitos(texto(m_empresa, QStringLiteral("TEL_EMP")));
    const QString regime = texto(m_empresa, QStringLiteral("TIPO_EMP")).trimmed();
    // Regime codes 0, 1 and 2 choose the CRT; any other value leaves it unchanged.
    if (regime == QLatin1String("0"))
        emit.CRT = TCRT::crtSimplesNacional;
    else if (regime == QLatin1String("1"))
        emit.CRT = TCRT::crtRegimeNormal;
    else if (regime == QLatin1String("2"))
        emit.CRT = TCRT::crtSimplesExcessoReceita;

    // Looks up and copies one optional party. An absent party counts as success, and a failed
    // look-up has already shown its message.
    const auto parte = [this](bool presente, const char* colunaCodigo, const char* papel, TParticipante& destino,
                              bool comFantasia) {
        if (!presente)
            return true;
        if (!buscaCliente(QString::fromLatin1(colunaCodigo), QString::fromLatin1(papel)))
            return false;
        preencheParte(destino, comFantasia, false);
        return true;
    };
    const bool comDestinatario = textoCampo(QStringLiteral("COM_DESTINATARIO")) == QLatin1String("S");
    // Short-circuit evaluation stops at the first failed look-up, so later parties are not
    // fetched. The sender is taken when REMETENTE reads 0, which includes NULL.
    if (!parte(campo(QStringLiteral("REMETENTE")).toInt() == 0, "COD_REMETENTE", "Remetente :", m_cte.rem, true) ||
        !parte(textoCampo(QStringLiteral("COM_EXPEDIDOR")) == QLatin1String("1"), "COD_EXPEDIDOR",
               "Expedidor :", m_cte.exped, false) ||
        !parte(textoCampo(QStringLiteral("COM_RECEBEDOR")) == QLatin1String("1"), "COD_RECEBEDOR",
               "Recebedor :", m_cte.receb, false) ||
        !parte(comDestinatario, "COD_DESTINATARIO", "Destinatario :", m_cte.dest, false))
        return false;
    if (comDestinatario) {
        // This reads the recipient's data only because the recipient was the last party looked up;
        // moving another look-up in between would copy the wrong client's value.
        if (!m_cliente.Suframa.isEmpty())
            m_cte.dest.ISUF = m_cliente.Suframa;
        // The editing form stores "1" for a delivery place other than the recipient.
        const QString localDiferente = textoCampo(QStringLiteral("LOCAL_ENTREGA_DIFERENTE"));
        if (localDiferente == QLatin1String("S") || localDiferente == QLatin1String("1")) {
            if (!buscaCliente(QStringLiteral("COD_LOCAL_ENTREGA"), QStringLiteral("Local da Entrega :")))
                return false;
            // Only the name, registration number and address fields of the delivery place are
            // copied; its state registration, contacts and country are not.
            TLocal& local = m_cte.dest.locEnt;
            local.CNPJCPF = m_cliente.CNPJCPF;
            local.xNome = m_cliente.Nome;
            local.xLgr = m_cliente.Endereco;
            local.nro = m_cliente.Numero;
            local.xCpl = m_cliente.Complemento;
            local.xBairro = m_cliente.Bairro;
            local.cMun = m_cliente.Ibge;
            local.xMun = m_cliente.Cidade;
            local.UF = m_cliente.Estado;
        }
    }

    QString ieTomador;
    // The payer's state registration picks indIEToma. Codes 0 to 3 take the matching party, and
    // every other code takes the toma4 party.
    switch (tomador) {
        case 0:
            ieTomador = m_cte.rem.IE;
            break;
        case 1:
            ieTomador = m_cte.exped.IE;
            break;
        case 2:
            ieTomador = m_cte.receb.IE;
            break;
        case 3:
            ieTomador = m_cte.dest.IE;
            break;
        default:
            ieTomador = m_cte.ide.toma4.IE;
            break;
    }
    // An empty registration means non-contributor, "ISENTO" means exempt, and anything else means
    // contributor.
    m_cte.ide.indIEToma = TpcteIndIEToma::inContribuinte;
    if (ieTomador.isEmpty())
        m_cte.ide.indIEToma = TpcteIndIEToma::inNaoContribuinte;
    else if (ieTomador == QLatin1String("ISENTO"))
        m_cte.ide.indIEToma = TpcteIndIEToma::inIsento;
    return true;
}

}  // namespace tarvo::cte
