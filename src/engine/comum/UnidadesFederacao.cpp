/*
 * Converts between UF abbreviations and IBGE codes by a linear search over one fixed 27-entry
 * table, in both directions.
 */
#include "engine/comum/UnidadesFederacao.h"

#include <array>
#include <utility>

namespace tarvo::uf {

namespace {

constexpr std::array<std::pair<const char*, int>, 27> kUFs{{
    {"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53}, {"ES", 32}, {"GO", 52},
    {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15}, {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22},
    {"RJ", 33}, {"RN", 24}, {"RS", 43}, {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17},
}};

}  // namespace

int CodigoUF(const QString& sigla)
{
    // Trimmed and upper-cased, so " sp " gives 35; an unknown abbreviation gives 0, which no entry
    // uses.
    const QString s = sigla.trimmed().toUpper();
    for (const auto& [nome, codigo] : kUFs)
        if (s == QLatin1String(nome))
            return codigo;
    return 0;
}

QString SiglaUF(int codigo)
{
    // An unknown code, such as 0, gives empty text.
    for (const auto& [nome, c] : kUFs)
        if (c == codigo)
            return QString::fromLatin1(nome);
    return {};
}

}  // namespace tarvo::uf
