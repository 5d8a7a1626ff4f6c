// While one of the window's dialogs is open, the card behind it stays drawn as the user saw it, at every zoom.
#include "MainWindowFixture.h"
#include "objects/shapes/Shapes.h"
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>

namespace {

struct Command {
    // The name is what a failing row prints; run is the main-window handler that opens the dialog.
    const char* name;
    void (TMainScreen::*run)();
};

// Google Test uses this overload to print a Command parameter in failure messages.
void PrintTo(const Command& command, std::ostream* os) { *os << command.name; }

const Command kCommands[] = {
    {"PrinterFineTuning", &TMainScreen::mnuPrinterFineTuningClick},
    {"BackgroundArt", &TMainScreen::BackgroundArtClick},
    {"Preview", &TMainScreen::mnuPreviewClick},
    {"PrintToPdf", &TMainScreen::mnuPrintToPdfClick},
    {"PrintMerge", &TMainScreen::mnuPrintMergeClick},
};

// Pixels of the card area that differ between two pictures of it.
int DifferentPixels(const QImage& a, const QImage& b)
{
    // A size mismatch counts every pixel as different, so it can never pass as equal.
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

class CardBehindDialogsTest : public MainScreenTest, public ::testing::WithParamInterface<std::tuple<Command, float>> {};

TEST_P(CardBehindDialogsTest, ShowsTheCardWhileTheDialogRuns)
{
    const auto [command, zoom] = GetParam();
    // The zoom must be set before Start so the window opens at it.
    startZoom = zoom;
    Start();
    window->resize(1100, 800);
    window->show();
    AddRectangle(*window);
    auto* shape = qobject_cast<TGLabelShapes*>(window->BusinessCardPanel->Objects().first());
    ASSERT_NE(shape, nullptr);
    // An opaque red fill gives the card something clearly visible, and the count below proves it
    // is drawn before any dialog opens.
    shape->SetTransparent(false);
    shape->Brush().SetColor(clRed);
    QCoreApplication::processEvents();
    TGBasePanel& panel = *window->BusinessCardPanel;
    // The panel's origin is mapped into window coordinates so the grab covers exactly the card
    // area.
    const QRect area(panel.mapTo(window.get(), QPoint(0, 0)), panel.size());
    const QImage before = window->grab(area).toImage();
    ASSERT_GT(before.width(), 0);
    int red = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            red += QColor(before.pixel(x, y)) == QColor(Qt::red);
    ASSERT_GT(red, 0);   // the card shows its rectangle before the dialog

    QImage during;
    // The runner shows the dialog non-modally, lets it paint, captures the card behind it and
    // rejects, so the command ends without changing anything.
    dialogRunner = [&](QDialog& d) {
        d.show();
        QCoreApplication::processEvents();
        during = window->grab(area).toImage();
        return int(QDialog::Rejected);
    };
    (window.get()->*command.run)();
    ASSERT_FALSE(during.isNull());
    EXPECT_EQ(DifferentPixels(before, during), 0) << command.name << " at " << zoom;
}

std::string RowName(const ::testing::TestParamInfo<std::tuple<Command, float>>& info)
{
    // The zoom is scaled by 100 and truncated, so 1.5 gives names like "Preview_at_150" without a
    // dot, which test names cannot contain.
    return std::string(std::get<0>(info.param).name) + "_at_" + std::to_string(int(std::get<1>(info.param) * 100));
}

INSTANTIATE_TEST_SUITE_P(EveryDialogAtEveryZoom, CardBehindDialogsTest,
                         ::testing::Combine(::testing::ValuesIn(kCommands), ::testing::Values(1.0f, 1.5f)), RowName);

} // namespace
