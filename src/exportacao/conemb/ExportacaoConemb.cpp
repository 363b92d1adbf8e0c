/*
 * Exports authorized CT-e to CONEMB text files. It reads them with leCtesConemb, builds the
 * content with geraArquivoConemb and writes it with QSaveFile under the application folder's
 * EDI/yyyyMM. Each public method wraps a lowercase worker in lendoBanco, so a db::ErroBanco
 * becomes a shown message and a neutral result instead of an exception. A single CT-e is written
 * to a file named by its key, skipped when that file already exists. A selection is grouped by
 * month of emission, every month's content is built before anything is written, and one file per
 * month follows.
 */
#include "exportacao/conemb/ExportacaoConemb.h"

#include "comum/Caminhos.h"
#include "db/Consulta.h"
#include "db/ErroBanco.h"
#include "db/Transacao.h"
#include "exportacao/conemb/ArquivoConemb.h"
#include "exportacao/conemb/LeituraConemb.h"
#include "shell/DM.h"
#include "shell/Interacao.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <map>

namespace tarvo::conemb {

namespace {

const QString kTitulo = QStringLiteral("CONEMB");

// Shared by the grid filter and the export, so both see the same CT-e: one sender, emission date
// within the range, a key present and not cancelled. The IS NULL branch keeps rows that were never
// cancelled, which `<> :STATUS` alone would drop.
const QString kCondicaoFiltro = QStringLiteral(
    "C.COD_REMETENTE = :remetente AND CAST(C.DH_EMI AS DATE) BETWEEN :dtini AND :dtfim AND C.ENVIO_CHAVE IS NOT NULL "
    "AND (C.ENVIO_STATUS_CANCELADO <> :STATUS OR C.ENVIO_STATUS_CANCELADO IS NULL)");

QVariantMap parametrosFiltro(const FiltroConemb& filtro)
{
    return {{QStringLiteral("remetente"), filtro.remetente},
            {QStringLiteral("dtini"), filtro.de},
            {QStringLiteral("dtfim"), filtro.ate},
            {QStringLiteral("STATUS"), QStringLiteral("S")}};
}

// Runs a step that reads the database; a failure of the database is shown and gives `falha`.
template <typename Passo, typename Resultado>
Resultado lendoBanco(Interacao& interacao, Passo&& passo, Resultado falha)
{
    try {
        return passo();
    } catch (const db::ErroBanco& e) {
        interacao.ExibeMensagem(QStringLiteral("Não foi possível ler os CT-e do arquivo CONEMB: ") + e.mensagem(),
                                kTitulo, QStringLiteral("ERRO"), e.detalheServidor());
        return falha;
    }
}

QString anoMes(const QDate& data)
{
    return data.toString(QStringLiteral("yyyyMM"));
}

}  // namespace

ExportacaoConemb::ExportacaoConemb(TDM& dm, Interacao& interacao, int codEmpresa)
    : m_dm(dm), m_interacao(interacao), m_codEmpresa(codEmpresa)
{
}

QString ExportacaoConemb::pastaDoMes(const QDate& data) const
{
    // Example: an emission on 2024-03-15 gives the application folder + "EDI" + "202403".
    return combinaCaminho(combinaCaminho(m_dm.pastaAplicacao(), QStringLiteral("EDI")), anoMes(data));
}

void ExportacaoConemb::erro(const QString& mensagem)
{
    m_interacao.ExibeMensagem(mensagem, kTitulo, QStringLiteral("ERRO"));
}

bool ExportacaoConemb::GeraConembCte(int cod, bool relatar, const QString& arquivo)
{
    return lendoBanco(
        m_interacao, [&] { return geraCte(cod, relatar, arquivo); }, false);
}

bool ExportacaoConemb::geraCte(int cod, bool relatar, const QString& arquivo)
{
    // An unknown cod yields an empty list, reported below rather than thrown.
    const QList<CteConemb> ctes =
        leCtesConemb(m_dm.Conec(), m_codEmpresa, QStringLiteral("C.COD = :cod"), {{QStringLiteral("cod"), cod}});
    if (ctes.isEmpty()) {
        erro(QStringLiteral("CT-e %1 não encontrado.").arg(cod));
        return false;
    }
    const CteConemb& cte = ctes.first();
    const QString pasta = pastaDoMes(cte.dhEmi.date());
    const QString caminho =
        arquivo.isEmpty() ? combinaCaminho(pasta, QStringLiteral("CONHECTOS") + cte.chave + QStringLiteral(".TXT"))
                          : arquivo;
    // The skip applies only to the default key-named file; an explicit `arquivo` is always
    // regenerated and overwritten.
    if (arquivo.isEmpty() && QFileInfo::exists(caminho)) {
        if (relatar)
            informaPasta(pasta);
        return true;
    }
    QByteArray conteudo;
    try {
        // The content is built before the file is touched, so a layout error leaves nothing
        // written.
        conteudo = geraArquivoConemb(leEmpresaConemb(m_dm.Conec(), m_codEmpresa), ctes, agora());
    } catch (const ErroConemb& e) {
        erro(e.mensagem());
        return false;
    }
    if (!gravaArquivo(caminho, conteudo))
        return false;
    if (relatar)
        informaPasta(QFileInfo(caminho).absolutePath());
    return true;
}

bool ExportacaoConemb::GeraConembAutomatico(int cod)
{
    return lendoBanco(
        m_interacao, [&] { return automatico(cod); }, false);
}

bool ExportacaoConemb::automatico(int cod)
{
    // The client in the payer role is picked by COM_TOMADOR (0 to 4); its GERACONEMB flag decides
    // whether the file is generated.
    const QVariant pede = db::valorUnico(
        m_dm.Conec(),
        QStringLiteral("SELECT T.GERACONEMB FROM CTE C JOIN CLIENTE T ON T.COD_CLI = CASE C.COM_TOMADOR "
                       "WHEN 0 THEN C.COD_REMETENTE WHEN 1 THEN C.COD_EXPEDIDOR WHEN 2 THEN C.COD_RECEBEDOR "
                       "WHEN 3 THEN C.COD_DESTINATARIO WHEN 4 THEN C.COD_TOMADOR END "
                       "WHERE C.COD_EMP = :emp AND C.COD = :cod"),
        {{QStringLiteral("emp"), m_codEmpresa}, {QStringLiteral("cod"), cod}});
    // A null result, a missing row or any value other than "S" means nothing to generate, which
    // counts as success.
    if (pede.toString().trimmed() != QLatin1String("S"))
        return true;
    // relatar is false, so automatic generation shows no folder message, but errors are still
    // shown.
    return GeraConembCte(cod, false);
}

QList<ClienteConemb> ExportacaoConemb::Remetentes()
{
    return lendoBanco(
        m_interacao, [&] { return remetentes(); }, QList<ClienteConemb>());
}

QList<ClienteConemb> ExportacaoConemb::remetentes()
{
    QList<ClienteConemb> clientes;
    db::Transacao transacao(m_dm.Conec(), db::Transacao::Modo::SomenteLeitura);
    transacao.inicia();
    db::Consulta consulta(transacao);
    consulta.prepara(QStringLiteral("SELECT COD_CLI, NOME_CLI FROM CLIENTE ORDER BY NOME_CLI"));
    consulta.executa();
    while (consulta.proximo())
        clientes.append(
            {consulta.valor(QStringLiteral("COD_CLI")).toInt(), consulta.valor(QStringLiteral("NOME_CLI")).toString()});
    return clientes;
}

QList<CteSelecionavel> ExportacaoConemb::Filtra(const FiltroConemb& filtro)
{
    return lendoBanco(
        m_interacao, [&] { return filtra(filtro); }, QList<CteSelecionavel>());
}

QList<CteSelecionavel> ExportacaoConemb::filtra(const FiltroConemb& filtro)
{
    QList<CteSelecionavel> linhas;
    db::Transacao transacao(m_dm.Conec(), db::Transacao::Modo::SomenteLeitura);
    transacao.inicia();
    db::Consulta consulta(transacao);
    consulta.prepara(QStringLiteral("SELECT C.COD, C.SERIE, C.NUMERO, C.DH_EMI, C.VALOR_PRESTACAO, R.NOME_CLI "
                                    "NOME_REMETENTE FROM CTE C LEFT JOIN CLIENTE R ON R.COD_CLI = C.COD_REMETENTE "
                                    "WHERE C.COD_EMP = :cod_emp AND ") +
                     kCondicaoFiltro + QStringLiteral(" ORDER BY C.NUMERO, C.COD"));
    consulta.defineParametros(parametrosFiltro(filtro));
    consulta.defineParametro(QStringLiteral("cod_emp"), m_codEmpresa);
    consulta.executa();
    while (consulta.proximo())
        linhas.append({consulta.valor(QStringLiteral("COD")).toInt(), consulta.valor(QStringLiteral("SERIE")).toInt(),
                       consulta.valor(QStringLiteral("NUMERO")).toInt(),
                       consulta.valor(QStringLiteral("DH_EMI")).toDateTime(),
                       consulta.valor(QStringLiteral("VALOR_PRESTACAO")).toDouble(),
                       consulta.valor(QStringLiteral("NOME_REMETENTE")).toString()});
    return linhas;
}

bool ExportacaoConemb::GeraConembSelecao(const FiltroConemb& filtro, const QSet<int>* marcados, const QString& arquivo)
{
    return lendoBanco(
        m_interacao, [&] { return geraSelecao(filtro, marcados, arquivo); }, false);
}

bool ExportacaoConemb::geraSelecao(const FiltroConemb& filtro, const QSet<int>* marcados, const QString& arquivo)
{
    QList<CteConemb> ctes = leCtesConemb(m_dm.Conec(), m_codEmpresa, kCondicaoFiltro, parametrosFiltro(filtro));
    // A null `marcados` exports every filtered CT-e; otherwise only those whose cod is in the set
    // survive, and an empty set ends in the error below.
    if (marcados)
        ctes.removeIf([marcados](const CteConemb& cte) { return !marcados->contains(cte.cod); });
    if (ctes.isEmpty()) {
        erro(QStringLiteral("Nenhum CT-e foi selecionado!"));
        return false;
    }
    // std::map keeps the yyyyMM keys sorted, so months are built and written in chronological
    // order.
    std::map<QString, QList<CteConemb>> porMes;
    for (const CteConemb& cte : ctes)
        porMes[anoMes(cte.dhEmi.date())].append(cte);
    // One explicit file name cannot hold several months, so that combination is refused before any
    // work.
    if (!arquivo.isEmpty() && porMes.size() > 1) {
        erro(QStringLiteral("Os CT-e selecionados são de %1 meses: cada mês vai para um arquivo, e só um arquivo foi "
                            "indicado.")
                 .arg(porMes.size()));
        return false;
    }

    // Every month is checked before any file is written.
    const EmpresaConemb empresa = leEmpresaConemb(m_dm.Conec(), m_codEmpresa);
    // One moment for every file, so all headers share the same date, hour and ddMM in their
    // identifiers.
    const QDateTime momento = agora();
    std::map<QString, QByteArray> conteudos;
    try {
        for (const auto& [mes, doMes] : porMes)
            conteudos[mes] = geraArquivoConemb(empresa, doMes, momento);
    } catch (const ErroConemb& e) {
        erro(e.mensagem());
        return false;
    }
    for (const auto& [mes, conteudo] : conteudos) {
        // Every key of `conteudos` came from `porMes`, so the lookup finds the month's CT-e and
        // never inserts.
        const QString pasta = pastaDoMes(porMes[mes].first().dhEmi.date());
        const QString caminho =
            arquivo.isEmpty()
                ? combinaCaminho(pasta, QStringLiteral("CONEMB_CONHECTOS ") + mes + QStringLiteral(".TXT"))
                : arquivo;
        // A write failure stops the loop; months already written stay on disk.
        if (!gravaArquivo(caminho, conteudo))
            return false;
        informaPasta(QFileInfo(caminho).absolutePath());
    }
    return true;
}

bool ExportacaoConemb::gravaArquivo(const QString& caminho, const QByteArray& conteudo)
{
    // Creates the month folder when needed. QSaveFile writes to a temporary file and replaces the
    // target only on commit, so a failed write leaves an older file as it was.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QSaveFile saida(caminho);
    // A short write counts as a failure as well, and commit is then never reached.
    if (!saida.open(QIODevice::WriteOnly) || saida.write(conteudo) != conteudo.size() || !saida.commit()) {
        erro(QStringLiteral("Não foi possível gravar o arquivo CONEMB %1: %2")
                 .arg(QDir::toNativeSeparators(caminho), saida.errorString()));
        return false;
    }
    return true;
}

void ExportacaoConemb::informaPasta(const QString& pasta)
{
    m_interacao.ExibeMensagem(QStringLiteral("Arquivo CONEMB gerado na pasta: ") + QDir::toNativeSeparators(pasta),
                              kTitulo, QStringLiteral("INFO"));
}

}  // namespace tarvo::conemb
