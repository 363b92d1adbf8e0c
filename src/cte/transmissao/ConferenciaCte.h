#pragma once

#include <QStringList>
#include <QVariantMap>

namespace tarvo {
class Interacao;
namespace db {
class Conexao;
}
}  // namespace tarvo

namespace tarvo::cte {

// What the tax authority refuses for sure, checked before a CT-e takes its number: municipality
// codes missing from MUNICIPIOS or outside the party's state, a CFOP missing from its table, an
// empty or malformed CEP. Each problem names the party and the field.
class ConferenciaCte {
public:
    ConferenciaCte(db::Conexao& conexao, int codEmp) : m_conexao(conexao), m_codEmp(codEmp) {}

    // The problems of CT-e `cod`, one line each; empty when none.
    QStringList problemas(int cod);
    // The problems shown to the operator, then the ICMS situation of the Simples Nacional
    // against the company's regime confirmed; false when the CT-e must not be numbered.
    bool confere(int cod, Interacao& interacao);

private:
    void confereEndereco(const QString& parte, const QString& municipio, const QString& uf, const QString& cep);
    void confereMunicipio(const QString& parte, const QString& campo, const QVariant& codigo, const QString& uf);
    QString divergenciaSimples() const;

    db::Conexao& m_conexao;
    int m_codEmp;
    QVariantMap m_cte;
    QVariantMap m_empresa;
    QStringList m_problemas;
};

}  // namespace tarvo::cte
