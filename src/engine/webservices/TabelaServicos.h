#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The service table of a document family: an INI text whose sections are named
// FAMILY_UF_ENV ("CTe_SP_H", "CTeOS_MG_P", "MDFe_RS_P") and whose keys give the endpoint of
// each service and version ("CTeRecepcaoSinc_4.00"), the redirection to another section
// (`Usar`), the QR-code and consultation bases and the optional WSDL/SoapAction overrides.
namespace tarvo::webservices {

// What the resolution of a service found.
struct ServicoResolvido {
    QString url;
    QString versao;  // the version of the key found ("4.00"), empty for a key without version
    QString secao;   // the section that held it
};

class TabelaServicos {
public:
    // The table's text and the name the messages give it (the resource name).
    void Carregar(const QString& texto, const QString& nomeRecurso);
    bool Carregada() const { return carregada_; }
    // The table as text lines (the component's Params).
    const QStringList& Linhas() const { return linhas_; }

    // Value of a key of one section, without redirection (empty when absent).
    QString Valor(const QString& secao, const QString& chave) const;

    // The endpoint of `servico` in the version `versao` (or the highest one below it), starting
    // at `secao` and following `Usar`. Raises the Part's messages for a circular redirection, a
    // missing section and a section with neither URL nor redirection.
    ServicoResolvido Servico(const QString& secao, const QString& servico, double versao) const;
    // A plain key (URL-QRCode, URL-ConsultaCTe, WSDL, SoapAction) in the first section of the
    // redirection chain that has it; empty when none has it. Raises like Servico for a circular
    // redirection or a missing section.
    QString Chave(const QString& secao, const QString& chave) const;

    // "FAMILY_UF_P" / "_H"; raises "ModeloDFe não pode ser vazio" and "UF não pode ser vazia".
    static QString NomeSecao(const QString& familia, const QString& uf, bool producao);
    // Version text with two decimals and a point: 4 -> "4.00".
    static QString TextoVersao(double versao);

private:
    struct Secao {
        QString nome;
        QHash<QString, QString> valores;  // upper-cased key -> value
        QStringList chaves;               // the keys as written, in order
    };
    const Secao* Procura(const QString& secao) const;
    [[noreturn]] void ErroCircular(const QString& secao) const;
    [[noreturn]] void ErroSecaoAusente(const QString& secao) const;

    bool carregada_ = false;
    QString nomeRecurso_;
    QStringList linhas_;
    QHash<QString, Secao> secoes_;  // upper-cased name -> section
};

}  // namespace tarvo::webservices
