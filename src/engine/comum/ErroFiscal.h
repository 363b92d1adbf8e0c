#pragma once

#include <QString>

#include <stdexcept>

namespace tarvo {

// Failure of the fiscal-document engine; the message is the Portuguese text shown to the user.
class EFiscException : public std::runtime_error {
public:
    explicit EFiscException(const QString& mensagem) : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem)
    {
    }
    const QString& mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

}  // namespace tarvo
