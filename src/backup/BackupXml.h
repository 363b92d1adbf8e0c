#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tarvo {
class TDM;
}

namespace tarvo::backup {

// What the XML back-up window asks for.
struct OpcoesBackupXml {
    int ano = 0;
    int mes = 0;  // 1..12
    bool cte = true;
    bool mdfe = true;
    bool xml = true;
    bool pdf = true;
    QString destino;
};

// The mail of the month's archives, for the mail dialog.
struct EmailBackupXml {
    QString para;
    QString assunto;
    QString mensagem;
    QStringList anexos;
};

// The month's authorized CT-e and MDF-e XML files and their PDFs, from the selected company's
// folders, into yyyymm_XML.zip and yyyymm_PDF.zip in the destination folder. A file belongs to
// the month when characters 3 to 6 of its name (the year and month of the access key it is
// named after) are the year's last two digits and the month.
class BackupXml {
public:
    explicit BackupXml(TDM& dm);

    static const QStringList& Meses();  // "JANEIRO" .. "DEZEMBRO"
    QString PastaPadrao() const;        // the home's "FISCAIS/XML" folder, created when missing

    // "Gerar Backup": true when the destination then holds the month's archives.
    bool GerarBackup(const OpcoesBackupXml& opcoes);

    // "Enviar Email": generates the archives when neither exists, then the mail to send them;
    // nothing when there is nothing to send (the reason was shown).
    std::optional<EmailBackupXml> PreparaEmail(const OpcoesBackupXml& opcoes);

    // The recipient the mail dialog was closed with, for the next time.
    void LembraDestinatario(const QString& para);

    static QString ArquivoXml(const OpcoesBackupXml& opcoes);
    static QString ArquivoPdf(const OpcoesBackupXml& opcoes);

private:
    bool confere(const OpcoesBackupXml& opcoes);
    void gera(const OpcoesBackupXml& opcoes);
    void removeArquivosAnteriores(const QString& destino);
    void coleta(const QString& origem, const QString& arquivo, const QString& anoMes);

    TDM& m_dm;
};

}  // namespace tarvo::backup
