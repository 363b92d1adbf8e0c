#pragma once

#include "exportacao/conemb/ExportacaoConemb.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QTableWidget;

namespace tarvo {
class TDM;
class Interacao;
}  // namespace tarvo

namespace tarvo::conemb::ui {

// "Seleção de CT-e para arquivo CONEMB": the authorized CT-es of a sender in a period; the marked
// ones (Space or a double click) go to the month files.
class TformFiltroCteCONEMB : public QDialog {
    Q_OBJECT
public:
    TformFiltroCteCONEMB(TDM& dm, Interacao& interacao, int codEmpresa, QWidget* parent = nullptr);

    void Filtrar();
    void GerarArquivo();
    ExportacaoConemb& exportacao() { return m_exportacao; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void alternaMarca(int linha);
    void pintaLinha(int linha);
    FiltroConemb filtro() const;

    Interacao& m_interacao;
    ExportacaoConemb m_exportacao;
    QDateEdit* m_de;
    QDateEdit* m_ate;
    QComboBox* m_remetente;
    QTableWidget* m_grade;
    QLabel* m_vazio;
    QLabel* m_contagem;
    bool m_filtrado = false;
    FiltroConemb m_filtroDaLista;
};

// Opens the dialog modally over `parent` for the current company (the CT-e form's "CONEMB").
void AbreFiltroCteConemb(TDM& dm, QWidget* parent);

// The file of one CT-e of the current company, saying where it is (the CT-e list's
// "Gerar Arquivo CONEMB").
void GeraArquivoConembCte(TDM& dm, QWidget* parent, int cod);

}  // namespace tarvo::conemb::ui
