// Tests of shapes and lines: pixels at zoom 1 and 1.5, menus and check marks, printing in inches.
#include "objects/shapes/CardShape.h"
#include "objects/shapes/LineShape.h"
#include "objects/shapes/ShapeObjects.h"
#include "platform/Screen.h"
#include "report/ImageReport.h"
#include "support/ScriptedDialogs.h"
#include "surface/ClassRegistry.h"
#include "surface/DesignPanel.h"
#include "surface/ObjectFiler.h"
#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Background colour of every test image; any pixel that differs from it counts as painted, so the
// red pens and blue brushes used below always stand out from this gray.
constexpr QRgb kGround = 0xFF808080;
// The margin lets paint that spills past the object's box stay on the image, where Span reports it
// as an offset below 0 or past the last column or row.
constexpr int kAt = 10;   // where the object's corner lands on the test image

// Compares the exact pixel value, so antialiased or blended edge pixels also count as painted.
bool Painted(const QImage& image, int x, int y) { return image.pixel(x, y) != kGround; }

// First and last painted pixel of a row or column (relative to the object's corner), or (-1, -1).
std::pair<int, int> Span(const QImage& image, int fixed, bool row)
{
    // Scans the full image width or height, margins included, so the result also catches paint
    // outside the box; for a 25 pixel wide box at pen 1, row 12 gives (0, 24).
    int first = -1, last = -1;
    const int n = row ? image.width() : image.height();
    for (int i = 0; i < n; ++i)
        if (Painted(image, row ? i : fixed + kAt, row ? fixed + kAt : i)) {
            if (first < 0)
                first = i - kAt;
            last = i - kAt;
        }
    return {first, last};
}

// The image is the object's size plus kAt on every side, so a 25 x 25 object is painted with its
// corner at (10, 10) on a 45 x 45 gray image.
QImage PaintObject(TGGraphicControl& object)
{
    QImage image(object.Width() + 2 * kAt, object.Height() + 2 * kAt, QImage::Format_RGB32);
    image.fill(kGround);
    TCanvas canvas(&image);
    TGGraphicControl::PaintToCanvas(object, canvas, kAt, kAt);
    return image;
}

// Separators become "-" so a whole menu can be compared with one expected list.
QStringList Captions(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// Keeps the last count captions, which are the items a shape or line adds after the shared entries
// at the top of its menu.
QStringList TailCaptions(const QMenu* menu, int count)
{
    const QStringList all = Captions(menu);
    return all.mid(all.size() - count);
}

// Returns the submenu of the first action whose text matches exactly, or nullptr when no action
// has that caption or the action has no submenu.
QMenu* Submenu(const QMenu* menu, const QString& caption)
{
    for (const QAction* a : menu->actions())
        if (a->text() == caption)
            return a->menu();
    return nullptr;
}

// Texts of the checked actions in list order; the list is empty when no item matches the current
// value.
QStringList Checked(const QList<QAction*>& items)
{
    QStringList out;
    for (const QAction* a : items)
        if (a->isChecked())
            out << a->text();
    return out;
}

// Red pen, blue brush and a gray ground let each test tell outline, fill and untouched pixels
// apart by colour alone.
struct ShapeFixture : ::testing::Test {
    QObject owner;
    TBCShapes& Shape(TShapeType type, int w, int h, int penWidth)
    {
        // Each shape is created with the fixture's owner; the caller works only through the
        // returned reference.
        auto* s = new TBCShapes(&owner);
        s->SetShape(type);
        s->SetBounds(0, 0, w, h);
        s->Pen().SetColor(clRed);
        s->Pen().SetWidth(penWidth);
        s->Brush().SetColor(clBlue);
        return *s;
    }
};

} // namespace

