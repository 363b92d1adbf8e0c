#pragma once

#include "exportacao/sped/PeriodoSped.h"

#include <QDateTime>
#include <QString>

namespace tarvo {
class TDM;
class Interacao;
}  // namespace tarvo

namespace tarvo::sped {

class ProgressoSped;

// The EFD ICMS/IPI file of a company: its CT-e and CT-e OS of a period booked in block D, their
// takers as participants and the ICMS assessment of block E.
class TDMSped {
public:
    TDMSped(TDM& dm, Interacao& interacao, int codEmpresa);

    // Makes the file; `arquivo` empty means the default name (GetFileName at this moment).
    // The path written, or empty when the file was refused or failed (the operator was told
    // why; nothing is left behind).
    QString GerarSpedFiscal(const PeriodoSped& periodo, const QString& arquivo = {},
                            ProgressoSped* progresso = nullptr);

    // SPED_EFD under the application's folder; the company's CNPJ without punctuation,
    // "_SPEDEFD_", the moment as ddmmyyhhnnss and ".txt".
    QString GetFileName(const QString& cnpj, const QDateTime& momento) const;

private:
    QByteArray monta(const PeriodoSped& periodo, QString& cnpj, ProgressoSped* progresso);

    TDM& m_dm;
    Interacao& m_interacao;
    int m_codEmpresa;
};

}  // namespace tarvo::sped
