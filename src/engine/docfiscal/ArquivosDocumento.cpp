/*
 * Helpers for the fiscal document collections. They read an XML file as UTF-8 text, report whether
 * a text parses as XML, save through tarvo::Gravar while letting a log hook take over a failure,
 * and copy general and web-service settings into the XML generator's options.
 */
#include "engine/docfiscal/ArquivosDocumento.h"

#include "engine/comum/ErroFiscal.h"
#include "engine/config/Armazenamento.h"
#include "engine/xml/DocumentoXml.h"

#include <QFile>

namespace tarvo::docfiscal {

std::optional<QString> LeArquivoXml(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray dados = arquivo.readAll();
    // Only the three-byte UTF-8 mark is stripped before decoding; any other leading bytes reach
    // QString::fromUtf8 unchanged.
    if (dados.startsWith("\xEF\xBB\xBF"))
        dados.remove(0, 3);
    return QString::fromUtf8(dados);
}

QString ErroSeNaoForXml(const QString& texto)
{
    // A blank text counts as no error, so a caller that found no documents in it raises nothing.
    if (texto.trimmed().isEmpty())
        return {};
    xml::DocumentoXml doc;
    QString erro;
    return doc.Carregar(texto.toUtf8(), erro) ? QString() : erro;
}

bool GravaComLog(const QString& nomeArquivo, const QString& conteudo, const QString& pasta, const QString& pathSalvar,
                 const GeraLog& log)
{
    try {
        return tarvo::Gravar(nomeArquivo, conteudo, pasta, pathSalvar);
    } catch (const EFiscException& e) {
        bool tratado = false;
        if (log)
            log(QStringLiteral("ERRO: ") + e.mensagem(), tratado);
        // Only a log that sets tratado turns the failure into false; with no log, or one that
        // leaves it unset, the same exception is rethrown.
        if (tratado)
            return false;
        throw;
    }
}

xml::OpcoesGerador OpcoesDoGerador(const TGeralConf& geral, const TWebServicesConf& webServices)
{
    xml::OpcoesGerador opcoes;
    opcoes.FormatoAlerta = geral.FormatoAlerta();
    opcoes.RetirarAcentos = geral.RetirarAcentos;
    opcoes.RetirarEspacos = geral.RetirarEspacos;
    opcoes.IdentarXML = geral.IdentarXML;
    opcoes.QuebraLinha = webServices.QuebradeLinha;
    return opcoes;
}

}  // namespace tarvo::docfiscal
