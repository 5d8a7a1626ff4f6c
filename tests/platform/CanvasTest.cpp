// Pixel tests of TCanvas: figure edges, thick pens, corners, polygons, text cells, escapement, XOR and pattern fills.
#include "platform/Canvas.h"
#include <QImage>
#include <climits>
#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Background colour every test image starts with; pixels expected untouched are compared with it.
constexpr TColor kGround = clWhite;

// A white RGB32 image, 60 by 60 unless a size is given, so any drawn pixel differs from the
// ground.
QImage Blank(int w = 60, int h = 60)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Converts a pixel to TColor so expectations can use clBlack, clYellow and the like.
TColor At(const QImage& image, int x, int y) { return QColorToColor(QColor(image.pixel(x, y))); }

// Bounding box of the pixels that are not white.
QRect InkBox(const QImage& image)
{
    // Unites a 1 by 1 rectangle per non-white pixel; an all-white image gives an empty QRect,
    // since uniting with an empty rectangle yields the other one.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    return box;
}

// One pixel that must hold a given colour after a figure is drawn.
struct PixelExpect {
    int x, y;
    TColor color;
};

// A rectangle from (x1, y1) to (x2, y2) drawn with the given pen width, plus the pixels it must
// produce.
struct FigureCase {
    const char* name;
    int penWidth;
    int x1, y1, x2, y2;
    std::vector<PixelExpect> pixels;
};

class FigureTest : public ::testing::TestWithParam<FigureCase> {};

} // namespace

// The rectangle excludes its right and bottom edge; a thick pen through the inset rule (hw = pw div 2,
// right = Width - pw + 1 + hw) still covers exactly the box.
TEST_P(FigureTest, RectangleCoversExpectedPixels)
{
    const FigureCase& c = GetParam();
    QImage image = Blank();
    {
        // The braces end the canvas before any pixel is read back.
        TCanvas canvas(&image);
        canvas.Pen().SetWidth(c.penWidth);
        canvas.Brush().SetColor(clYellow);
        canvas.Rectangle(c.x1, c.y1, c.x2, c.y2);
    }
    for (const PixelExpect& p : c.pixels)
        EXPECT_EQ(At(image, p.x, p.y), p.color) << c.name << " at " << p.x << "," << p.y;
    // Every case ends with ink from pixel 0 to pixel 24: pen 1 from (0,0) to (25,25), pen 4 from
    // (2,2) to (24,24) and pen 3 from (1,1) to (24,24).
    EXPECT_EQ(InkBox(image), QRect(0, 0, 25, 25)) << c.name;
}

// Each case checks the outline corners in black, the inside in yellow and, where listed, ground
// just outside the box.
INSTANTIATE_TEST_SUITE_P(Canvas, FigureTest, ::testing::Values(
    FigureCase{"pen1", 1, 0, 0, 25, 25,
               {{0, 0, clBlack}, {24, 0, clBlack}, {0, 24, clBlack}, {24, 24, clBlack}, {1, 1, clYellow},
                {23, 23, clYellow}, {25, 25, kGround}, {25, 0, kGround}}},
    FigureCase{"pen4", 4, 2, 2, 24, 24,
               {{0, 0, clBlack}, {3, 3, clBlack}, {24, 24, clBlack}, {21, 21, clBlack}, {4, 4, clYellow},
                {20, 20, clYellow}, {12, 0, clBlack}, {25, 12, kGround}}},
    FigureCase{"pen3", 3, 1, 1, 24, 24,
               {{0, 0, clBlack}, {2, 2, clBlack}, {3, 3, clYellow}, {24, 24, clBlack}, {22, 22, clBlack},
                {21, 21, clYellow}}}));

TEST(Canvas, ClearPenFillsOnePixelLess)
{
    QImage image = Blank();
    TCanvas canvas(&image);
    canvas.Pen().SetStyle(psClear);
    canvas.Brush().SetColor(clRed);
    // With no outline the brush covers 0 to 23, one pixel less each way than the 25 by 25 ink of
    // an outlined rectangle.
    canvas.Rectangle(0, 0, 25, 25);
    EXPECT_EQ(InkBox(image), QRect(0, 0, 24, 24));
}

