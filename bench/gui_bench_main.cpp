// SPDX-License-Identifier: MIT
// The main of the benchmarks that open the real window: Qt's application first, which
// keeps running when a benchmark closes its window, then Google Benchmark's own flags.
#include <benchmark/benchmark.h>

#include <QApplication>

int main(int argc, char** argv)
{
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication toolkit(qtArgc, qtArgv);
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
