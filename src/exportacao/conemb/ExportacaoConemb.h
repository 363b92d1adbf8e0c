#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

namespace tarvo {
class TDM;
class Interacao;
}  // namespace tarvo

namespace tarvo::conemb {

struct CteConemb;

// The selection of the dialog: authorized, not cancelled CT-es of one sender issued in a period.
struct FiltroConemb {
    int remetente = 0;
    QDate de;
    QDate ate;
};

// A row of the dialog's list.
struct CteSelecionavel {
    int cod = 0;
    int serie = 0;
    int numero = 0;
    QDateTime dhEmi;
    double valor = 0;
    QString nomeRemetente;
};

// A client the dialog offers as sender.
struct ClienteConemb {
    int cod = 0;
    QString nome;
};

// The CONEMB files of a company's CT-es, below "EDI/<yyyymm>" of the application home: one CT-e
// ("CONHECTOS<chave>.TXT", never replaced) or the CT-es of a sender in a period (one
// "CONEMB_CONHECTOS <yyyymm>.TXT" per month, replaced). Nothing is written when any CT-e does not
// fit the layout; every message goes through the interaction.
class ExportacaoConemb {
public:
    ExportacaoConemb(TDM& dm, Interacao& interacao, int codEmpresa);

    // The file of one CT-e; `relatar` shows where it is. `arquivo` writes another path instead
    // (replaced). True when the file is there.
    bool GeraConembCte(int cod, bool relatar, const QString& arquivo = {});

    // After an authorization: the file of the CT-e when its payer's client asks for one
    // (GERACONEMB = 'S'), without the message of success. True when nothing failed.
    bool GeraConembAutomatico(int cod);

    // Every client, by name: the senders the dialog offers.
    QList<ClienteConemb> Remetentes();

    // The CT-es the dialog lists, in number order.
    QList<CteSelecionavel> Filtra(const FiltroConemb& filtro);

    // The files of the CT-es of the filter whose code is in `marcados` (all without it), one per
    // month of issue; `arquivo` names the file when they are all of one month. True when written.
    bool GeraConembSelecao(const FiltroConemb& filtro, const QSet<int>* marcados = nullptr,
                           const QString& arquivo = {});

    // The folder of a month's files.
    QString pastaDoMes(const QDate& data) const;

    // The clock of the header's date, time and identifiers.
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };

private:
    bool geraCte(int cod, bool relatar, const QString& arquivo);
    bool automatico(int cod);
    QList<CteSelecionavel> filtra(const FiltroConemb& filtro);
    QList<ClienteConemb> remetentes();
    bool geraSelecao(const FiltroConemb& filtro, const QSet<int>* marcados, const QString& arquivo);
    bool gravaArquivo(const QString& caminho, const QByteArray& conteudo);
    void informaPasta(const QString& pasta);
    void erro(const QString& mensagem);

    TDM& m_dm;
    Interacao& m_interacao;
    int m_codEmpresa;
};

}  // namespace tarvo::conemb
