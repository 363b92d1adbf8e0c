#pragma once

#include "engine/comum/ErroFiscal.h"

#include <QString>

#include <array>
#include <cstddef>

// Enumerations of the fiscal layouts and their codes: each enumeration lists its
// codes once (TARVO_CODIGOS_ENUM, in namespace tarvo) and converts both ways.
namespace tarvo {

template <class E>
struct CodigosEnum;

#define TARVO_CODIGOS_ENUM(E, NOME, ...)                                           \
    template <>                                                                    \
    struct CodigosEnum<E> {                                                        \
        static constexpr const char* nome = NOME;                                  \
        static constexpr auto codigos = std::to_array<const char*>({__VA_ARGS__}); \
    };

template <class E>
QString EnumToStr(E valor)
{
    return QString::fromLatin1(CodigosEnum<E>::codigos[static_cast<std::size_t>(valor)]);
}

// The value whose code is `codigo` (trimmed); ok false (and the first value) when none.
template <class E>
E StrToEnum(bool& ok, const QString& codigo)
{
    const QString c = codigo.trimmed();
    const auto& codigos = CodigosEnum<E>::codigos;
    for (std::size_t i = 0; i < codigos.size(); ++i)
        if (c == QLatin1String(codigos[i])) {
            ok = true;
            return static_cast<E>(i);
        }
    ok = false;
    return static_cast<E>(0);
}

// As above, raising the conversion error for a code the layout does not know.
template <class E>
E StrToEnum(const QString& codigo)
{
    bool ok = false;
    const E valor = StrToEnum<E>(ok, codigo);
    if (!ok)
        throw EFiscException(
            QStringLiteral("Valor inválido para %1: \"%2\"").arg(QLatin1String(CodigosEnum<E>::nome), codigo));
    return valor;
}

}  // namespace tarvo
