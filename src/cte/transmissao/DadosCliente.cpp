/*
 * Loads a client's fields for the CT-e document from CLIENTE, with the country name from PAISES,
 * and validates the address. BuscaCliente resets the object and fills every field it reads. It
 * then returns false, with the reason in Retorno, when the street number or another address part
 * is missing.
 */
#include "cte/transmissao/DadosCliente.h"

#include "cte/transmissao/LinhasBanco.h"
#include "db/Consulta.h"
#include "engine/comum/Texto.h"

namespace tarvo::cte {

using namespace texto;

// Replaces every field with those of a fresh object on the same reader, so values from a previous
// client never remain.
void TDadosCliente::Limpar()
{
    *this = TDadosCliente(*m_leitura);
}

bool TDadosCliente::BuscaCliente(int Cod, QString& Retorno)
{
    Limpar();
    const QVariantMap c = m_leitura->linha(QStringLiteral("SELECT C.*, P.DESCRICAO AS NOME_PAIS FROM CLIENTE C "
                                                          "LEFT OUTER JOIN PAISES P ON (P.COD = C.COD_PAIS) "
                                                          "WHERE C.COD_CLI = :cod"),
                                           {{QStringLiteral("cod"), Cod}});
    if (c.isEmpty()) {
        Retorno = QStringLiteral("Registro não econtrado!");
        return false;
    }
    IE = texto(c, QStringLiteral("DOC_CLI"));
    CNPJCPF = semPontuacao(texto(c, QStringLiteral("CNPJ_CLI")));
    Nome = texto(c, QStringLiteral("NOME_CLI"));
    Fantasia = texto(c, QStringLiteral("NOME_FANTASIA"));
    // Phones are stored with their mask, "(11)3333-4444"; the document takes the digits.
    Fone = soDigitos(texto(c, QStringLiteral("TELRES_CLI")));
    Endereco = texto(c, QStringLiteral("ENDRES_CLI"));
    Numero = texto(c, QStringLiteral("NUMRES_CLI"));
    Bairro = texto(c, QStringLiteral("BAIRES_CLI"));
    Ibge = c.value(QStringLiteral("CODIGO_IBGE")).toInt();
    Cidade = texto(c, QStringLiteral("CIDRES_CLI"));
    // The CEP loses its punctuation and becomes a number; a blank or non-numeric CEP gives 0,
    // which no check here rejects.
    Cep = semPontuacao(texto(c, QStringLiteral("CEPRES_CLI"))).trimmed().toInt();
    Estado = texto(c, QStringLiteral("ESTRES_CLI"));
    Email = texto(c, QStringLiteral("EMAIL_CLI"));
    Suframa = texto(c, QStringLiteral("INSC_SUFRAMA"));
    // A null country name (no COD_PAIS, or no PAISES row for it) is taken as Brazil, code 1058.
    if (c.value(QStringLiteral("NOME_PAIS")).isNull()) {
        Pais = QStringLiteral("BRASIL");
        cPais = 1058;
    } else {
        cPais = c.value(QStringLiteral("COD_PAIS")).toInt();
        Pais = texto(c, QStringLiteral("NOME_PAIS"));
    }
    // The street number is checked before the rest of the address; on failure the fields already
    // read stay filled.
    if (Numero.trimmed().isEmpty()) {
        Retorno = QStringLiteral("Número do endereço não informado!");
        return false;
    }
    // Street, district, city and state must be non-blank and the IBGE code non-zero; CEP and phone
    // are not required here.
    if (!Endereco.trimmed().isEmpty() && !Bairro.trimmed().isEmpty() && !Cidade.trimmed().isEmpty() &&
        !Estado.trimmed().isEmpty() && Ibge != 0)
        return true;
    Retorno = QStringLiteral("Endereço incompleto preencha todos os campos do cadastro!");
    return false;
}

}  // namespace tarvo::cte