TEST_F(ShapeFixture, RectangleFillsItsBoxAtPenOneAndInsetsAThickPen)
{
    TBCShapes& thin = Shape(stRectangle, 25, 25, 1);
    QImage image = PaintObject(thin);
    // At pen width 1 the 25 x 25 rectangle covers columns and rows 0 to 24 and nothing outside
    // them.
    EXPECT_EQ(Span(image, 12, true), std::make_pair(0, 24));
    EXPECT_EQ(Span(image, 12, false), std::make_pair(0, 24));
    EXPECT_EQ(image.pixel(kAt, kAt + 12), qRgb(255, 0, 0));          // outline
    EXPECT_EQ(image.pixel(kAt + 12, kAt + 12), qRgb(0, 0, 255));     // inside

    TBCShapes& thick = Shape(stRectangle, 25, 25, 4);
    image = PaintObject(thick);
    // The figure runs from (2, 2) to (24, 24); the outline stays inside the box.
    EXPECT_EQ(Span(image, 12, true), std::make_pair(0, 24));
    // With a 4 pixel pen the left outline covers columns 0 to 3, so column 3 is still red and
    // column 4 is the first blue fill column; column 21 lies inside the right outline.
    EXPECT_EQ(image.pixel(kAt + 3, kAt + 12), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(kAt + 4, kAt + 12), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(kAt + 21, kAt + 12), qRgb(255, 0, 0));
}

TEST_F(ShapeFixture, ZoomOneAndAHalfScalesBoxAndPen)
{
    TBCShapes& shape = Shape(stRectangle, 25, 25, 1);
    shape.SetZoomFactor(1.5f);
    ASSERT_EQ(shape.Width(), 38);   // 37.5 rounds to even
    // A pen of 1 at zoom 1.5 gives 1.5, which rounds to 2.
    EXPECT_EQ(TGLabelShapes::CanvasPenWidth(1, 1.5f), 2);
    const QImage image = PaintObject(shape);
    // Row 19 is the middle of the 38 pixel box, and the figure fills columns 0 to 37.
    EXPECT_EQ(Span(image, 19, true), std::make_pair(0, 37));
    EXPECT_EQ(image.pixel(kAt + 1, kAt + 19), qRgb(255, 0, 0));   // two pixels of outline
    EXPECT_EQ(image.pixel(kAt + 2, kAt + 19), qRgb(0, 0, 255));
}

TEST(ShapePenWidth, ZoomRules)
{
    // Label shapes raise a result below 1 to 1 only when the pen width is not 0; line shapes keep
    // the rounded value even when it becomes 0.
    EXPECT_EQ(TGLabelShapes::CanvasPenWidth(3, 1.0f), 3);
    EXPECT_EQ(TGLabelShapes::CanvasPenWidth(3, 1.5f), 4);   // 4.5 to even
    EXPECT_EQ(TGLabelShapes::CanvasPenWidth(5, 1.5f), 8);   // 7.5 to even
    EXPECT_EQ(TGLabelShapes::CanvasPenWidth(1, 0.25f), 1);  // raised to 1
    EXPECT_EQ(TGLabelShapes::CanvasPenWidth(0, 0.25f), 0);
    EXPECT_EQ(TGLineShape::CanvasPenWidth(1, 0.25f), 0);    // lines have no minimum
    EXPECT_EQ(TGLineShape::CanvasPenWidth(3, 1.5f), 4);
    // In both cases CornerSize returns its third argument, whether the box is wider or taller.
    EXPECT_EQ(TGLabelShapes::CornerSize(100, 40, 25), 25);
    EXPECT_EQ(TGLabelShapes::CornerSize(40, 100, 70), 70);
}

