/*
 * Starts python3 unbuffered with the given arguments and reads its merged output line by line
 * until a line announces the port.
 */
#include "support/ServidorLocal.h"

#include <QRegularExpression>

namespace tarvo::teste {

ServidorLocal::ServidorLocal(const QStringList& argumentosPython)
{
    processo_.setProcessChannelMode(QProcess::MergedChannels);
    processo_.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-u")} + argumentosPython);
    static const QRegularExpression anuncio(QStringLiteral("(?:PORTA|port) (\\d+)"));
    // Stops at the first match, or when waiting for more output fails or times out after 10
    // seconds; porta is then left at 0.
    while (porta_ == 0 && (processo_.canReadLine() || processo_.waitForReadyRead(10000))) {
        const QRegularExpressionMatch m = anuncio.match(QString::fromUtf8(processo_.readLine()));
        if (m.hasMatch())
            porta_ = m.captured(1).toInt();
    }
}

ServidorLocal::~ServidorLocal()
{
    processo_.kill();
    processo_.waitForFinished();
}

}  // namespace tarvo::teste
