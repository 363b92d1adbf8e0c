/*
 * Three adapters for a workflow running off the interface thread: each implements one interface by
 * forwarding every call to a target through naInterface. The Interacao and InteracaoTransmissao
 * targets are held by reference and must outlive their adapter. The Visualizador target is held by
 * shared_ptr.
 */
#pragma once

#include "dfe/InteracaoTransmissao.h"
#include "engine/impressao/Visualizador.h"
#include "shell/ExecutaNaInterface.h"
#include "shell/Interacao.h"

#include <functional>
#include <memory>

namespace tarvo::ui {

// The operator's dialogs of a workflow running on a worker thread, shown by the interface
// thread.
class InteracaoNaInterface : public Interacao {
public:
    explicit InteracaoNaInterface(Interacao& destino) : m_destino(destino) {}
    // These defaults apply only when the call is made through an InteracaoNaInterface; a call
    // through Interacao& takes the defaults of the base declaration.
    bool ExibeMensagem(const QString& mensagem, const QString& titulo, const QString& tipo,
                       const QString& detalhe = {}) override;
    QString EscolheArquivo(const QString& titulo, const QString& filtro, bool salvar = false,
                           const QString& inicial = {}) override;
    QStringList EscolheArquivos(const QString& titulo, const QString& filtro) override;
    QString EscolhePasta(const QString& titulo, const QString& inicial = {}) override;
    QString PedeSenha() override;

private:
    Interacao& m_destino;
};

// The transmission windows of a workflow on a worker thread, shown by the interface thread.
class JanelasNaInterface : public dfe::InteracaoTransmissao {
public:
    explicit JanelasNaInterface(dfe::InteracaoTransmissao& destino) : m_destino(destino) {}
    void ShowErros(const QString& Alertas, const QString& Erros, const QString& ErroCompleto) override;
    void MensagemSimples(const QString& mensagem) override;
    void AbreEmail(const QString& destinatario, const QStringList& anexos) override;

private:
    dfe::InteracaoTransmissao& m_destino;
};

// The preview and printer dialog of a report drawn on a worker thread.
class VisualizadorNaInterface : public impressao::Visualizador {
public:
    explicit VisualizadorNaInterface(std::shared_ptr<impressao::Visualizador> destino) : m_destino(std::move(destino))
    {
    }
    void Visualizar(QPrinter& impressora, const std::function<void(QPrinter&)>& pinta) override;
    void setDialogoAoImprimir(bool dialogo) override;
    bool ConfigurarImpressora(QPrinter& impressora) override;
    void Status(const QString& mensagem) override;

private:
    // Shared ownership: the adapter keeps its target alive for as long as the adapter itself
    // lives.
    std::shared_ptr<impressao::Visualizador> m_destino;
};

}  // namespace tarvo::ui
