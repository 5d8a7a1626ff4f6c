// Picture export from the main window: dialogs, pixels, border, zoom, rotation, JPEG fidelity and failures.
#include "BatchExportTestProcess.h"
#include "window/MainWindowFixture.h"
#include "graphics/Jpeg.h"
#include "window/ExportOptionsDialog.h"
#include "support/TestSupport.h"
#include "surface/SelectionFrame.h"
#include <QImage>
#include <cmath>

using Kind = ScriptedDialogs::Kind;

namespace {

// Colours are stored as 0x00BBGGRR, so this value renders as qRgb(0, 0, 255).
constexpr TColor kBlue = 0x00FF0000;   // 0x00BBGGRR

class ExportTest : public MainScreenTest {
protected:
    // Runs a menu command with the export options (border, resolution) and the save dialog's answer.
    void Export(const char* action, const QString& path, bool border, int dpi = 0)
    {
        // The command opens the options dialog first and the save dialog second, so both answers
        // must be scripted before the trigger.
        dialogs->SaveWith(path);
        AcceptOptions(border, dpi);
        window->Action(QString::fromLatin1(action))->trigger();
    }
    void AcceptOptions(bool border, int dpi)
    {
        // The runner records what the options dialog showed before it applies the new border and
        // resolution. Any other dialog is rejected.
        dialogRunner = [this, border, dpi](QDialog& d) {
            auto* options = qobject_cast<TExportOptions*>(&d);
            if (!options)
                return int(QDialog::Rejected);
            shownOptions = {options->Border(), options->Resolution()};
            options->SetBorder(border);
            options->SetResolution(dpi);
            return int(QDialog::Accepted);
        };
    }
    // The starting value {false, -1} is not a pair the dialog would show, so it tells apart "never
    // opened".
    std::pair<bool, int> shownOptions{false, -1};   // what the options dialog showed when it opened
    QString Out(const char* name) const { return Home(QString::fromLatin1(name)); }
};

} // namespace

// An untitled card proposes BusinessCard with the format's extension in the program folder. A
// titled card proposes its base name with that extension, in the case the table shows, and the
// initial folder is the program folder either way.
TEST_F(ExportTest, DialogsHaveTheirTitlesFiltersAndProposedNames)
{
    Start();
    struct Case {
        const char* action;
        QString currentFile;
        QString title, filter, suffix, proposed;
    };
    const QString folder = ProgramFolder::Path();
    const Case cases[] = {
        {"mnuSaveAsBitmap", QString(), "Save Card As Bitmap", "Bitmap File (*.BMP *.bmp)", "BMP", folder + "BusinessCard.Bmp"},
        {"mnuSaveAsJPG", QString(), "Save Card As JPG", "JPG File (*.JPG *.jpg)", "JPG", folder + "BusinessCard.JPG"},
        {"mnuSaveAsBitmap", "/cards/Price.QLF", "Save Card As Bitmap", "Bitmap File (*.BMP *.bmp)", "BMP", "Price.BMP"},
        {"mnuSaveAsJPG", "/cards/Price.QLF", "Save Card As JPG", "JPG File (*.JPG *.jpg)", "JPG", "Price.JPG"},
        {"mnuSaveAsPNG", QString(), "Save Card As PNG", "PNG File (*.png *.PNG)", "png", folder + "BusinessCard.png"},
        {"mnuSaveAsPNG", "/cards/Price.QLF", "Save Card As PNG", "PNG File (*.png *.PNG)", "png", "Price.png"},
    };
    for (const Case& c : cases) {
        window->CurrentFileName = c.currentFile;
        // The save dialog is cancelled, so only its options are recorded and no file is written.
        dialogs->SaveWith(std::nullopt);
        AcceptOptions(false, 0);
        window->Action(QString::fromLatin1(c.action))->trigger();
        const auto* call = dialogs->Last(Kind::SaveFile);
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->options.title, c.title);
        EXPECT_EQ(call->options.filter, c.filter);
        EXPECT_EQ(call->options.defaultSuffix, c.suffix);
        EXPECT_EQ(call->options.fileName, c.proposed);
        EXPECT_EQ(call->options.initialDir, folder);
        EXPECT_TRUE(call->options.overwritePrompt);
    }
    // No separate question is asked about the border, because it is part of the options dialog.
    EXPECT_EQ(dialogs->Count(Kind::Question), 0);   // the border is an option of the one dialog
}

