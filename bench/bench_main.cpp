// Benchmark entry: a headless application at 96 pixels per inch with every card object kind registered.
#include "objects/CardObjects.h"
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("KESTRION_PPI"))
        setenv("KESTRION_PPI", "96", 1);
    QApplication app(argc, argv);
    RegisterCardObjects();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
