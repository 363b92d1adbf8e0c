#pragma once

#include "exportacao/conemb/DadosConemb.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <stdexcept>

namespace tarvo::conemb {

// A CT-e whose data do not fit the layout: nothing of the file is written.
class ErroConemb : public std::runtime_error {
public:
    explicit ErroConemb(const QString& mensagem) : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    const QString& mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// The whole CONEMB 5.0 file of the CT-es (one document of one carrier), written at `agora`:
// records 000, 520, 521, then 522, 523 and 524 of each CT-e, and 529; 350 columns per line, CR LF,
// Windows-1252. The header takes the names and number of the first CT-e. Throws ErroConemb when a
// value does not fit its field or a required datum is missing.
QByteArray geraArquivoConemb(const EmpresaConemb& empresa, const QList<CteConemb>& ctes, const QDateTime& agora);

}  // namespace tarvo::conemb
