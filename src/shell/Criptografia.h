#pragma once

#include <QString>
#include <string_view>

namespace tarvo {

// Alphabets of the mail-password scrambling. Their order is part of the stored format:
// every installation sharing a database (the sales program included) must use these same
// strings, or the stored passwords no longer unscramble.
namespace alfabetos {
// Upper-case letters, the blank and twelve symbols, and their partners position by position.
inline constexpr std::u16string_view Par1Claro = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ ~!@#$%^&*()\\";
inline constexpr std::u16string_view Par1Cifrado = u"ÇÕÁÜÉÀÑÊÍÓÂÚÔÈÃÌÏÄÖÛÒÙËÅÝÎÆØÐÞ¡¢£¤¥¦§¨©";
// Lower-case letters and digits, and their partners.
inline constexpr std::u16string_view Par2Claro = u"abcdefghijklmnopqrstuvwxyz0123456789";
inline constexpr std::u16string_view Par2Cifrado = u"õçáüé-àñêíóâ+úôèãìïäöûòùëåýîÿª«¬®¯°±";
}  // namespace alfabetos

// Character substitution that is its own inverse: scrambling the result gives the trimmed
// input back. Characters of none of the alphabets are dropped.
QString Criptografar(const QString& texto);

// True when the text survives scrambling and unscrambling unchanged.
bool PodeCriptografar(const QString& texto);

}  // namespace tarvo
