/*
 * Sets up what the CT-e web-service tests need. ComponenteCTe configures a component in its own
 * temporary home, and NovoCTe adds a filled document numbered by NumeroUnico. ServicosSimulador
 * and ControleSimulador read the shared simulator's addresses from a file in the build tree.
 * SimuladorPrivado starts a separate simulator and reads its addresses from the same kind of file
 * in its own folder. Controle and Requisicoes talk HTTP to a simulator's control URL.
 */
#include "ApoioWebServices.h"

#include "DocumentosExemplo.h"
#include "Pki.h"
#include "engine/eventos/EventoCTe.h"
#include "engine/seguranca/TransporteHttp.h"
#include "support/Ambiente.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSettings>
#include <QThread>
#include <atomic>

namespace tarvo::teste {

// fisc is built from the home path and ws from fisc; this relies on the struct declaring home,
// fisc and ws in that order.
ComponenteCTe::ComponenteCTe(const QString& iniServicos, const QString& certificado) : fisc(home.path()), ws(fisc)
{
    ConfiguraComponente(fisc, certificado);
    cte::TConfiguracoesCTe& c = fisc.Configuracoes;
    c.Geral.Salvar = false;
    c.Arquivos.Salvar = true;
    c.Arquivos.SalvarApenasCTeProcessados = true;
    c.Arquivos.SalvarEvento = false;
    c.Arquivos.SepararPorAno = true;
    c.Arquivos.PathSalvar = pastaAutorizadas();
    c.Arquivos.PathCTe = pastaAutorizadas();
    c.Arquivos.PathEvento = pastaEventos();
    c.Arquivos.PathInu = QDir(home.path()).filePath(QStringLiteral("XML/01/CTe/Inutilizadas"));
    // Without a service table the path names nenhum.ini inside the home folder.
    c.Arquivos.IniServicos =
        iniServicos.isEmpty() ? QDir(home.path()).filePath(QStringLiteral("nenhum.ini")) : iniServicos;
    c.WebServices.setUF(QStringLiteral("SP"));
    c.WebServices.Ambiente = TFiscTipoAmbiente::taHomologacao;
    c.WebServices.TimeOut = 30000;
    // A zero interval between retries keeps failing tests from waiting.
    c.WebServices.setIntervaloTentativas(0);
    // Server certificates are checked against the CA of the test PKI.
    fisc.SSL.ArquivoCA = ArquivoPki(QStringLiteral("ca.pem"));
}

QString ComponenteCTe::pastaAutorizadas() const
{
    return QDir(home.path()).filePath(QStringLiteral("XML/01/CTe/Autorizadas"));
}
QString ComponenteCTe::pastaEventos() const
{
    return QDir(home.path()).filePath(QStringLiteral("XML/01/CTe/Eventos"));
}

int NumeroUnico()
{
    // Each test runs in a process of its own against a simulator that keeps what it saw: a
    // random start per process keeps processes and runs apart, the counter keeps the numbers of
    // one process apart.
    static const qint64 base = QRandomGenerator::system()->bounded(100000000, 998000000);
    static std::atomic<int> sequencia{0};
    // With base 500000000 the first call returns 500000001 and the second 500000002; the upper
    // bound leaves room below int's maximum.
    return int(base + ++sequencia);
}

cte::Conhecimento& NovoCTe(cte::TFiscCTe& fisc, int modelo)
{
    cte::Conhecimento& doc = fisc.Conhecimentos.Add();
    if (modelo == 67)
        PreencheCTeOS(doc.CTe);
    else
        PreencheCTeRodoviario(doc.CTe);
    // The series follows the model: 67 for CT-e OS, 57 otherwise.
    doc.CTe.ide.serie = modelo == 67 ? 67 : 57;
    doc.CTe.ide.nCT = NumeroUnico();
    doc.CTe.ide.cCT = 0;
    doc.CTe.ide.tpAmb = fisc.Configuracoes.WebServices.Ambiente;
    // Issued a minute ago on the clock of SP.
    doc.CTe.ide.dhEmi =
        eventos::AgoraNoFuso(fisc.Configuracoes.WebServices.TimeZoneConf, QStringLiteral("SP")).addSecs(-60);
    if (modelo == 67)
        doc.CTe.infCTeNorm.rodoOS.infFretamento.dhViagem = doc.CTe.ide.dhEmi.addDays(2);
    return doc;
}

QString ServicosSimulador()
{
    // Reads the SERVICOS key of an INI-format file; a missing file or key gives an empty string.
    return QSettings(QDir(pastaBinarios()).filePath(QStringLiteral("sefaz/ambiente.txt")), QSettings::IniFormat)
        .value(QStringLiteral("SERVICOS"))
        .toString();
}

QString ControleSimulador()
{
    return QSettings(QDir(pastaBinarios()).filePath(QStringLiteral("sefaz/ambiente.txt")), QSettings::IniFormat)
        .value(QStringLiteral("CONTROLE"))
        .toString();
}

SimuladorPrivado::SimuladorPrivado()
{
    processo_.setProcessChannelMode(QProcess::MergedChannels);
    // -B keeps Python from writing bytecode files; this process's id goes to the simulator through
    // --vigiar-pid.
    processo_.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-B"), QDir(pastaFontes()).filePath(QStringLiteral("tests/sefaz/sefaz_sim.py")),
                     QStringLiteral("servir"), QStringLiteral("--pasta"), pasta_.path(), QStringLiteral("--novo"),
                     QStringLiteral("--pki"), pastaPki(), QStringLiteral("--refdata"), pastaRefData(),
                     QStringLiteral("--vigiar-pid"), QString::number(QCoreApplication::applicationPid()),
                     QStringLiteral("--vida"), QStringLiteral("900")});
    const QString ambiente = QDir(pasta_.path()).filePath(QStringLiteral("ambiente.txt"));
    QElapsedTimer relogio;
    relogio.start();
    // Waits up to 60 s, in 100 ms steps, for the simulator to write ambiente.txt, giving up early
    // if it exits.
    while (!QFile::exists(ambiente) && relogio.elapsed() < 60000 && processo_.state() != QProcess::NotRunning)
        processo_.waitForReadyRead(100);
    // If the file never appears, servicos_ stays empty and pronto reports false.
    if (!QFile::exists(ambiente))
        return;
    // The 50 ms pause gives the simulator time to finish writing the file before QSettings reads
    // it.
    QThread::msleep(50);
    QSettings s(ambiente, QSettings::IniFormat);
    servicos_ = s.value(QStringLiteral("SERVICOS")).toString();
    controle_ = s.value(QStringLiteral("CONTROLE")).toString();
}

SimuladorPrivado::~SimuladorPrivado()
{
    // Killing the process ends the simulator before its folder is removed with the object.
    processo_.kill();
    processo_.waitForFinished(10000);
}

QString Controle(const QString& controle, const QString& caminho, const QString& json)
{
    seguranca::RequisicaoHttp pedido{controle + caminho, json.toUtf8(), QStringLiteral("application/json"), {}, {}};
    seguranca::OpcoesHttp opcoes;
    opcoes.timeOutMs = 10000;
    // Only the body is returned; the reply status is not checked.
    return QString::fromUtf8(seguranca::ExecutaHttp(pedido, opcoes).corpo);
}

int Requisicoes(const QString& controle)
{
    seguranca::RequisicaoHttp pedido{controle + QStringLiteral("/estado"), {}, {}, {}, {}};
    seguranca::OpcoesHttp opcoes;
    opcoes.timeOutMs = 10000;
    const QByteArray corpo = seguranca::ExecutaHttp(pedido, opcoes).corpo;
    // Gives -1 when the reply is not JSON or has no numeric requisicoes field, as happens when the
    // request fails.
    return QJsonDocument::fromJson(corpo).object().value(QStringLiteral("requisicoes")).toInt(-1);
}

}  // namespace tarvo::teste
