/*
 * Validates XML documents against XSD files kept in one folder, using libxml2 and compiling each
 * schema file at most once per process through a shared cache. The raw-bytes Validar parses the
 * text with DocumentoXml and hands the tree to the xmlDocPtr overload. That overload checks
 * Disponivel, takes the compiled schema from the cache and runs it through a fresh validation
 * context, which collects libxml2's structured errors into a list joined one per line. A schema
 * that fails to compile is cached with its error text, so later calls report that stored message
 * without compiling again.
 */
#include "engine/xml/ValidadorSchema.h"

#include "engine/xml/DocumentoXml.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <libxml/xmlschemas.h>

#include <memory>
#include <mutex>

namespace tarvo::xml {

namespace {

// Error callback for both parsing and validation: appends each message, trimmed of its trailing
// newline, to the QStringList passed as context; a null error or message adds nothing.
void juntaErro(void* destino, const xmlError* erro)
{
    auto* linhas = static_cast<QStringList*>(destino);
    if (erro && erro->message)
        linhas->append(QString::fromUtf8(erro->message).trimmed());
}

// Owns the libxml2 schema and frees it when the last shared_ptr goes; `erro` is filled only when
// compilation failed, and then `schema` stays null.
struct SchemaCompilado {
    xmlSchemaPtr schema = nullptr;
    QString erro;
    ~SchemaCompilado()
    {
        if (schema)
            xmlSchemaFree(schema);
    }
};

// Compiled schemas by absolute file path; compiled under the lock, used freely
// afterwards (a compiled schema is read-only; each validation has its own context).
class CacheSchemas {
public:
    // Function-local static, so the cache is created once, and thread-safely, on first use.
    static CacheSchemas& instancia()
    {
        static CacheSchemas cache;
        return cache;
    }

    // The schema when it was compiled before, else nullptr.
    std::shared_ptr<SchemaCompilado> procura(const QString& caminho)
    {
        std::lock_guard<std::mutex> trava(mutex_);
        return schemas_.value(caminho);
    }

    // Compilation happens while the lock is held, so two threads asking for the same path compile
    // it once; the price is that every other lookup waits meanwhile.
    std::shared_ptr<SchemaCompilado> obter(const QString& caminho)
    {
        std::lock_guard<std::mutex> trava(mutex_);
        auto it = schemas_.find(caminho);
        if (it != schemas_.end())
            return it.value();
        auto compilado = compilar(caminho);
        schemas_.insert(caminho, compilado);
        return compilado;
    }

private:
    static std::shared_ptr<SchemaCompilado> compilar(const QString& caminho)
    {
        IniciaLibxml();
        auto r = std::make_shared<SchemaCompilado>();
        QStringList erros;
        xmlSchemaParserCtxtPtr ctx = xmlSchemaNewParserCtxt(QFile::encodeName(caminho).constData());
        xmlSchemaSetParserStructuredErrors(ctx, reinterpret_cast<xmlStructuredErrorFunc>(&juntaErro), &erros);
        r->schema = xmlSchemaParse(ctx);
        xmlSchemaFreeParserCtxt(ctx);
        // On failure the stored message combines the path with every parser message collected by
        // juntaErro.
        if (!r->schema)
            r->erro = QStringLiteral("Erro ao carregar o Schema ") + caminho + u'\n' + erros.join(u'\n');
        return r;
    }

    std::mutex mutex_;
    QHash<QString, std::shared_ptr<SchemaCompilado>> schemas_;
};

}  // namespace

ValidadorSchema::ValidadorSchema(QString pastaSchemas) : pasta_(std::move(pastaSchemas)) {}

bool ValidadorSchema::Validar(const QByteArray& xml, const QString& arquivoSchema, QString& erro) const
{
    DocumentoXml doc;
    if (!doc.Carregar(xml, erro))
        return false;
    return Validar(doc.doc(), arquivoSchema, erro);
}

// Resolves the name against the folder and normalises it, so "x.xsd" and "sub/../x.xsd" map to the
// same cache key.
QString ValidadorSchema::caminho(const QString& arquivoSchema) const
{
    return QDir::cleanPath(QDir(pasta_).absoluteFilePath(arquivoSchema));
}

bool ValidadorSchema::Disponivel(const QString& arquivoSchema, QString& erro) const
{
    const QString arquivo = caminho(arquivoSchema);
    // A schema compiled earlier is accepted without touching the file system again.
    if (CacheSchemas::instancia().procura(arquivo))
        return true;
    const QDir pasta(pasta_);
    // An empty or missing folder is reported before the individual file, which gives a clearer
    // message when the whole schema package is absent.
    if (!pasta.exists() || pasta.entryList({QStringLiteral("*.xsd")}, QDir::Files).isEmpty()) {
        erro = QStringLiteral("Nenhum arquivo de Schema encontrado na pasta: \r\n") + pasta_;
        return false;
    }
    if (!QFileInfo::exists(arquivo)) {
        erro = QStringLiteral("Arquivo de Schema não encontrado: ") + arquivo;
        return false;
    }
    return true;
}

bool ValidadorSchema::Validar(xmlDocPtr doc, const QString& arquivoSchema, QString& erro) const
{
    if (!Disponivel(arquivoSchema, erro))
        return false;
    const std::shared_ptr<SchemaCompilado> compilado = CacheSchemas::instancia().obter(caminho(arquivoSchema));
    if (!compilado->schema) {
        erro = compilado->erro;
        return false;
    }
    QStringList erros;
    // Each call gets its own context, so concurrent validations share only the compiled schema.
    xmlSchemaValidCtxtPtr ctx = xmlSchemaNewValidCtxt(compilado->schema);
    xmlSchemaSetValidStructuredErrors(ctx, reinterpret_cast<xmlStructuredErrorFunc>(&juntaErro), &erros);
    const int resultado = xmlSchemaValidateDoc(ctx, doc);
    xmlSchemaFreeValidCtxt(ctx);
    // xmlSchemaValidateDoc returns 0 when the document conforms; both invalid documents (positive)
    // and internal failures (negative) take the error path.
    if (resultado == 0)
        return true;
    erro = erros.isEmpty() ? QStringLiteral("Erro desconhecido na validação do XML") : erros.join(u'\n');
    return false;
}

}  // namespace tarvo::xml
