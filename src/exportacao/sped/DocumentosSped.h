#pragma once

#include "exportacao/sped/PeriodoSped.h"

#include <QtGlobal>
#include <functional>
#include <set>

namespace tarvo::db {
class Transacao;
}

namespace tarvo::sped {

class ColunasConsulta;
class EscritorEfd;

// The block D pass: one D100 (with its D190 when regular or complementary) per CT-e and CT-e OS
// of the period that is booked, collecting on the way the takers to register (0150) and the
// ICMS of the assessment.
class DocumentosSped {
public:
    DocumentosSped(db::Transacao& transacao, int codEmpresa, const PeriodoSped& periodo);

    // CT-e and CT-e OS rows the pass will read.
    int quantidade();

    // `lido` is called after each row with how many were read so far.
    void escreve(EscritorEfd& escritor, const std::function<void(int lido)>& lido);

    const std::set<int>& participantes() const { return m_participantes; }
    qint64 icmsCentavos() const { return m_icms; }

    struct Documento;

private:
    void registra(const ColunasConsulta& c, const QString& tipo, Documento& d, EscritorEfd& escritor);
    void escreveCtes(EscritorEfd& escritor, const std::function<void()>& avanca);
    void escreveCtesOs(EscritorEfd& escritor, const std::function<void()>& avanca);

    db::Transacao& m_transacao;
    int m_codEmpresa;
    PeriodoSped m_periodo;
    std::set<int> m_participantes;
    qint64 m_icms = 0;
};

}  // namespace tarvo::sped
