// Tests of the circle text: the arc arithmetic, letters outside the box, bounds, the dialog's steps, drawing,
// printing and the stored properties.
#include "objects/CardObjects.h"
#include "objects/circletext/CircleText.h"
#include "objects/circletext/CircleTextDialog.h"
#include "objects/text/TextObjectsUi.h"
#include "report/ImageReport.h"
#include "support/ScriptedDialogs.h"
#include "surface/CardPanel.h"
#include "surface/ObjectFiler.h"
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

using namespace CircleTextGeometry;

namespace {

Input Square(TDegrees degrees, TDegrees start, int letters, bool mirror = false)
{
    Input in;
    in.width = in.height = 200;
    in.textHeight = 15;
    in.averageWidth = 6;
    in.degrees = degrees;
    in.startingVector = start;
    in.letters = letters;
    in.mirror = mirror;
    return in;
}

int CountInk(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

class CircleTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterCardObjects(); }
    void TearDown() override { TextObjectsUi::SetDialogRunner({}); }

    static QImage Painted(TGPCircleText& text)
    {
        QImage out(text.Width(), text.Height(), QImage::Format_RGB32);
        out.fill(Qt::white);
        TCanvas canvas(&out);
        TGGraphicControl::PaintToCanvas(text, canvas, 0, 0);
        return out;
    }

    ScopedDialogs dialogs;
};

} // namespace

TEST(CircleTextGeometryTest, SpanAndStep)
{
    struct Case {
        TDegrees degrees;
        int letters;
        int span;
        double step;
    };
    const Case cases[] = {
        {dg180, 1, 180, 180.0},      // one letter: the step is the span
        {dg270, 4, 270, 90.0},       // partial circle: n - 1 gaps
        {dg360, 5, 360, 72.0},       // full circle: n gaps
        {dg360, 6, 355, 355.0 / 6},  // more than five letters: 355 degrees
        {dg90, 3, 90, 45.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Span(c.degrees, c.letters), c.span) << c.letters;
        EXPECT_DOUBLE_EQ(Step(c.degrees, c.letters), c.step) << c.letters;
    }
}

