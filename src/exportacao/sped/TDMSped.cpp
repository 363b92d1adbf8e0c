/*
 * Drives one generation: it checks the period, builds the whole file in memory, and writes to disk
 * only when building succeeded. monta() reads the company first, so its refusals come before any
 * transaction. In one read-only transaction it then runs the block D pass and reads the takers;
 * the pass must come first because it produces both the taker set and the ICMS total. The E, H and
 * 1 registers are added last with that total. Refusals and other errors are shown to the operator
 * and return an empty path.
 */
#include "exportacao/sped/TDMSped.h"

#include "comum/Caminhos.h"
#include "db/Transacao.h"
#include "exportacao/sped/DocumentosSped.h"
#include "exportacao/sped/EmpresaSped.h"
#include "exportacao/sped/EscritorEfd.h"
#include "exportacao/sped/FormatoEfd.h"
#include "exportacao/sped/ParticipantesSped.h"
#include "exportacao/sped/ProgressoSped.h"
#include "exportacao/sped/RecusaSped.h"
#include "shell/DM.h"
#include "shell/Interacao.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace tarvo::sped {

namespace {

const QString titulo = QStringLiteral("Geração de Sped");

void escreveBlocosFixos(const PeriodoSped& periodo, const QString& codigoReceita, qint64 icms, EscritorEfd& escritor)
{
    // The same total fills three positions of E110 and zero fills the rest, in the register's
    // field order.
    const QString total = valorEfd(icms);
    const QString zero = valorEfd(0);
    escritor.registro({QStringLiteral("E100"), dataEfd(periodo.inicio), dataEfd(periodo.fim)});
    escritor.registro({QStringLiteral("E110"), total, zero, zero, zero, zero, zero, zero, zero, zero, total, zero,
                       total, zero, zero});
    // The due date is the 15th of the month after the period starts; addMonths carries December
    // into January of the next year.
    const QDate vencimento(periodo.inicio.addMonths(1).year(), periodo.inicio.addMonths(1).month(), 15);
    escritor.registro({QStringLiteral("E116"), QStringLiteral("000"), total, dataEfd(vencimento), codigoReceita,
                       QString(), QString(), QString(), QString(), mesAnoEfd(periodo.inicio)});
    // The February file carries the inventory of the last 31 December.
    if (periodo.fim.month() == 2)
        escritor.registro(
            {QStringLiteral("H005"), dataEfd(QDate(periodo.fim.year() - 1, 12, 31)), zero, QStringLiteral("01")});
    // Thirteen N fields follow the 1010 code.
    QStringList indicadores{QStringLiteral("1010")};
    for (int i = 0; i < 13; ++i)
        indicadores << QStringLiteral("N");
    escritor.registro(indicadores);
}

QString comExtensaoTxt(const QString& arquivo)
{
    // Any suffix containing "txt" in any case is kept as given; otherwise ".txt" is appended, so
    // "relatorio.csv" becomes "relatorio.csv.txt".
    if (QFileInfo(arquivo).suffix().contains(QLatin1String("txt"), Qt::CaseInsensitive))
        return arquivo;
    return arquivo + QStringLiteral(".txt");
}

}  // namespace

TDMSped::TDMSped(TDM& dm, Interacao& interacao, int codEmpresa)
    : m_dm(dm), m_interacao(interacao), m_codEmpresa(codEmpresa)
{
}

QString TDMSped::GetFileName(const QString& cnpj, const QDateTime& momento) const
{
    return combinaCaminho(
        combinaCaminho(m_dm.pastaAplicacao(), QStringLiteral("SPED_EFD")),
        cnpj + QStringLiteral("_SPEDEFD_") + momento.toString(QStringLiteral("ddMMyyhhmmss")) + QStringLiteral(".txt"));
}

QByteArray TDMSped::monta(const PeriodoSped& periodo, QString& cnpj, ProgressoSped* progresso)
{
    const EmpresaSped empresa = EmpresaSped::le(m_dm.Conec(), m_codEmpresa);
    // cnpj is filled as soon as the company is read, so GerarSpedFiscal can build the default
    // name.
    cnpj = empresa.cnpj();
    EscritorEfd escritor;
    empresa.escreveIdentificacao(periodo, escritor);

    // The documents and their participants are read through this one transaction.
    db::Transacao transacao(m_dm.Conec(), db::Transacao::Modo::SomenteLeitura);
    transacao.inicia();
    DocumentosSped documentos(transacao, m_codEmpresa, periodo);
    if (progresso) {
        progresso->maximo(documentos.quantidade());
        progresso->status(QStringLiteral("Lendo os documentos do período"));
    }
    documentos.escreve(escritor, [progresso](int lidos) {
        if (progresso)
            progresso->passo(lidos);
    });
    if (progresso)
        progresso->status(QStringLiteral("Lendo os participantes"));
    escreveParticipantes(transacao, documentos.participantes(), escritor);
    // The transaction is closed before the fixed blocks, which need no database.
    transacao.commit();

    // This must follow escreve(), since icmsCentavos() is only complete after the pass.
    escreveBlocosFixos(periodo, empresa.codigoReceita(), documentos.icmsCentavos(), escritor);
    return escritor.arquivo();
}

QString TDMSped::GerarSpedFiscal(const PeriodoSped& periodo, const QString& arquivo, ProgressoSped* progresso)
{
    if (progresso)
        progresso->status(QStringLiteral("Iniciando Geração"));
    const QString problema = problemaPeriodo(periodo);
    // Period problems are reported before the database is touched.
    if (!problema.isEmpty()) {
        m_interacao.ExibeMensagem(problema, titulo, QStringLiteral("ERRO"));
        return {};
    }
    QString cnpj;
    QByteArray conteudo;
    try {
        conteudo = monta(periodo, cnpj, progresso);
    } catch (const RecusaSped& recusa) {
        m_interacao.ExibeMensagem(recusa.motivo(), titulo, QStringLiteral("ERRO"));
        return {};
    } catch (const std::exception& erro) {
        m_interacao.ExibeMensagem(QStringLiteral("Não foi possível ler os dados do arquivo SPED."), titulo,
                                  QStringLiteral("ERRO"), QString::fromUtf8(erro.what()));
        return {};
    }

    const QString destino =
        arquivo.isEmpty() ? GetFileName(cnpj, QDateTime::currentDateTime()) : comExtensaoTxt(arquivo);
    // The folder is created if missing. QSaveFile writes to a temporary file and replaces the
    // target only on commit, so a failed write leaves no partial file.
    QDir().mkpath(QFileInfo(destino).absolutePath());
    QSaveFile saida(destino);
    // A short write also counts as a failure.
    if (!saida.open(QIODevice::WriteOnly) || saida.write(conteudo) != conteudo.size() || !saida.commit()) {
        m_interacao.ExibeMensagem(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(destino), titulo,
                                  QStringLiteral("ERRO"), saida.errorString());
        return {};
    }
    if (progresso)
        progresso->status(QStringLiteral("Concluido..."));
    return destino;
}

}  // namespace tarvo::sped
