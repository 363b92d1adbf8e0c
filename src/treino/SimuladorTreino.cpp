/*
 * Runs the local tax-authority simulator as a Python child process and points the home's service
 * tables at it. inicia checks the interpreter and script, then starts the child with its output
 * appended to simulador.log. It polls the ambiente.txt file the simulator writes until that file
 * carries the child's PID, then reads the URL and the service-table path from it. The table is
 * refused if any address leaves this machine; otherwise it replaces both the CT-e and MDF-e
 * tables. para, also run by the destructor, stops the child first politely and then by force.
 */
#include "treino/SimuladorTreino.h"

#include "treino/HomeTreino.h"
#include "treino/ProcessoFilho.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>
#include <QThread>
#include <QUrl>

#include <stdexcept>

namespace tarvo::treino {

namespace {

// Up to 60 s for the simulator to publish ambiente.txt, polled every 100 ms, so about 600 reads.
constexpr int kEsperaInicioMs = 60000;
// terminate and kill each get 10 s, so para can block for up to 20 s.
constexpr int kEsperaFimMs = 10000;

[[noreturn]] void falha(const QString& mensagem)
{
    throw std::runtime_error(mensagem.toStdString());
}

// Reads KEY=VALUE lines. A missing file gives an empty map, a line without '=' or starting with it
// is skipped, and a repeated key keeps its last value.
QMap<QString, QString> leAmbiente(const QString& arquivo)
{
    QMap<QString, QString> valores;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return valores;
    QTextStream entrada(&f);
    while (!entrada.atEnd()) {
        const QString linha = entrada.readLine();
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual > 0)
            valores.insert(linha.left(igual), linha.mid(igual + 1));
    }
    return valores;
}

bool naMaquina(const QUrl& url)
{
    const QString host = url.host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           QRegularExpression(QStringLiteral("^127(\\.\\d{1,3}){3}$")).match(host).hasMatch() ||
           host == QLatin1String("::1");
}

}  // namespace

QString EnderecoForaDaMaquina(const QString& tabelaServicos)
{
    for (const QString& linha : tabelaServicos.split(QLatin1Char('\n'))) {
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual <= 0 || linha.startsWith(QLatin1Char(';')))
            continue;
        const QString chave = linha.left(igual).trimmed();
        const QString valor = linha.mid(igual + 1).trimmed();
        // The query portals' addresses are printed on the documents, never called.
        if (chave.startsWith(QLatin1String("URL-"), Qt::CaseInsensitive) ||
            chave.compare(QLatin1String("Usar"), Qt::CaseInsensitive) == 0)
            continue;
        const QUrl url(valor);
        if (!valor.isEmpty() && (url.host().isEmpty() || !naMaquina(url)))
            return valor;
    }
    return {};
}

SimuladorTreino::SimuladorTreino(QString pastaAplicacao, QString pastaRefData)
    : m_pasta(std::move(pastaAplicacao)), m_refData(std::move(pastaRefData))
{
}

SimuladorTreino::~SimuladorTreino()
{
    para();
}

QString SimuladorTreino::script()
{
    const QString definido = qEnvironmentVariable("TARVO_SIMULADOR");
    // TARVO_SIMULADOR, when set and not empty, overrides the built-in script path.
    return definido.isEmpty() ? QStringLiteral(TARVO_SIMULADOR_PADRAO) : definido;
}

