#pragma once

#include "dfe/InteracaoTransmissao.h"
#include "shell/Interacao.h"

#include <QStringList>

class QTextStream;

namespace tarvo::dfe {

// The operator of a document command: every message on one line with its kind ("[INFO] title:
// text"), its detail one field per line ("[DETALHE] ..."), questions answered as the command
// line said and the answer printed, a file asked for is the command line's file.
class OperadorComando : public Interacao, public InteracaoTransmissao {
public:
    OperadorComando(QTextStream& saida, bool resposta, QString arquivo)
        : m_saida(saida), m_resposta(resposta), m_arquivo(std::move(arquivo))
    {
    }

    bool ExibeMensagem(const QString& mensagem, const QString& titulo, const QString& tipo,
                       const QString& detalhe) override;
    QString EscolheArquivo(const QString&, const QString&, bool, const QString&) override { return m_arquivo; }
    QString EscolhePasta(const QString&, const QString&) override { return m_arquivo; }
    QString PedeSenha() override { return {}; }

    void ShowErros(const QString& Alertas, const QString&, const QString& ErroCompleto) override;
    void MensagemSimples(const QString& mensagem) override;
    void AbreEmail(const QString& destinatario, const QStringList& anexos) override;

    // A line of its own after the messages, e.g. ("CAUSA", the cause of a failed exchange).
    void linha(const QString& marca, const QString& texto);

    // A question was answered no, or an error was shown.
    bool recusou() const { return m_recusou; }
    bool houveErro() const { return m_erro; }
    // Whether a message beginning with `inicio` was shown.
    bool mostrou(const QString& inicio) const;

private:
    QTextStream& m_saida;
    bool m_resposta;
    QString m_arquivo;
    bool m_recusou = false;
    bool m_erro = false;
    QStringList m_mensagens;
};

}  // namespace tarvo::dfe