TEST_F(ShapeFixture, EllipseAndRoundRectLeaveTheirCornersAndTransparentLeavesTheInside)
{
    TBCShapes& ellipse = Shape(stEllipse, 40, 30, 1);
    QImage image = PaintObject(ellipse);
    // Pixel (1, 1) lies outside the ellipse, so the ellipse does not fill the corners of its box.
    EXPECT_FALSE(Painted(image, kAt + 1, kAt + 1));
    // Through the middle row and column the ellipse still reaches every edge of its 40 x 30 box:
    // columns 0 to 39 and rows 0 to 29.
    EXPECT_EQ(Span(image, 15, true), std::make_pair(0, 39));
    EXPECT_EQ(Span(image, 20, false), std::make_pair(0, 29));

    TBCShapes& round = Shape(stRoundRect, 100, 40, 1);   // corner ellipse 25 x 25
    image = PaintObject(round);
    EXPECT_FALSE(Painted(image, kAt + 2, kAt + 2));
    EXPECT_TRUE(Painted(image, kAt + 13, kAt));           // straight top edge begins after the corner
    // Pixel (4, 0) lies inside the rounded corner, so the top row stays unpainted there.
    EXPECT_FALSE(Painted(image, kAt + 4, kAt));

    round.SetTransparent(true);
    image = PaintObject(round);
    // Turning transparency on switches the brush style to bsClear, so the inside keeps the ground
    // colour while the red outline is still drawn.
    EXPECT_EQ(round.Brush().Style(), bsClear);
    EXPECT_FALSE(Painted(image, kAt + 50, kAt + 20));
    EXPECT_EQ(image.pixel(kAt + 50, kAt), qRgb(255, 0, 0));
}

TEST_F(ShapeFixture, MenuCaptionsAndCheckMarks)
{
    TBCShapes& plain = Shape(stRectangle, 25, 25, 3);
    // Loaded is called before the popup menu is read.
    plain.Loaded();
    EXPECT_EQ(TailCaptions(plain.PopupMenu(), 6),
              QStringList({"-", "Background Color", "Line Color", "Line Thickness", "-", "Transparent"}));
    // A plain rectangle adds no "Degree of Rounding" entry, and its rounding menu pointer is null.
    EXPECT_EQ(plain.RoundingMenu(), nullptr);
    QMenu* thickness = Submenu(plain.PopupMenu(), QStringLiteral("Line Thickness"));
    ASSERT_NE(thickness, nullptr);
    EXPECT_EQ(Captions(thickness).first(), "1 Point");
    EXPECT_EQ(Captions(thickness).last(), "10 Point");
    // RefreshMenu sets the check marks from the current pen width and transparency.
    plain.RefreshMenu();
    EXPECT_EQ(Checked(plain.ThicknessItems()), QStringList({"3 Point"}));
    EXPECT_FALSE(plain.TransparentItem()->isChecked());
    // Thickness item n is "n+1 Point", so index 6 sets a width of 7.
    plain.ThicknessItems()[6]->trigger();
    EXPECT_EQ(plain.Pen().Width(), 7);
    // A width of 11 matches none of the ten items, so the refresh after it leaves every thickness
    // item unchecked.
    plain.Pen().SetWidth(11);
    plain.TransparentClick();
    plain.RefreshMenu();
    EXPECT_TRUE(Checked(plain.ThicknessItems()).isEmpty());
    EXPECT_TRUE(plain.TransparentItem()->isChecked());

    TBCShapes& round = Shape(stRoundRect, 100, 40, 1);
    round.Loaded();
    EXPECT_EQ(TailCaptions(round.PopupMenu(), 2), QStringList({"-", "Degree of Rounding"}));
    // The rounding items run from 20 % to 80 % in steps of 10, so action index 3 picks 50.
    EXPECT_EQ(Captions(round.RoundingMenu()), QStringList({"20 %", "30 %", "40 %", "50 %", "60 %", "70 %", "80 %"}));
    round.RoundingMenu()->actions()[3]->trigger();
    EXPECT_EQ(round.RoundPerc(), 50);
}

TEST_F(ShapeFixture, ColourCommandsGoThroughTheColourDialog)
{
    // Scripted answers are used in order: yellow, then a cancel given as std::nullopt, then green.
    ScopedDialogs dialogs;
    TBCShapes& shape = Shape(stRectangle, 25, 25, 1);
    shape.SetTransparent(true);
    dialogs->PickColor(clYellow).PickColor(std::nullopt).PickColor(clGreen);
    // Picking a background colour on a transparent shape also turns transparency off and restores
    // a solid brush.
    shape.BackgroundColorClick();
    EXPECT_EQ(shape.Brush().Color(), clYellow);
    EXPECT_FALSE(shape.Transparent());
    EXPECT_EQ(shape.Brush().Style(), bsSolid);
    EXPECT_EQ(dialogs->Last(ScriptedDialogs::Kind::Color)->color, clBlue);   // pre-set with the brush colour
    shape.LineColorClick();   // cancelled
    EXPECT_EQ(shape.Pen().Color(), clRed);
    shape.LineColorClick();
    EXPECT_EQ(shape.Pen().Color(), clGreen);
}

