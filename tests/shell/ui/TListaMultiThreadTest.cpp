#include "shell/TListaMultiThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>

using namespace tarvo;

namespace {

// Processes the UI thread's events until the condition holds (or a generous limit passes).
template <typename F>
bool esperaAte(F condicao)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!condicao() && relogio.elapsed() < 10000) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    return condicao();
}

// Two workers that can only finish when both are running at the same time; the count
// reaches the window on the UI thread and ends at 0.
TEST(TListaMultiThread, DoisTrabalhadoresRodamJuntosEOStatusTerminaEmZero)
{
    QObject janela;
    TListaMultiThread lista;
    std::vector<int> avisos;
    bool foraDaInterface = false;
    lista.defineOnStatus(&janela, [&](int quantidade) {
        foraDaInterface |= QThread::currentThread() != janela.thread();
        avisos.push_back(quantidade);
    });

    std::mutex m;
    std::condition_variable cv;
    int rodando = 0;
    std::atomic<int> terminaram{0};
    auto procedimento = [&] {
        std::unique_lock trava(m);
        ++rodando;
        cv.notify_all();
        if (cv.wait_for(trava, std::chrono::seconds(10), [&] { return rodando == 2; }))
            ++terminaram;
    };
    lista.Start({procedimento, procedimento});

    ASSERT_TRUE(esperaAte([&] { return !avisos.empty() && avisos.back() == 0; }));
    EXPECT_EQ(terminaram, 2) << "os dois rodaram ao mesmo tempo";
    EXPECT_EQ(lista.Quantidade(), 0);
    EXPECT_EQ(avisos, (std::vector<int>{1, 2, 1, 0}));
    EXPECT_FALSE(foraDaInterface);
}

TEST(TListaMultiThread, ErroNoProcedimentoSoEncerraOTrabalhador)
{
    TListaMultiThread lista;
    std::atomic<int> ultimo{-1};
    lista.OnStatus = [&](TListaMultiThread&, int quantidade) { ultimo = quantidade; };
    lista.Start({[] { throw std::runtime_error("falha de rede"); }});
    ASSERT_TRUE(esperaAte([&] { return ultimo == 0; }));
    EXPECT_EQ(lista.Quantidade(), 0);
}

// Remover ends a worker that watches Terminado; TerminarTodos waits for one blocked in a
// call that does not watch it.
TEST(TListaMultiThread, RemoverETerminarTodosAguardamOsTrabalhadores)
{
    TListaMultiThread lista;
    std::atomic<bool> cooperativoSaiu{false};
    std::atomic<bool> bloqueadoSaiu{false};
    std::atomic<bool> bloqueadoComecou{false};
    lista.Start({[&] {
                     while (!TMyThread::Terminado())
                         QThread::msleep(1);
                     cooperativoSaiu = true;
                 },
                 [&] {
                     bloqueadoComecou = true;
                     QThread::msleep(300);
                     bloqueadoSaiu = true;
                 }});
    ASSERT_EQ(lista.Quantidade(), 2);
    lista.Remover(0);
    EXPECT_TRUE(cooperativoSaiu);
    EXPECT_EQ(lista.Quantidade(), 1);
    lista.Remover(5);

    ASSERT_TRUE(esperaAte([&] { return bool(bloqueadoComecou); }));
    lista.TerminarTodos();
    EXPECT_TRUE(bloqueadoSaiu);
    EXPECT_EQ(lista.Quantidade(), 0);
}

}  // namespace
