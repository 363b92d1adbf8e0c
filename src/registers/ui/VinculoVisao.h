#pragma once

#include "shell/ui/TFrameViews.h"

#include <QString>

class QComboBox;

namespace tarvo {
class Interacao;
}

namespace tarvo::db {
class DataSet;
}

namespace tarvo::ui {

// Ties a combo over a shared look-up view to a field that stores the view's key column: the
// combo shows the view row whose key is the field's value, and the operator's choice writes
// that row's key into the field (an error of the write is shown as "ERRO").
void ligaComboVisao(QComboBox* combo, TFrameViews& views, TFrameViews::Visao visao, int colunaTexto,
                    const QString& chaveVisao, db::DataSet& dados, const QString& campo, Interacao& interacao);

}  // namespace tarvo::ui
