/*
 * Streams an HTTPS download straight into a file while publishing progress through atomics, and
 * folds write, cancel and transport outcomes into one result.
 */
#include "shell/principal/DownloadArquivo.h"

#include "engine/seguranca/TransporteHttp.h"

#include <QFile>
#include <QUrl>

namespace tarvo {

QString NomeArquivoDownload(const QString& url)
{
    return url.mid(url.lastIndexOf(QLatin1Char('/')) + 1);
}

ResultadoDownload BaixaArquivo(const PedidoDownload& pedido, AndamentoDownload& andamento)
{
    if (QUrl(pedido.url).scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return {ResultadoDownload::Falhou, QStringLiteral("O endereço do arquivo deve começar com https://")};
    QFile arquivo(pedido.arquivo);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {ResultadoDownload::Falhou,
                QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(pedido.arquivo, arquivo.errorString())};

    const auto erroDeGravacao = [&] {
        return QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(pedido.arquivo, arquivo.errorString());
    };
    // Reset before the transfer so a reused progress object never shows the figures of an earlier
    // download.
    andamento.recebidos = 0;
    andamento.total = 0;
    QString erroGravacao;
    seguranca::RecepcaoHttp recepcao;
    // Each block is written as it arrives; a short write keeps the first error text and answers
    // false to the transport.
    recepcao.bloco = [&](const char* dados, qint64 tamanho) {
        if (arquivo.write(dados, tamanho) == tamanho)
            return true;
        erroGravacao = erroDeGravacao();
        return false;
    };
    recepcao.progresso = [&](qint64 recebidos, qint64 total) {
        andamento.recebidos = recebidos;
        // The total is kept only when it is positive: a server that announces no length leaves it
        // at 0.
        if (total > 0)
            andamento.total = total;
        // The progress callback answers false once cancelar is set.
        return !andamento.cancelar;
    };
    seguranca::OpcoesHttp opcoes;
    opcoes.timeOutMs = pedido.timeOutMs;
    opcoes.versaoTls = TSSLType::LT_TLSv1_2;
    opcoes.arquivoCA = pedido.arquivoCA;
    const seguranca::RespostaHttp resposta = seguranca::ExecutaHttp({pedido.url, {}, {}, {}, {}}, opcoes, recepcao);
    // Flushing can surface a write error that the buffered writes hid, so it is checked before the
    // error checks below.
    const bool gravou = arquivo.flush();
    if (!gravou)
        erroGravacao = erroDeGravacao();
    // The final count is taken from the file itself, not from the last progress figure.
    andamento.recebidos = arquivo.size();
    arquivo.close();

    // Cancelling wins over any error and removes the partial file; a write error is then reported
    // before a transport error.
    if (andamento.cancelar) {
        QFile::remove(pedido.arquivo);
        return {ResultadoDownload::Cancelado, {}};
    }
    if (!erroGravacao.isEmpty())
        return {ResultadoDownload::Falhou, erroGravacao};
    if (resposta.erroInterno != 0)
        return {ResultadoDownload::Falhou, resposta.descricao};
    return {ResultadoDownload::Concluido, {}};
}

}  // namespace tarvo
