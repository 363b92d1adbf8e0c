#pragma once

#include "cte/transmissao/RecursosCte.h"
#include "engine/impressao/Visualizador.h"
#include "shell/DM.h"
#include "support/HomeTemporaria.h"
#include "support/InteracaoRoteirizada.h"

#include <QList>
#include <QStringList>
#include <memory>

namespace tarvo::teste {

struct ServidorFirebirdTeste;

// The validation-errors window and plain boxes of a test: recorded.
struct JanelasGravadas : dfe::InteracaoTransmissao {
    struct Erros {
        QString alertas, erros, erroCompleto;
    };
    void ShowErros(const QString& Alertas, const QString& Erros, const QString& ErroCompleto) override
    {
        erros.append({Alertas, Erros, ErroCompleto});
    }
    void MensagemSimples(const QString& mensagem) override { simples.append(mensagem); }
    // The archive is deleted once the window closes: its entries are kept.
    void AbreEmail(const QString& destinatario, const QStringList& anexos) override;
    struct Email {
        QString destinatario;
        QStringList anexos;
        QStringList conteudo;
    };
    QList<Email> emails;
    QList<Erros> erros;
    QStringList simples;
};

// The hand-offs a test expects: recorded.
struct IntegracoesGravadas : cte::IntegracoesCte {
    void EntregaContabilidade(dfe::FamiliaDocumento, const dfe::DocumentoContabil& d) override
    {
        contabilidade.append(QStringLiteral("%1|%2|%3|%4").arg(d.cod).arg(d.status).arg(d.chave, d.arquivoXml));
    }
    void GeraEdiAutomatico(dfe::FamiliaDocumento, int cod) override { conemb.append(cod); }
    void EnviaEmailAutorizado(cte::Conhecimento&, const QString& arquivoXml, int) override
    {
        emails.append(arquivoXml);
    }
    QStringList contabilidade;
    QList<int> conemb;
    QStringList emails;
};

// Prints that go nowhere: the preview and printer dialog of a test, counted.
struct VisualizadorContado : impressao::Visualizador {
    void Visualizar(QPrinter&, const std::function<void(QPrinter&)>&) override { ++visualizacoes; }
    bool ConfigurarImpressora(QPrinter&) override { return true; }
    int visualizacoes = 0;
};

// Company 1 of a home made by the set-up, issuing CT-e in SP homologation with the test
// certificate, the main data module, and the engine pointed at a simulator (the fixture's
// unless a service table is given).
class AmbienteCte {
public:
    explicit AmbienteCte(const QString& servicos = {}, const ServidorFirebirdTeste* servidor = nullptr);

    cte::RecursosCte recursos();
    // SERIE and NUMERO_INICIAL of the company's parameters.
    void numeracao(int serie, int proximo);

    HomeTemporaria home;
    InteracaoRoteirizada operador;
    JanelasGravadas janelas;
    IntegracoesGravadas integracoes;
    std::shared_ptr<VisualizadorContado> visualizador = std::make_shared<VisualizadorContado>();
    std::unique_ptr<TDM> dm;
};

// Company 1 selected in the process's context and the engine of `dm` pointed at a simulator with
// the test certificate; prints go to `visualizador`.
void preparaEmissao(TDM& dm, const QString& servicos, std::shared_ptr<impressao::Visualizador> visualizador);

// CT-e rows and the clients they name, written straight to the database.
class FabricaCte {
public:
    explicit FabricaCte(HomeTemporaria& home) : m_home(home) {}

    // A client with a complete address in São Paulo; its code.
    int cliente(const QString& nome, const QString& cnpj, const QVariantMap& alteracoes = {});
    // A road CT-e of company 1 with a sender and recipient, one NF-e, one cargo quantity and one
    // service component, unnumbered; `alteracoes` replaces CTE columns. Its code.
    int cte(const QVariantMap& alteracoes = {});
    // One more row of a dependent table of CT-e `cod` (ORDEM is the next one).
    void dependente(const QString& tabela, int cod, const QVariantMap& colunas);
    // The columns of the CTE row.
    QVariantMap linha(int cod) const;

private:
    void insere(const QString& tabela, const QVariantMap& colunas);

    HomeTemporaria& m_home;
    int m_clientes = 0;
};

// A valid NF-e key of an issuer.
QString chaveNFeTeste(const QString& cnpj, int numero);

}  // namespace tarvo::teste