void SimuladorTreino::inicia()
{
    // Debian's interpreter holds the simulator's packages (lxml, xmlsec, cryptography).
    const QString python = qEnvironmentVariableIsEmpty("TARVO_PYTHON") ? QStringLiteral("/usr/bin/python3")
                                                                       : qEnvironmentVariable("TARVO_PYTHON");
    if (!QFileInfo(python).isExecutable())
        falha(QStringLiteral("O python3 não foi encontrado em %1: o treinamento precisa dele para o simulador da "
                             "SEFAZ (instale os pacotes python3, python3-lxml, python3-xmlsec e python3-cryptography "
                             "ou informe outro em TARVO_PYTHON).")
                  .arg(python));
    const QString arquivoScript = script();
    if (!QFileInfo(arquivoScript).isFile())
        falha(QStringLiteral("O simulador da SEFAZ não foi encontrado em %1: informe o caminho do sefaz_sim.py em "
                             "TARVO_SIMULADOR.")
                  .arg(arquivoScript));

    const PastasTreino pastas(m_pasta);
    QDir().mkpath(pastas.simulador);
    const QString ambiente = QDir(pastas.simulador).filePath(QStringLiteral("ambiente.txt"));
    // Removing an old ambiente.txt and matching its PID against this child keep a previous run's
    // file from being taken as this one's.
    QFile::remove(ambiente);
    m_processo.setProgram(python);
    m_processo.setArguments({QStringLiteral("-B"), arquivoScript, QStringLiteral("servir"), QStringLiteral("--pasta"),
                             pastas.simulador, QStringLiteral("--pki"), pastas.pki, QStringLiteral("--refdata"),
                             m_refData, QStringLiteral("--vigiar-pid"),
                             QString::number(QCoreApplication::applicationPid())});
    const QString log = QDir(pastas.simulador).filePath(QStringLiteral("simulador.log"));
    m_processo.setStandardInputFile(QProcess::nullDevice());
    m_processo.setStandardOutputFile(log, QIODevice::Append);
    m_processo.setStandardErrorFile(log, QIODevice::Append);
    TerminaComOPai(m_processo);
    m_processo.start();
    if (!m_processo.waitForStarted())
        falha(QStringLiteral("O simulador da SEFAZ não iniciou: %1").arg(m_processo.errorString()));

    const QString pid = QString::number(m_processo.processId());
    const QDeadlineTimer prazo(kEsperaInicioMs);
    QMap<QString, QString> valores;
    while ((valores = leAmbiente(ambiente)).value(QStringLiteral("PID")) != pid) {
        // A child that exited, or a passed deadline, stops the child and points the user to the
        // log.
        if (m_processo.state() != QProcess::Running || prazo.hasExpired()) {
            para();
            falha(QStringLiteral("O simulador da SEFAZ não iniciou; veja %1").arg(log));
        }
        QThread::msleep(100);
    }
    m_url = valores.value(QStringLiteral("URL"));
    QFile tabela(valores.value(QStringLiteral("SERVICOS")));
    if (!tabela.open(QIODevice::ReadOnly)) {
        para();
        falha(QStringLiteral("A tabela de serviços do simulador não pôde ser lida: %1").arg(tabela.fileName()));
    }
    // The table text is installed as read; instalaTabelas checks it for off-machine addresses
    // before writing anything.
    instalaTabelas(QString::fromUtf8(tabela.readAll()));
}

void SimuladorTreino::instalaTabelas(const QString& tabelaSimulador) const
{
    const QString fora = EnderecoForaDaMaquina(tabelaSimulador);
    if (!fora.isEmpty())
        falha(QStringLiteral("A tabela de serviços do treinamento aponta para fora desta máquina (%1): o "
                             "treinamento não foi iniciado.")
                  .arg(fora));
    // The same simulator table replaces both service tables, each written in one step through
    // QSaveFile.
    for (const char* nome : {"FiscCTeServicos.ini", "FiscMDFeServicos.ini"}) {
        QSaveFile arquivo(QDir(m_pasta).filePath(QString::fromLatin1(nome)));
        if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(tabelaSimulador.toUtf8()) < 0 || !arquivo.commit())
            falha(QStringLiteral("Não foi possível gravar %1: %2").arg(arquivo.fileName(), arquivo.errorString()));
    }
}

void SimuladorTreino::para()
{
    // Returns at once when nothing runs, so a second call, or the destructor after a failed start,
    // does nothing.
    if (m_processo.state() == QProcess::NotRunning)
        return;
    m_processo.terminate();
    if (!m_processo.waitForFinished(kEsperaFimMs)) {
        m_processo.kill();
        m_processo.waitForFinished(kEsperaFimMs);
    }
}

}  // namespace tarvo::treino
