/*
 * Runs the cte command. A fixed table maps each action name to two callbacks: one performs the
 * action on a CT-e through EnvioCte or AcoesCte, and the other judges from the outcome whether it
 * did what was asked. FamiliaCte binds that table to the chosen company's resources and reads a
 * CT-e's transmitted, cancelled and voided flags from the CTE table. definicaoCte packages the
 * names, descriptions and this factory for dfe::executaComandoDocumento, which opens the home
 * through executaNaHome. Integrations deliver only to accounting, and the DACTE preview is
 * replaced by a printed note.
 */
#include "ComandoCte.h"

#include "ComandoComBanco.h"

#include "cte/motor/ComponentesCTe.h"
#include "cte/transmissao/AcoesCte.h"
#include "cte/transmissao/EnvioCte.h"
#include "db/Consulta.h"
#include "dfe/comando/ComandoDocumento.h"
#include "dfe/comando/OperadorComando.h"
#include "engine/cte/FiscCTe.h"
#include "engine/impressao/TFiscCTeDACTEClass.h"
#include "engine/impressao/Visualizador.h"
#include "engine/webservices/ServicosCTe.h"
#include "integracao/contabil/IntegracaoContabil.h"
#include "shell/Contexto.h"
#include "shell/DM.h"

#include <functional>
#include <map>

namespace tarvo {

namespace {

// The command line hands an authorized document to the accounting server as the windows do;
// it sends no e-mail and writes no EDI file.
class IntegracoesComando : public cte::IntegracoesCteAusentes {
public:
    // Holds references, so the TDM and the Interacao must outlive it; FamiliaCte keeps it as a
    // member next to the TDM it was given.
    IntegracoesComando(TDM& dm, Interacao& interacao) : m_dm(dm), m_interacao(interacao) {}
    void EntregaContabilidade(dfe::FamiliaDocumento familia, const dfe::DocumentoContabil& documento) override
    {
        contabil::EntregaContabilidade(m_dm, m_interacao, familia, documento);
    }

private:
    TDM& m_dm;
    Interacao& m_interacao;
};

// Without a screen the DACTE is not previewed: its PDF is what the command leaves.
class SemVisualizacao : public impressao::Visualizador {
public:
    explicit SemVisualizacao(dfe::OperadorComando& operador) : m_operador(operador) {}
    // Prints a note instead of a preview. The print callback is never called here, so nothing is
    // rendered.
    void Visualizar(QPrinter&, const std::function<void(QPrinter&)>&) override
    {
        m_operador.linha(QStringLiteral("INFO"), QStringLiteral("DACTE não visualizado (linha de comando)."));
    }
    // Returns false without opening any printer dialog.
    bool ConfigurarImpressora(QPrinter&) override { return false; }

private:
    dfe::OperadorComando& m_operador;
};

// A consultation counts as answered when cStatProcessado accepts the status or when the status is
// 101, 151 or 155.
bool consultaRespondida(int cStat)
{
    return webservices::TFiscCTeServicos::cStatProcessado(cStat) || cStat == 101 || cStat == 151 || cStat == 155;
}

using AcaoCte = std::function<dfe::AcaoDocumento(const cte::RecursosCte&)>;

// Built once, on first use. Being a std::map keyed by QString, it lists the actions in sorted
// order in definicaoCte. Each callback captures RecursosCte by value, so an AcaoDocumento stays
// callable after the RecursosCte passed in is gone.
const std::map<QString, AcaoCte>& acoes()
{
    using dfe::AcaoDocumento;
    using dfe::DesfechoAcao;
    static const std::map<QString, AcaoCte> mapa{
        {QStringLiteral("enviar"),
         [](const cte::RecursosCte& r) {
             return AcaoDocumento{[r](int cod) { cte::EnvioCte(r).Enviar(cod); },
                                  [](const DesfechoAcao& d) {
                                      // Sending succeeds only if the document is authorized
                                      // afterwards and the operator saw neither a refusal nor an
                                      // error along the way.
                                      return d.depois.autorizado && !d.operador.recusou() && !d.operador.houveErro();
                                  }};
         }},
        {QStringLiteral("corrigir"),
         [](const cte::RecursosCte& r) {
             return AcaoDocumento{[r](int cod) { cte::EnvioCte(r).Corrige(cod); },
                                  [r](const DesfechoAcao& d) {
                                      // A correction counts as done when the consultation service
                                      // left a non-zero cStat and the operator saw no error or
                                      // refusal.
                                      return r.motor.servicos.WebServices.Consulta.cStat != 0 &&
                                             !d.operador.houveErro() && !d.operador.recusou();
                                  }};
         }},
        {QStringLiteral("consultar"),
         [](const cte::RecursosCte& r) {
             return AcaoDocumento{
                 [r](int cod) { cte::AcoesCte(r).ConsultarCte(cod); },
                 [r](const DesfechoAcao&) { return consultaRespondida(r.motor.servicos.WebServices.Consulta.cStat); }};
         }},
        {QStringLiteral("cancelar"),
         [](const cte::RecursosCte& r) {
             return AcaoDocumento{[r](int cod) { cte::AcoesCte(r).Cancelar(cod); },
                                  [](const DesfechoAcao& d) { return !d.antes.cancelado && d.depois.cancelado; }};
         }},
        {QStringLiteral("inutilizar"),
         [](const cte::RecursosCte& r) {
             return AcaoDocumento{[r](int cod) { cte::AcoesCte(r).Inutilizar(cod); },
                                  [](const DesfechoAcao& d) { return !d.antes.inutilizado && d.depois.inutilizado; }};
         }},
        {QStringLiteral("download"),
         [](const cte::RecursosCte& r) {
             return AcaoDocumento{
                 [r](int cod) { cte::AcoesCte(r).DownloadXml(cod); },
                 [](const DesfechoAcao& d) { return d.operador.mostrou(QStringLiteral("Download efetuado em: ")); }};
         }},
        {QStringLiteral("imprimir"),
         [](const cte::RecursosCte& r) {
             // No check is given for this action or for the next three (pdf, xml, visualizar).
             return AcaoDocumento{[r](int cod) { cte::AcoesCte(r).Imprimir(cod); }, {}};
         }},
        {QStringLiteral("pdf"),
         [](const cte::RecursosCte& r) {
             return AcaoDocumento{[r](int cod) { cte::AcoesCte(r).SalvarPdf(cod); }, {}};
         }},
        {QStringLiteral("xml"),
         [](const cte::RecursosCte& r) {
             return AcaoDocumento{[r](int cod) { cte::AcoesCte(r).SalvarXml(cod); }, {}};
         }},
        {QStringLiteral("visualizar"),
         [](const cte::RecursosCte& r) {
             return AcaoDocumento{[r](int cod) { cte::AcoesCte(r).Visualizar(cod); }, {}};
         }},
        {QStringLiteral("status"),
         [](const cte::RecursosCte& r) {
             // The code is ignored because this queries the service status, which is why "status"
             // is listed in semDocumento. It succeeds on cStat 107 or 113.
             return AcaoDocumento{[r](int) { cte::AcoesCte(r).ConsultaWS(); },
                                  [r](const DesfechoAcao&) {
                                      const int cStat = r.motor.servicos.WebServices.StatusServico.cStat;
                                      return cStat == 107 || cStat == 113;
                                  }};
         }},
    };
    return mapa;
}

// The CT-e actions of a command, on the company chosen.
class FamiliaCte : public dfe::FamiliaComando {
public:
    FamiliaCte(TDM& dm, dfe::OperadorComando& operador)
        : m_dm(dm), m_integracoes(dm, operador), m_recursos{dm, cte::motorDoDM(dm), operador, operador, m_integracoes}
    {
        // Installs the no-preview viewer on this data module's DACTE component, so any action that
        // would preview prints a note instead.
        cte::ComponentesCTe::de(dm).dacte().setVisualizador(std::make_shared<SemVisualizacao>(operador));
    }

