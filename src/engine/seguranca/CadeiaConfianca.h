#pragma once

#include <QString>

// The authorities an installation trusts for the tax authorities' services besides the
// system's: a PEM bundle in the application home, filled from the chain the authority
// publishes (the ICP-Brasil chain on the Federal Revenue's site).
namespace tarvo::seguranca {

// The bundle of the home `pastaAplicacao`.
QString ArquivoCadeiaInstalacao(const QString& pastaAplicacao);

// The bundle every component of the process trusts when its own ArquivoCA is empty (nothing
// until the application names it); only an existing file is used.
void DefineCadeiaInstalacao(const QString& arquivo);
QString CadeiaInstalacao();

struct ResultadoImportacaoCadeia {
    int adicionados = 0;
    int jaPresentes = 0;
    int recusados = 0;  // certificates that are not of an authority
};

// Adds to the bundle `destino` the authority certificates of `origem`: loose certificates in
// DER or PEM, a PKCS#7 bundle (DER or PEM), or a ZIP of these. Certificates that are not of an
// authority are refused; a file without any authority certificate raises and changes nothing.
ResultadoImportacaoCadeia ImportaCadeia(const QString& origem, const QString& destino);

// "3 certificados adicionados, 1 já presente, 1 recusado (não é de autoridade certificadora)."
QString DescreveImportacao(const ResultadoImportacaoCadeia& resultado);

}  // namespace tarvo::seguranca
