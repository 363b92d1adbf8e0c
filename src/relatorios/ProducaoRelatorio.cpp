/*
 * Glue between the application's data module and the report engine: it finds and reads a template
 * in the application's "Report" folder, asks InstalaModelos to fill that folder, builds a
 * RelatorioTabular from a template and its data and hands it to ImpressaoRelatorio for the chosen
 * destination, and turns queries into report text and tables. A template that is missing or
 * unreadable is shown to the operator through Interacao and yields nothing, while a failure to
 * install templates only reaches the log.
 */
#include "relatorios/ProducaoRelatorio.h"

#include "db/Consulta.h"
#include "relatorios/RelatorioTabular.h"
#include "shell/DM.h"
#include "shell/Interacao.h"

#include <QDir>
#include <QFileInfo>

namespace tarvo::relatorios {

std::optional<ModeloRelatorio> CarregaModelo(TDM& dm, Interacao& interacao, const QString& nome)
{
    const QString arquivo = arquivoModelo(nome);
    const QString caminho = QDir(dm.arquivoAplicacao(QStringLiteral("Report"))).filePath(arquivo);
    if (!QFileInfo::exists(caminho)) {
        interacao.ExibeMensagem(QStringLiteral("Arquivo %1 não encontrado!").arg(arquivo), QStringLiteral("Relatório"),
                                QStringLiteral("INFO"));
        return std::nullopt;
    }
    // Any std::runtime_error raised while reading the template is shown as an error, and the
    // caller gets an empty optional instead of the exception.
    try {
        return ModeloRelatorio::le(caminho);
    } catch (const std::runtime_error& erro) {
        interacao.ExibeMensagem(QString::fromStdString(erro.what()), QStringLiteral("Relatório"),
                                QStringLiteral("ERRO"));
        return std::nullopt;
    }
}

void InstalaModelosDaAplicacao(TDM& dm)
{
    // A failure here is written to the log and swallowed, so the caller never sees the exception.
    try {
        InstalaModelos(dm.arquivoAplicacao(QStringLiteral("Report")));
    } catch (const std::runtime_error& erro) {
        dm.GravaLogTxt(QString::fromStdString(erro.what()));
    }
}

QString Produz(TDM& dm, const ModeloRelatorio& modelo, DadosRelatorio dados, Destino destino, const QString& arquivoPDF,
               std::shared_ptr<impressao::Visualizador> visualizador)
{
    ImpressaoRelatorio impressao(dm.pastaAplicacao());
    if (visualizador)
        impressao.setVisualizador(std::move(visualizador));
    RelatorioTabular relatorio(modelo, std::move(dados));
    return impressao.Executa(relatorio, destino, arquivoPDF);
}

QString VariavelEmpresa(db::Transacao& transacao, int codEmpresa)
{
    db::Consulta empresa(transacao);
    empresa.prepara(QStringLiteral("SELECT CNPJ_EMP||' - '||RAZAO_EMP RAZAO FROM EMPRESA WHERE COD_EMP=:CODEMP"));
    empresa.defineParametro(QStringLiteral("CODEMP"), codEmpresa);
    empresa.executa();
    // With no row for the code, the result is just "CNPJ: ".
    return QStringLiteral("CNPJ: ") + (empresa.proximo() ? empresa.valor(0).toString() : QString());
}

// Column names are read before the rows, and each row is a list in column order with exactly as
// many values as there are columns.
TabelaRelatorio LeTabela(db::Consulta& consulta)
{
    TabelaRelatorio tabela;
    const int colunas = consulta.colunas();
    for (int c = 0; c < colunas; ++c)
        tabela.campos << consulta.nomeColuna(c);
    while (consulta.proximo()) {
        QVariantList linha;
        linha.reserve(colunas);
        for (int c = 0; c < colunas; ++c)
            linha << consulta.valor(c);
        tabela.linhas << std::move(linha);
    }
    return tabela;
}

}  // namespace tarvo::relatorios
