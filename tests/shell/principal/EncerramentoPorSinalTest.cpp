#include "support/HomeTemporaria.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// Whether the process handles SIGTERM (the Firebird client's handler or ours).
bool trataSigterm(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& linha : status.readAll().split('\n')) {
        if (linha.startsWith("SigCgt:"))
            return linha.mid(7).trimmed().toULongLong(nullptr, 16) & (1ull << (SIGTERM - 1));
    }
    return false;
}

// The program waiting in its modal login window ends on SIGTERM.
TEST(EncerramentoPorSinal, SigtermEncerraComJanelaModalAberta)
{
    tarvo::teste::HomeTemporaria home;
    QProcess programa;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    programa.setProcessEnvironment(ambiente);
    programa.start(QStringLiteral(TARVO_PROGRAMA), {QStringLiteral("--home"), home.pasta()});
    ASSERT_TRUE(programa.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return trataSigterm(programa.processId()); }, 20000));
    // The database attached, the login comes up modally.
    QTest::qWait(1500);
    ASSERT_EQ(programa.state(), QProcess::Running) << programa.readAll().toStdString();

    programa.terminate();
    ASSERT_TRUE(programa.waitForFinished(10000));
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa.exitCode(), 128 + SIGTERM);
}

}  // namespace
