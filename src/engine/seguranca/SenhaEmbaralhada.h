#pragma once

#include <QByteArray>
#include <QString>

namespace tarvo::seguranca {

// A password kept in memory only masked with a random pad of its own, so it is never
// lying in memory (or a dump) as plain text between uses.
class SenhaEmbaralhada {
public:
    SenhaEmbaralhada() = default;
    ~SenhaEmbaralhada();
    SenhaEmbaralhada(const SenhaEmbaralhada&) = delete;
    SenhaEmbaralhada& operator=(const SenhaEmbaralhada&) = delete;

    void Define(const QString& senha);
    QString Texto() const;
    bool Igual(const QString& senha) const { return Texto() == senha; }

private:
    void Limpa();

    QByteArray mascara_;
    QByteArray valor_;
};

}  // namespace tarvo::seguranca
