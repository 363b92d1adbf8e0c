/*
 * Keeps the single process-wide Contexto, made on the first call to contexto().
 */
#include "shell/Contexto.h"

namespace tarvo {

Contexto& contexto()
{
    static Contexto valores;
    return valores;
}

}  // namespace tarvo
