// Tests of the effect text: defaults, shadow offsets and layout, caption shortening, fills on screen and
// paper, the stored properties with their own surface names, the dialog with its font-size buttons and pickers.
#include "objects/CardObjects.h"
#include "objects/effects/EffectText.h"
#include "objects/effects/EffectTextDialog.h"
#include "objects/effects/EffectTextSymbolPicker.h"
#include "objects/effects/EffectTextTexturePicker.h"
#include "objects/text/TextObjectsUi.h"
#include "platform/Screen.h"
#include "report/ImageReport.h"
#include "support/ScriptedDialogs.h"
#include "surface/CardPanel.h"
#include "surface/ObjectFiler.h"
#include "surface/PropertyTable.h"
#include <QLineEdit>
#include <QListWidget>
#include <QGroupBox>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace SuperText;

namespace {

// Paints onto a white RGB32 image, so tests can count what the object drew against a known
// background.
QImage Paint(TGGraphicControl& object, QSize size = {})
{
    // A default QSize is (-1, -1) and counts as empty, so callers that pass no size get the
    // object's own width and height. Passing QSize(200, 80) gives a canvas of that fixed size
    // instead.
    QImage image(size.isEmpty() ? QSize(object.Width(), object.Height()) : size, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas(&image);
    // The object paints at (0, 0) of the canvas, so image coordinates match the object's own
    // coordinates.
    TGGraphicControl::PaintToCanvas(object, canvas, 0, 0);
    return image;
}

// Calls the predicate once for every pixel, row by row. An empty image yields 0.
int CountPixels(const QImage& image, const std::function<bool(QRgb)>& test)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// These are loose colour classes rather than exact values, because gradient letters blend their
// colours. Pure blue (0, 0, 255) counts as bluish, and pure yellow (255, 255, 0) counts as
// yellowish.
bool Bluish(QRgb p) { return qBlue(p) > 150 && qRed(p) < 100; }
bool Yellowish(QRgb p) { return qRed(p) > 150 && qGreen(p) > 150 && qBlue(p) < 100; }

// The card object classes are registered once for the whole suite. Each test then stops at once
// unless the screen reports 96 pixels per inch, because expected sizes such as the width of 142
// and the printer factor 3.125 = 300 / 96 assume it.
struct EffectTextFixture : ::testing::Test {
    static void SetUpTestSuite() { RegisterCardObjects(); }
    void SetUp() override { ASSERT_EQ(Screen::PixelsPerInch(), 96); }
    // Parent object for the effect texts that tests create on the stack.
    QObject owner;
};

} // namespace

TEST_F(EffectTextFixture, NewObjectIsBoldArialFilledBlueToYellowAndOutlined)
{
    TGSuperText o(&owner);
    EXPECT_EQ(o.Caption(), QStringLiteral("Text"));
    EXPECT_EQ(o.Font().Name(), QStringLiteral("Arial"));
    EXPECT_EQ(o.Font().Size(), 48);
    EXPECT_TRUE(o.Font().Style().Contains(fsBold));
    EXPECT_EQ(o.SurfaceType(), stGradientFill);
    EXPECT_EQ(o.FillDirection(), gdRight);
    EXPECT_EQ(o.GradientFromColor(), clBlue);
    EXPECT_EQ(o.GradientToColor(), clYellow);
    EXPECT_EQ(o.ShadowDepth(), 0);
    EXPECT_EQ(o.ShadowOrientation(), SuperText::sdDownRight);
    EXPECT_EQ(o.Shadowcolor(), clGray);
    EXPECT_TRUE(o.ControlTransparent());
    EXPECT_EQ(o.BorderStyle(), bsNone);
    EXPECT_EQ(o.Width(), 142);
    const QImage image = Paint(o);
    // Letters go from blue on the left to yellow on the right, outlined in black; no box.
    EXPECT_GT(CountPixels(image.copy(0, 0, 40, image.height()), Bluish), 50);
    EXPECT_GT(CountPixels(image.copy(100, 0, 42, image.height()), Yellowish), 20);
    EXPECT_GT(CountPixels(image, [](QRgb p) { return qGray(p) < 30; }), 50);
    // The corner stays white, so a transparent object with bsNone paints neither a background nor
    // a border.
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));
}

