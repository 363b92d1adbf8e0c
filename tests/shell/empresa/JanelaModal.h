#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace tarvo::teste {

// Acts on the next modal window of type T as soon as it is open (within ten seconds): the
// window's own event loop runs the action, as the operator would act on it.
template <typename T>
void aoAbrir(std::function<void(T&)> acao)
{
    auto* espera = new QTimer;
    espera->setInterval(10);
    auto tentativas = std::make_shared<int>(1000);
    QObject::connect(espera, &QTimer::timeout, [espera, acao, tentativas] {
        auto* janela = qobject_cast<T*>(QApplication::activeModalWidget());
        if (janela || --*tentativas == 0) {
            espera->stop();
            espera->deleteLater();
        }
        if (janela)
            acao(*janela);
    });
    espera->start();
}

}  // namespace tarvo::teste
