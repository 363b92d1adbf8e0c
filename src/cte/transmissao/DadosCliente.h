#pragma once

#include <QString>

namespace tarvo::cte {

class LeituraBanco;

// The address record of one party of a CT-e, read from the client register.
class TDadosCliente {
public:
    explicit TDadosCliente(LeituraBanco& leitura) : m_leitura(&leitura) {}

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
    LeituraBanco* m_leitura;
};

}  // namespace tarvo::cte