TEST_F(ExportTest, CancellingTheOptionsWritesNothingAndTheyAreRemembered)
{
    Start();
    // The options are cancelled, and no save dialog follows: the options come first and cancelling
    // ends the command.
    window->Action(QStringLiteral("mnuSaveAsPNG"))->trigger();   // the fixture's runner cancels the options
    EXPECT_EQ(dialogs->Count(Kind::SaveFile), 0);
    Export("mnuSaveAsPNG", Out("Sharp.png"), true, 300);
    Export("mnuSaveAsPNG", Out("Again.png"), false, 0);
    // The second export opened with what the first one chose, so the options are remembered
    // between exports.
    EXPECT_EQ(shownOptions, std::make_pair(true, 300));   // the last choice is offered again
}

// At 300 dots per inch a 3.5 x 2 inch card is 1050 x 600 pixels and its text is drawn at that resolution:
// its edges are as sharp as on screen, not the soft or blocky edges of a picture scaled up.
TEST_F(ExportTest, PrintResolutionsDrawTheCardAtTheirSize)
{
    Start();
    TGGraphicControl* box = batchtest::AddBox(*window->BusinessCardPanel, {48, 48, 96, 96}, kBlue);
    ASSERT_NE(box, nullptr);
    // The view zoom of 1.5 must not affect the picture's size; it must only be restored
    // afterwards.
    window->BusinessCardPanel->SetZoom(1.5f);
    Export("mnuSaveAsPNG", Out("Card300.png"), true, 300);
    const QImage at300(Out("Card300.png"));
    // 3.5 in x 300 = 1050 and 2 in x 300 = 600.
    ASSERT_EQ(at300.size(), QSize(1050, 600));
    // 300 dots per inch / 0.0254 m is 11811 dots per metre.
    EXPECT_EQ(at300.dotsPerMeterX(), 11811);   // 300 per inch
    EXPECT_EQ(at300.pixel(0, 0), qRgb(0, 0, 0));       // the border, one pixel wide
    EXPECT_EQ(at300.pixel(1, 1), qRgb(255, 255, 255));
    // Screen pixels 48 to 96 scale by 300/96 to 150 to 300, so 200 lies inside the box and 148
    // just outside it.
    EXPECT_EQ(at300.pixel(200, 200), qRgb(0, 0, 255));   // 48..96 screen pixels: 150..300 at 300 dpi
    EXPECT_EQ(at300.pixel(148, 200), qRgb(255, 255, 255));
    EXPECT_EQ(window->BusinessCardPanel->ZoomFactor(), 1.5f);   // the view's zoom comes back
    // 72 is 48 x 1.5: the box's position in the zoomed view is back where it was.
    EXPECT_EQ(box->Left(), 72);                                  // and the objects where they were

    Export("mnuSaveAsPNG", Out("Card600.png"), false, 600);
    EXPECT_EQ(QImage(Out("Card600.png")).size(), QSize(2100, 1200));
    Export("mnuSaveAsPNG", Out("Screen.png"), false, 0);
    // Resolution 0 means screen size: 3.5 x 96 by 2 x 96 = 336 x 192.
    EXPECT_EQ(QImage(Out("Screen.png")).size(), QSize(336, 192));
}