TEST(CircleTextGeometryTest, LetterAnglesAndTurns)
{
    // One letter on a half circle starting at the left: it is also the last, at S - A, turned A*10 - 900 - S*10.
    QList<Letter> one = Letters(Square(dg180, dg180, 1));
    ASSERT_EQ(one.size(), 1);
    EXPECT_DOUBLE_EQ(one[0].angle, 0.0);
    EXPECT_EQ(one[0].escapement, 1800 - 900 - 1800 + 3600);

    // Three-quarter circle with 4 letters: steps of 90, the last exactly 270 degrees from the start.
    QList<Letter> four = Letters(Square(dg270, dg90, 4));
    ASSERT_EQ(four.size(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_DOUBLE_EQ(four[k].angle, k * 90.0 - 90.0);
    EXPECT_EQ(four[3].escapement, 900 - 900 - 2700 + 3600);

    // The defaults: full circle from the left, first letter at -180 degrees turned a quarter counter-clockwise.
    QList<Letter> circle = Letters(Square(dg360, dg180, 6));
    EXPECT_DOUBLE_EQ(circle[0].angle, -180.0);
    EXPECT_EQ(circle[0].escapement, 900);
    // r = 100 - 4 - 15 = 81 from the centre (100, 100).
    EXPECT_EQ(circle[0].anchor, QPoint(19, 100));
    // The last letter stops short of the first: 5 x 355/6 = 295.8 degrees on.
    EXPECT_NEAR(circle[5].angle + 180.0, 295.833, 0.001);

    // Mirrored: reverse order, turned half, at the full radius less 4.
    QList<Letter> mirrored = Letters(Square(dg360, dg180, 6, true));
    EXPECT_EQ(mirrored[0].character, 5);
    EXPECT_EQ(mirrored[0].escapement, 2700);
    EXPECT_EQ(mirrored[0].anchor, QPoint(4, 100));
    // A sum above 3600 turns back instead: 2700 + 1800 > 3600 gives 900; exactly 3600 stays.
    EXPECT_EQ(Letters(Square(dg360, dg360, 6, true))[0].escapement, 900);
    EXPECT_EQ(Letters(Square(dg90, dg360, 1, true))[0].escapement, 3600);
}

TEST(CircleTextGeometryTest, AnchorsOutsideTheBox)
{
    // A cell taller than the box turns the radius negative: 50 - 4 - 106 = -60. The letters on the axes then
    // fall outside the 100 x 100 box, those on the diagonals inside.
    Input in = Square(dg360, dg180, 8);
    in.width = in.height = 100;
    in.textHeight = 106;
    int inside = 0;
    for (const Letter& l : Letters(in))
        inside += QRect(0, 0, 100, 100).contains(l.anchor);
    EXPECT_EQ(inside, 4);
}

TEST(CircleTextGeometryTest, PartialCircleCentres)
{
    // dg90 from the top-left quarter: centre at (aw, height - th), radius min(width - aw, height - th) - 4 - th.
    const QList<Letter> l = Letters(Square(dg90, dg90, 2));
    EXPECT_EQ(l[0].anchor, QPoint(6, 185 - (185 - 4 - 15)));
    EXPECT_EQ(l[1].anchor, QPoint(6 + 166, 185));
}

TEST_F(CircleTextTest, DefaultsBoundsAndLettersOutside)
{
    TGPCircleText text(nullptr);
    EXPECT_EQ(QSize(text.Width(), text.Height()), QSize(142, 33));
    EXPECT_EQ(text.Caption(), "ABC DEF GHI JKL");
    EXPECT_EQ(text.StartingVector(), dg180);
    EXPECT_EQ(text.Degrees(), dg360);
    EXPECT_TRUE(text.DrawLettersAngled());
    EXPECT_TRUE(text.ControlTransparent());
    EXPECT_EQ(text.Font().Name(), "Arial");
    EXPECT_EQ(text.Font().Size(), 10);
    EXPECT_TRUE(text.Font().Style().Contains(fsBold));

    // A large font in a small box: letters whose anchors leave the box are skipped, and drawing the rest works.
    text.SetBounds(0, 0, 60, 60);
    text.Font().SetSize(48);
    const QList<Letter> visible = text.VisibleLetters(text.CanvasFont());
    EXPECT_LT(visible.size(), 15);
    for (const Letter& l : visible)
        EXPECT_TRUE(QRect(0, 0, 60, 60).contains(l.anchor));
    Painted(text);

    // A width of 0 becomes 1; nothing prints while a side is 0.
    TGBusinessCardPanel32 panel;
    auto* placed = new TGPCircleText(panel.ObjectOwner());
    placed->Loaded();
    panel.PlaceObject(placed, TRect{0, 0, 100, 100});
    placed->SetWidth(0);
    EXPECT_EQ(placed->Width(), 1);
    TGPCircleText loose(nullptr);
    loose.SetState(csReading, true);
    loose.SetWidth(0);
    TImageReport report(96);
    report.OnPrint = [&](TBaseReport& r) { loose.PrintTo(r, 0.5, 0.5); };
    ASSERT_TRUE(report.Execute());
    EXPECT_EQ(CountInk(report.Pages().front()), 0);
}

TEST_F(CircleTextTest, DrawsAngledUprightAndMirrored)
{
    TGPCircleText text(nullptr);
    text.SetBounds(0, 0, 160, 160);
    text.SetCaption("ABCDEFGH");
    const QImage angled = Painted(text);
    EXPECT_GT(CountInk(angled), 200);
    text.SetDrawLettersAngled(false);
    const QImage upright = Painted(text);
    EXPECT_NE(angled, upright);
    // Mirror needs angled letters: without them the drawing is unchanged.
    text.SetMirror(true);
    EXPECT_EQ(Painted(text), upright);
    text.SetDrawLettersAngled(true);
    EXPECT_NE(Painted(text), angled);
    // Letters sit on the ring: the centre stays empty.
    EXPECT_EQ(CountInk(angled.copy(60, 60, 40, 40)), 0);
    // Background box and border.
    text.SetControlTransparent(false);
    text.SetBGColor(0x00FFFF);
    text.SetBorderStyle(bsSingle);
    const QImage boxed = Painted(text);
    EXPECT_EQ(boxed.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(boxed.pixel(80, 80), qRgb(255, 255, 0));
}

TEST_F(CircleTextTest, PrintsTheDrawingStretchedIntoItsBox)
{
    TGPCircleText text(nullptr);
    text.SetBounds(96, 0, 96, 96);
    text.SetCaption("OOOOOOOO");
    text.SetControlTransparent(false);
    text.SetBGColor(0x0000FF);
    TImageReport report(192);
    report.OnPrint = [&](TBaseReport& r) { text.PrintTo(r, 1.0, 1.0); };
    ASSERT_TRUE(report.Execute());
    const QImage& page = report.Pages().front();
    // The box covers 2 .. 3 inches across and 1 .. 2 down, at 192 dots per inch.
    EXPECT_EQ(page.pixel(384 + 96, 192 + 4), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(384 - 4, 192 + 96), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(576 + 4, 192 + 96), qRgb(255, 255, 255));
}

TEST_F(CircleTextTest, MenuAndDialog)
{
    TGBusinessCardPanel32 panel;
    auto* text = new TGPCircleText(panel.ObjectOwner());
    text->Loaded();
    panel.PlaceObject(text, TRect{0, 0, 120, 120});
    QStringList captions;
    for (QAction* item : text->PopupMenu()->actions())
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(captions.mid(captions.lastIndexOf("Font") - 1),
              QStringList({"-", "Font", "Transparent", "Background Color", "Border", "Properties"}));
    dialogs->PickColor(TColor(0x00FF00));
    text->BackgroundColorClick();
    EXPECT_EQ(text->BGColor(), TColor(0x00FF00));
    EXPECT_FALSE(text->ControlTransparent());
    text->RefreshMenu();
    EXPECT_FALSE(text->TransparentItem()->isChecked());

    // The dialog: zoom steps, empty text, and Ok copying the sample back at zoom 1.
    TextObjectsUi::SetDialogRunner([&](QDialog& d) {
        auto& dialog = static_cast<TCircleTextProperties&>(d);
        EXPECT_EQ(dialog.DegreesBar->value(), 4);
        EXPECT_EQ(dialog.DegreesLabel->text(), "360 degrees");
        EXPECT_EQ(dialog.ZoomLabel->text(), "100%");
        QStringList zooms;
        for (int i = 0; i < 6; ++i) {
            dialog.ZoomMinusButtonClick();
            zooms << dialog.ZoomLabel->text();
        }
        EXPECT_EQ(zooms, QStringList({"90%", "80%", "70%", "60%", "50%", "50%"}));
        EXPECT_EQ(dialog.Sample->Width(), 60);
        for (int i = 0; i < 6; ++i)
            dialog.ZoomPlusButtonClick();
        EXPECT_EQ(dialog.ZoomLabel->text(), "100%");
        dialog.ZoomMinusButtonClick();
        dialog.DegreesBar->setValue(2);
        dialog.StartingAngleBar->setValue(1);
        dialog.cbMirrored->click();
        dialog.FontSizeUpClick();
        dialog.CaptionText->setText("");
        dialog.OKButtonClick();
        EXPECT_EQ(dialogs->Texts(ScriptedDialogs::Kind::Information), QStringList({"Please enter some text"}));
        dialog.CaptionText->setText("Round");
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(text->PropertiesClick());
    EXPECT_EQ(text->Caption(), "Round");
    EXPECT_EQ(text->Degrees(), dg180);
    EXPECT_EQ(text->StartingVector(), dg90);
    EXPECT_TRUE(text->Mirror());
    EXPECT_EQ(text->Font().Size(), 15);
    EXPECT_EQ(QSize(text->Width(), text->Height()), QSize(120, 120));

    // The circle text tool places a new object and opens the dialog; Cancel keeps it as it is.
    TextObjectsUi::SetDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
    panel.SetPanelState(psCircleText);
    const int count = panel.ObjectCount();
    panel.CreateObject(TRect{10, 10, 150, 60});
    ASSERT_EQ(panel.ObjectCount(), count + 1);
    EXPECT_EQ(static_cast<TGPCircleText*>(panel.Objects().last())->Caption(), "ABC DEF GHI JKL");
}

TEST_F(CircleTextTest, StoredPropertiesRoundTrip)
{
    TGBusinessCardPanel32 panel;
    auto* text = new TGPCircleText(panel.ObjectOwner());
    text->Loaded();
    panel.PlaceObject(text, TRect{0, 0, 120, 120});
    text->SetName("Component0");
    const QString dump = DumpObjectStream(TGLabelObjectFiler::WriteObjects({text}));
    QStringList names;
    for (const QString& line : dump.split('\n'))
        if (line.startsWith("  ") && line.contains(" = "))
            names << line.trimmed().section(' ', 0, 0);
    EXPECT_EQ(names.mid(names.indexOf("Unselectable") + 1),
              QStringList({"StartingVector", "Degrees", "Font.Color", "Font.Height", "Font.Name", "Font.Style",
                           "Mirror", "DrawLettersAngled", "BorderStyle", "ControlTransparent", "BGColor", "Caption"}));
    EXPECT_TRUE(dump.contains("StartingVector = dg180"));
    text->SetDegrees(dg270);
    text->SetBGColor(0x123456);
    const QByteArray first = TGLabelObjectFiler::WriteObjects({text});
    QWidget owner;
    TGBasePanel other(&owner);
    const auto read = TGLabelObjectFiler(&owner).ReadObjects(first, &other);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(static_cast<TGPCircleText*>(read.front())->Degrees(), dg270);
    EXPECT_EQ(TGLabelObjectFiler::WriteObjects(read), first);
}
