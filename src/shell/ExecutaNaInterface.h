#pragma once

#include <functional>

namespace tarvo {

// Runs `funcao` on the interface thread and waits for it; directly when already there or when
// there is no application.
void naInterface(const std::function<void()>& funcao);

}  // namespace tarvo
