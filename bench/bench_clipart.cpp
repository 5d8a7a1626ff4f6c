// Benchmarks of the clip-art image holding a 12-megapixel photo: placing it, repainting its card at 150 % and
// printing 99 sheets of the card to PDF.
#include "BenchSupport.h"
#include "app/BatchPrint.h"
#include "graphics/PictureLoader.h"
#include "objects/CardObjects.h"
#include "objects/circletext/CircleText.h"
#include "objects/pictures/ImageObject.h"
#include "objects/text/TextLabel.h"
#include "platform/ProgramFolder.h"
#include "surface/CardPanel.h"
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The photo as the image tool places it: decoded to 256 colours and held as a bitmap.
const TPicture& PlacedPhoto()
{
    // Built once on first use and shared by every PhotoCard. The loader's result and error text
    // are not checked, so the picture is returned as LoadFile left it.
    static const TPicture picture = [] {
        TPicture p;
        QString error;
        PictureLoader::LoadFile(benchsupport::TwelveMegapixelFile(), &p, &error);
        return p;
    }();
    return picture;
}

// A card with the photo in a 150 x 100 box, a circle text and two text labels.
struct PhotoCard {
    // Declared before panel, so the folder exists when the constructor hands its path to
    // ProgramFolder::Set, and it is removed only after the panel has been destroyed.
    QTemporaryDir home;
    std::unique_ptr<TGBusinessCardPanel32> panel;
    // Not owning: the image, like the other objects, is created with the panel's object owner.
    TGImage* image = nullptr;

    PhotoCard()
    {
        RegisterCardObjects();
        ProgramFolder::Set(home.path());
        panel = std::make_unique<TGBusinessCardPanel32>();
        panel->resize(336, 192);
        // Each object follows the same order: created on the panel's object owner, attached to the
        // panel, placed, then Loaded. The image receives its picture only after Loaded.
        image = new TGImage(panel->ObjectOwner());
        image->SetParentPanel(panel.get());
        image->SetBounds(10, 10, 150, 100);
        image->Loaded();
        image->SetPicture(PlacedPhoto());
        auto* circle = new TGPCircleText(panel->ObjectOwner());
        circle->SetParentPanel(panel.get());
        circle->SetBounds(180, 10, 140, 100);
        circle->Loaded();
        for (int i = 0; i < 2; ++i) {
            auto* label = new TGPLabel(panel->ObjectOwner());
            label->SetParentPanel(panel.get());
            label->SetBounds(10, 130 + i * 25, 300, 22);
            label->SetCaption(QStringLiteral("Line %1 of the business card").arg(i + 1));
            label->Loaded();
        }
    }
};

void BM_ImagePlace12MPJpeg(benchmark::State& state)
{
    RegisterCardObjects();
    const QString file = benchsupport::TwelveMegapixelFile();
    for (auto _ : state) {
        TPicture picture;
        QString error;
        // SkipWithError does not leave the loop at once, so the rest of this pass still builds and
        // measures the image.
        if (!PictureLoader::LoadFile(file, &picture, &error))
            state.SkipWithError("load failed");
        // A stack image without an owner is destroyed at the end of each pass, so every pass
        // places the picture anew.
        TGImage image(nullptr);
        image.SetPicture(picture);
        benchmark::DoNotOptimize(image.Picture().Graphic());
    }
    // The peak covers the whole process so far, so it also includes any benchmark that ran before
    // this one.
    state.counters["peak_rss_kb"] = double(benchsupport::PeakResidentKb());
}
BENCHMARK(BM_ImagePlace12MPJpeg)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImageRepaintCardAtZoom15(benchmark::State& state)
{
    PhotoCard card;
    card.panel->SetZoom(1.5f);
    QImage target(card.panel->size(), QImage::Format_RGB32);
    const auto paint = [&] {
        QPainter painter(&target);
        card.panel->PaintCard(painter, target.rect());
    };
    // This paint stays outside the timing, so the loop measures only repaints of an already scaled
    // photo.
    paint();   // the first paint scales the photo to the box
    for (auto _ : state) {
        paint();
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_ImageRepaintCardAtZoom15)->Unit(benchmark::kMillisecond);

void BM_ImagePrintSheetsToPdf(benchmark::State& state)
{
    PhotoCard card;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("photo.pdf"));
    SheetJobSettings settings;
    settings.Sheets = int(state.range(0));
    for (auto _ : state)
        BatchPrint::PrintSheetsToPdf(*card.panel, settings, pdf);
    state.counters["sheets"] = double(settings.Sheets);
    // The size is that of the file left by the last pass, since each pass writes the same path.
    state.counters["pdf_kb"] = double(QFile(pdf).size()) / 1024.0;
    state.counters["peak_rss_kb"] = double(benchsupport::PeakResidentKb());
}
BENCHMARK(BM_ImagePrintSheetsToPdf)->Arg(1)->Arg(99)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
