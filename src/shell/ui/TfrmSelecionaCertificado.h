#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo {
class Interacao;
}
namespace tarvo::seguranca {
class RepositorioCertificados;
}

namespace tarvo::ui {

// Lists the certificates of the personal store (holder, serial, expiry, status), filters
// them by holder and returns the serial of the chosen one in NroCertificado (empty when the
// window is closed without choosing). A certificate file can be imported into the store
// from here, with its password.
class TfrmSelecionaCertificado : public QDialog {
    Q_OBJECT
public:
    TfrmSelecionaCertificado(seguranca::RepositorioCertificados& repositorio, Interacao& interacao,
                             QWidget* parent = nullptr);

    const QString& NroCertificado() const { return m_nroCertificado; }

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Carrega();
    void aplicaFiltro(const QString& filtro);
    void selecionar();
    void cancelar();
    void importar();
    void copiaNumeroSerial();
    QString serialAtual() const;

    seguranca::RepositorioCertificados& m_repositorio;
    Interacao& m_interacao;
    QString m_nroCertificado;
    QLineEdit* edtLocalizar;
    QTableWidget* gradeCertificados;
    QPushButton* btnSelecionar;
    QPushButton* btnCancelar;
    QPushButton* btnImportar;
};

}  // namespace tarvo::ui
