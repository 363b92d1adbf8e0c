#pragma once

#include "engine/cte/FiscCTe.h"
#include "engine/webservices/ServicosCTe.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

// Failures show texts as text.
inline void PrintTo(const QString& texto, std::ostream* saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

// What the web-service tests share: a CT-e component configured as the application
// configures it, documents with numbers no other test uses, and the tax-authority simulator.
namespace tarvo::teste {

// The component of one test, in a home of its own: the company certificate of the test PKI,
// the official schemas, homologation in SP, the company folders (authorized, events,
// invalidations) and the settings of the application (no message files, only processed
// documents saved, CT-e events not saved).
struct ComponenteCTe {
    explicit ComponenteCTe(const QString& iniServicos = {}, const QString& certificado = QStringLiteral("empresa.pfx"));
    QTemporaryDir home;
    cte::TFiscCTe fisc;
    webservices::TFiscCTeServicos ws;
    QString pastaAutorizadas() const;
    QString pastaEventos() const;
};

// A road CT-e (or a CT-e OS) issued now in SP homologation, with a number of its own.
cte::Conhecimento& NovoCTe(cte::TFiscCTe& fisc, int modelo = 57);
// A number that no earlier document of this simulator's life used.
int NumeroUnico();

// The simulator of the CTest fixture "sefaz".
QString ServicosSimulador();  // its service table (servicos.ini)
QString ControleSimulador();  // its control URL

// A simulator of one test (forced answers and the request count are not disturbed by the
// tests that run beside it); stopped with the object.
class SimuladorPrivado {
public:
    SimuladorPrivado();
    ~SimuladorPrivado();
    SimuladorPrivado(const SimuladorPrivado&) = delete;
    SimuladorPrivado& operator=(const SimuladorPrivado&) = delete;
    bool pronto() const { return !servicos_.isEmpty(); }
    const QString& servicos() const { return servicos_; }
    const QString& controle() const { return controle_; }

private:
    QTemporaryDir pasta_;
    QProcess processo_;
    QString servicos_, controle_;
};

// POST of a JSON text to the control URL ("/forcar", "/limpar"); the reply body.
QString Controle(const QString& controle, const QString& caminho, const QString& json = QStringLiteral("{}"));
// The SOAP requests the simulator has received.
int Requisicoes(const QString& controle);

}  // namespace tarvo::teste
