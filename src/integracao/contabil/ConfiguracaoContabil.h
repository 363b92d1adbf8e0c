#pragma once

#include <QDateTime>
#include <QString>

namespace tarvo::contabil {

// Server kinds of the key TIPO: the Onvio portal (documents are sent), the maker's API (only
// the look-up by key) or the integration switched off.
inline const QString kTipoOnvio = QStringLiteral("1");
inline const QString kTipoApi = QStringLiteral("2");
inline const QString kTipoDesativado = QStringLiteral("0");

// The company's accounting settings file, "BRISORA_" + code ("00") + ".ini" in the application
// home. Besides the server kind and the token it holds where the server is and how to sign in;
// the password is stored encrypted with the workstation's key of secrets and the file is
// readable by its owner only.
struct ConfiguracaoContabil {
    bool existe = false;
    QString TIPO;
    QString TOKEN;
    QString DATA;  // the token's expiry, dd/MM/yyyy
    QString HORA;  // and its time, HH:mm:ss
    QString ACESSO_EMP;
    QString endereco;  // base address of the service (https://...)
    QString usuario;
    QString senha;
    QString arquivoCA;  // authorities trusted besides the system's (PEM file)

    bool ativa() const { return existe && (TIPO == kTipoOnvio || TIPO == kTipoApi); }
    bool enviaDocumentos() const { return existe && TIPO == kTipoOnvio; }
    // Invalid when DATA and HORA say nothing.
    QDateTime validadeToken() const;
};

// "BRISORA_07.ini" for company 7, "BRISORA_123.ini" for 123.
QString arquivoConfiguracao(const QString& pastaAplicacao, int codEmpresa);

// Throws ErroSegredo when the stored password cannot be read with this workstation's key.
ConfiguracaoContabil leConfiguracao(const QString& pastaAplicacao, int codEmpresa);

void gravaTipo(const QString& pastaAplicacao, int codEmpresa, const QString& tipo);
// Kind, address, user, password (encrypted), company identification and trusted authorities;
// a new sign-in forgets the token.
void gravaConexao(const QString& pastaAplicacao, int codEmpresa, const ConfiguracaoContabil& configuracao);
void gravaToken(const QString& pastaAplicacao, int codEmpresa, const QString& token, const QDateTime& validade);

}  // namespace tarvo::contabil
