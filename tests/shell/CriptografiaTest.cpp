/*
 * Checks the shape of the four alphabets behind Criptografar and that the function is its own
 * inverse. The alphabets come as two pairs of plain and cipher sets, and no character appears
 * twice across all four. Characters outside every alphabet are dropped, and PodeCriptografar
 * reports ahead of time whether a text would survive the round trip.
 */
#include "shell/Criptografia.h"

#include <gtest/gtest.h>
#include <QSet>

using namespace tarvo;

namespace {

// Builds a QString from the UTF-16 view using its explicit length, so the data need not be
// null-terminated.
QString texto(std::u16string_view alfabeto)
{
    return QString::fromUtf16(alfabeto.data(), qsizetype(alfabeto.size()));
}

TEST(CriptografiaTest, AlfabetosComTamanhosEClassesDadosESemRepeticao)
{
    EXPECT_EQ(alfabetos::Par1Claro.size(), 39u);
    EXPECT_EQ(alfabetos::Par1Cifrado.size(), 39u);
    EXPECT_EQ(alfabetos::Par2Claro.size(), 36u);
    EXPECT_EQ(alfabetos::Par2Cifrado.size(), 36u);
    const QString todos = texto(alfabetos::Par1Claro) + texto(alfabetos::Par1Cifrado) + texto(alfabetos::Par2Claro) +
                          texto(alfabetos::Par2Cifrado);
    // A set as large as the joined string means no character repeats across the four alphabets.
    EXPECT_EQ(QSet<QChar>(todos.begin(), todos.end()).size(), todos.size());
    for (const char* presente : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", " ~!@#$%^&*()\\"})
        for (const QChar c : QString::fromLatin1(presente))
            EXPECT_TRUE(texto(alfabetos::Par1Claro).contains(c)) << c.toLatin1();
    for (const QChar c : QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789"))
        EXPECT_TRUE(texto(alfabetos::Par2Claro).contains(c)) << c.toLatin1();
    EXPECT_TRUE(texto(alfabetos::Par2Cifrado).contains(QLatin1Char('-')));
    EXPECT_TRUE(texto(alfabetos::Par2Cifrado).contains(QLatin1Char('+')));
}

TEST(CriptografiaTest, EmbaralharDuasVezesDevolveOTexto)
{
    const QString todos = texto(alfabetos::Par1Claro) + texto(alfabetos::Par1Cifrado) + texto(alfabetos::Par2Claro) +
                          texto(alfabetos::Par2Cifrado);
    const QString embaralhado = Criptografar(todos);
    EXPECT_EQ(embaralhado.size(), todos.size());
    // Applying the function twice restores the text, and the length is kept at every step.
    EXPECT_EQ(Criptografar(embaralhado), todos);

    const QString senha = QStringLiteral("Minha Senha 2024!");
    EXPECT_NE(Criptografar(senha), senha);
    EXPECT_EQ(Criptografar(Criptografar(senha)), senha);
    EXPECT_TRUE(PodeCriptografar(senha));
}

TEST(CriptografiaTest, CaracteresForaDosAlfabetosSaoDescartados)
{
    // The dot belongs to no alphabet and is lost on the way.
    EXPECT_EQ(Criptografar(Criptografar(QStringLiteral("senha.forte"))), QStringLiteral("senhaforte"));
    EXPECT_FALSE(PodeCriptografar(QStringLiteral("senha.forte")));
    // The leading space would be trimmed, so this text cannot come back unchanged.
    EXPECT_FALSE(PodeCriptografar(QStringLiteral(" senha"))) << "o texto é aparado";
    // A text of only spaces becomes empty.
    EXPECT_EQ(Criptografar(QStringLiteral("  ")), QString());
}

}  // namespace
