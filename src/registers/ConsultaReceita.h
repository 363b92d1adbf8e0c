#pragma once

#include "registers/DadosEmpresa.h"

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QString>
#include <stdexcept>

namespace tarvo {

class TDM;

// A failure of the Federal Revenue's CNPJ query, with its message in Portuguese.
class ErroConsultaReceita : public std::runtime_error {
public:
    explicit ErroConsultaReceita(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem)
    {
    }
    const QString& mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// The company as the service's result page shows it.
struct ResultadoReceita {
    QString CNPJ;
    QString RazaoSocial;
    QString Fantasia;
    QString Endereco;
    QString Numero;
    QString Bairro;
    QString CEP;
    QString Cidade;
    QString UF;
    QString Telefone;
    QString CodigoIBGE;  // only when the page gives it; else found by city and state
};

// Reads the result page: the value of each field follows its caption. A page without the
// company's name is a refusal (wrong characters of the image, unknown CNPJ...) and raises an
// error with the service's own reason when the page gives one.
ResultadoReceita LeResultadoReceita(const QByteArray& pagina);

// Client of the Federal Revenue's public CNPJ query: the captcha image, then the query of
// that image's session (its cookies are kept between both). The server's address is a
// setting (cnfquiral.ini, section ConsultaCNPJ, URLBase). One thread at a time uses it.
class ConsultaCnpjReceita {
public:
    static const QString urlPadrao;
    static QString UrlConfigurada(const TDM& dm);

    explicit ConsultaCnpjReceita(QString urlBase, int timeOutMs = 5000);
    ConsultaCnpjReceita(const ConsultaCnpjReceita&) = delete;
    ConsultaCnpjReceita& operator=(const ConsultaCnpjReceita&) = delete;

    // The current captcha image (PNG).
    QByteArray Captcha();
    // Queries the CNPJ (punctuation is dropped) with the text of the image.
    ResultadoReceita Consulta(const QString& cnpj, const QString& captcha);

private:
    QByteArray executa(const QString& caminho, const QByteArray& formulario);

    QString m_urlBase;
    int m_timeOutMs;
    QMap<QString, QString> m_cookies;  // of the session, by name
    QMutex m_trava;
};

// The record the client register takes: phone and IBGE code reduced to digits, the IBGE code
// looked up by city and state when the page has none.
TDadosEmpresa DadosDaEmpresa(TDM& dm, const ResultadoReceita& resultado);

// IBGE code of a municipality by name and state, ignoring case and accents; empty when none.
QString CodigoMunicipio(TDM& dm, const QString& cidade, const QString& uf);

}  // namespace tarvo
