#pragma once

#include <QProcess>
#include <QString>

namespace tarvo::treino {

// The project's tax-authority simulator serving a training home on loopback, with the
// training authority's server certificate, accepting only that authority's client
// certificates. It runs as a child of this process and stops with it; the home's service
// tables (FiscCTeServicos.ini, FiscMDFeServicos.ini) are rewritten to its address at every
// start, and refused unless every web service in them is on loopback.
class SimuladorTreino {
public:
    SimuladorTreino(QString pastaAplicacao, QString pastaRefData);
    ~SimuladorTreino();
    SimuladorTreino(const SimuladorTreino&) = delete;
    SimuladorTreino& operator=(const SimuladorTreino&) = delete;

    // The script: TARVO_SIMULADOR, else the one of the source tree the program was built from.
    static QString script();

    // The interpreter is TARVO_PYTHON, else /usr/bin/python3. Throws std::runtime_error with the
    // message in Portuguese when it or the script is missing, the simulator does not start, or its table names a server
    // off this machine.
    void inicia();
    void para();

    QString url() const { return m_url; }

private:
    void instalaTabelas(const QString& tabelaSimulador) const;

    QString m_pasta;
    QString m_refData;
    QProcess m_processo;
    QString m_url;
};

// Every web-service address of a service table (the query portals' addresses, which the
// program only prints, aside) is on this machine; otherwise the first one that is not.
QString EnderecoForaDaMaquina(const QString& tabelaServicos);

}  // namespace tarvo::treino