// Each menu edit on a shape with a parent panel emits LabelChangedEvent once: one signal after the
// transparency toggle, three after two more edits.
TEST_F(ShapeFixture, EveryMenuEditMarksTheDesignChanged)
{
    TGBasePanel panel;
    TBCShapes& shape = Shape(stRoundRect, 60, 30, 1);
    shape.SetParentPanel(&panel);
    shape.Loaded();
    QSignalSpy changed(&panel, &TGBasePanel::LabelChangedEvent);
    shape.TransparentClick();   // toggling transparency is an edit like the others
    EXPECT_EQ(changed.count(), 1);
    // Index 1 is "2 Point" and rounding action 0 is "20 %", as checked below.
    shape.ThicknessItems()[1]->trigger();
    shape.RoundingMenu()->actions()[0]->trigger();
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(shape.Pen().Width(), 2);
    EXPECT_EQ(shape.RoundPerc(), 20);
}

TEST(LineShape, PixelsOfEachStyleWithAThickPen)
{
    QObject owner;
    TGLineShape line(&owner);
    line.SetBounds(0, 0, 30, 20);
    line.Pen().SetWidth(3);
    line.Pen().SetColor(clRed);
    // Horizontal: from (1, 1) to (29, 1), three pixels thick.
    QImage image = PaintObject(line);
    // Column 15 crosses the horizontal line at rows 0 to 2, which is three rows around y = 1.
    EXPECT_EQ(Span(image, 15, false), std::make_pair(0, 2));
    EXPECT_EQ(Span(image, 1, true).first, 0);
    EXPECT_GE(Span(image, 1, true).second, 28);   // the end lies at 29 (the canvas's cap may add a pixel)
    EXPECT_LE(Span(image, 1, true).second, 30);

    line.SetLineStyle(stVertical);
    image = PaintObject(line);
    // A vertical line with the same pen covers columns 0 to 2 on row 10.
    EXPECT_EQ(Span(image, 10, true), std::make_pair(0, 2));

    line.Pen().SetWidth(1);
    line.SetLineStyle(stAngleSlopingDown);
    image = PaintObject(line);
    // Sloping down starts at the top-left corner and leaves the top-right corner unpainted;
    // sloping up reaches (29, 1) near the top right and leaves (0, 0) empty.
    EXPECT_TRUE(Painted(image, kAt, kAt));
    EXPECT_FALSE(Painted(image, kAt + 29, kAt));
    line.SetLineStyle(stAngleSlopingUp);
    image = PaintObject(line);
    EXPECT_TRUE(Painted(image, kAt + 29, kAt + 1));
    EXPECT_FALSE(Painted(image, kAt, kAt));

    line.SetLineStyle(stHorizontal);
    line.SetZoomFactor(1.5f);
    image = PaintObject(line);
    EXPECT_EQ(Span(image, 15, false), std::make_pair(0, 1));   // width 1 x 1.5 rounds to 2
}

