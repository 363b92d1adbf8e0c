#pragma once

#include "email/externo/ArquivosEnvioExterno.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tarvo {
class Interacao;
}

namespace tarvo::email {

// How long the program waits for the external sender's answer: `tentativas` looks, one
// `intervaloMs` apart. Read from cnfquiral.ini, [EMAIL] ESPERA_ENVIO_EXTERNO (seconds).
struct EsperaEnvioExterno {
    int tentativas = 60;
    int intervaloMs = 1000;

    static EsperaEnvioExterno le(const QString& pastaAplicacao);
};

// Hands one message at a time to the external sender program (the Gmail route) and tells
// the operator its outcome. The account goes in a file only its owner can read, never on a
// command line; the sender is started with an argument list, no shell in between.
class EnvioEmailExterno {
public:
    // Opens the download window for the sender's package; returns when it has closed.
    using AbreDownload = std::function<void(const QString& endereco, const QString& mensagem)>;

    EnvioEmailExterno(const QString& pastaAplicacao, Interacao& interacao, AbreDownload abreDownload);

    // Where the program ships its own copy of the sender (default: the executable's folder).
    void definePastaProgramas(const QString& pasta) { m_pastaProgramas = pasta; }
    void defineEspera(const EsperaEnvioExterno& espera) { m_espera = espera; }

    const ArquivosEnvioExterno& arquivos() const { return m_arquivos; }
    bool remetentePresente() const;

    // Installs the shipped copy of the sender into the home; without one, a home that lacks
    // the sender is offered the download, and goes on whatever the download window did.
    // True when the sender is there afterwards.
    bool garanteRemetente();

    // `teste` selects the test subject and body.
    void EnviaEmailExterno(const ContaEnvioExterno& conta, const QString& destino, const QStringList& anexos,
                           bool teste);

private:
    void entrega(const ContaEnvioExterno& conta, const QString& destino, const QStringList& anexos, bool teste,
                 const QString& titulo);
    void inicia();
    void aguardaResposta(bool teste, const QString& titulo);
    bool instalaCopiaDoPrograma() const;

    ArquivosEnvioExterno m_arquivos;
    Interacao& m_interacao;
    AbreDownload m_abreDownload;
    QString m_pastaProgramas;
    EsperaEnvioExterno m_espera;
};

// The address of the sender's package on the maker's site.
QString enderecoPacoteRemetente();

}  // namespace tarvo::email
