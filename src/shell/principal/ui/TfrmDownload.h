#pragma once

#include "shell/principal/DownloadArquivo.h"

#include <QDialog>
#include <functional>
#include <thread>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace tarvo {
class Interacao;
}

namespace tarvo::ui {

// The download window: fetches an add-on package over HTTPS into the application's folder
// and, for a ".zip", installs it there. The opener sets the address and the message, then
// shows it modally. The transfer and the extraction run on a worker thread; the window
// follows them and "&Cancelar" stops the transfer and deletes the file.
class TfrmDownload : public QDialog {
    Q_OBJECT
public:
    TfrmDownload(Interacao& interacao, const QString& pastaAplicacao, QWidget* parent = nullptr);
    ~TfrmDownload() override;

    void defineUrl(const QString& url) { m_url = url; }
    void defineMensagem(const QString& mensagem) { m_mensagem = mensagem; }
    // Authorities trusted besides the system's, for a server of a private authority.
    void defineArquivoCA(const QString& arquivoCA) { m_arquivoCA = arquivoCA; }

    bool instalado() const { return m_instalado; }

    void reject() override;

private:
    void iniciar();
    void cancelar();
    void instalar();
    void atualizaProgresso();
    void aoTerminarDownload(const ResultadoDownload& resultado);
    void aoTerminarExtracao(const QString& erro);
    void registra(const QString& texto);
    void noTrabalhador(std::function<void()> trabalho);
    QString arquivoBaixado() const;
    bool transferindo() const { return m_transferindo; }

    Interacao& m_interacao;
    QString m_pasta;
    QString m_url;
    QString m_mensagem;
    QString m_arquivoCA;
    QString m_nomeArquivo;

    QLabel* m_status;
    QProgressBar* m_barra;
    QPushButton* m_iniciar;
    QPushButton* m_cancelar;
    QPushButton* m_instalar;
    QCheckBox* m_leiaMais;
    QPlainTextEdit* m_log;
    QTimer* m_acompanha;

    AndamentoDownload m_andamento;
    bool m_iniciado = false;
    bool m_transferindo = false;
    bool m_usadoParaCancelar = false;
    bool m_instalado = false;
    std::thread m_trabalho;
};

}  // namespace tarvo::ui
