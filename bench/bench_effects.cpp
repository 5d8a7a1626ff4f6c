// Benchmarks of the effect objects: building a gradient, repainting a card of ten effect objects at 150 %,
// and printing sheets of a card with a textured star and a gradient lettering into a PDF.
#include "app/BatchPrint.h"
#include "objects/CardObjects.h"
#include "objects/effects/EffectShape.h"
#include "objects/effects/EffectText.h"
#include "objects/effects/TexturePicker.h"
#include "platform/ProgramFolder.h"
#include "surface/CardPanel.h"
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include "BenchSupport.h"
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Loads a brush bitmap from the data folder's bmbrush directory. The loader's result is not
// checked, and the bitmap is returned as the loader left it.
TBitmap Texture(const char* name)
{
    TBitmap texture;
    QString error;
    TextureFiles::Load(QStringLiteral(KESTRION_DATA "/bmbrush/") + QString::fromLatin1(name), &texture, &error);
    return texture;
}

void BM_EffectGradient1000x600(benchmark::State& state)
{
    // The argument is cast straight to a fill direction; only gdDown and gdRight are registered.
    const auto direction = TFillDirection(state.range(0));
    for (auto _ : state) {
        QImage image = EffectSurface::BuildGradient(1000, 600, clRed, clBlue, direction);
        benchmark::DoNotOptimize(image.bits());
    }
    // Any direction other than gdDown is labelled gdRight, which holds for the two registered
    // arguments.
    state.SetLabel(direction == gdDown ? "gdDown" : "gdRight");
}
BENCHMARK(BM_EffectGradient1000x600)->Arg(gdDown)->Arg(gdRight)->Unit(benchmark::kMicrosecond);

struct EffectCard {
    QTemporaryDir home;
    // The owner widget is the Qt parent of the panel and of every object added here, so destroying
    // it removes them all. Home is declared first and so outlives them.
    std::unique_ptr<QWidget> owner = std::make_unique<QWidget>();
    TGBusinessCardPanel32* panel = nullptr;
    int gradientBuilds = 0;

    // Six shapes (stars, diamonds, rounded panels, triangles; gradients, textures, shadows) and four letterings.
    explicit EffectCard(int shapes = 6, int texts = 4)
    {
        RegisterCardObjects();
        ProgramFolder::Set(home.path());
        panel = new TGBusinessCardPanel32(owner.get());
        panel->resize(336, 192);
        // Indexed by i % 6, so a seventh shape would repeat the first star.
        const TGPShapeType kinds[] = {gstStar, gstDiamond, gstRoundRect, gstTriangleUp, gstEllipse, gstStar};
        const TBitmap marble = Texture("Marble.bmp");
        for (int i = 0; i < shapes; ++i) {
            auto* shape = new TRurevArara(owner.get());
            // Three shapes per row, 105 apart, with rows 60 apart: shape 4 lands at (115, 70).
            shape->SetBounds(10 + (i % 3) * 105, 10 + (i / 3) * 60, 95, 55);
            shape->SetShape(kinds[i % 6]);
            shape->SetShadowOrient(soLowerRight);
            // Odd shapes (1, 3, 5) get the marble texture as their surface; even ones keep the
            // default surface.
            if (i % 2) {
                shape->SetSurfaceType(stBrushImage);
                shape->SetImage(marble);
            }
            shape->SetParentPanel(panel);
            shape->Loaded();
        }
        for (int i = 0; i < texts; ++i) {
            auto* text = new TGSuperText(owner.get());
            // Two letterings per row at x 10 and 170, with rows 30 apart starting at y 130.
            text->SetBounds(10 + (i % 2) * 160, 130 + (i / 2) * 30, 150, 30);
            text->SetCaption(QStringLiteral("Kestrion"));
            text->Font().SetSize(18);
            text->SetShadowDepth(2);
            text->SetParentPanel(panel);
            text->Loaded();
        }
    }
};

void BM_EffectPaintTenAtZoom15(benchmark::State& state)
{
    EffectCard card;
    card.panel->SetZoom(1.5f);
    QImage image(card.panel->size(), QImage::Format_RGB32);
    {
        // Scoped so this untimed painter ends before the loop starts.
        QPainter warm(&image);   // first paint lays the letterings out
        card.panel->PaintCard(warm, image.rect());
    }
    for (auto _ : state) {
        QPainter painter(&image);
        card.panel->PaintCard(painter, image.rect());
        // Ends the painter before DoNotOptimize, so all drawing has reached the image within the
        // timed pass.
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
    // Ten objects per paint, matching the default six shapes and four letterings.
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_EffectPaintTenAtZoom15)->Unit(benchmark::kMillisecond);

// A card with a textured star and a gradient lettering, printed on 1 or 99 sheets.
void BM_EffectPrintSheetsToPdf(benchmark::State& state)
{
    // Zero shapes and texts give the bare panel; the star and the lettering are added by hand
    // below.
    EffectCard card(0, 0);
    auto* star = new TRurevArara(card.owner.get());
    star->SetBounds(10, 10, 150, 150);
    star->SetSurfaceType(stBrushImage);
    star->SetImage(Texture("Wood Grain.bmp"));
    star->SetShadowOrient(soLowerRight);
    star->SetParentPanel(card.panel);
    auto* text = new TGSuperText(card.owner.get());
    text->SetBounds(170, 60, 160, 60);
    text->SetCaption(QStringLiteral("Kestrion"));
    text->Font().SetSize(28);
    text->SetShadowDepth(3);
    text->SetParentPanel(card.panel);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("effects.pdf"));
    SheetJobSettings settings;
    // No fixed iteration count is set here, so the framework repeats the job and every pass
    // overwrites the same PDF.
    settings.Sheets = int(state.range(0));
    for (auto _ : state)
        BatchPrint::PrintSheetsToPdf(*card.panel, settings, pdf);
    state.counters["sheets"] = double(settings.Sheets);
    state.counters["pdf_kb"] = double(QFile(pdf).size()) / 1024.0;
    state.counters["peak_rss_kb"] = double(benchsupport::PeakResidentKb());
}
BENCHMARK(BM_EffectPrintSheetsToPdf)->Arg(1)->Arg(99)->Unit(benchmark::kMillisecond);

} // namespace