TEST(LineShape, MenuStylesThicknessAndStretchToEdges)
{
    QObject owner;
    TGBasePanel panel;
    // The panel size sets the edges a line is stretched to.
    panel.resize(336, 192);
    auto* line = new TGLineShape(&owner);
    line->SetParentPanel(&panel);
    line->SetBounds(40, 50, 60, 10);
    line->Loaded();
    EXPECT_EQ(TailCaptions(line->PopupMenu(), 6),
              QStringList({"-", "Style", "Color", "Line Thickness", "-", "Stretch To Edges"}));
    EXPECT_EQ(Captions(Submenu(line->PopupMenu(), QStringLiteral("Style"))),
              QStringList({"Horizontal", "Vertical", "Angled Sloping Up", "Angled Sloping Down"}));
    // Style items follow the caption order above, so index 2 is "Angled Sloping Up".
    line->StyleItems()[2]->trigger();
    EXPECT_EQ(line->LineStyle(), stAngleSlopingUp);
    line->Pen().SetWidth(2);
    line->RefreshMenu();
    EXPECT_EQ(Checked(line->StyleItems()), QStringList({"Angled Sloping Up"}));
    EXPECT_EQ(Checked(line->ThicknessItems()), QStringList({"2 Point"}));

    line->StretchToEdgesClick();   // a diagonal stays as it is
    EXPECT_EQ(line->BoundsRect(), QRect(40, 50, 60, 10));
    line->SetLineStyle(stHorizontal);
    line->StretchToEdgesClick();
    // A horizontal line is stretched only across: x becomes 0 and the width becomes the panel's
    // 336, while y and height stay the same.
    EXPECT_EQ(line->BoundsRect(), QRect(0, 50, 336, 10));
    line->SetLineStyle(stVertical);
    line->StretchToEdgesClick();
    // A vertical line is stretched only downward. The x and width set by the previous horizontal
    // stretch are kept, so after both stretches the line covers the whole panel.
    EXPECT_EQ(line->BoundsRect(), QRect(0, 0, 336, 192));
}

TEST(ShapePrinting, ShapesAndLinesLandOnTheirInches)
{
    // Object bounds are in screen pixels and are turned into inches at this resolution, so every
    // expected position below assumes 96 pixels per inch.
    ASSERT_EQ(Screen::PixelsPerInch(), 96);
    QObject owner;
    TBCShapes shape(&owner);
    shape.SetBounds(96, 48, 96, 48);   // 1 x 0.5 inch at (1, 0.5) inch on the card
    shape.Pen().SetWidth(1);           // Trunc(100 / 96) = 1 hundredth
    shape.Brush().SetColor(clBlack);
    TGLineShape line(&owner);
    line.SetBounds(0, 144, 192, 10);   // horizontal, 2 inches long, 1.5 inch down
    line.Pen().SetWidth(2);            // 0.02 inch

    // The report's page pixels are worked out here at 100 per inch: 2 inches is x = 200.
    TImageReport report(100);
    // Both objects are printed with the card corner one inch from the page's left and top; each
    // checks the device pen width right after printing, while it is still set.
    report.OnPrint = [&](TBaseReport& r) {
        shape.PrintTo(r, 1.0, 1.0);
        EXPECT_EQ(r.PenDeviceWidth(), 1);
        line.PrintTo(r, 1.0, 1.0);
        EXPECT_EQ(r.PenDeviceWidth(), 2);
    };
    ASSERT_TRUE(report.Execute());
    const QImage& page = report.Pages()[0];
    // A pixel counts as dark when its gray value is below 128.
    auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
    // Shape: 2 .. 3 inch across, 1.5 .. 2 inch down; the right and bottom edge excluded.
    EXPECT_TRUE(dark(200, 170));
    EXPECT_TRUE(dark(299, 170));
    EXPECT_FALSE(dark(300, 170));
    EXPECT_FALSE(dark(199, 170));
    // Left edge: (1 + 96 / 96) inch = x 200. Top edge: (1 + 48 / 96) inch = y 150.
    EXPECT_TRUE(dark(250, 150));
    EXPECT_TRUE(dark(250, 199));
    EXPECT_FALSE(dark(250, 200));
    // Line: y = 1 + (1 + 144) / 96 inch = 251 pixels, 2 pixels thick, from x = 100 to 300.
    int top = -1, bottom = -1;
    // At x = 150, rows 240 to 261 are scanned to find the top and bottom dark rows of the line's
    // band around 251.
    for (int y = 240; y < 262; ++y)
        if (dark(150, y)) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    EXPECT_EQ(bottom - top + 1, 2);
    EXPECT_NEAR((top + bottom) / 2.0, 251, 1);
    // The line starts at the one inch card corner, so x = 101 is dark and x = 95 is not.
    EXPECT_TRUE(dark(101, 251));
    EXPECT_FALSE(dark(95, 251));
}

