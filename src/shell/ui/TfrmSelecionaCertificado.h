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

// Lists the certificates of the personal store and, given a PKCS#11 module, those of the tokens
// and smart cards present (holder, serial, expiry, status, store), filters them by holder and
// returns the serial of the chosen one in NroCertificado (empty when the window is closed
// without choosing) and whether a device holds it. A certificate file can be imported into the store
// from here, with its password, and the authorities' chain (ICP-Brasil) that the connection to
// the tax authorities trusts can be installed into the installation's bundle.
class TfrmSelecionaCertificado : public QDialog {
    Q_OBJECT
public:
    TfrmSelecionaCertificado(seguranca::RepositorioCertificados& repositorio, Interacao& interacao,
                             QWidget* parent = nullptr, QString moduloPkcs11 = {});

    const QString& NroCertificado() const { return m_nroCertificado; }
    bool NoDispositivo() const { return m_noDispositivo; }
    // The bundle "Importar cadeia" fills (the installation's one unless told otherwise).
    void defineArquivoCadeia(const QString& arquivo) { m_arquivoCadeia = arquivo; }

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Carrega();
    void aplicaFiltro(const QString& filtro);
    void selecionar();
    void cancelar();
    void importar();
    void importarCadeia();
    void copiaNumeroSerial();
    QString serialAtual() const;

    seguranca::RepositorioCertificados& m_repositorio;
    Interacao& m_interacao;
    QString m_moduloPkcs11;
    QString m_nroCertificado;
    bool m_noDispositivo = false;
    QString m_arquivoCadeia;
    QLineEdit* edtLocalizar;
    QTableWidget* gradeCertificados;
    QPushButton* btnSelecionar;
    QPushButton* btnCancelar;
    QPushButton* btnImportar;
    QPushButton* btnImportarCadeia;
};

}  // namespace tarvo::ui