TEST(EffectTextLayoutTest, ShadowOffsetsByOrientation)
{
    // With sdNone the offset is zero whatever the depth. The other cases move by the depth along
    // each axis the direction names.
    EXPECT_EQ(ShadowOffset(SuperText::sdNone, 4), QPoint(0, 0));
    EXPECT_EQ(ShadowOffset(SuperText::sdRight, 4), QPoint(4, 0));
    EXPECT_EQ(ShadowOffset(SuperText::sdLeft, 4), QPoint(-4, 0));
    EXPECT_EQ(ShadowOffset(SuperText::sdDownRight, 4), QPoint(4, 4));
    EXPECT_EQ(ShadowOffset(SuperText::sdDownLeft, 4), QPoint(-4, 4));
    EXPECT_EQ(ShadowOffset(SuperText::sdDown, 4), QPoint(0, 4));
}

TEST_F(EffectTextFixture, LeftShadowMovesTheTextAndTransparentObjectsShrinkToTheirText)
{
    TGSuperText o(&owner);
    o.SetShadowDepth(4);
    o.SetShadowOrientation(SuperText::sdLeft);
    Layout layout = o.CurrentLayout();
    // With a left shadow of depth 4, the text origin moves right by 4 so the shadow stays at
    // non-negative x. The text and shadow positions then differ by exactly the depth: 9 - 5 = 4.
    EXPECT_EQ(layout.textOrigin, QPoint(4, 0));
    EXPECT_EQ(layout.textPos().x(), 9);
    EXPECT_EQ(layout.shadowPos().x(), 5);

    TCanvas measure;
    measure.Font().Assign(o.Font());
    // The text height is measured with the object's own font, so the expected height follows the
    // real font metrics.
    const int th = measure.TextHeight(o.Caption());
    o.SetShadowDepth(3);
    o.SetShadowOrientation(SuperText::sdDownRight);
    o.SetBounds(0, 0, 300, 200);
    // LayoutNeeded marks the layout as stale, so the next CurrentLayout works from the new bounds.
    o.LayoutNeeded();
    o.CurrentLayout();
    // A transparent object without a border takes the height 12 * (depth + text height) / 10,
    // using integer division. For example, a text height of 55 gives 12 * 58 / 10 = 69.
    EXPECT_EQ(o.Height(), 12 * (3 + th) / 10);
    // A bordered object keeps its height.
    o.SetBorderStyle(bsSingle);
    o.SetBounds(0, 0, 300, 200);
    o.LayoutNeeded();
    o.CurrentLayout();
    EXPECT_EQ(o.Height(), 200);
}

