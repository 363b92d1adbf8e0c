#pragma once

#include "cte/transmissao/DadosCliente.h"
#include "cte/transmissao/LinhasBanco.h"
#include "cte/transmissao/ListaObservacoes.h"
#include "engine/cte/TCTe.h"

#include <QVariantMap>
#include <optional>

namespace tarvo {
class Interacao;
}
namespace tarvo::db {
class Conexao;
}

namespace tarvo::cte {

// The filling of one engine CT-e from the stored rows of a CT-e and of its company, step by
// step in the document's order. The party look-ups show their own messages; a step that
// returns false ends the assembly.
class MontagemCte {
public:
    MontagemCte(LeituraBanco& leitura, Interacao& interacao, TCTe& cte, const QVariantMap& linhaCte,
                const QVariantMap& empresa);

    bool identificacao();
    bool partes();
    void complemento();
    void normal();
    void valores();
    void impostos(bool reformaFiscal);
    void modal();
    QString observacoes() const { return m_observacoes.texto(); }

private:
    QList<QVariantMap> dependentes(const QString& tabela, const QString& colunas = QStringLiteral("*")) const;
    QVariant campo(const QString& coluna) const { return m_linha.value(coluna); }
    QString textoCampo(const QString& coluna) const { return m_linha.value(coluna).toString(); }
    // The client of a role; false (after the role's message) when its look-up fails.
    bool buscaCliente(const QString& colunaCodigo, const QString& papel);
    void preencheParte(TParticipante& parte, bool comFantasia, bool comFone) const;
    void rodoviario();
    void aquaviario();

    LeituraBanco& m_leitura;
    Interacao& m_interacao;
    TCTe& m_cte;
    const QVariantMap& m_linha;
    const QVariantMap& m_empresa;
    TDadosCliente m_cliente;
    ListaObservacoes m_observacoes;
};

// The value of an enumerated column converted from its text; nothing for NULL. A code the
// layout does not know raises the engine's conversion error.
template <class E>
std::optional<E> enumDaColuna(const QVariant& valor)
{
    if (valor.isNull() || valor.toString().trimmed().isEmpty())
        return std::nullopt;
    return StrToEnum<E>(valor.toString());
}

template <class E>
void defineEnum(E& destino, const QVariant& valor)
{
    if (const auto convertido = enumDaColuna<E>(valor))
        destino = *convertido;
}

}  // namespace tarvo::cte