TEST(Canvas, RoundRectCornersStayOpen)
{
    QImage image = Blank();
    TCanvas canvas(&image);
    canvas.Brush().SetColor(clYellow);
    // Corners rounded with 20 by 20 ellipses: the corner pixels stay ground, edge midpoints carry
    // the black outline and (6,6) is already inside the fill.
    canvas.RoundRect(0, 0, 41, 41, 20, 20);
    EXPECT_EQ(InkBox(image), QRect(0, 0, 41, 41));
    EXPECT_EQ(At(image, 0, 0), kGround);
    EXPECT_EQ(At(image, 2, 2), kGround);
    EXPECT_EQ(At(image, 40, 40), kGround);
    EXPECT_EQ(At(image, 20, 0), clBlack);
    EXPECT_EQ(At(image, 0, 20), clBlack);
    EXPECT_EQ(At(image, 40, 20), clBlack);
    EXPECT_EQ(At(image, 6, 6), clYellow);
}

TEST(Canvas, EllipseIsInscribedInTheBox)
{
    QImage image = Blank();
    TCanvas canvas(&image);
    canvas.Brush().SetColor(clYellow);
    canvas.Ellipse(0, 0, 25, 25);
    // The ellipse touches each edge of the 25 by 25 box at its midpoint, column or row 12, and
    // leaves the corner area at (1,1) empty.
    EXPECT_EQ(InkBox(image), QRect(0, 0, 25, 25));
    EXPECT_EQ(At(image, 12, 0), clBlack);
    EXPECT_EQ(At(image, 0, 12), clBlack);
    EXPECT_EQ(At(image, 24, 12), clBlack);
    EXPECT_EQ(At(image, 12, 24), clBlack);
    EXPECT_EQ(At(image, 12, 12), clYellow);
    EXPECT_EQ(At(image, 1, 1), kGround);
}

TEST(Canvas, PolygonFillModes)
{
    // A pentagram: its centre is inside with the winding rule, outside with the alternate rule.
    const QPolygon star{{30, 2}, {48, 56}, {2, 22}, {58, 22}, {12, 56}};
    // The centre (30,32) lies in the middle pentagon that the star's edges wind round twice, so
    // only the winding rule fills it; (30,10) is in a tip crossed once and is filled either way.
    for (TFillMode mode : {fmWinding, fmAlternate}) {
        QImage image = Blank();
        TCanvas canvas(&image);
        canvas.Pen().SetStyle(psClear);
        canvas.Brush().SetColor(clBlue);
        canvas.SetPolyFillMode(mode);
        canvas.Polygon(star);
        EXPECT_EQ(At(image, 30, 32), mode == fmWinding ? clBlue : kGround);
        EXPECT_EQ(At(image, 30, 10), clBlue);
    }
}

TEST(Canvas, LineExcludesLastPixel)
{
    QImage image = Blank();
    TCanvas canvas(&image);
    canvas.MoveTo(0, 5);
    canvas.LineTo(10, 5);
    canvas.MoveTo(3, 10);
    canvas.LineTo(3, 20);
    // Each LineTo leaves out its end point: x 0 to 9 on row 5 and y 10 to 19 in column 3, giving a
    // union of 10 by 15 from (0,5).
    EXPECT_EQ(InkBox(image), QRect(0, 5, 10, 15));
    EXPECT_EQ(At(image, 9, 5), clBlack);
    EXPECT_EQ(At(image, 10, 5), kGround);
    EXPECT_EQ(At(image, 3, 19), clBlack);
    EXPECT_EQ(At(image, 3, 20), kGround);
}

