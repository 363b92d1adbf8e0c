#pragma once

#include <QProcess>
#include <QStringList>

namespace tarvo::teste {

// A Python peer started for one test and stopped with it; it announces its port on a line
// ending in "PORTA n" or "port n".
class ServidorLocal {
public:
    explicit ServidorLocal(const QStringList& argumentosPython);
    ~ServidorLocal();
    ServidorLocal(const ServidorLocal&) = delete;
    ServidorLocal& operator=(const ServidorLocal&) = delete;
    int porta() const { return porta_; }

private:
    QProcess processo_;
    int porta_ = 0;
};

}  // namespace tarvo::teste
