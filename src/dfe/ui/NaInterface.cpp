/*
 * Forwarding adapters: each method wraps the same call on its target in a lambda and gives it to
 * naInterface. Arguments are captured by reference, and the target's result is written into a
 * local that is returned once naInterface is back.
 */
#include "dfe/ui/NaInterface.h"

namespace tarvo::ui {

bool InteracaoNaInterface::ExibeMensagem(const QString& mensagem, const QString& titulo, const QString& tipo,
                                         const QString& detalhe)
{
    bool resposta = false;
    // The target's answer, e.g. yes to a PERGUNTA, reaches the caller through the captured
    // reference.
    naInterface([&] { resposta = m_destino.ExibeMensagem(mensagem, titulo, tipo, detalhe); });
    return resposta;
}

QString InteracaoNaInterface::EscolheArquivo(const QString& titulo, const QString& filtro, bool salvar,
                                             const QString& inicial)
{
    QString arquivo;
    naInterface([&] { arquivo = m_destino.EscolheArquivo(titulo, filtro, salvar, inicial); });
    return arquivo;
}

QStringList InteracaoNaInterface::EscolheArquivos(const QString& titulo, const QString& filtro)
{
    QStringList arquivos;
    naInterface([&] { arquivos = m_destino.EscolheArquivos(titulo, filtro); });
    return arquivos;
}

QString InteracaoNaInterface::EscolhePasta(const QString& titulo, const QString& inicial)
{
    QString pasta;
    naInterface([&] { pasta = m_destino.EscolhePasta(titulo, inicial); });
    return pasta;
}

QString InteracaoNaInterface::PedeSenha()
{
    QString senha;
    naInterface([&] { senha = m_destino.PedeSenha(); });
    return senha;
}

void JanelasNaInterface::ShowErros(const QString& Alertas, const QString& Erros, const QString& ErroCompleto)
{
    naInterface([&] { m_destino.ShowErros(Alertas, Erros, ErroCompleto); });
}

void JanelasNaInterface::MensagemSimples(const QString& mensagem)
{
    naInterface([&] { m_destino.MensagemSimples(mensagem); });
}

void JanelasNaInterface::AbreEmail(const QString& destinatario, const QStringList& anexos)
{
    naInterface([&] { m_destino.AbreEmail(destinatario, anexos); });
}

void VisualizadorNaInterface::Visualizar(QPrinter& impressora, const std::function<void(QPrinter&)>& pinta)
{
    // The painting callback is passed on unchanged; it runs wherever the target calls it.
    naInterface([&] { m_destino->Visualizar(impressora, pinta); });
}

void VisualizadorNaInterface::setDialogoAoImprimir(bool dialogo)
{
    naInterface([&] { m_destino->setDialogoAoImprimir(dialogo); });
}

bool VisualizadorNaInterface::ConfigurarImpressora(QPrinter& impressora)
{
    bool escolhida = false;
    // The caller's QPrinter is handed to the target by reference, so whatever the target sets on
    // it is what the caller sees.
    naInterface([&] { escolhida = m_destino->ConfigurarImpressora(impressora); });
    return escolhida;
}

void VisualizadorNaInterface::Status(const QString& mensagem)
{
    naInterface([&] { m_destino->Status(mensagem); });
}

}  // namespace tarvo::ui
