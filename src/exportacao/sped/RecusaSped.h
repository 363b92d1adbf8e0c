#pragma once

#include <QString>
#include <stdexcept>

namespace tarvo::sped {

// A reason the file cannot be made, in the operator's words; nothing is written.
class RecusaSped : public std::runtime_error {
public:
    explicit RecusaSped(const QString& motivo) : std::runtime_error(motivo.toStdString()), m_motivo(motivo) {}
    const QString& motivo() const { return m_motivo; }

private:
    QString m_motivo;
};

}  // namespace tarvo::sped
