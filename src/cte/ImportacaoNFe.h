#pragma once

#include "engine/nfe/LeitorNFe.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace tarvo::db {
class DataSet;
}

namespace tarvo::cte {

class CadastroCte;

// CT-es from the NF-e XML files of the goods carried: a new CT-e whose sender is the issuer
// of the files ("  Novo com XML  "), or further NF-es on the current CT-e ("Adicionar NF-e
// ( XML )"). A file that cannot be read as an NF-e is reported by name and nothing of it is
// stored; an NF-e whose key the CT-e already holds is skipped.
class ImportacaoNFe {
public:
    explicit ImportacaoNFe(CadastroCte& cadastro);

    // Opens the client register on a new client filled by preencheCliente and returns when it
    // was closed (the window's side).
    std::function<void(const nfe::TEmitenteNFe& emitente, const QString& cnpj)> cadastraRemetente;

    void NovoComXml();
    void AdicionarNFe();

    // A new client row (CLIENTE columns) with the data of an NF-e's issuer.
    static void preencheCliente(db::DataSet& clientes, const nfe::TEmitenteNFe& emitente, const QString& cnpj);

    struct NotaLida {
        QString arquivo;
        nfe::TNotaFiscal nota;
    };

private:
    QList<NotaLida> escolheNotas();
    QVariant procuraCliente(const QString& cnpj, QString& formaProcurada);
    void adicionaNotas(const QList<NotaLida>& notas, bool completas);

    CadastroCte& m_cadastro;
};

}  // namespace tarvo::cte
