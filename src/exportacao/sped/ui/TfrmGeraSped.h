#pragma once

#include "exportacao/sped/ProgressoSped.h"
#include "exportacao/sped/TDMSped.h"
#include "shell/ui/InteracaoJanela.h"

#include <QDialog>
#include <functional>

class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QUrl;

namespace tarvo::sped {

// "Geração de Sped": the period (the current month when it opens), the generation's progress
// and, at the end, the file's folder opened.
class TfrmGeraSped : public QDialog, private ProgressoSped {
public:
    TfrmGeraSped(TDM& dm, int codEmpresa, QWidget* pai = nullptr);

    // How the folder is opened; the system's file manager unless replaced.
    void defineAbrePasta(std::function<void(const QUrl&)> abre) { m_abrePasta = std::move(abre); }

    QString ultimoArquivo() const { return m_ultimoArquivo; }

private:
    void gera();
    void status(const QString& texto) override;
    void maximo(int passos) override;
    void passo(int feitos) override;

    ui::InteracaoJanela m_interacao;
    TDMSped m_sped;
    QDateEdit* edtIni;
    QDateEdit* edtFim;
    QPushButton* btnGeraSpedEFD;
    QLabel* lblStatus;
    QProgressBar* pgStatus;
    std::function<void(const QUrl&)> m_abrePasta;
    QString m_ultimoArquivo;
};

// Opens "Geração de Sped" for the current company, modally.
void AbreGeracaoSped(TDM& dm, QWidget* pai);

}  // namespace tarvo::sped

namespace tarvo::ui {

class RegistroModulos;

// "Geração de SPED" in the main window.
void registraModuloSped(RegistroModulos& registro);

}  // namespace tarvo::ui
