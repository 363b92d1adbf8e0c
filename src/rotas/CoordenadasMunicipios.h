#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvo::rotas {

struct Coordenada {
    double latitude = 0;
    double longitude = 0;
};

// The IBGE municipalities with their position, for finding the town a free-text address
// names ("CURITIBA, PR, BRASIL", "Av. Brasil 100 - Santa Helena/PR").
class CoordenadasMunicipios {
public:
    struct Municipio {
        QString nome;
        QString uf;
        Coordenada posicao;
        QStringList palavras;  // the name without accents, upper case, word by word
    };

    // Reads municipios.csv and estados.csv of the reference data folder; throws when they
    // cannot be read.
    static CoordenadasMunicipios carrega(const QString& pastaDados);

    void adiciona(const QString& nome, const QString& uf, Coordenada posicao);
    int quantidade() const { return int(m_municipios.size()); }

    // The municipality whose whole name appears in the address; when several do, the one of
    // the state the address names, then the longest name.
    std::optional<Municipio> localiza(const QString& endereco) const;

    // Upper case, without accents, words separated by single blanks.
    static QStringList palavras(const QString& texto);

private:
    QList<Municipio> m_municipios;
};

}  // namespace tarvo::rotas
