// Benchmarks of the design surface: painting a busy card at zoom 1.5 and dragging a large selection.
#include "objects/shapes/CardShape.h"
#include "platform/ProgramFolder.h"
#include "platform/Screen.h"
#include "surface/SelectionFrame.h"
#include "surface/CardPanel.h"
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

// A card object drawn as an outlined, filled box with a caption.
class BenchBox : public TGGraphicControl {
public:
    using TGGraphicControl::TGGraphicControl;
    void Paint() override
    {
        TCanvas& canvas = Canvas();
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(RGBColor(Left() % 256, Top() % 256, 160));
        canvas.Pen().SetWidth(2);
        canvas.Rectangle(1, 1, Width(), Height());
        if (IsOwnCanvas()) {
            DrawSelectionGrips();
            CheckBounds();
        }
    }
};

// A card panel (not shown) with `count` boxes spread over it.
struct Card {
    QTemporaryDir home;
    std::unique_ptr<QWidget> owner;
    TGBusinessCardPanel32* panel = nullptr;

    explicit Card(int count)
    {
        owner = std::make_unique<QWidget>();
        ProgramFolder::Set(home.path());
        panel = new TGBusinessCardPanel32(owner.get());
        panel->resize(336, 192);
        for (int i = 0; i < count; ++i) {
            auto* box = new BenchBox(owner.get());
            box->SetBounds((i * 37) % 300, (i * 23) % 170, 20 + i % 30, 12 + i % 20);
            box->SetParentPanel(panel);
            panel->WireObject(box);
        }
    }
};

// Paints the whole card into an image once per iteration.
void PaintRepeatedly(benchmark::State& state, TGBasePanel& panel, int objects)
{
    QImage image(panel.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        panel.PaintCard(painter, image.rect());
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
    state.SetItemsProcessed(state.iterations() * objects);
}

void BM_SurfacePaintCard200AtZoom15(benchmark::State& state)
{
    Card card(200);
    card.panel->SetShowGrid(true);
    card.panel->SetDrawOutline(true);
    card.panel->SetZoom(1.5f);
    PaintRepeatedly(state, *card.panel, 200);
}
BENCHMARK(BM_SurfacePaintCard200AtZoom15)->Unit(benchmark::kMillisecond);

// The same card made of real shapes: rectangles, rounded rectangles and ellipses with 2-pixel pens.
void BM_SurfacePaintShapes200AtZoom15(benchmark::State& state)
{
    Card card(0);
    const TShapeType kinds[] = {stRectangle, stRoundRect, stEllipse};
    for (int i = 0; i < 200; ++i) {
        auto* shape = new TBCShapes(card.owner.get());
        shape->SetShape(kinds[i % 3]);
        shape->Pen().SetWidth(2);
        shape->SetBounds((i * 37) % 300, (i * 23) % 170, 20 + i % 30, 12 + i % 20);
        shape->SetParentPanel(card.panel);
    }
    card.panel->SetZoom(1.5f);
    PaintRepeatedly(state, *card.panel, 200);
}
BENCHMARK(BM_SurfacePaintShapes200AtZoom15)->Unit(benchmark::kMillisecond);

// One drag of a 50-object selection by the handle set: press, ten moves with feedback, release, refit.
void BM_SurfaceDragSelection50(benchmark::State& state)
{
    Card card(50);
    quint32 tick = 1000;
    Screen::SetTickSource([&tick] { return tick; });
    TGHandle& handle = *card.panel->Handle();
    for (TGGraphicControl* o : card.panel->Objects())
        handle.SelectObject(o);
    int direction = 1;
    for (auto _ : state) {
        const QPoint start(40, 40);
        handle.FrameMouseDown(TMouseArgs{Qt::LeftButton, Qt::LeftButton, {}, start, {}});
        for (int step = 1; step <= 10; ++step) {
            tick += 20;
            handle.FrameMouseMove(TMouseArgs{Qt::NoButton, Qt::LeftButton, {}, start + QPoint(direction * step, direction * step), {}});
        }
        handle.FrameMouseUp(TMouseArgs{Qt::LeftButton, Qt::NoButton, {}, start + QPoint(direction * 10, direction * 10), {}});
        QCoreApplication::processEvents();
        direction = -direction;
        tick += 20;
    }
    Screen::SetTickSource({});
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_SurfaceDragSelection50)->Unit(benchmark::kMicrosecond);

} // namespace
