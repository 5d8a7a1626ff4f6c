// Benchmark of painting shapes and lines: 200 mixed objects on a card image at zoom 1.5.
#include "objects/shapes/CardShape.h"
#include "objects/shapes/LineShape.h"
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// 150 shapes of every kind and pen width 1 .. 5, some transparent, and 50 lines of every style.
std::vector<TGGraphicControl*> MakeObjects(QObject& owner)
{
    std::vector<TGGraphicControl*> objects;
    // Every fourth object (i % 4 == 3) is a line, giving 50 lines and 150 shapes; positions wrap
    // within 300 by 160, e.g. i = 10 gives x 70, y 70, w 30, h 45.
    for (int i = 0; i < 200; ++i) {
        const int x = (i * 37) % 300, y = (i * 23) % 160, w = 20 + i % 60, h = 15 + (i * 7) % 40;
        if (i % 4 == 3) {
            auto* line = new TGLineShape(&owner);
            // (i / 4) % 4 steps through the four styles across consecutive lines: i = 3, 7, 11, 15
            // give styles 0, 1, 2, 3.
            line->SetLineStyle(TLineStyle((i / 4) % 4));
            line->Pen().SetWidth(1 + i % 3);
            line->SetBounds(x, y, w, h);
            objects.push_back(line);
            continue;
        }
        auto* shape = new TBCShapes(&owner);
        shape->SetShape(TShapeType(i % 6));
        // Every fifth shape is transparent, and the pen width cycles 1 .. 5.
        shape->SetTransparent(i % 5 == 0);
        shape->Pen().SetWidth(1 + i % 5);
        shape->Brush().SetColor(RGBColor(i * 5, 255 - i, 128));
        shape->SetBounds(x, y, w, h);
        objects.push_back(shape);
    }
    // Zoom is set after the objects are built, so all 200 paint at 1.5.
    for (TGGraphicControl* o : objects)
        o->SetZoomFactor(1.5f);
    return objects;
}

void BM_PaintShapesZoom150(benchmark::State& state)
{
    QObject owner;
    const std::vector<TGGraphicControl*> objects = MakeObjects(owner);
    QImage card(504, 288, QImage::Format_RGB32);   // 3.5 x 2 inch at 96 ppi, zoom 1.5
    for (auto _ : state) {
        // Cleared each iteration so every pass paints the same objects on the same blank card.
        card.fill(Qt::white);
        TCanvas canvas(&card);
        for (TGGraphicControl* o : objects)
            TGGraphicControl::PaintToCanvas(*o, canvas, o->Left(), o->Top());
        benchmark::DoNotOptimize(card.constBits());
    }
    state.counters["objects"] = double(objects.size());
}

} // namespace

BENCHMARK(BM_PaintShapesZoom150)->Unit(benchmark::kMillisecond);
