/*
 * Turns the set of taker codes gathered by the block D pass into 0150 registers. Codes are queried
 * in chunks with one named parameter each, and the rows are kept in a map by code. The registers
 * are then written by walking the set, so the output follows code order whatever order the
 * database returns, and a code with no row stops the file.
 */
#include "exportacao/sped/ParticipantesSped.h"

#include "db/Consulta.h"
#include "engine/comum/DocumentoFiscal.h"
#include "engine/comum/Texto.h"
#include "exportacao/sped/EscritorEfd.h"
#include "exportacao/sped/FormatoEfd.h"
#include "exportacao/sped/RecusaSped.h"

#include <map>
#include <vector>

namespace tarvo::sped {

namespace {

// Caps the parameters in one IN list; e.g. 450 codes take three queries of 200, 200 and 50.
constexpr int porConsulta = 200;

QStringList participante(const db::Consulta& c)
{
    const auto texto = [&c](const char* coluna) {
        const QVariant valor = c.valor(QLatin1String(coluna));
        return valor.isNull() ? QString() : valor.toString().trimmed();
    };
    const QString documentoCliente = documento::LimpaDocumento(texto("CNPJ_CLI"));
    // A cleaned document of up to 11 characters, empty included, is treated as a CPF and a longer
    // one as a CNPJ; DOC_CLI is written only on the CNPJ side.
    const bool cpf = documentoCliente.size() < 12;
    const QString pais = texto("COD_PAIS");
    // The participant code is CTE plus the client code zero-padded to ten digits, e.g. client 42
    // gives CTE0000000042. A blank country falls back to 1058.
    return {QStringLiteral("0150"),
            QStringLiteral("CTE%1").arg(c.valor(QStringLiteral("COD_CLI")).toInt(), 10, 10, QLatin1Char('0')),
            texto("NOME_CLI"),
            pais.isEmpty() ? QStringLiteral("1058") : pais,
            cpf ? QString() : documentoCliente,
            cpf ? documentoCliente : QString(),
            cpf ? QString() : texto::soDigitos(texto("DOC_CLI")),
            texto("CODIGO_IBGE"),
            QString(),
            texto("ENDRES_CLI"),
            texto("NUMRES_CLI"),
            QString(),
            texto("BAIRES_CLI")};
}

}  // namespace

void escreveParticipantes(db::Transacao& transacao, const std::set<int>& codigos, EscritorEfd& escritor)
{
    std::map<int, QStringList> lidos;
    const std::vector<int> todos(codigos.begin(), codigos.end());
    for (size_t inicio = 0; inicio < todos.size(); inicio += porConsulta) {
        const size_t fim = std::min(todos.size(), inicio + porConsulta);
        QStringList marcadores;
        QVariantMap parametros;
        for (size_t i = inicio; i < fim; ++i) {
            // Placeholder names restart at C0 in each chunk, matching the fresh parameter map of
            // each query.
            const QString nome = QStringLiteral("C%1").arg(i - inicio);
            marcadores << QLatin1Char(':') + nome;
            parametros.insert(nome, todos[i]);
        }
        db::Consulta c(transacao);
        c.prepara(QStringLiteral("SELECT COD_CLI, NOME_CLI, COD_PAIS, CNPJ_CLI, DOC_CLI, CODIGO_IBGE, ENDRES_CLI, "
                                 "NUMRES_CLI, BAIRES_CLI FROM CLIENTE WHERE COD_CLI IN (%1)")
                      .arg(marcadores.join(QStringLiteral(", "))));
        c.defineParametros(parametros);
        c.executa();
        while (c.proximo())
            lidos.emplace(c.valor(QStringLiteral("COD_CLI")).toInt(), participante(c));
    }
    // Walking the requested set, not the map, checks every code and keeps ascending order.
    for (int codigo : codigos) {
        const auto achado = lidos.find(codigo);
        if (achado == lidos.end())
            throw RecusaSped(
                QStringLiteral("Cliente %1, tomador de documento do período, não encontrado no cadastro.").arg(codigo));
        escritor.registro(achado->second);
    }
}

}  // namespace tarvo::sped
