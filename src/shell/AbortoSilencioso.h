#pragma once

#include <stdexcept>

namespace tarvo {

// Abandons the current operation after its message was already shown: the event loop's
// handler drops it without a further message.
class AbortoSilencioso : public std::runtime_error {
public:
    AbortoSilencioso() : std::runtime_error("operação abandonada") {}
};

}  // namespace tarvo
