#pragma once

class QProcess;

namespace tarvo::treino {

// The child started by `processo` ends with this process, even when this one is killed
// (Linux: SIGTERM on the parent's death).
void TerminaComOPai(QProcess& processo);

}  // namespace tarvo::treino
