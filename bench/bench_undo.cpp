// Benchmarks of the undo history: a snapshot of a busy card, an undo on a very busy one, and the memory of a hundred steps beside a photo.
#include "BenchSupport.h"
#include "objects/CardObjects.h"
#include "platform/ProgramFolder.h"
#include "surface/CardPanel.h"
#include "surface/CardSnapshot.h"
#include "surface/ClassRegistry.h"
#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <set>

namespace {

// A card panel (not shown) holding `count` shapes spread over it.
struct ShapeCard {
    QTemporaryDir home;
    std::unique_ptr<QWidget> owner;
    TGBusinessCardPanel32* panel = nullptr;

    explicit ShapeCard(int count)
    {
        RegisterCardObjects();
        ProgramFolder::Set(home.path());
        owner = std::make_unique<QWidget>();
        panel = new TGBusinessCardPanel32(owner.get());
        panel->resize(336, 192);
        for (int i = 0; i < count; ++i) {
            TGGraphicControl* shape = TGClassRegistry::Instance().Create(QStringLiteral("TBCShapes"), owner.get());
            shape->Loaded();
            const int x = (i * 37) % 300;
            const int y = (i * 23) % 170;
            panel->PlaceObject(shape, TRect{x, y, x + 20 + i % 30, y + 15 + i % 20});
        }
    }
};

void BM_UndoSnapshotOf200Objects(benchmark::State& state)
{
    ShapeCard card(200);
    TChunkStore store;
    for (auto _ : state)
        benchmark::DoNotOptimize(CardSnapshot::Take(*card.panel, store));
}
BENCHMARK(BM_UndoSnapshotOf200Objects)->Unit(benchmark::kMillisecond);

void BM_UndoRestoreOf1000Objects(benchmark::State& state)
{
    ShapeCard card(1000);
    TChunkStore store;
    const TCardSnapshot snapshot = CardSnapshot::Take(*card.panel, store);
    for (auto _ : state) {
        CardSnapshot::Restore(*card.panel, snapshot);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_UndoRestoreOf1000Objects)->Unit(benchmark::kMillisecond);

// A hundred steps of a card whose stream holds a 12-megapixel photo (8 bits a pixel, as clip art keeps a
// JPEG photo) after the object that each step moves: the photo's bytes are held once.
void BM_UndoHundredStepsBesideAPhoto(benchmark::State& state)
{
    const QByteArray photo(4000 * 3000, '\x5a');
    qint64 held = 0;
    for (auto _ : state) {
        TUndoHistory history;
        TCardSnapshot first;
        first.objects = history.Store().Split(QByteArray("Left=0;") + photo);
        history.Reset(first);
        for (int step = 1; step <= 100; ++step) {
            TCardSnapshot next;
            next.objects = history.Store().Split(QByteArray("Left=") + QByteArray::number(step) + ';' + photo);
            history.Commit(std::move(next), QStringLiteral("Move"));
        }
        std::set<const QByteArray*> distinct;
        held = 0;
        const int steps = history.UndoCount();
        for (int i = 0; i < steps; ++i) {
            const TCardSnapshot& s = history.Undo();
            for (const auto& chunk : s.objects)
                if (distinct.insert(chunk.get()).second)
                    held += chunk->size();
        }
    }
    state.counters["held_MB"] = double(held) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = double(benchsupport::PeakResidentKb()) / 1024.0;
}
BENCHMARK(BM_UndoHundredStepsBesideAPhoto)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
