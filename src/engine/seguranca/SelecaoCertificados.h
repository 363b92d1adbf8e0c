#pragma once

#include "engine/seguranca/RepositorioCertificados.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::seguranca {

// The stores a listed certificate can come from.
inline const QString kRepositorioPessoal = QStringLiteral("Pessoal");
inline const QString kRepositorioDispositivo = QStringLiteral("Token/Cartão");

// One row of the certificate-selection list.
struct LinhaSelecaoCertificado {
    QString Empresa;  // holder name in upper case, or "Não identificado"
    QString NumeroSerie;
    QDateTime Vencimento;  // local time
    QString Status;        // "ATIVO" or "EXPIRADO"
    QString Repositorio;   // kRepositorioPessoal or kRepositorioDispositivo
};

struct SelecaoCertificados {
    QList<LinhaSelecaoCertificado> linhas;
    QString mensagem;  // to be shown as an error when not empty
};

// The rows of the store as of `agora`, in the store's order, followed by those of the tokens and
// smart cards present when a PKCS#11 module is given (a module that cannot be loaded adds none).
SelecaoCertificados CarregarSelecaoCertificados(const RepositorioCertificados& repositorio, const QDateTime& agora,
                                                const QString& moduloPkcs11 = {});

// Whether the row's holder name contains the filter text (any case); an empty filter keeps every row.
bool AtendeFiltro(const LinhaSelecaoCertificado& linha, const QString& filtro);

}  // namespace tarvo::seguranca