TEST_F(EffectTextFixture, CaptionIsShortenedFromItsEndNeverWrapped)
{
    TGSuperText o(&owner);
    o.SetCaption(QStringLiteral("ABCDEFGHIJ"));
    o.SetBounds(0, 0, 100, 60);
    o.CurrentLayout();
    TCanvas measure;
    measure.Font().Assign(o.Font());
    const QString shown = o.ShortenedCaption(measure, 5);
    EXPECT_TRUE(QStringLiteral("ABCDEFGHIJ").startsWith(shown));
    EXPECT_LT(shown.size(), 10);
    EXPECT_LE(measure.TextWidth(shown), 95);
    EXPECT_GT(measure.TextWidth(o.Caption().left(shown.size() + 1)), 95);
    // An empty caption paints the placeholder cross.
    o.SetCaption(QString());
    const QImage cross = Paint(o);
    // With no caption the object draws a cross, so both the corner and the centre are black.
    EXPECT_EQ(cross.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(cross.pixel(o.Width() / 2, o.Height() / 2), qRgb(0, 0, 0));
}

TEST_F(EffectTextFixture, SurfacesShadowAndOutline)
{
    TGSuperText o(&owner);
    o.SetCaption(QStringLiteral("HH"));
    o.SetOutlineStyle(psClear);
    o.SetSurfaceType(stNormal);
    o.Font().SetColor(clRed);
    o.SetShadowDepth(6);
    o.SetShadowOrientation(SuperText::sdRight);
    o.SetShadowcolor(clLime);
    QImage image = Paint(o, QSize(200, 80));
    // Exact matches are used here: clRed letters with no outline, and a clLime shadow of (0, 255,
    // 0).
    const int red = CountPixels(image, [](QRgb p) { return p == qRgb(255, 0, 0); });
    const int green = CountPixels(image, [](QRgb p) { return p == qRgb(0, 255, 0); });
    EXPECT_GT(red, 200);
    EXPECT_GT(green, 20);
    // The shadow is on the right: the rightmost green column lies right of the rightmost red one.
    int lastRed = 0, lastGreen = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == qRgb(255, 0, 0))
                lastRed = std::max(lastRed, x);
            if (image.pixel(x, y) == qRgb(0, 255, 0))
                lastGreen = std::max(lastGreen, x);
        }
    // The rightmost shadow column lies exactly 6 columns right of the rightmost letter column,
    // matching depth 6 with sdRight.
    EXPECT_EQ(lastGreen, lastRed + 6);

    // Hollow letters with outline width 0 show only their shadow.
    o.SetSurfaceType(stBrushTransparent);
    o.SetOutlineWidth(0);
    image = Paint(o, QSize(200, 80));
    EXPECT_EQ(CountPixels(image, [](QRgb p) { return p == qRgb(255, 0, 0); }), 0);
    EXPECT_GT(CountPixels(image, [](QRgb p) { return p == qRgb(0, 255, 0); }), 200);
}

TEST_F(EffectTextFixture, TransparentSurfaceMakesAClearOutlineSolidAndDropsTheTexture)
{
    TGSuperText o(&owner);
    // The image and the clear outline are set before the surface switches, so the test can see the
    // switch change both of them.
    o.SetSurfaceType(stBrushImage);
    o.SetImage(QImage(8, 8, QImage::Format_RGB32));
    o.SetOutlineStyle(psClear);
    o.SetSurfaceType(stBrushTransparent);
    EXPECT_EQ(o.OutlineStyle(), psSolid);
    EXPECT_TRUE(o.Image().Empty());
}

TEST_F(EffectTextFixture, StoredPropertiesUseTheirOwnSurfaceNames)
{
    QWidget window;
    TGBusinessCardPanel32 panel(&window);
    auto* o = new TGSuperText(&window);
    o->SetName(QStringLiteral("Component0"));
    o->SetBounds(10, 20, 142, 60);
    o->SetParentPanel(&panel);
    // At the defaults, with shadow depth 0 and no image, the stored stream carries the surface
    // values but no shadow or image entries.
    const QString dump = DumpObjectStream(TGLabelObjectFiler::WriteObjects({o}));
    for (const char* entry : {"ControlTransparent = True", "BGColor = clWhite", "Caption = 'Text'",
                              "Font.Name = 'Arial'", "FillDirection = gdRight", "GradientToColor = clYellow",
                              "GradientFromColor = clBlue", "OutlineStyle = psSolid", "SurfaceType = stGradientFill"})
        EXPECT_TRUE(dump.contains(QString::fromLatin1(entry))) << entry << "\n" << dump.toStdString();
    for (const char* absent : {"ShadowDepth", "ShadowOrientation", "Shadowcolor", "Image.Data", "LastBitmap"})
        EXPECT_FALSE(dump.contains(QString::fromLatin1(absent))) << absent;
    // Placing an effect text on the panel is enough to make the panel report effect objects.
    EXPECT_TRUE(panel.HasEffectObjects());
    const TPropertyInfo* surface = PropertyTables::Find(TGSuperText::staticMetaObject, QStringLiteral("SurfaceType"));
    ASSERT_NE(surface, nullptr);
    // The stored SurfaceType names have their own table. stBrushTransparent has ordinal 1, and
    // stBrushPattern has no entry at all.
    EXPECT_EQ(surface->Enum->Ordinal(QStringLiteral("stBrushTransparent")), 1);
    EXPECT_EQ(surface->Enum->Ordinal(QStringLiteral("stBrushPattern")), std::nullopt);

    o->SetShadowDepth(3);
    o->SetSurfaceType(stBrushTransparent);
    // This checks a round trip: write, read into a different panel, then write again. The second
    // write must match the first byte for byte.
    const QByteArray first = TGLabelObjectFiler::WriteObjects({o});
    QWidget other;
    TGBasePanel otherPanel(&other);
    const auto read = TGLabelObjectFiler(&other).ReadObjects(first, &otherPanel);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(static_cast<TGSuperText*>(read[0])->SurfaceType(), stBrushTransparent);
    EXPECT_EQ(TGLabelObjectFiler::WriteObjects(read), first);
}

