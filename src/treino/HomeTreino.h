#pragma once

#include <QString>

// Where a training home keeps what makes it one. A training home is never a real one: it is
// marked when prepared, and the real homes never trust its authority.
namespace tarvo::treino {

// "TREINAMENTO – SEM VALOR FISCAL": on the main window and on every sheet printed.
QString AvisoTreinamento();

// ~/.local/share/tarvo-treino: beside the default application home, never inside it.
QString PastaTreinoPadrao();

// Whether the home was made by the training preparation.
bool EhHomeTreino(const QString& pastaAplicacao);

struct PastasTreino {
    explicit PastasTreino(const QString& pastaAplicacao);

    QString home;
    QString marca;      // Treinamento/treinamento.ini
    QString pki;        // the training authority's certificates
    QString simulador;  // the local tax authority's state and log
    QString usuario;    // data folder of the training program (its certificate store)
};

}  // namespace tarvo::treino
