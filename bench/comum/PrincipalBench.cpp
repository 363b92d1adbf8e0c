#include <benchmark/benchmark.h>

#include <QApplication>

// Entry point of every benchmark: a Qt application on the offscreen platform (the
// reports and PDFs need fonts, the charts widgets) unless another platform is asked for.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
