#pragma once

#include "registers/Clientes.h"
#include "shell/ui/TfrmCadNovo.h"

class QLabel;

namespace tarvo {
class TDM;
class TListaMultiThread;
}  // namespace tarvo

namespace tarvo::ui {

class TFrameViews;

// The client register ("Cadastro de Clientes"): the clients on the list page; on the edit page
// "Dados do Cliente" and "Endereço/Contato", with "(F2) Buscar Na Receita" filling the row
// from the Federal Revenue's CNPJ query. In in-line mode (vCadCliCte, set by the CT-e window
// before it appends and fills a row) the window opens on the edit page and closes after
// "Salvar" or "Cancelar".
class TfrmCadCliente : public TfrmCadNovo {
    Q_OBJECT
public:
    // The CNPJ query runs on workers of `trabalhadores` (the process's worker list).
    TfrmCadCliente(TDM& dm, TListaMultiThread& trabalhadores, QWidget* parent = nullptr);

    CadastroClientes& cadastro() { return m_cadastro; }
    bool vCadCliCte = false;

public slots:
    // "(F2) Buscar Na Receita": the CNPJ window; its data go into the row.
    void BuscarNaReceita();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QWidget* criaDadosCliente();
    QWidget* criaEnderecoContato();
    void rotulaDocumento();
    void fechaEmLinha();

    TDM& m_dm;
    TListaMultiThread& m_trabalhadores;
    CadastroClientes m_cadastro;
    TFrameViews* m_views;
    QLabel* m_rotuloDocumento = nullptr;
    QPushButton* m_buscaReceita = nullptr;
};

}  // namespace tarvo::ui
