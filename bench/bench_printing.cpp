// Benchmarks of sheet printing: 1 to 99 sheets of a card with a dozen objects printed into a PDF through the pipeline, one-sided and two-sided.
#include "app/BatchPrint.h"
#include "objects/CardObjects.h"
#include "objects/shapes/Shapes.h"
#include "objects/text/TextLabel.h"
#include "surface/CardPanel.h"
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include "BenchSupport.h"
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

// A card with eight text labels and four shapes.
std::unique_ptr<TGBusinessCardPanel32> BusyCard()
{
    RegisterCardObjects();
    auto panel = std::make_unique<TGBusinessCardPanel32>();
    panel->resize(336, 192);
    for (int i = 0; i < 8; ++i) {
        auto* label = new TGPLabel(panel->ObjectOwner());
        label->SetParentPanel(panel.get());
        label->SetBounds(10 + (i % 2) * 160, 10 + (i / 2) * 40, 150, 24);
        label->SetCaption(QStringLiteral("Line %1 of the business card").arg(i + 1));
        label->Loaded();
    }
    for (int i = 0; i < 4; ++i) {
        auto* shape = new TGLabelShapes(panel->ObjectOwner());
        shape->SetParentPanel(panel.get());
        shape->SetBounds(20 + i * 70, 150, 60, 30);
        shape->Loaded();
    }
    return panel;
}

void BM_PrintSheetsToPdf(benchmark::State& state)
{
    const auto panel = BusyCard();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheets.pdf"));
    SheetJobSettings settings;
    settings.Sheets = int(state.range(0));
    for (auto _ : state)
        BatchPrint::PrintSheetsToPdf(*panel, settings, pdf);
    state.counters["sheets"] = double(settings.Sheets);
    state.counters["pdf_kb"] = double(QFile(pdf).size()) / 1024.0;
    state.counters["peak_rss_kb"] = double(benchsupport::PeakResidentKb());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PrintSheetsToPdf)->Arg(1)->Arg(10)->Arg(50)->Arg(99)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The same card on both sides: every sheet is a front page and a back page. A two-sided sheet should cost at
// most 1.2 times a one-sided sheet of the same card (each side's objects are recorded once per job).
void BM_PrintTwoSidedSheetsToPdf(benchmark::State& state)
{
    const auto front = BusyCard();
    const auto back = BusyCard();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheets.pdf"));
    SheetJobSettings settings;
    settings.Sheets = int(state.range(0));
    settings.BackPanel = back.get();
    for (auto _ : state)
        BatchPrint::PrintSheetsToPdf(*front, settings, pdf);
    state.counters["sheets"] = double(settings.Sheets);
    state.counters["pdf_kb"] = double(QFile(pdf).size()) / 1024.0;
    state.counters["peak_rss_kb"] = double(benchsupport::PeakResidentKb());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PrintTwoSidedSheetsToPdf)->Arg(1)->Arg(10)->Arg(50)->Arg(99)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace
