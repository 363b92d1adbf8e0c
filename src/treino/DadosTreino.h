#pragma once

#include <QString>

namespace tarvo::db {
class Conexao;
}

// The demo rows of a training home: the carrier (company 1, in homologation), its
// certificate, clients, drivers, vehicles and two CT-e ready to be sent.
namespace tarvo::treino {

inline constexpr int kEmpresaTreino = 1;

QString RazaoSocialTreino();
QString CnpjTreino();

// `senhaCifrada`: the certificate's password in the stored form of the home's key of secrets.
void GravaDadosTreino(db::Conexao& conexao, const QString& numeroSerieCertificado, const QString& senhaCifrada);

}  // namespace tarvo::treino
