#pragma once

#include <QString>
#include <functional>

namespace tarvo {

class TDM;

// Right of the logged-in user (contexto().vCodUsuario) to a function: TipoAcesso "I"
// insert, "A" change, "E" delete, "C" consult. A super group may do everything; any other
// group needs its FUNCOES_GRUPO_USUARIO row for the function's ITEM_MENU granting the letter
// ("C" is granted by the row's mere existence). Read from the database at every call, on
// TRPrinc.
bool Acesso(TDM& dm, const QString& Funcao, const QString& TipoAcesso);

// Acesso bound to the DM: the right check handed to the register windows.
std::function<bool(const QString& funcao, const QString& tipoAcesso)> VerificadorAcesso(TDM& dm);

// Message of a refused right.
inline const QString MensagemSemPermissao = QStringLiteral("Você não tem permissão para esta função");

}  // namespace tarvo
