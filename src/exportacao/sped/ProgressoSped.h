#pragma once

#include <QString>

namespace tarvo::sped {

// Where a generation shows how far it went.
class ProgressoSped {
public:
    virtual ~ProgressoSped() = default;
    virtual void status(const QString& texto) = 0;
    // Steps of the whole generation; each document read is one.
    virtual void maximo(int passos) = 0;
    virtual void passo(int feitos) = 0;
};

}  // namespace tarvo::sped
