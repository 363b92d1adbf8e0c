#pragma once

class QCoreApplication;
class QObject;
class QTranslator;

namespace tarvo::ui {

// Qt's own texts (file and print dialogs, standard buttons) in Brazilian Portuguese, from the
// translations installed with Qt; null when they are not installed.
QTranslator* carregaTraducaoQt(QObject* dono);

// Installs that translation in the application; false when it is not installed (Qt's dialogs
// then stay in English).
bool instalaTraducoesQt(QCoreApplication& aplicacao);

}  // namespace tarvo::ui
