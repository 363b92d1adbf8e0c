#pragma once

#include "engine/config/Configuracoes.h"
#include "engine/xml/GeradorXml.h"

#include <QString>

#include <functional>
#include <optional>

namespace tarvo::docfiscal {

// Log hook of a component: an error while saving arrives as "ERRO: " + message; setting
// `tratado` keeps it from being raised.
using GeraLog = std::function<void(const QString& mensagem, bool& tratado)>;

// The text of an XML file without its UTF-8 byte-order mark; nothing when it cannot be read.
std::optional<QString> LeArquivoXml(const QString& caminho);
// Why a text that holds no document is not XML either; empty when it is XML (or blank).
QString ErroSeNaoForXml(const QString& texto);
// tarvo::Gravar, telling the log of a failure; false when the log handled it.
bool GravaComLog(const QString& nomeArquivo, const QString& conteudo, const QString& pasta, const QString& pathSalvar,
                 const GeraLog& log);
// The generator's options of a component's general and web-service settings.
xml::OpcoesGerador OpcoesDoGerador(const TGeralConf& geral, const TWebServicesConf& webServices);

}  // namespace tarvo::docfiscal
