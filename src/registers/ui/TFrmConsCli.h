#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace tarvo {
class TDM;
}

namespace tarvo::db {
class DataSet;
}

namespace tarvo::ui {

class GradeConsulta;

// Who receives the client chosen in the look-up (its Tag).
enum class AlvoConsultaCliente {
    Remetente = 1,       // CT-e sender
    Destinatario = 2,    // CT-e recipient
    Expedidor = 3,       // CT-e forwarder
    Recebedor = 4,       // CT-e receiver
    Tomador = 5,         // CT-e payer
    LocalEntrega = 6,    // CT-e delivery place
    ClienteCteOs = 7,    // the client of the CT-e OS window
    RemetenteRel = 8,    // sender boxes of the CT-e status report
    DestinatarioRel = 9  // recipient boxes of the CT-e status report
};

// "Consulta de Cliente": the active clients searched by code, name or CPF/CNPJ (the choice is
// remembered in cnfquiral.ini). "Localizar" or a double-click hands the current client to the
// opener's target (Tag) through `clienteEscolhido` and closes; the opener writes it where
// its target says. Modal; frees itself when closed.
class TFrmConsCli : public QDialog {
    Q_OBJECT
public:
    explicit TFrmConsCli(TDM& dm, QWidget* parent = nullptr);
    ~TFrmConsCli() override;

    int Tag = 0;

    db::DataSet& dados() { return *m_dados; }

signals:
    void clienteEscolhido(int alvo, int codigo, const QString& nome);

public slots:
    void Pesquisar();
    void Localizar();

protected:
    void showEvent(QShowEvent* evento) override;
    void done(int resultado) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void aoMudarModo(int modo);

    TDM& m_dm;
    db::DataSet* m_dados;
    QComboBox* m_modo;
    QLabel* m_rotulo;
    QStackedWidget* m_caixas;
    QLineEdit* m_codigo;
    QLineEdit* m_texto;
    GradeConsulta* m_grade;
};

}  // namespace tarvo::ui
