#pragma once

#include "db/EstruturaBanco.h"

namespace tarvo::db {
class Conexao;
}

#include <QString>
#include <functional>

namespace tarvo {

// The administrator a new database gets: its name and password come from the setup's
// settings, never from the program.
struct Administrador {
    QString nome;
    QString senha;
};

// Prepares the application home: folders, versaoCTE.txt, cnfquiral.ini on the embedded
// default with a key of secrets, the schema packages, the catalogue script, and the database
// (created with its first rows and reference tables when missing, brought up to the
// program's version otherwise).
class InstalacaoAplicacao {
public:
    using Progresso = std::function<void(const QString&)>;
    using PedeAdministrador = std::function<Administrador()>;

    InstalacaoAplicacao(QString pastaAplicacao, QString pastaRefData);

    // Throws std::runtime_error (or db::ErroBanco) with a message in Portuguese.
    void executa(const PedeAdministrador& pedeAdministrador, const Progresso& progresso);

    static db::VersaoBanco versaoPrograma();

private:
    void criaPastas() const;
    void gravaVersao() const;
    void configuraBancoLocal() const;
    bool criaChaveSegredos() const;
    void instalaSchemas(const QString& origem, const QString& destino) const;
    void instalaScriptCatalogo() const;
    void criaBanco(const PedeAdministrador& pedeAdministrador, const Progresso& progresso) const;
    bool bancoExiste(db::Conexao& conexao) const;

    QString m_pasta;
    QString m_refData;
};

}  // namespace tarvo
