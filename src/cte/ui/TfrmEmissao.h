#pragma once

#include "cte/CadastroCte.h"
#include "cte/ImportacaoNFe.h"
#include "shell/ui/TfrmCadNovo.h"

#include <map>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace tarvo {
class TDM;
class TListaMultiThread;
}  // namespace tarvo

namespace tarvo::ui {

class PainelLista;
class TFrameViews;

// The CT-e window: the company's CT-es on the list page with their status icons, and the CT-e
// being edited on the edit page with its pages and lists. The document actions of the list
// (send, print, PDF, XML, e-mail, consult, cancel, invalidate, download, correction letter,
// CONEMB) are buttons that the transmission side connects through `botao`.
class TfrmEmissao : public TfrmCadNovo {
    Q_OBJECT
public:
    enum class Acao {
        ConsultaWS,
        ConsultaCte,
        Enviar,
        Inutilizar,
        Cancelar,
        Email,
        Imprimir,
        CartaCorrecao,
        DownloadXml,
        Conemb,
        EnviarBarra,  // the toolbar's "  Enviar  "
        Visualizar,
        SalvarPdf,
        SalvarXml,
    };

    TfrmEmissao(TDM& dm, TListaMultiThread& trabalhadores, QWidget* parent = nullptr);

    // The columns of the list's grid; the first holds the status icons.
    static QList<ColunaGrade> colunasLista();

    cte::CadastroCte& cadastro() { return m_cadastro; }
    cte::ImportacaoNFe& importacao() { return m_importacao; }
    QPushButton* botao(Acao acao) const { return m_botoes.at(acao); }
    QAction* acaoGerarConemb() const { return m_gerarConemb; }
    // The rows chosen in the grid, in the order they were chosen (the current one when none).
    QList<int> linhasSelecionadas() const;

public slots:
    void InsereMotorista(int codigo);
    void InsereVeiculo(int codigo);
    void CopiarChave();

protected:
    void Filtrar() override;
    bool permiteAlterar() override { return m_cadastro.podeAlterar(); }
    bool permiteExcluir() override { return m_cadastro.podeExcluir(); }
    bool permiteAbrir() override { return m_cadastro.podeAbrir(); }
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct CampoParte {
        cte::ParteCte parte;
        QLineEdit* codigo;
    };

    void criaLista();
    void criaBarraDocumentos();
    void criaEdicao();
    QWidget* criaDadosCte();
    QWidget* criaDadosComplementares();
    QWidget* criaDadosRetirada();
    QWidget* criaPartes();
    QWidget* criaCteNormal();
    QWidget* criaServicosImpostos();
    QWidget* criaIbsCbs();
    QWidget* criaObs();
    QWidget* criaRodoviario();
    QWidget* criaAquaviario();
    QWidget* campoParte(cte::ParteCte parte, const QString& nome, int alvoConsulta, QWidget* pai);
    PainelLista* painel(const QString& nome, cte::ListaCte& lista, const QList<ColunaGrade>& colunas, QWidget* pai);
    QTabWidget* abas(const QString& nome, QWidget* pai);

    void aoMudarRegistro();
    void aoMudarEstado();
    void aoMudarValor(const QString& campo);
    void aoMudarAbaEdicao(int indice);
    void atualizaListas();
    void atualizaModal();
    void atualizaCamposIcms();
    void recalculaIcms();
    void atualizaBarra();
    void validaParte(const CampoParte& campo);
    void abreConsultaCliente(int alvo);
    void cadastraRemetente(const nfe::TEmitenteNFe& emitente, const QString& cnpj);
    bool transmitidoComChave();

    TDM& m_dm;
    TListaMultiThread& m_trabalhadores;
    cte::CadastroCte m_cadastro;
    cte::ImportacaoNFe m_importacao;
    TFrameViews* m_views;
    std::map<Acao, QPushButton*> m_botoes;
    QAction* m_gerarConemb = nullptr;
    QPushButton* m_novoComXml = nullptr;
    QTabWidget* m_edicao = nullptr;
    QList<QTabWidget*> m_abas;
    QList<PainelLista*> m_paineis;
    QList<CampoParte> m_partes;
    std::map<QString, QWidget*> m_camposIcms;
    QWidget* m_valorSeguro = nullptr;
    QCheckBox* m_alteraTomador = nullptr;
    QLabel* m_rotuloRota = nullptr;
    int m_abaRodoviario = -1;
    int m_abaAquaviario = -1;
    int m_abaAnterior = 0;
    bool m_calculandoIcms = false;
    QVariant m_codigoAtual;  // the row the pages were last reset for
};

}  // namespace tarvo::ui
