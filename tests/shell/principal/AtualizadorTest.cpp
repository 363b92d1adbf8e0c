/*
 * Checks that IniciaAtualizador returns false when the folder has no updater program, and launches
 * it when one exists.
 */
#include "PacoteTeste.h"
#include "shell/principal/Atualizador.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The updater starts from the application's folder, in that folder, without arguments.
TEST(Atualizador, IniciaOProgramaDaPastaQuandoExiste)
{
    QTemporaryDir pasta;
    EXPECT_FALSE(tarvo::IniciaAtualizador(pasta.path()));

    QFile programa(QDir(pasta.path()).filePath(QStringLiteral("Dovovovized_Uridezov.exe")));
    ASSERT_TRUE(programa.open(QIODevice::WriteOnly));
    // The "program" is a shell script that records its working directory and its argument count. A
    // launch from the folder with no arguments therefore yields "<folder> 0".
    programa.write("#!/bin/sh\necho \"$(pwd) $#\" > chamado.txt\n");
    programa.close();
    programa.setPermissions(programa.permissions() | QFileDevice::ExeOwner);

    ASSERT_TRUE(tarvo::IniciaAtualizador(pasta.path()));
    const QString marca = QDir(pasta.path()).filePath(QStringLiteral("chamado.txt"));
    // The launch is asynchronous, so the test polls for up to 10 s until the marker file has
    // content.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tarvo::teste::LeArquivo(marca).isEmpty(); }, 10000));
    EXPECT_EQ(tarvo::teste::LeArquivo(marca), QDir(pasta.path()).canonicalPath().toUtf8() + " 0\n");
}

}  // namespace