TEST(ShapeRegistration, ToolsCreateTheRightShapes)
{
    // Registration adds the shape tools that the registry lookups below rely on.
    ShapeObjects::RegisterShapeObjects();
    TGClassRegistry& registry = TGClassRegistry::Instance();
    EXPECT_TRUE(registry.InheritsFrom(QStringLiteral("TBCShapes"), QStringLiteral("TGLabelShapes")));
    TGBasePanel panel;
    const struct {
        int tool;
        QString className;
    } tools[] = {{4, "TBCShapes"}, {5, "TBCShapes"}, {6, "TBCShapes"}, {7, "TGLineShape"}};
    for (const auto& t : tools) {
        const TGClassRegistry::Tool* tool = registry.ToolFor(t.tool);
        ASSERT_NE(tool, nullptr) << t.tool;
        EXPECT_EQ(tool->className, t.className);
        QObject owner;
        std::unique_ptr<TGGraphicControl> object(registry.Create(tool->className, &owner));
        ASSERT_TRUE(object);
        // prepare sets up the new object for its tool; the checks below read the shape or line
        // style it chose.
        tool->prepare(*object, panel);
        if (auto* shape = qobject_cast<TGLabelShapes*>(object.get()))
            EXPECT_EQ(shape->Shape(), t.tool == 4 ? stRectangle : t.tool == 5 ? stEllipse : stRoundRect);
        else
            EXPECT_EQ(static_cast<TGLineShape&>(*object).LineStyle(), stVertical);
    }
}

TEST(ShapeStream, ShapesAndLinesSurviveTheObjectStream)
{
    // The filer and the class registrations are installed first so that reading can create each
    // class by its stored name.
    InstallObjectFiler();
    ShapeObjects::RegisterShapeObjects();
    QObject owner;
    auto* shape = new TBCShapes(&owner);
    shape->SetName(QStringLiteral("Component0"));
    shape->SetBounds(300, 20, 80, 40);
    shape->SetShape(stRoundRect);
    shape->SetRoundPerc(40);
    shape->SetTransparent(true);
    shape->Pen().SetWidth(3);
    shape->Pen().SetColor(clNavy);
    shape->Brush().SetColor(0x123456);
    auto* line = new TGLineShape(&owner);
    line->SetName(QStringLiteral("Component1"));
    line->SetLineStyle(stAngleSlopingDown);
    line->Pen().SetStyle(psDot);

    const QByteArray bytes = TGLabelObjectFiler::WriteObjects({shape, line});
    // The written stream must begin with a fixed byte sequence and contain a second fixed run;
    // they are compared as raw bytes.
    EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("01545046300954424353686170657" "30A436F6D706F6E656E7430")));
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("044C656674032C01")));

    QWidget other;
    TGBasePanel panel(&other);
    // Reading goes through a separate filer and a panel under a different widget, so the copies
    // are new objects and not the originals.
    TGLabelObjectFiler filer(&other);
    const QList<TGGraphicControl*> read = filer.ReadObjects(bytes, &panel);
    ASSERT_EQ(read.size(), 2);
    auto* shapeCopy = qobject_cast<TBCShapes*>(read[0]);
    auto* lineCopy = qobject_cast<TGLineShape*>(read[1]);
    ASSERT_TRUE(shapeCopy && lineCopy);
    EXPECT_EQ(shapeCopy->Shape(), stRoundRect);
    EXPECT_EQ(shapeCopy->RoundPerc(), 40);
    EXPECT_TRUE(shapeCopy->Transparent());
    // Reading Transparent back also restores the clear brush style.
    EXPECT_EQ(shapeCopy->Brush().Style(), bsClear);
    EXPECT_EQ(shapeCopy->Pen().Width(), 3);
    EXPECT_EQ(shapeCopy->Pen().Color(), clNavy);
    EXPECT_EQ(lineCopy->LineStyle(), stAngleSlopingDown);
    EXPECT_EQ(lineCopy->Pen().Style(), psDot);
    // Writing the copies produces byte-for-byte the same stream, so no property is lost or changed
    // on the way.
    EXPECT_EQ(TGLabelObjectFiler::WriteObjects(read), bytes);
}
