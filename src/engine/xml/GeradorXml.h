#pragma once

#include "engine/comum/FormatoAlerta.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

// The generic field writer of the engine: every leaf element of a document goes
// through Gerar, which formats the value by its type, checks its size and
// occurrence, records alerts and writes (or omits) the element.
namespace tarvo::xml {

enum class TFiscTipoCampo {
    tcStr,
    tcInt,
    tcInt64,
    tcDat,
    tcDatHor,
    tcEsp,
    tcDe1,
    tcDe2,
    tcDe3,
    tcDe4,
    tcDe5,
    tcDe6,
    tcDe7,
    tcDe8,
    tcDe10,
    tcHor,
    tcDatCFe,
    tcHorCFe,
    tcDatVcto,
    tcDatHorCFe,
    tcBool,
    tcStrOrig,
    tcNumStr,
    tcDatUSA,
    tcBoolStr,
    tcDatBol
};

struct OpcoesGerador {
    QString FormatoAlerta = kFormatoAlertaPadrao;
    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
    bool SuprimirDecimais = false;
    bool SomenteValidar = false;
    QChar DecimalChar = u'.';
    QString QuebraLinha = QStringLiteral(";");
    bool IdentarXML = false;
};

// A value handed to the field writer; built implicitly from the model's types.
struct ValorCampo {
    ValorCampo(const QString& t) : texto(t) {}
    ValorCampo(const char* t) : texto(QString::fromUtf8(t)) {}
    ValorCampo(int n) : inteiro(n) {}
    ValorCampo(qint64 n) : inteiro(n) {}
    ValorCampo(double d) : real(d) {}
    ValorCampo(const QDate& d) : data(d.startOfDay()) {}
    ValorCampo(const QDateTime& d) : data(d) {}
    ValorCampo(const QTime& t) : data(QDate(1899, 12, 30), t) {}
    ValorCampo(bool b) : inteiro(b ? 1 : 0) {}
    QString texto;
    qint64 inteiro = 0;
    double real = 0;
    QDateTime data;
};

// Removes accents, collapses double spaces, replaces line breaks, trims.
QString NormalizaTexto(const QString& texto, bool retirarAcentos, bool retirarEspacos, const QString& quebraLinha);
// Escapes &, <, > (and " for attributes).
QString Escapa(const QString& texto, bool atributo = false);

class GeradorXml {
public:
    OpcoesGerador Opcoes;

    void Limpar();
    // <tag atributos> ... ; atributos already formatted as ` nome="valor"`.
    void Abre(const QString& tag, const QString& atributos = {});
    void Fecha(const QString& tag);
    // Adds ` nome="valor"` to the element opened last, while it is still empty.
    void AtributoDoGrupo(const QString& nome, const QString& valor);
    // Drops the group opened last, written from position `tamanho` on (an optional group left empty).
    void DescartaGrupo(qsizetype tamanho);
    // Text put in as it stands (a document already serialized, a CDATA section).
    void Bruto(const QString& texto);

    // ocorrencia: 1 required, 0 optional, -1 never written. atributo: `nome="valor"` text.
    void Gerar(TFiscTipoCampo tipo, const QString& id, const QString& tag, int min, int max, int ocorrencia,
               const ValorCampo& valor, const QString& descricao, bool parseTexto = true, const QString& atributo = {});
    // The same checks, the text written in a CDATA section.
    void GerarCData(const QString& id, const QString& tag, int min, int max, int ocorrencia, const QString& texto,
                    const QString& descricao);
    // An alert about a whole group or a pair of fields (e.g. "CNPJ-CPF").
    void Alerta(const QString& id, const QString& tag, const QString& descricao, const QString& mensagem);

    const QString& Xml() const { return xml_; }
    const QStringList& ListaDeAlertas() const { return alertas_; }

private:
    // Text of a value by its type; `vazio` when it counts as not given.
    QString Formata(TFiscTipoCampo tipo, int min, const ValorCampo& valor, bool& vazio, QString& alerta) const;
    // Formats, checks size and occurrence and records the alerts; the text to write.
    QString Verifica(TFiscTipoCampo tipo, const QString& id, const QString& tag, int min, int max, int ocorrencia,
                     const ValorCampo& valor, const QString& descricao, bool& vazio);
    void recua();
    QString xml_;
    QStringList alertas_;
    int nivel_ = 0;
    bool grupoVazio_ = false;     // nothing written since the last Abre
    qsizetype fimAbertura_ = -1;  // position of the '>' of the element opened last
};

}  // namespace tarvo::xml
