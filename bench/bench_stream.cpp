// Benchmarks of the object stream: saving and loading a card of 1000 mixed objects (shapes, lines, labels, text blocks).
#include "objects/CardObjects.h"
#include "objects/shapes/CardShape.h"
#include "objects/shapes/LineShape.h"
#include "objects/text/MultiLineLabel.h"
#include "objects/text/CardTextLabel.h"
#include "surface/DesignPanel.h"
#include "surface/ObjectFiler.h"
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kObjects = 1000;

TGGraphicControl* MakeObject(int i, QObject* owner)
{
    TGGraphicControl* o = nullptr;
    // i % 4 picks the kind, so the 1000 objects are 250 each of shapes, lines, labels and text
    // blocks.
    switch (i % 4) {
    case 0: {
        auto* shape = new TBCShapes(owner);
        shape->SetShape(TShapeType(i % 6));
        shape->Brush().SetColor(RGBColor(i % 256, 40, 200));
        o = shape;
        break;
    }
    case 1: {
        auto* line = new TGLineShape(owner);
        line->Pen().SetWidth(1 + i % 5);
        o = line;
        break;
    }
    case 2: {
        auto* label = new TGBusinessCardLabel(owner);
        label->SetCaption(QStringLiteral("Label number %1").arg(i));
        o = label;
        break;
    }
    default: {
        auto* block = new TGMultiLineLabel(owner);
        block->SetItems({QStringLiteral("Line one of %1").arg(i), QStringLiteral("Line two")});
        o = block;
    }
    }
    // Names run Special1 .. Special1000, one per object.
    o->SetName(QStringLiteral("Special%1").arg(i + 1));
    // Bounds wrap within the card: i = 301 gives left 1, top 2107 % 180 = 127, width 41, height
    // 21.
    o->SetBounds(i % 300, (i * 7) % 180, 40 + i % 60, 20 + i % 30);
    return o;
}

// A card panel holding the mixed objects.
struct BusyCard {
    QWidget owner;
    // Declared after owner, so it is built with owner as parent and destroyed before it.
    TGBasePanel panel{&owner};
    BusyCard()
    {
        for (int i = 0; i < kObjects; ++i) {
            TGGraphicControl* o = MakeObject(i, &owner);
            o->SetParentPanel(&panel);
            // Each object is attached to the panel before Loaded is called on it.
            o->Loaded();
        }
    }
};

void BM_SaveCard(benchmark::State& state)
{
    // Card object classes are registered before the card is built or read.
    RegisterCardObjects();
    BusyCard card;
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray stream = TGLabelObjectFiler::WriteObjects(card.panel.Objects());
        bytes = stream.size();
        benchmark::DoNotOptimize(stream.data());
    }
    state.counters["bytes"] = double(bytes);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_SaveCard)->Unit(benchmark::kMillisecond);

void BM_LoadCard(benchmark::State& state)
{
    RegisterCardObjects();
    // The stream is written once from a temporary card, destroyed at the end of this statement, so
    // only its bytes remain for the loop.
    const QByteArray stream = TGLabelObjectFiler::WriteObjects(BusyCard().panel.Objects());
    for (auto _ : state) {
        auto owner = std::make_unique<QWidget>();
        // A fresh owner and panel each iteration, so every read starts on an empty panel.
        auto* panel = new TGBasePanel(owner.get());
        const auto read = TGLabelObjectFiler(owner.get()).ReadObjects(stream, panel);
        benchmark::DoNotOptimize(read.size());
        state.PauseTiming();   // freeing the card is not part of loading it
        owner.reset();
        state.ResumeTiming();
    }
    // Items count objects, so the reported rate is objects loaded per second.
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_LoadCard)->Unit(benchmark::kMillisecond);

} // namespace
