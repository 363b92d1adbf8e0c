#pragma once

#include <QString>
#include <atomic>

namespace tarvo {

// The name a downloaded file takes: the text after the address's last "/".
QString NomeArquivoDownload(const QString& url);

struct PedidoDownload {
    QString url;      // HTTPS only
    QString arquivo;  // created or overwritten
    // Authorities trusted besides the system's (PEM file); the server is always verified.
    QString arquivoCA;
    int timeOutMs = 30000;  // for connecting and for a stall without data
};

// Read and cancelled from any thread while the transfer runs on another.
struct AndamentoDownload {
    std::atomic<qint64> recebidos{0};
    std::atomic<qint64> total{0};  // the announced size; 0 while unknown
    std::atomic<bool> cancelar{false};
};

struct ResultadoDownload {
    enum Fim { Concluido, Cancelado, Falhou };
    Fim fim = Falhou;
    QString erro;  // when it failed
};

// Downloads the address into the file over TLS 1.2, on the calling thread. A cancelled
// transfer deletes the file; a failed one leaves what arrived until it is cancelled or
// overwritten.
ResultadoDownload BaixaArquivo(const PedidoDownload& pedido, AndamentoDownload& andamento);

}  // namespace tarvo