TEST_F(EffectTextFixture, PrintsTheLettersOfEachSurfaceAtPrinterResolution)
{
    struct Case {
        TSurfaceType surface;
        std::function<bool(QRgb)> fill;
    };
    const Case cases[] = {
        {stGradientFill, Bluish},
        {stNormal, [](QRgb p) { return p == qRgb(255, 0, 0); }},
    };
    for (const Case& c : cases) {
        TGSuperText o(&owner);
        o.SetCaption(QStringLiteral("IIII"));
        o.SetSurfaceType(c.surface);
        o.Font().SetColor(clRed);
        o.SetShadowDepth(4);
        o.SetShadowOrientation(SuperText::sdDown);
        o.SetShadowcolor(clGreen);
        o.CurrentLayout();
        // The page is printed at 300 dpi, so each screen pixel becomes 3.125 printed pixels. A
        // 142-wide object crops to int(142 * 3.125) = 443 pixels.
        TImageReport report(300);
        report.OnPrint = [&](TBaseReport& r) { o.PrintTo(r, 1.0, 1.0); };
        ASSERT_TRUE(report.Execute());
        const QImage page = report.Pages()[0].copy(300, 300, int(o.Width() * 3.125), int(o.Height() * 3.125));
        EXPECT_GT(CountPixels(page, c.fill), 100) << int(c.surface);
        // clGreen appears on paper as exactly (0, 128, 0).
        EXPECT_GT(CountPixels(page, [](QRgb p) { return p == qRgb(0, 128, 0); }), 50) << int(c.surface);
        EXPECT_GT(CountPixels(page, [](QRgb p) { return qGray(p) < 20; }), 50) << int(c.surface);
        // Nothing of the letters outside the object.
        const QImage beyond = report.Pages()[0].copy(300 + page.width() + 2, 300, 60, page.height());
        EXPECT_EQ(CountPixels(beyond, [](QRgb p) { return p != qRgb(255, 255, 255); }), 0) << int(c.surface);
    }
}

TEST_F(EffectTextFixture, FontSizeButtonsTestTheCurrentSize)
{
    TSuperTextProperties dialog;
    TGSuperText& s = *dialog.Sample();
    s.Font().SetSize(12);
    // The step is 5 either way. Going down from 12 gives 7, and 7 refuses to go lower. Going up
    // from 148 gives 153, and 153 refuses to go higher.
    dialog.FontSizeDownClick();
    EXPECT_EQ(s.Font().Size(), 7);
    dialog.FontSizeDownClick();
    EXPECT_EQ(s.Font().Size(), 7);
    s.Font().SetSize(148);
    dialog.FontSizeUpClick();
    EXPECT_EQ(s.Font().Size(), 153);
    dialog.FontSizeUpClick();
    EXPECT_EQ(s.Font().Size(), 153);
}

