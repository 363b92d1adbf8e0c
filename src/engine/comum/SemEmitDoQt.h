#pragma once

#include <QtCore/qobjectdefs.h>  // defines the macro first, so it stays undefined below

// The issuer group of the fiscal layouts is called `emit`; Qt's empty `emit`
// macro would erase it. Code that includes this header emits signals with Q_EMIT.
#ifdef emit
#undef emit
#endif
