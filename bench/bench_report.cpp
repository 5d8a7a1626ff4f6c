// Benchmarks of the report engine: recording pages, printing them to PDF, and replaying a recording.
#include "report/FilePrinter.h"
#include "report/ReportFiler.h"
#include "report/ReportPrinter.h"
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include "BenchSupport.h"
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Writing 5 to /proc/self/clear_refs resets the process's peak resident size on Linux, so the
// VmHWM_kB counter covers only the benchmark that calls this, not those run earlier in the same
// process.
void ResetPeakMemory()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

// A card sheet's worth of drawing: 10 card outlines, 100 shapes, 100 lines, 100 text runs (~320 calls).
void DrawBusyPage(TBaseReport& r, int page)
{
    for (int card = 0; card < 10; ++card) {
        // Two columns and five rows of 3.5 by 2.0 cards: card 3 gives x = 0.75 + 1 * 3.5 = 4.25
        // and y = 0.5 + 1 * 2.0 = 2.5.
        const double x = 0.75 + (card % 2) * 3.5, y = 0.5 + (card / 2) * 2.0;
        r.SetPen(clSilver, Qt::SolidLine, -1);
        r.SetBrush(clWhite, Qt::NoBrush);
        r.Rectangle(x, y, x + 3.5, y + 2.0);
        for (int i = 0; i < 10; ++i) {
            const double dx = x + 0.1 + i * 0.3, dy = y + 0.2;
            // Colours vary with the shape, card and page; page % 256 keeps that component within 0
            // .. 255 on long jobs.
            r.SetPen(RGBColor(i * 20, page % 256, card * 20), Qt::SolidLine, -(1 + i % 3));
            r.SetBrush(RGBColor(200, i * 25, 100), i % 2 ? Qt::SolidPattern : Qt::NoBrush);
            // i % 3 cycles ellipse, rounded rectangle, rectangle, so each card draws four, three
            // and three of them.
            if (i % 3 == 0)
                r.Ellipse(dx, dy, dx + 0.25, dy + 0.25);
            else if (i % 3 == 1)
                r.RoundRect(dx, dy, dx + 0.25, dy + 0.25, 0.06, 0.06);
            else
                r.Rectangle(dx, dy, dx + 0.25, dy + 0.25);
            r.Line(dx, dy + 0.4, dx + 0.25, dy + 0.9);
            r.SetFont(QStringLiteral("Arial"), 6 + i % 4);
            r.PrintXY(dx, dy + 1.2 + (i % 3) * 0.15, QStringLiteral("Card %1").arg(card + 1));
        }
    }
}

void DrawJob(TBaseReport& r, int pages)
{
    for (int p = 0; p < pages; ++p) {
        // A new page only between pages, so a job of n pages calls NewPage n - 1 times and a job
        // of zero pages draws nothing.
        if (p > 0)
            r.NewPage();
        DrawBusyPage(r, p);
    }
}

void ReportCounters(benchmark::State& state, qint64 bytes)
{
    state.counters["pages"] = double(state.range(0));
    state.counters["VmHWM_kB"] = double(benchsupport::PeakResidentKb());
    // bytes comes from the last iteration only; each iteration draws the same job.
    state.counters["output_kB"] = double(bytes) / 1024.0;
}

void BM_RecordPages(benchmark::State& state)
{
    ResetPeakMemory();
    qint64 bytes = 0;
    for (auto _ : state) {
        TReportFiler filer;
        // The callback runs inside Execute and reads the page count from state there.
        filer.OnPrint = [&](TBaseReport& r) { DrawJob(r, int(state.range(0))); };
        filer.Execute();
        bytes = filer.Data().size();
    }
    ReportCounters(state, bytes);
}

void BM_PrintPagesToPdf(benchmark::State& state)
{
    ResetPeakMemory();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bench.pdf"));
    for (auto _ : state) {
        TReportPrinter printer;
        printer.OutputFileName = pdf;
        printer.OnPrint = [&](TBaseReport& r) { DrawJob(r, int(state.range(0))); };
        printer.Execute();
    }
    // Each iteration overwrites the same file, so its size after the loop is that of the last job;
    // the temporary folder is removed when the function returns.
    ReportCounters(state, QFile(pdf).size());
}

void BM_RecordThenPrintToPdf(benchmark::State& state)
{
    ResetPeakMemory();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("replay.pdf"));
    for (auto _ : state) {
        TReportFiler filer;
        filer.OnPrint = [&](TBaseReport& r) { DrawJob(r, int(state.range(0))); };
        filer.Execute();
        TReportPrinter printer;
        printer.OutputFileName = pdf;
        // The filer's recording is replayed into the PDF printer, so the timing covers recording
        // and printing together.
        TFilePrinter().Execute(filer.Data(), printer);
    }
    ReportCounters(state, QFile(pdf).size());
}

} // namespace

BENCHMARK(BM_RecordPages)->Arg(1)->Arg(10)->Arg(99)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintPagesToPdf)->Arg(1)->Arg(10)->Arg(99)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordThenPrintToPdf)->Arg(1)->Arg(10)->Arg(99)->Unit(benchmark::kMillisecond);
