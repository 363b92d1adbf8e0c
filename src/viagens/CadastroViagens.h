#pragma once

#include "db/DataSet.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo {
class TDM;
}

namespace tarvo::viagens {

// An expense or receipt of a trip (ITENS_VIAGEM); codigo 0 until the database gives it one.
struct Lancamento {
    int codigo = 0;
    int ordem = 0;
    QString conta;  // six digits, no dots
    int codPro = 0;
    double valor = 0;
    double quantidade = 0;
    QString dc = QStringLiteral("D");
    QString especie = QStringLiteral("DINHEIRO");
    QDate data;  // the server's, as stored
    QTime hora;
};

// The trips of the current company (VIAGEM) with their entries. Refusals are told to the
// operator ("Controle de Viagem") and answered false or empty.
class CadastroViagens {
public:
    explicit CadastroViagens(TDM& dm);

    // The list and the edited trip: VIAGEM with the driver's name (NOME_FUN), the vehicle's
    // plate (PLACA) and the two municipality names (MUN_ORIGEM, MUN_DESTINO). Posting runs
    // the vehicle-on-the-road check and numbers a new trip.
    db::DataSet& viagens() { return m_viagens; }
    static QString selectViagens();
    static QString condicaoEmpresa();

    // Whether the company has a trip of the vehicle without return or returning after the
    // departure date.
    bool veiculoEmViagem(int codVeiculo, const QDate& saida);
    // KM_FINAL of the vehicle's latest trip, 0 when none.
    int kmFinalUltimaViagem(int codVeiculo);

    // Checks of the trip's boxes: the code typed, or empty after the message.
    std::optional<int> confereMotorista(const QString& texto);
    std::optional<int> confereVeiculo(const QString& texto);
    // A vehicle chosen for the edited trip; KM_INICIAL follows its latest trip when it was
    // 0, or always when `sempre` (a choice in the look-up).
    void defineVeiculo(int codVeiculo, bool sempre = false);

    // A new entry of the trip: the next ORDEM, debit, cash.
    Lancamento novoLancamento(int codViagem);
    // The account typed (dots allowed): a level-3 account of the chart, or empty after the
    // message.
    std::optional<QString> confereConta(const QString& texto);
    std::optional<int> confereProduto(const QString& texto);
    // Account required; a fuel account needs a quantity. Stores the entry with the server's
    // date and time (CODIGO from the database on the first save).
    bool salvaLancamento(int codViagem, Lancamento& lancamento);
    // The trip's entries by ORDEM.
    QList<Lancamento> lancamentos(int codViagem);
    // Asks first; true when deleted.
    bool excluiLancamento(int codigo);

    // The company's vehicle whose plate contains the fragment (the first by plate), 0 when none.
    int veiculoPorPlaca(const QString& fragmentoPlaca);

    // The names the boxes show beside the codes; empty when unknown.
    QString nomeMotorista(const QVariant& codigo);
    QString placaVeiculo(const QVariant& codigo);
    QString descricaoConta(const QString& conta);
    QString nomeProduto(const QVariant& codigo);

private:
    void aviso(const QString& mensagem);
    void antesGravarViagem(db::DataSet& dados);

    TDM& m_dm;
    db::DataSet m_viagens;
};

// Kilometres per litre (0 without fuel) and fuel cost per kilometre (0 without kilometres).
struct MediasViagem {
    double mediaKm = 0;
    double consumoKm = 0;
};
MediasViagem calculaMedias(double totalKm, double litrosCombustivel, double valorCombustivel);

// "EM VIAGEM" while the trip has no return date or returns today or later, else "FINALIZADO".
QString statusViagem(const QDate& dataRetorno, const QDate& hoje);

}  // namespace tarvo::viagens