TEST(Canvas, OriginAndClipAreLogical)
{
    QImage image = Blank();
    TCanvas canvas(&image);
    canvas.SetOrigin(10, 20);
    // The clip is given in logical coordinates after the origin moved, so the 30 by 30 fill lands
    // only on device pixels 10 to 14 and 20 to 24.
    canvas.ClipRect(0, 0, 5, 5);
    canvas.Brush().SetColor(clRed);
    canvas.FillRect(QRect(0, 0, 30, 30));
    EXPECT_EQ(InkBox(image), QRect(10, 20, 5, 5));
    // Pixel reads logical coordinates, so (0,0) is device pixel (10,20).
    EXPECT_EQ(canvas.Pixel(0, 0), clRed);
}

TEST(Canvas, TextRectDrawsClippedAtCellTopLeft)
{
    QImage image = Blank(120, 60);
    TCanvas canvas(&image);
    canvas.Font().SetName(QStringLiteral("Arial"));
    canvas.Font().SetSize(20);
    canvas.Font().SetColor(clBlack);
    canvas.Brush().SetStyle(bsClear);
    const QRect cell(10, 10, 30, 12);
    // The text starts at the cell's top-left corner; six W's at 20 points are wider and taller
    // than the 30 by 12 cell.
    canvas.TextRect(cell, 10, 10, QStringLiteral("WWWWWW"));
    const QRect ink = InkBox(image);
    EXPECT_FALSE(ink.isEmpty());
    EXPECT_TRUE(cell.contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    EXPECT_EQ(ink.right(), cell.right());    // the text is wider than the cell: cut at its right edge
    EXPECT_EQ(ink.bottom(), cell.bottom());  // and at its bottom
}

TEST(Canvas, OpaqueTextFillsItsCell)
{
    QImage image = Blank(120, 60);
    TCanvas canvas(&image);
    canvas.Font().SetName(QStringLiteral("Arial"));
    canvas.Font().SetSize(10);
    canvas.Brush().SetColor(clYellow);
    canvas.TextOut(5, 5, QStringLiteral("Hi"));
    // An opaque brush fills exactly the text cell, TextWidth by TextHeight from (5,5).
    EXPECT_EQ(InkBox(image), QRect(5, 5, canvas.TextWidth(QStringLiteral("Hi")), canvas.TextHeight(QStringLiteral("Hi"))));
    EXPECT_EQ(canvas.TextHeight(QStringLiteral("Hi")), 15);   // Arial 10 pt at 96 pixels per inch
}

TEST(Canvas, EscapementRotatesCounterClockwiseAboutTheCellCorner)
{
    struct Case { int escapement; QRect allowed; };
    const QPoint o(60, 60);
    const int w = 40, h = 20;   // generous bounds of the text cell
    // Escapement is in tenths of a degree; each case gives the box the text must stay in when
    // turned about (60,60) counter-clockwise.
    const Case cases[] = {
        {0, QRect(o.x(), o.y(), w, h)},
        {900, QRect(o.x(), o.y() - w, h, w)},
        {1800, QRect(o.x() - w, o.y() - h, w, h)},
        {2700, QRect(o.x() - h, o.y(), h, w)},
    };
    for (const Case& c : cases) {
        QImage image = Blank(120, 120);
        TCanvas canvas(&image);
        canvas.Font().SetName(QStringLiteral("Arial"));
        canvas.Font().SetSize(10);
        canvas.Font().SetColor(clBlack);
        canvas.Font().SetEscapement(c.escapement);
        canvas.Brush().SetStyle(bsClear);
        canvas.TextOut(o.x(), o.y(), QStringLiteral("LLLL"));
        const QRect ink = InkBox(image);
        // One pixel of slack each way for rounding of the turned glyphs.
        EXPECT_TRUE(c.allowed.adjusted(-1, -1, 1, 1).contains(ink)) << c.escapement;
        const bool upright = c.escapement == 0 || c.escapement == 1800;
        // At 0 and 180 degrees the text runs across, so the ink is wider than tall; at 90 and 270
        // it is taller than wide.
        EXPECT_EQ(ink.width() > ink.height(), upright) << c.escapement;
    }
}

TEST(Canvas, XorDottedRectangleTwiceRestoresThePicture)
{
    QImage image = Blank();
    // A picture where neighbouring pixels differ, so an XOR that left a pixel as it was would
    // show.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 4, (x ^ y) & 0xFF));
    const QImage before = image.copy();
    {
        TCanvas canvas(&image);
        canvas.DrawXorDottedRect(QRect(5, 7, 30, 20));
        EXPECT_NE(image, before);
        // The first dot inverts all three colour channels; the pixel after it is a gap and stays
        // as it was.
        EXPECT_EQ(image.pixel(5, 7), before.pixel(5, 7) ^ 0x00FFFFFF);
        EXPECT_EQ(image.pixel(6, 7), before.pixel(6, 7));
        // Drawing the same rectangle again inverts the same pixels back.
        canvas.DrawXorDottedRect(QRect(5, 7, 30, 20));
    }
    EXPECT_EQ(image, before);
}

TEST(Canvas, PatternGridDots)
{
    struct Case { std::array<quint8, 8> rows; std::vector<QPoint> dots; std::vector<QPoint> clear; };
    const Case cases[] = {
        {{0xFF, 0xFF, 0xDD, 0xFF, 0xFF, 0xFF, 0xDD, 0xFF}, {{2, 2}, {6, 2}, {2, 6}, {10, 10}}, {{3, 2}, {4, 4}}},
        {{0xFF, 0xFF, 0xDF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {{2, 2}, {10, 2}, {2, 10}}, {{6, 2}, {6, 6}}},
    };
    for (const Case& c : cases) {
        QImage image = Blank(24, 24);
        TCanvas canvas(&image);
        // Each case lists pixels that must take the green and pixels that must stay white; the
        // dots listed past column or row 8 show the 8 by 8 pattern repeats across the image.
        canvas.FillPatternAnd(image.rect(), c.rows, RGBColor(0, 128, 0), clWhite);
        for (const QPoint& p : c.dots)
            EXPECT_EQ(At(image, p.x(), p.y()), RGBColor(0, 128, 0)) << p.x() << "," << p.y();
        for (const QPoint& p : c.clear)
            EXPECT_EQ(At(image, p.x(), p.y()), clWhite) << p.x() << "," << p.y();
    }
}

TEST(Canvas, PenModesXorAndNotXor)
{
    QImage image = Blank();
    TCanvas canvas(&image);
    canvas.Brush().SetStyle(bsClear);
    canvas.Pen().SetColor(clWhite);
    canvas.Pen().SetMode(pmXor);
    // A white pen XORed onto white gives black; the second identical rectangle turns it white
    // again.
    canvas.Rectangle(0, 0, 10, 10);
    EXPECT_EQ(At(image, 0, 0), clBlack);
    canvas.Rectangle(0, 0, 10, 10);
    EXPECT_EQ(At(image, 0, 0), clWhite);
    canvas.Pen().SetColor(clBlack);
    canvas.Pen().SetMode(pmNotXor);
    // NotXor with black onto white inverts the XOR result, giving black on the outline at (9,9).
    canvas.Rectangle(0, 0, 10, 10);
    EXPECT_EQ(At(image, 9, 9), clBlack);
}

// The dot style inks pixels 0 and 6 of the line and leaves pixel 3 as ground.
TEST(Canvas, DottedPenLeavesGaps)
{
    QImage image = Blank();
    TCanvas canvas(&image);
    canvas.Pen().SetStyle(psDot);
    canvas.MoveTo(0, 0);
    canvas.LineTo(12, 0);
    EXPECT_EQ(At(image, 0, 0), clBlack);
    EXPECT_EQ(At(image, 3, 0), kGround);
    EXPECT_EQ(At(image, 6, 0), clBlack);
}

TEST(Canvas, StretchDrawCopiesPixels)
{
    QImage source(2, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(255, 0, 0));
    source.setPixel(1, 0, qRgb(0, 0, 255));
    QImage image = Blank();
    TCanvas canvas(&image);
    // Stretching a 2 by 1 source to 20 by 10 makes each source pixel a 10 by 10 block: red up to
    // column 19, blue from column 20.
    canvas.StretchDraw(QRect(10, 10, 20, 10), source);
    EXPECT_EQ(At(image, 10, 10), clRed);
    EXPECT_EQ(At(image, 19, 19), clRed);
    EXPECT_EQ(At(image, 20, 10), clBlue);
    EXPECT_EQ(InkBox(image), QRect(10, 10, 20, 10));
}

TEST(Font, SizeAndHeightFollowPixelsPerInch)
{
    TFont font;
    font.SetPixelsPerInch(96);
    font.SetSize(10);
    // 10 points at 96 pixels per inch and 8 points at 120 both give a height of -13, negative as a
    // pixel height for the characters.
    EXPECT_EQ(font.Height(), -13);
    EXPECT_EQ(font.Size(), 10);
    font.SetPixelsPerInch(120);
    font.SetSize(8);
    EXPECT_EQ(font.Height(), -13);
    int changes = 0;
    font.OnChange = [&] { ++changes; };
    font.SetStyle({fsBold, fsItalic});
    // Setting the same style twice fires OnChange only once.
    font.SetStyle({fsBold, fsItalic});
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(font.ToQFont().bold());
}

TEST(Canvas, HatchAndPatternBrushes)
{
    QImage image = Blank(16, 16);
    TCanvas canvas(&image);
    canvas.Brush().SetStyle(bsHorizontal);
    canvas.Brush().SetColor(clRed);
    canvas.FillRect(QRect(0, 0, 16, 16));
    int red = 0;
    for (int y = 0; y < 16; ++y)
        red += At(image, 3, y) == clRed;
    EXPECT_GT(red, 0);
    // A horizontal hatch leaves ground between its lines, so column 3 is neither all red nor all
    // ground.
    EXPECT_LT(red, 16);   // lines with the ground between them

    QImage pattern(8, 8, QImage::Format_RGB32);
    pattern.fill(Qt::white);
    pattern.setPixel(1, 1, qRgb(0, 0, 255));
    QImage patterned = Blank(16, 16);
    TCanvas second(&patterned);
    second.Brush().SetBitmap(pattern);
    // After moving the origin by (3,3) the blue pattern pixel still falls on device (1,1) and
    // (9,9), so the 8 by 8 pattern tiles from device pixel 0.
    second.SetOrigin(3, 3);   // the pattern stays aligned with the device, not the origin
    second.FillRect(QRect(-3, -3, 16, 16));
    EXPECT_EQ(At(patterned, 1, 1), clBlue);
    EXPECT_EQ(At(patterned, 9, 9), clBlue);
    EXPECT_EQ(At(patterned, 4, 4), clWhite);
}

TEST(Canvas, KeepsThePaintersOwnTransform)
{
    QImage image = Blank(20, 20);
    QPainter painter(&image);
    // The canvas keeps the painter's scale of 2: logical rectangle (0,1,2,2) moved by origin (1,0)
    // becomes (1,1,2,2), then device (2,2,4,4).
    painter.scale(2, 2);
    TCanvas canvas(&painter);
    canvas.SetOrigin(1, 0);
    canvas.Brush().SetColor(clRed);
    canvas.FillRect(QRect(0, 1, 2, 2));
    painter.end();
    EXPECT_EQ(InkBox(image), QRect(2, 2, 4, 4));
}

// Height 0 is the default size; heights far beyond any card stay drawable pixel sizes (no Qt warning).
TEST(Font, ZeroAndExtremeHeightsGiveValidPixelSizes)
{
    TFont font;
    font.SetPixelsPerInch(96);
    // Each case pairs a stored height with the pixel size expected: 0 gives 11, 1 and -1 give 1,
    // both integer extremes stop at 16384 and -20 gives 20.
    const std::pair<int, int> cases[] = {{0, 11}, {-1, 1}, {1, 1}, {INT_MIN, 16384}, {INT_MAX, 16384}, {-20, 20}};
    for (const auto& [height, pixels] : cases) {
        font.SetHeight(height);
        EXPECT_EQ(font.ToQFont().pixelSize(), pixels) << height;
    }
}
