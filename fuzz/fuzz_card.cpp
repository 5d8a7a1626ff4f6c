// Fuzz target of a whole card: the object stream read onto a card panel, painted at 100 % and 400 %, recorded for printing and played into a PDF.
#include "CardObjectFuzz.h"
#include "FuzzSupport.h"
#include "objects/CardObjects.h"
#include "platform/Fonts.h"
#include "report/ReportPrinter.h"
#include "surface/CardPanel.h"
#include "surface/ObjectFiler.h"
#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <exception>

namespace {

constexpr QSize kCardAtZoomOne(336, 192);   // 3.5 x 2 inches at 96 pixels per inch
constexpr float kZooms[] = {1.0f, 4.0f};
constexpr double kCardCornerInches = 1.0;

QTemporaryDir* g_folder = nullptr;          // the panel's scratch files and the PDF written for each input
TGBusinessCardPanel32* g_panel = nullptr;
TReportPrinter* g_pdf = nullptr;            // made once: a printer set-up asks the print system for its queues

void PaintAtZooms(TGBusinessCardPanel32& panel)
{
    for (const float zoom : kZooms) {
        panel.SetZoom(zoom);
        panel.resize(kCardAtZoomOne * zoom);
        QImage image(panel.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        panel.render(&image);
    }
    panel.SetZoom(1.0f);
    panel.resize(kCardAtZoomOne);
}

// Records every object once for the job, as printing does, and plays the recordings into a PDF page.
void PrintToPdf(TGBusinessCardPanel32& panel)
{
    g_pdf->OnPrint = [&panel](TBaseReport& report) {
        panel.SetPrinting(true);
        panel.PrintObjects(report, kCardCornerInches, kCardCornerInches);
        panel.SetPrinting(false);
    };
    g_pdf->Execute();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("KESTRION_PPI", "96", 0);
    new QApplication(*argc, *argv);   // never destroyed: the fonts registered must outlive the exit handlers
    Fonts::Initialize();   // the bundled "MS Sans Serif" and the substitutions, as at start-up
    RegisterCardObjects();
    g_folder = new QTemporaryDir;
    g_panel = new TGBusinessCardPanel32;
    g_panel->UseTemporaryFolder(g_folder->path());
    g_panel->resize(kCardAtZoomOne);
    g_pdf = new TReportPrinter;
    g_pdf->OutputFileName = g_folder->filePath(QStringLiteral("card.pdf"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    bool accepted = true;
    try {
        TGLabelObjectFiler(g_panel->ObjectOwner()).ReadObjects(bytes, g_panel);
    } catch (const EStreamError&) {
        accepted = false;   // a refused card is neither painted nor printed, as opening one is not
    }
    if (accepted) {
        g_panel->WireAllObjects();
        QCoreApplication::sendPostedEvents();
        try {
            PaintAtZooms(*g_panel);
            PrintToPdf(*g_panel);
        } catch (const std::exception&) {
            // reported to the user and survived, as the window and the batch modes do
        }
    }
    g_panel->ClearAll();
    FreeCardObjects(*g_panel);   // and any object a refused stream made before it stopped
    return 0;
}