TEST_F(ExportTest, BitmapHoldsTheCardWithObjectsAndOptionalFrame)
{
    Start();
    TGGraphicControl* box = batchtest::AddBox(*window->BusinessCardPanel, {50, 40, 90, 80}, kBlue);
    // The box is selected, so the grips that the selection frame draws would show up if the export
    // painted them.
    window->BusinessCardPanel->Handle()->SelectObject(box);   // grips must not reach the picture
    ASSERT_EQ(window->BusinessCardPanel->Handle()->SelectedCount(), 1);
    window->SetChangesMade(true);
    Export("mnuSaveAsBitmap", Out("Plain.BMP"), false);
    EXPECT_EQ(window->StatusText(QStringLiteral("message")), QStringLiteral("Saved as ") + Out("Plain.BMP"));
    EXPECT_EQ(dialogs->Count(Kind::Information), 0);   // a brief message, no box to dismiss
    // Exporting a picture does not clear the changes flag, so the card's unsaved changes still
    // prompt a save.
    EXPECT_TRUE(window->ChangesMade);   // a picture is not the card document: its changes stay protected

    const QImage plain(Out("Plain.BMP"), "BMP");
    ASSERT_EQ(plain.size(), QSize(336, 192));
    EXPECT_EQ(plain.pixel(70, 60), qRgb(0, 0, 255));
    EXPECT_EQ(plain.pixel(49, 60), qRgb(255, 255, 255));
    EXPECT_EQ(plain.pixel(0, 0), qRgb(255, 255, 255));
    // These points lie just outside the box (50..90, 40..80), where grips would be drawn, and must
    // stay white.
    for (const QPoint p : {QPoint(48, 38), QPoint(91, 38), QPoint(48, 81), QPoint(91, 81), QPoint(70, 38)})
        EXPECT_EQ(plain.pixel(p), qRgb(255, 255, 255)) << p.x() << "," << p.y();
    EXPECT_EQ(plain.pixel(335, 191), qRgb(255, 255, 255));
    // Bytes 28 and 29 of a BMP header hold the bits per pixel, little-endian: 0x18 is 24.
    EXPECT_EQ(testsupport::readFile(Out("Plain.BMP")).mid(28, 2), QByteArray("\x18\x00", 2));   // 24 bits per pixel

    Export("mnuSaveAsBitmap", Out("Framed.BMP"), true);
    const QImage framed(Out("Framed.BMP"), "BMP");
    // The frame is one pixel wide on all four edges, and the pixel at 1, 1 inside it stays white.
    for (int x = 0; x < 336; ++x) {
        ASSERT_EQ(framed.pixel(x, 0), qRgb(0, 0, 0)) << x;
        ASSERT_EQ(framed.pixel(x, 191), qRgb(0, 0, 0)) << x;
    }
    for (int y = 0; y < 192; ++y) {
        ASSERT_EQ(framed.pixel(0, y), qRgb(0, 0, 0)) << y;
        ASSERT_EQ(framed.pixel(335, y), qRgb(0, 0, 0)) << y;
    }
    EXPECT_EQ(framed.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(framed.pixel(70, 60), qRgb(0, 0, 255));
}

TEST_F(ExportTest, BackgroundArtIsStretchedUnderTheObjects)
{
    QImage art(20, 10, QImage::Format_RGB32);
    art.fill(qRgb(0, 160, 0));
    ASSERT_TRUE(art.save(Out("Green.bmp"), "BMP"));
    Start();
    window->BackgroundFileName = Out("Green.bmp");
    // The 20 x 10 art is stretched over the whole card, so both opposite corners must be green and
    // the box is drawn over it.
    window->BusinessCardPanel->LoadColorPicture(window->BackgroundFileName);
    batchtest::AddBox(*window->BusinessCardPanel, {100, 100, 120, 120}, kBlue);
    Export("mnuSaveAsBitmap", Out("Art.BMP"), false);
    const QImage picture(Out("Art.BMP"), "BMP");
    EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 160, 0));
    EXPECT_EQ(picture.pixel(335, 191), qRgb(0, 160, 0));
    EXPECT_EQ(picture.pixel(110, 110), qRgb(0, 0, 255));
}

