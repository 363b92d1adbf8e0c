#pragma once

#include <QByteArray>
#include <QString>

#include <libxml/tree.h>

// XSD validation against the official schema files. Each schema file is
// compiled once per process and shared by every thread afterwards.
namespace tarvo::xml {

class ValidadorSchema {
public:
    // pastaSchemas: the folder of the schema files (e.g. the CT-e package).
    explicit ValidadorSchema(QString pastaSchemas);

    // Validates `xml` against the schema file `arquivoSchema` (a file name in the
    // folder). False with the reasons in `erro` (one per line) when the text is
    // not well formed, the schema is missing or the document does not conform.
    bool Validar(const QByteArray& xml, const QString& arquivoSchema, QString& erro) const;

    // Whether the schema file can be used (compiled before, or present in the
    // folder); false with "Nenhum arquivo de Schema encontrado na pasta: ..." or
    // "Arquivo de Schema não encontrado: ..." in erro.
    bool Disponivel(const QString& arquivoSchema, QString& erro) const;

    // The same for a document already parsed.
    bool Validar(xmlDocPtr doc, const QString& arquivoSchema, QString& erro) const;

private:
    QString caminho(const QString& arquivoSchema) const;
    QString pasta_;
};

}  // namespace tarvo::xml
