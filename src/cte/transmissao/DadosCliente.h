#pragma once

#include <QString>

namespace tarvo::db {
class Conexao;
}

namespace tarvo::cte {

// The address record of one party of a CT-e, read from the client register.
class TDadosCliente {
public:
    explicit TDadosCliente(db::Conexao& conexao) : m_conexao(&conexao) {}

    QString CNPJCPF, IE, Nome, Fantasia, Fone, Endereco, Numero, Complemento, Bairro;
    int Ibge = 0;
    QString Cidade;
    int Cep = 0;
    QString Estado, Email, Pais, Suframa;
    int cPais = 0;

    void Limpar();
    // Loads client `Cod`; false with the reason in `Retorno` when there is no such client or
    // its address is incomplete.
    bool BuscaCliente(int Cod, QString& Retorno);

private:
    db::Conexao* m_conexao;
};

}  // namespace tarvo::cte
