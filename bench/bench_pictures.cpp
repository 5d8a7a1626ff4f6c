// Benchmarks of the picture layer: the 256-colour JPEG decode of a 12-megapixel photo next to djpeg itself.
#include "graphics/Jpeg.h"
#include "BenchSupport.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <sys/resource.h>

namespace {

using benchsupport::TwelveMegapixelFile;
using benchsupport::TwelveMegapixelJpeg;

void BM_JpegQuantisedDecode12MP(benchmark::State& state)
{
    const QByteArray& jpeg = TwelveMegapixelJpeg();
    for (auto _ : state) {
        QImage image;
        QString error;
        if (!Jpeg::Decode(jpeg, Jpeg::DecodeMode::Quantised, &image, &error))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_JpegQuantisedDecode12MP)->Unit(benchmark::kMillisecond)->Iterations(5);

double ChildrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The same decode done by the djpeg program (process start and BMP writing included). The time is
// the wall time; "djpeg_cpu_ms" is the processor time djpeg itself used, to compare with CPU.
void BM_DjpegQuantised12MP(benchmark::State& state)
{
    const QByteArray command = "djpeg -colors 256 -dither fs -dct int -bmp -outfile /dev/null "
        + TwelveMegapixelFile().toLocal8Bit();
    double cpu = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ChildrenCpuSeconds();
        if (std::system(command.constData()) != 0)
            state.SkipWithError("djpeg failed");
        cpu += ChildrenCpuSeconds() - cpuStart;
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["djpeg_cpu_ms"] = benchmark::Counter(cpu * 1000 / double(state.iterations()));
}
BENCHMARK(BM_DjpegQuantised12MP)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_JpegFullColourDecode12MP(benchmark::State& state)
{
    const QByteArray& jpeg = TwelveMegapixelJpeg();
    for (auto _ : state) {
        QImage image;
        Jpeg::Decode(jpeg, Jpeg::DecodeMode::FullColour, &image, nullptr);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_JpegFullColourDecode12MP)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