    // at() throws std::out_of_range for a name that is not in the table.
    dfe::AcaoDocumento acao(const QString& nome) override { return acoes().at(nome)(m_recursos); }

    dfe::EstadoDocumento estado(int cod) override
    {
        // The query is limited to the current company from contexto(), so the same COD belonging
        // to another company is not read.
        const QVariantMap linha = db::linhaUnica(
            m_dm.Conec(),
            QStringLiteral("SELECT ENVIO_STATUS_TRANSMITIDA, ENVIO_STATUS_RECEBIDO, ENVIO_STATUS_CANCELADO, "
                           "JUSTIFICA_CANCEL FROM CTE WHERE COD = :cod AND COD_EMP = :emp"),
            {{QStringLiteral("cod"), cod}, {QStringLiteral("emp"), contexto().vCodEmpresa}});
        const auto sim = [&](const char* coluna) {
            // A flag counts only when its column trims to exactly "S". Empty or null values are
            // false.
            return linha.value(QLatin1String(coluna)).toString().trimmed() == QLatin1String("S");
        };
        const bool inutilizado =
            linha.value(QStringLiteral("JUSTIFICA_CANCEL")).toString() == QLatin1String("INUTILIZADA");
        // Voiding is stored as a cancellation with JUSTIFICA_CANCEL "INUTILIZADA", so "cancelled"
        // excludes it and "voided" needs both. For example, cancelled "S" with "INUTILIZADA" gives
        // cancelled false and voided true.
        return {sim("ENVIO_STATUS_TRANSMITIDA") && sim("ENVIO_STATUS_RECEBIDO"),
                sim("ENVIO_STATUS_CANCELADO") && !inutilizado, inutilizado && sim("ENVIO_STATUS_CANCELADO")};
    }

    const TDFeSSL& ssl() const override { return m_recursos.motor.fisc.SSL; }

private:
    TDM& m_dm;
    IntegracoesComando m_integracoes;
    const cte::RecursosCte m_recursos;
};

dfe::DefinicaoComando definicaoCte()
{
    dfe::DefinicaoComando definicao;
    definicao.nome = QStringLiteral("cte");
    definicao.descricao = QStringLiteral("Ações do CT-e sem janelas.");
    definicao.tituloErro = QStringLiteral("Emissor de CTe");
    definicao.descricaoCod = QStringLiteral("Código (COD) do CT-e.");
    for (const auto& [nome, acao] : acoes())
        definicao.acoes << nome;
    definicao.semDocumento = {QStringLiteral("status")};
    definicao.abre = [](TDM& dm, dfe::OperadorComando& operador) { return std::make_unique<FamiliaCte>(dm, operador); };
    return definicao;
}

}  // namespace

// Unlike executaComandoComBanco, this passes all of argv, program name included. Opening the
// database is left to executaNaHome, with the default Grafica application.
int executaComandoCte(int argc, char* argv[])
{
    QStringList argumentos;
    for (int i = 0; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    return dfe::executaComandoDocumento(
        argumentos, definicaoCte(),
        [&](const QString& home, Interacao& operador, const std::function<int(TDM&)>& executa) {
            return executaNaHome(argc, argv, home, operador, executa);
        });
}

}  // namespace tarvo
