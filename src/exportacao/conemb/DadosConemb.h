#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::conemb {

// The carrier: the company that issues the CT-es.
struct EmpresaConemb {
    QString cnpj;
    QString razao;
    QString uf;
};

// One electronic invoice carried by a CT-e.
struct NotaConemb {
    QString chave;
    QString serie;
    QString numero;
    QDate emissao;
    double valor = 0;
    double peso = 0;
};

// A party of the CT-e as the client register has it; `existe` false when the client row is missing.
struct ParteConemb {
    QString papel;  // "Remetente", "Destinatário"
    bool existe = false;
    QString cnpj;
    QString uf;
};

// One CT-e with everything its records carry.
struct CteConemb {
    int cod = 0;
    int serie = 0;
    int numero = 0;
    QDateTime dhEmi;
    int cfop = 0;
    QString chave;
    QString protocolo;
    QString nomeRemetente;
    QString nomeDestinatario;
    ParteConemb remetente;
    ParteConemb destinatario;
    int comTomador = 0;
    QString placa;
    int tipoCarroceria = -1;  // -1: no vehicle
    double peso = 0;
    double valorPrestacao = 0;
    double valorSeguro = 0;
    double bc = 0;
    double pIcms = 0;
    double vIcms = 0;
    QString cst;
    QList<NotaConemb> notas;
};

}  // namespace tarvo::conemb
