#pragma once

#include <QString>

namespace tarvo::cte {

// A CT-e signed and sent but not yet authorized waits in the company's "CTe/Pendentes" folder,
// beside "CTe/Autorizadas": the repair by consult looks for it there, and only the authorized
// file, with its protocol, goes to "Autorizadas" (where the XML backup and the accounting
// hand-off read). The folder is created when missing.
QString PastaCtePendentes();

// The pending file of a key.
QString ArquivoCtePendente(const QString& chave);

}  // namespace tarvo::cte