TEST_F(EffectTextFixture, DialogRefitsLazilyRefusesEmptyTextAndCopiesBack)
{
    auto scripted = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs* dialogs = scripted.get();
    auto previous = Dialogs::Install(std::move(scripted));
    QWidget window;
    TGBusinessCardPanel32 panel(&window);
    auto* o = new TGSuperText(&window);
    o->SetBounds(10, 10, 142, 60);
    o->SetParentPanel(&panel);
    o->Loaded();
    QTemporaryDir dir;
    // The texture is copied under a new name, so the stored last-file path can be checked against
    // a path the test knows.
    QFile::copy(QStringLiteral(KESTRION_DATA "/bmbrush/Wood Grain.bmp"), dir.filePath(QStringLiteral("Wood.bmp")));
    // The runner stands in for showing the dialog modally. Its return value becomes the dialog's
    // result.
    TextObjectsUi::SetDialogRunner([&](QDialog& d) {
        auto& dialog = dynamic_cast<TSuperTextProperties&>(d);
        dialog.FormActivate();
        EXPECT_EQ(dialog.CaptionText->text(), QStringLiteral("Text"));
        EXPECT_TRUE(dialog.FillPanel->isVisibleTo(&dialog));
        dialog.CaptionText->clear();
        dialog.CaptionTextChange(QString());
        dialog.accept();
        // Accepting with an empty caption is refused: the result stays Rejected and an information
        // message is shown instead.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);   // still open
        EXPECT_EQ(dialogs->Texts(ScriptedDialogs::Kind::Information), QStringList{"Please enter some text"});
        dialog.CaptionText->setText(QStringLiteral("Wood"));
        dialog.CaptionTextChange(QStringLiteral("Wood"));
        // Typing only schedules a refit. Firing the timer runs it and clears the pending flag.
        EXPECT_TRUE(dialog.FitPending());
        dialog.FitTimerFire();
        EXPECT_FALSE(dialog.FitPending());
        dialog.SurfaceTypeComboChange(stBrushImage);
        EXPECT_TRUE(dialog.ImagePanel->isVisibleTo(&dialog));
        EXPECT_FALSE(dialog.Sample()->Image().Empty());   // the built-in texture
        // Only the texture browser is scripted here, and the other picker runner is left empty.
        TSuperTextProperties::SetPickerRunners(
            [&](TSuperTextBrushImageBrowser& picker) {
                picker.SelectFile(dir.filePath(QStringLiteral("Wood.bmp")));
                EXPECT_EQ(picker.SuperTextExample()->Image().Image().size(), QSize(128, 128));
                return int(QDialog::Accepted);
            },
            {});
        dialog.LoadImageButtonClick();
        // The picker runners are cleared before returning, so later tests start with none.
        TSuperTextProperties::SetPickerRunners({}, {});
        return int(QDialog::Accepted);
    });
    o->PropertiesClick();
    TextObjectsUi::SetDialogRunner({});
    Dialogs::Install(std::move(previous));
    EXPECT_EQ(o->Caption(), QStringLiteral("Wood"));
    EXPECT_EQ(o->SurfaceType(), stBrushImage);
    EXPECT_EQ(o->Image().Image().size(), QSize(128, 128));
    EXPECT_EQ(o->LastBitmapFileNameandPath(), dir.filePath(QStringLiteral("Wood.bmp")));
    EXPECT_EQ(o->PopupMenu()->actions().last()->text(), QStringLiteral("Properties"));
}

TEST_F(EffectTextFixture, SymbolSelectorListsTheCharactersFromSpace)
{
    TSuperTextGetSymbol selector;
    // The test is skipped rather than failed when no symbol font is installed.
    if (!selector.HasFonts())
        GTEST_SKIP() << "no symbol font installed";
    // There are 224 rows, one for each code from 0x20 to 0xFF. Row 33 therefore maps to 0x20 + 33
    // = 0x41.
    EXPECT_EQ(selector.SymbolList->count(), 224);
    EXPECT_EQ(selector.SymbolList->currentRow(), 0);
    selector.SymbolListClick(33);
    EXPECT_EQ(selector.Character(), 0x20 + 33);
    EXPECT_FALSE(selector.FontName().isEmpty());
}
