#pragma once

namespace tarvo {

// Ends the process on SIGTERM or SIGINT, also while a modal window is open. The Firebird
// client installs handlers of its own for these signals when the first database is attached:
// they shut the database engine down but leave the process running. Called once that
// attachment exists, this puts back handlers that shut the engine down and then end the
// process (status 128 + the signal). Needs a running Qt event loop to act.
void EncerraPorSinal();

}  // namespace tarvo
