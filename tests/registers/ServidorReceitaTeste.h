#pragma once

#include "support/Ambiente.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QString>

namespace tarvo::teste {

// The stand-in of the Federal Revenue's CNPJ query (servidor_receita.py) on a free local port,
// stopped at the end.
class ServidorReceitaTeste {
public:
    ServidorReceitaTeste()
    {
        m_processo.start(QStringLiteral("/usr/bin/python3"),
                         {pastaFontes() + QStringLiteral("/tests/registers/servidor_receita.py")});
        if (m_processo.waitForReadyRead(20000))
            m_porta = m_processo.readLine().trimmed().toInt();
        EXPECT_GT(m_porta, 0) << m_processo.readAllStandardError().toStdString();
    }
    ~ServidorReceitaTeste()
    {
        m_processo.kill();
        m_processo.waitForFinished();
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_porta); }

private:
    QProcess m_processo;
    int m_porta = 0;
};

}  // namespace tarvo::teste
