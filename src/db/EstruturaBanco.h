#pragma once

#include <QString>

namespace tarvo::db {

class Conexao;

// A program version as versaoCTE.txt and the VERSAO table hold it: "versao.release".
struct VersaoBanco {
    int versao = 0;
    int release = 0;

    QString texto() const { return QStringLiteral("%1.%2").arg(versao).arg(release); }
    bool operator<(const VersaoBanco& outra) const
    {
        return versao != outra.versao ? versao < outra.versao : release < outra.release;
    }
    bool operator==(const VersaoBanco&) const = default;
    static VersaoBanco deTexto(const QString& texto);  // "3.12"; 0.0 when unreadable
};

// The tables of a new database and the schema changes of later versions, from the scripts
// embedded in the program (":/db/esquema/*.sql", ":/db/dados_iniciais.sql",
// ":/db/migracoes/<versao>.<release>.sql").
class EstruturaBanco {
public:
    explicit EstruturaBanco(Conexao& conexao) : m_conexao(conexao) {}

    // Tables, keys and first rows of an empty database, recorded as version `base`.
    void cria(const VersaoBanco& base);

    // The database's latest VERSAO row.
    VersaoBanco versaoAtual();

    // Applies, in order, every migration newer than the database and not newer than
    // `programa`, each in its own transaction and recorded in VERSAO. Returns how many ran.
    int migra(const VersaoBanco& programa, const QString& pastaMigracoes = QStringLiteral(":/db/migracoes"));

private:
    void registraVersao(const VersaoBanco& versao);

    Conexao& m_conexao;
};

}  // namespace tarvo::db