TEST_F(ExportTest, ZoomedAndRotatedCardsExportAtZoomOne)
{
    Start();
    window->BusinessCardPanel->SetZoom(1.5f);
    Export("mnuSaveAsBitmap", Out("Zoomed.BMP"), false);
    EXPECT_EQ(QImage(Out("Zoomed.BMP"), "BMP").size(), QSize(336, 192));
    EXPECT_EQ(window->BusinessCardPanel->ZoomFactor(), 1.5f);

    // Even when the save dialog is cancelled, the view's zoom is restored.
    dialogs->SaveWith(std::nullopt);
    AcceptOptions(false, 0);
    window->Action(QStringLiteral("mnuSaveAsJPG"))->trigger();   // cancelled: the zoom still comes back
    EXPECT_EQ(window->BusinessCardPanel->ZoomFactor(), 1.5f);

    window->BusinessCardPanel->SetZoom(1.0f);
    window->Layout.UsePortrait = true;
    // In portrait the card is 192 x 336, width and height swapped.
    window->SetCardOrientation(true);
    Export("mnuSaveAsBitmap", Out("Tall.BMP"), false);
    EXPECT_EQ(QImage(Out("Tall.BMP"), "BMP").size(), QSize(192, 336));
}

TEST_F(ExportTest, JpegDecodesCloseToTheRender)
{
    Start();
    batchtest::AddBox(*window->BusinessCardPanel, {50, 40, 150, 120}, kBlue);
    batchtest::AddBox(*window->BusinessCardPanel, {200, 20, 300, 170}, 0x0000A0FF);
    Export("mnuSaveAsJPG", Out("Card.JPG"), false);
    // The panel's own render is the reference against which the decoded JPEG is compared.
    const QImage render = window->BusinessCardPanel->RenderToBitmap();

    const QByteArray bytes = testsupport::readFile(Out("Card.JPG"));
    // A JPEG starts with FF D8; an FF C0 marker means baseline coding and FF C2 would mean
    // progressive.
    ASSERT_TRUE(bytes.startsWith("\xFF\xD8"));
    EXPECT_TRUE(bytes.contains(QByteArray("\xFF\xC0", 2)));    // baseline
    EXPECT_FALSE(bytes.contains(QByteArray("\xFF\xC2", 2)));   // not progressive
    QImage decoded;
    QString error;
    ASSERT_TRUE(Jpeg::Decode(bytes, Jpeg::DecodeMode::FullColour, &decoded, &error)) << error.toStdString();
    ASSERT_EQ(decoded.size(), render.size());
    ASSERT_EQ(decoded.format(), QImage::Format_RGB888);   // three components: colour
    double total = 0;
    for (int y = 0; y < render.height(); ++y)
        for (int x = 0; x < render.width(); ++x) {
            const QRgb a = render.pixel(x, y), b = decoded.pixel(x, y);
            total += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    // The average difference per channel over every pixel must stay below 1.5 levels out of 255.
    EXPECT_LT(total / (3.0 * render.width() * render.height()), 1.5);
    // The point 100, 80 lies inside the first, blue box.
    EXPECT_GE(qBlue(decoded.pixel(100, 80)), 250);
}

TEST_F(ExportTest, FailedWriteIsReportedAndNotConfirmed)
{
    Start();
    // The folder does not exist, so the write must fail.
    Export("mnuSaveAsBitmap", Out("no/such/folder/Card.BMP"), false);
    // The failure gives one error that names the path, with the export dialog's title as its
    // caption, and no "Saved as" message.
    ASSERT_EQ(dialogs->Count(Kind::Error), 1);
    EXPECT_TRUE(dialogs->Last(Kind::Error)->text.contains(Out("no/such/folder/Card.BMP")));
    EXPECT_EQ(dialogs->Last(Kind::Error)->caption, QStringLiteral("Save Card As Bitmap"));
    for (const QString& text : dialogs->Texts(Kind::Information))
        EXPECT_FALSE(text.startsWith(QStringLiteral("Saved as"))) << text.toStdString();
}
