#pragma once

#include "shell/InstalacaoAplicacao.h"

#include <QString>

namespace tarvo::treino {

// Prepares a training home once and brings it up to the program's version every time: the
// same set-up as "tarvo init" (database, folders, schemas), then, the first time, the training
// authority and its certificates, the authority in the home's trust file only, the demo
// company's certificate in the training program's own store and the demo rows. A folder that
// holds anything else (a real home above all) is refused. Throws std::runtime_error (or
// db::ErroBanco) with the message in Portuguese.
class PreparacaoTreino {
public:
    PreparacaoTreino(QString pastaAplicacao, QString pastaRefData);

    void executa(const InstalacaoAplicacao::PedeAdministrador& pedeAdministrador,
                 const InstalacaoAplicacao::Progresso& progresso);

private:
    void exigePastaDeTreino() const;
    void preparaPrimeiraVez(const InstalacaoAplicacao::Progresso& progresso) const;

    QString m_pasta;
    QString m_refData;
};

}  // namespace tarvo::treino
