/*
 * Reads the CTE and EMPRESA rows of one CT-e and checks that both transport municipalities are
 * set. It records the first send date and time, then drives MontagemCte through its steps in a
 * fixed order to build the engine document. The preview loads that document into the engine and
 * prints it. The CTE row stays cached in m_cte, and each column written goes to both the database
 * and the cache.
 */
#include "cte/transmissao/TdmFuncoesCte.h"

#include "cte/transmissao/LinhasBanco.h"
#include "db/Consulta.h"
#include "cte/transmissao/MontagemCte.h"
#include "cte/transmissao/RegistroCte.h"
#include "cte/transmissao/RelogioDocumento.h"
#include "engine/cte/FiscCTe.h"
#include "engine/webservices/ServicosCTe.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "shell/Interacao.h"

namespace tarvo::cte {

namespace {

const QString kTituloEnvio = QStringLiteral("Envio de Cte");

}  // namespace

bool TdmFuncoesCte::leCte(LeituraBanco& leitura, int Cod)
{
    // The row stays in m_cte for gravaColunas, for the assembly and for QCTe.
    m_cte = leitura.linha(QStringLiteral("SELECT * FROM CTE WHERE COD_EMP = :emp AND COD = :cod"),
                          {{QStringLiteral("emp"), contexto().vCodEmpresa}, {QStringLiteral("cod"), Cod}});
    Interacao& interacao = m_r.interacao;
    if (m_cte.isEmpty()) {
        interacao.ExibeMensagem(QStringLiteral("CT-e não Encontrado"), kTituloEnvio, QStringLiteral("ERRO"));
        return false;
    }
    // Each failed check shows its message and stops before the EMPRESA row is read.
    if (m_cte.value(QStringLiteral("INI_IBGE")).isNull()) {
        interacao.ExibeMensagem(QStringLiteral("Preencha o Municipio de Início do Transporte"), kTituloEnvio,
                                QStringLiteral("ERRO"));
        return false;
    }
    if (m_cte.value(QStringLiteral("FIM_IBGE")).isNull()) {
        interacao.ExibeMensagem(QStringLiteral("Preencha o Municipio de Final do Transporte"), kTituloEnvio,
                                QStringLiteral("ERRO"));
        return false;
    }
    m_empresa = leitura.linha(QStringLiteral("SELECT * FROM EMPRESA WHERE COD_EMP = :emp"),
                              {{QStringLiteral("emp"), contexto().vCodEmpresa}});
    return true;
}

void TdmFuncoesCte::gravaColunas(const QVariantMap& colunas)
{
    gravaRegistroCte(m_r.dm.Conec(), m_cte.value(QStringLiteral("COD")).toInt(), colunas);
    // Keeps the cached row in step with the database, so later reads of m_cte see the values just
    // written.
    for (auto it = colunas.cbegin(); it != colunas.cend(); ++it)
        m_cte.insert(it.key(), it.value());
}

void TdmFuncoesCte::gravaDataEnvio()
{
    // Only the first assembly records the moment; later ones keep the stored date and time.
    if (m_cte.value(QStringLiteral("ENVIO_DATA")).isNull())
        gravaColunas(dataHoraEnvioAgora(m_r.motor));
}

bool TdmFuncoesCte::PreencheDadosCte(int Cod)
{
    // Parameters are loaded before the collection is cleared and filled again.
    m_r.motor.carregaParametros();
    TConhecimentos& conhecimentos = m_r.motor.fisc.Conhecimentos;
    conhecimentos.Clear();
    LeituraBanco leitura(m_r.dm.Conec());
    if (!leCte(leitura, Cod))
        return false;
    gravaDataEnvio();

    TCTe& cte = conhecimentos.Add().CTe;
    MontagemCte montagem(leitura, m_r.interacao, cte, m_cte, m_empresa);
    // partes runs only when identificacao succeeds. On failure the added document is removed, but
    // ENVIO_DATA/ENVIO_HORA stay written.
    const bool completo = montagem.identificacao() && montagem.partes();
    if (!completo) {
        conhecimentos.Clear();
        return false;
    }
    // Observations build up over these steps, so xObs is read only after modal.
    montagem.complemento();
    montagem.normal();
    montagem.valores();
    montagem.impostos(contexto().vReformaFiscal);
    montagem.modal();
    cte.compl_.xObs = montagem.observacoes();
    return true;
}

void TdmFuncoesCte::Previsualizar(int Cod)
{
    if (!PreencheDadosCte(Cod))
        return;
    // The XML is generated before printing, so the preview shows the document just assembled.
    m_r.motor.fisc.Conhecimentos.GerarCTe();
    m_r.motor.servicos.Imprimir();
}

}  // namespace tarvo::cte
