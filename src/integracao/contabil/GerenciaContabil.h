#pragma once

#include "db/DataSet.h"
#include "dfe/IntegracoesDocumento.h"
#include "integracao/contabil/ConfiguracaoContabil.h"

#include <QDate>
#include <optional>

namespace tarvo::contabil {

class IntegracaoContabil;
class SessaoContabil;

// Function key of the right ("A") to send every document of the list at once.
inline const QString kFuncaoEnviarTodos = QStringLiteral("Integração Contábil");

// The workflows of "Consulta Contábil": the company's documents of a period with their
// integration ids, the settings, the look-up on the server and the re-sending of one document
// or of the whole list. A document without an id is pending.
class GerenciaContabil {
public:
    explicit GerenciaContabil(IntegracaoContabil& integracao);

    db::DataSet& lista() { return m_lista; }
    dfe::FamiliaDocumento familia() const { return m_familia; }

    // "Filtrar".
    void Filtrar(dfe::FamiliaDocumento familia, const QDate& inicio, const QDate& fim);
    // "Atualizar Dados": the list read again (the connection stays as it is).
    void AtualizarDados();

    // The settings file as it is now; empty (after the message) when its password cannot be read.
    std::optional<ConfiguracaoContabil> configuracao();
    // "Configurações": the integration switched off, or the server's settings written.
    void Desativar();
    void Configurar(const ConfiguracaoContabil& configuracao);

    void ConsultaDocumento();
    void ReenviarSelecionado();
    void EnviarTodos();

private:
    enum class Resultado { SemArquivo, Enviado, Recusado, ErroBanco, NaoEnvia };
    struct Envio {
        Resultado resultado = Resultado::NaoEnvia;
        qint64 id = 0;
        QString mensagem;
    };

    // The company's session when the integration is configured and the list has rows; otherwise
    // the message and nothing.
    std::optional<SessaoContabil> sessaoParaLista();
    Envio enviaLinha(SessaoContabil& sessao, int linha);
    void enviaCartas(SessaoContabil& sessao, int linha);
    void mensagem(const QString& texto, const QString& tipo);
    void releLista(int codAtual);

    IntegracaoContabil& m_integracao;
    db::DataSet m_lista;
    dfe::FamiliaDocumento m_familia = dfe::FamiliaDocumento::CTe;
};

}  // namespace tarvo::contabil
