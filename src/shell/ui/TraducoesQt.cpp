/*
 * Loads Qt's qtbase translation for Brazilian Portuguese from Qt's translations folder and
 * installs it in the application, which then owns it.
 */
#include "shell/ui/TraducoesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tarvo::ui {

QTranslator* carregaTraducaoQt(QObject* dono)
{
    auto* traducao = new QTranslator(dono);
    if (traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return traducao;
    // The translator is freed at once when loading fails, so a missing translation leaves nothing
    // attached to dono.
    delete traducao;
    return nullptr;
}

bool instalaTraducoesQt(QCoreApplication& aplicacao)
{
    QTranslator* traducao = carregaTraducaoQt(&aplicacao);
    return traducao && QCoreApplication::installTranslator(traducao);
}

}  // namespace tarvo::ui
