#pragma once

#include "db/ErroBanco.h"

#include <ibase.h>

namespace tarvo::db {

// Throws an ErroBanco built from a client-library status vector when it holds an error.
// `contexto` is the Portuguese description of what was being done.
void verificaStatus(const ISC_STATUS* status, const QString& contexto);

}  // namespace tarvo::db
