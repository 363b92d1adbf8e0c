#pragma once

#include "shell/ui/FonteVisoes.h"

namespace tarvo::ui {

// The registers' statements for the lists of TFrameViews; vehicles are those of the current
// company when the list opens.
const FonteVisoes& fonteVisoesCadastros();

}  // namespace tarvo::ui
