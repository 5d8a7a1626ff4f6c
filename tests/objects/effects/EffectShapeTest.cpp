// Tests of the effect shape: defaults, setters and their side effects, geometry, gradient, tiling, pixels on
// screen, printed pixels and a PDF, the stored properties and the properties dialog.
#include "objects/CardObjects.h"
#include "objects/effects/EffectShape.h"
#include "objects/effects/EffectShapeDialog.h"
#include "objects/ObjectPreview.h"
#include "objects/effects/TexturePicker.h"
#include "objects/text/TextObjectsUi.h"
#include "platform/Screen.h"
#include "report/ImageReport.h"
#include "report/ReportPrinter.h"
#include "support/ScriptedDialogs.h"
#include "surface/CardPanel.h"
#include "surface/ObjectFiler.h"
#include "surface/PropertyTable.h"
#include "widgets/ColorComboBox.h"
#include "widgets/SpinEdit.h"
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace EffectShapeGeometry;

namespace {

// The margin lets a shadow or outline that reaches the object's edge land on white inside the
// picture; At subtracts it again.
constexpr int kAt = 10;   // where the object's corner lands on a test picture

QImage PaintObject(TGGraphicControl& object)
{
    // White picture 2 x kAt larger than the object on each axis, e.g. 120 x 120 for a 100 x 100
    // shape.
    QImage image(object.Width() + 2 * kAt, object.Height() + 2 * kAt, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas(&image);
    TGGraphicControl::PaintToCanvas(object, canvas, kAt, kAt);
    return image;
}

TColor At(const QImage& image, int x, int y)
{
    // Coordinates are relative to the object's corner; the result is a TColor so it compares
    // directly with clRed, clGray and the like.
    const QRgb p = image.pixel(x + kAt, y + kAt);
    return RGBColor(qRed(p), qGreen(p), qBlue(p));
}

// A checkerboard texture of 2 x 2 cells, each `cell` pixels: red top-left, green elsewhere.
QImage Checker(int cell)
{
    // Checker(4), for instance, is 8 x 8 with red at x and y 0 to 3.
    QImage image(2 * cell, 2 * cell, QImage::Format_RGB32);
    image.fill(qRgb(0, 255, 0));
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

struct EffectShapeFixture : ::testing::Test {
    static void SetUpTestSuite() { RegisterCardObjects(); }
    // Every expected pixel position and printed size assumes one screen pixel is 1/96 inch.
    void SetUp() override { ASSERT_EQ(Screen::PixelsPerInch(), 96); }
    // Placed at 0, 0 and owned by the fixture's QObject, so it is freed with the fixture.
    TRurevArara& Make(int w, int h)
    {
        auto* o = new TRurevArara(&owner);
        o->SetBounds(0, 0, w, h);
        return *o;
    }
    QObject owner;
};

} // namespace

TEST_F(EffectShapeFixture, NewObjectIsAGradientStarWithAThinBlackOutline)
{
    // Built without SetBounds to see the default 25 x 25 size.
    TRurevArara& o = *new TRurevArara(&owner);
    EXPECT_EQ(o.Width(), 25);
    EXPECT_EQ(o.Height(), 25);
    EXPECT_EQ(o.Shape(), gstStar);
    EXPECT_EQ(o.SurfaceType(), stGradientFill);
    EXPECT_EQ(o.FillDirection(), gdUp);
    EXPECT_EQ(o.BackColor(), clRed);
    EXPECT_EQ(o.GradientToColor(), clBlue);
    EXPECT_EQ(o.ShadowOrient(), soNone);
    EXPECT_EQ(o.ShadowDepth(), 5);
    EXPECT_EQ(o.OutlineWidth(), 1);
    EXPECT_EQ(o.OutlineStyle(), psSolid);
    EXPECT_EQ(o.OutlineColor(), clBlack);
    EXPECT_EQ(o.Vectors(), 10);
    EXPECT_EQ(o.InVectorPercent(), 50);
    EXPECT_EQ(o.StartingAngle(), 90);
    EXPECT_EQ(o.RoundPerc(), 25);
    EXPECT_EQ(o.Pattern(), bsClear);
    // gdUp: the blue end at the top. Over 25 rows bands 0 .. 5 share row 0, so the row shows band 5.
    EXPECT_EQ(o.GradientBitmap().size(), QSize(25, 25));
    EXPECT_EQ(o.GradientBitmap().pixel(12, 0), qRgb(5, 0, 250));
    EXPECT_EQ(o.GradientBitmap().pixel(12, 24), qRgb(250, 0, 5));
}

TEST(EffectShapeGeometryTest, StarVerticesInAHundredPixelBox)
{
    // With outline 1 and no shadow the shape box is the whole 100 x 100.
    const WorkingRects wr = Working(100, 100, 1, 5, soNone, gstStar);
    EXPECT_EQ(wr.shape, (Box{0, 0, 100, 100}));
    const QPolygon star = StarPoints(wr.shape, {10, 50, 90});
    ASSERT_EQ(star.size(), 11);
    // Vertices alternate outer and inner radius every 360 / 10 = 36 degrees clockwise from the top
    // around the centre (50, 50): vertex 2 at 72 degrees lies 46 x sin 72 = 43.7, so 44, right and
    // 46 x cos 72 = 14.2, so 14, up, giving (94, 36).
    EXPECT_EQ(star[0], QPoint(50, 4));     // outer radius 46, straight above the centre
    EXPECT_EQ(star[1], QPoint(64, 31));    // inner radius 23 at -54 degrees
    EXPECT_EQ(star[2], QPoint(94, 36));    // clockwise
    EXPECT_EQ(star[10], star[0]);
    // Ten vertices; StarPoints adds the first one again to close the polygon, hence 11 there.
    EXPECT_EQ(FigurePoints(gstStar, wr.shape, {10, 50, 90}).size(), 10);
    // Rounding half to even: cos 60 x 46 = 23 exactly; 5 x 0.5 = 2.5 rounds to 2.
    EXPECT_EQ(StarPoints(Box{0, 0, 18, 18}, {4, 50, 0})[0], QPoint(14, 9));
}

TEST(EffectShapeGeometryTest, WorkingRectanglesPerShadowAndTheDiamondRule)
{
    struct Case {
        TShadowOrient orient;
        TGPShapeType shape;
        Box s, h;
    };
    // 60 x 40, outline 3 (b = 1, W' = 58, H' = 38), depth 5.
    const Case cases[] = {
        {soNone, gstRectangle, {1, 1, 58, 38}, {}},
        {soLowerRight, gstRectangle, {1, 1, 53, 33}, {6, 6, 58, 38}},
        {soUpperRight, gstRectangle, {1, 6, 53, 38}, {6, 1, 58, 33}},
        {soUpperLeft, gstRectangle, {6, 6, 58, 38}, {1, 1, 53, 33}},
        {soLowerLeft, gstRectangle, {6, 1, 58, 33}, {1, 6, 53, 38}},
        {soLowerRight, gstDiamond, {1, 1, 53, 38}, {6, 1, 58, 38}},
        {soUpperRight, gstDiamond, {1, 1, 53, 38}, {6, 1, 58, 38}},
        {soUpperLeft, gstDiamond, {6, 1, 58, 38}, {1, 1, 53, 38}},
        {soLowerLeft, gstDiamond, {6, 1, 58, 38}, {1, 1, 53, 38}},
    };
    for (const Case& c : cases) {
        // For soLowerRight the shape box loses the depth on its right and bottom (58 - 5 = 53, 38
        // - 5 = 33) and the shadow box is it moved 5 right and down; a diamond moves sideways only
        // and keeps rows 1 to 38 in both boxes.
        const WorkingRects wr = Working(60, 40, 3, 5, c.orient, c.shape);
        EXPECT_EQ(wr.shape, c.s) << int(c.orient) << " " << int(c.shape);
        EXPECT_EQ(wr.shadow, c.h) << int(c.orient) << " " << int(c.shape);
    }
    // Outline width 0: W' = Width + 1.
    EXPECT_EQ(Working(60, 40, 0, 5, soNone, gstRectangle).shape, (Box{0, 0, 61, 41}));
    // 5 x 1.5 = 7.5 gives 7, so the zoomed depth is not rounded half up.
    EXPECT_EQ(ZoomedDepth(5, 1.5f), 7);
}

TEST_F(EffectShapeFixture, StarParametersAreForcedAndOutOfRangeValuesIgnored)
{
    TRurevArara& o = Make(50, 50);
    o.SetShape(gstRectangle);
    o.SetVectors(4);
    o.SetStartingAngle(0);
    o.SetInVectorPercent(0);
    // Switching to the star discards the values set while it was a rectangle and forces 10
    // vectors, 90 degrees and 50 %.
    o.SetShape(gstStar);
    EXPECT_EQ(o.Vectors(), 10);
    EXPECT_EQ(o.StartingAngle(), 90);
    EXPECT_EQ(o.InVectorPercent(), 50);

    // Out-of-range values are ignored and the previous ones kept: 2 and 61 vectors are refused
    // while 60 is taken, 360 degrees is refused while 359 is taken, and 101 % and orientation 5
    // are refused.
    o.SetVectors(61);
    o.SetVectors(2);
    o.SetStartingAngle(360);
    o.SetInVectorPercent(101);
    o.SetShadowOrient(5);
    EXPECT_EQ(o.Vectors(), 10);
    EXPECT_EQ(o.StartingAngle(), 90);
    EXPECT_EQ(o.InVectorPercent(), 50);
    EXPECT_EQ(o.ShadowOrient(), soNone);
    o.SetVectors(60);
    o.SetStartingAngle(359);
    EXPECT_EQ(o.Vectors(), 60);
    EXPECT_EQ(o.StartingAngle(), 359);
}

TEST_F(EffectShapeFixture, ShadowDepthTestsTheCurrentDepth)
{
    TRurevArara& o = Make(10, 40);   // half the width is 5: the current depth 5 fits
    // The new value itself is not compared with the size: 30 passes because the depth in force, 5,
    // fits.
    o.SetShadowDepth(30);
    EXPECT_EQ(o.ShadowDepth(), 30);
    o.SetShadowDepth(3);             // 30 no longer fits half the object
    EXPECT_EQ(o.ShadowDepth(), 30);
}

TEST_F(EffectShapeFixture, TransparentSurfaceDropsShadowAndPatternAndMakesAClearOutlineSolid)
{
    TRurevArara& o = Make(40, 40);
    o.SetShadowOrient(soLowerRight);
    o.SetOutlineStyle(psClear);
    o.SetPattern(bsCross);
    // A texture is set under the texture surface so the transparent switch has one to clear.
    o.SetSurfaceType(stBrushImage);
    o.SetImage(Checker(4));
    // One setter call resets four properties; a caller who wants a shadow or a clear outline on a
    // transparent shape must set them afterwards.
    o.SetSurfaceType(stBrushTransparent);
    EXPECT_EQ(o.ShadowOrient(), soNone);
    EXPECT_EQ(o.Pattern(), bsClear);
    EXPECT_EQ(o.OutlineStyle(), psSolid);
    EXPECT_TRUE(o.Image().Empty());
}

TEST_F(EffectShapeFixture, GradientBandsFollowMulDiv)
{
    // 512 pixels wide, so each of the 256 bands spans exactly 2 pixels.
    TRurevArara& o = Make(512, 10);
    o.SetBackColor(clBlack);
    o.SetGradientToColor(clWhite);
    o.SetFillDirection(gdRight);
    for (int i : {0, 1, 100, 254, 255}) {
        // Band i spans x = 2i, 2i + 1 and has grey level i.
        EXPECT_EQ(o.GradientBitmap().pixel(2 * i, 5), qRgb(i, i, i)) << i;
        EXPECT_EQ(o.GradientBitmap().pixel(2 * i + 1, 9), qRgb(i, i, i)) << i;
    }
    // Band edges over a length that 256 does not divide: MulDiv rounds to nearest.
    EXPECT_EQ(EffectSurface::BandEdge(1, 100), 0);
    EXPECT_EQ(EffectSurface::BandEdge(2, 100), 1);
    EXPECT_EQ(EffectSurface::BandEdge(256, 100), 100);
    // gdLeft reverses the run: the start colour, black, ends up at the right.
    o.SetFillDirection(gdLeft);
    EXPECT_EQ(o.GradientBitmap().pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(o.GradientBitmap().pixel(511, 0), qRgb(0, 0, 0));
}

TEST_F(EffectShapeFixture, ResizeRebuildsTheGradientButKeepsTheSolidBitmap)
{
    TRurevArara& o = Make(40, 30);
    // GradientBuilds counts rebuilds, so the checks below can tell a rebuild from reuse.
    const int builds = o.GradientBuilds();
    o.SetBounds(5, 7, 40, 30);                       // a move keeps the picture
    EXPECT_EQ(o.GradientBuilds(), builds);
    PaintObject(o);                                  // so does a repaint
    EXPECT_EQ(o.GradientBuilds(), builds);
    // A size change rebuilds exactly once, at the new size.
    o.SetBounds(5, 7, 60, 50);
    EXPECT_EQ(o.GradientBuilds(), builds + 1);
    EXPECT_EQ(o.GradientBitmap().size(), QSize(60, 50));

    // The pattern surface paints from the solid bitmap, built at the current 60 x 50 and not
    // resized when the object grows.
    o.SetSurfaceType(stBrushPattern);
    o.SetBackColor(clGreen);
    EXPECT_EQ(o.SolidBitmap().size(), QSize(60, 50));
    o.SetBounds(5, 7, 130, 110);
    EXPECT_EQ(o.SolidBitmap().size(), QSize(60, 50));
    // A rectangle with a clear outline, so (125, 105) lies inside the fill with no edge drawn
    // there.
    o.SetShape(gstRectangle);
    o.SetOutlineStyle(psClear);
    const QImage image = PaintObject(o);
    EXPECT_EQ(At(image, 125, 105), clGreen);         // the old bitmap tiles over the grown object
}

TEST_F(EffectShapeFixture, TextureTilesAreTwiceAsLargeAtZoomTwo)
{
    TRurevArara& o = Make(40, 40);
    o.SetShape(gstRectangle);
    o.SetOutlineStyle(psClear);
    o.SetSurfaceType(stBrushImage);
    o.SetImage(Checker(4));
    QImage image = PaintObject(o);
    EXPECT_EQ(At(image, 1, 1), clRed);
    EXPECT_EQ(At(image, 5, 1), clLime);
    // Checker(4) repeats every 8 pixels: x 1 and 9 are red, x 5 is green.
    EXPECT_EQ(At(image, 9, 1), clRed);               // repeated every 8 pixels
    o.SetZoomFactor(2.0f);
    // Zoom scales the bounds, 40 to 80.
    ASSERT_EQ(o.Width(), 80);
    image = PaintObject(o);
    // The tiles double to 16 pixels: x and y 7 are still in the red cell 0 to 7, x 9 falls in
    // green and x 17 starts the next red cell.
    EXPECT_EQ(At(image, 7, 7), clRed);
    EXPECT_EQ(At(image, 9, 1), clLime);
    EXPECT_EQ(At(image, 17, 1), clRed);              // repeated every 16 pixels
}

TEST_F(EffectShapeFixture, PaintsShadowFillAndOutlineInOrder)
{
    // With the default depth 5 the shape box is 0 to 95 and the shadow box 5 to 100.
    TRurevArara& o = Make(100, 100);
    o.SetShadowOrient(soLowerRight);
    o.SetShadowColor(clGray);
    o.SetShape(gstRectangle);
    o.SetSurfaceType(stBrushPattern);
    o.SetBackColor(clYellow);
    const QImage image = PaintObject(o);
    // S = (0, 0, 95, 95) outlined black, H = (5, 5, 100, 100) behind it.
    EXPECT_EQ(At(image, 0, 50), clBlack);
    EXPECT_EQ(At(image, 94, 50), clBlack);
    EXPECT_EQ(At(image, 50, 50), clYellow);
    EXPECT_EQ(At(image, 97, 50), clGray);
    EXPECT_EQ(At(image, 99, 50), clBlack);            // the shadow's own black edge
    // Below the shape box but left of the shadow box, which starts at x 5, so nothing is painted
    // there.
    EXPECT_EQ(At(image, 2, 97), RGBColor(255, 255, 255));

    // A diamond's shadow is shifted to the side only, both figures full height.
    // S = (0, 0, 95, 100), H = (5, 0, 100, 100).
    o.SetShape(gstDiamond);
    const QImage diamond = PaintObject(o);
    EXPECT_EQ(At(diamond, 47, 0), clBlack);     // top vertex of S on row 0
    EXPECT_EQ(At(diamond, 47, 99), clBlack);    // bottom vertex of S on row 99 (H' - 1)
    EXPECT_EQ(At(diamond, 52, 0), clBlack);     // the shadow's top vertex, 5 pixels to the right
    EXPECT_EQ(At(diamond, 97, 50), clGray);     // the shadow shows right of S only
    // Near the top-left corner, outside the slopes of both diamonds.
    EXPECT_EQ(At(diamond, 20, 10), clWhite);
}

TEST_F(EffectShapeFixture, StarVertexZeroAndTheGradientOnScreen)
{
    TRurevArara& o = Make(100, 100);
    o.SetBackColor(clBlack);
    o.SetGradientToColor(clWhite);
    o.SetFillDirection(gdDown);
    o.SetOutlineStyle(psClear);
    const QImage image = PaintObject(o);
    // Black to white downwards, so the grey level grows with the row.
    EXPECT_EQ(At(image, 50, 5), RGBColor(14, 14, 14));   // row 5 holds bands 13 and 14 (MulDiv edges)
    // The tip is at row 4 (outer radius 46 in a 100-pixel box), so row 3 stays white.
    EXPECT_EQ(At(image, 50, 3), clWhite);             // above vertex 0: nothing drawn
    EXPECT_EQ(At(image, 20, 20), clWhite);            // outside the star
}

TEST_F(EffectShapeFixture, AssignCopiesEverythingButTheTexturePath)
{
    TRurevArara& a = Make(70, 50);
    a.SetShape(gstTriangleUp);
    a.SetSurfaceType(stBrushImage);
    a.SetImage(Checker(3));
    a.SetOutlineWidth(4);
    a.SetShadowOrient(soUpperLeft);
    a.SetRoundPerc(40);
    a.SetLastBitmapFileNameandPath(QStringLiteral("/x/y.bmp"));
    TRurevArara& b = Make(10, 10);
    // Assign copies the size too: b goes from 10 x 10 to 70 x 50.
    b.Assign(a);
    EXPECT_EQ(b.Width(), 70);
    EXPECT_EQ(b.Height(), 50);
    EXPECT_EQ(b.Shape(), gstTriangleUp);
    EXPECT_EQ(b.SurfaceType(), stBrushImage);
    // Checker(3) is 6 x 6, so the texture's pixels came across, not just a flag.
    EXPECT_EQ(b.Image().Image().size(), QSize(6, 6));
    EXPECT_EQ(b.OutlineWidth(), 4);
    EXPECT_EQ(b.ShadowOrient(), soUpperLeft);
    EXPECT_EQ(b.RoundPerc(), 40);
    // The path the texture came from is not copied.
    EXPECT_TRUE(b.LastBitmapFileNameandPath().isEmpty());
}

// ---------------------------------------------------------------- printing

namespace {

// The shape printed at (1, 1) inch on a page of the given resolution.
QImage PrintedPage(TRurevArara& o, double dpi)
{
    TImageReport report(dpi);
    // Each page is drawn by the shape placed at one inch right and one inch down.
    report.OnPrint = [&](TBaseReport& r) { o.PrintTo(r, 1.0, 1.0); };
    EXPECT_TRUE(report.Execute());
    return report.Pages()[0];
}

// The alpha bits are forced to opaque so comparisons with qRgb values do not depend on the page's
// alpha channel.
QRgb PagePixel(const QImage& page, int x, int y) { return page.pixel(x, y) | 0xFF000000u; }

} // namespace

TEST_F(EffectShapeFixture, PrintsTheGradientOverTheObjectsOwnArea)
{
    // 96 pixels is one inch at 96 per inch, so at 300 dpi the object spans pixels 300 to 599.
    TRurevArara& o = Make(96, 96);   // one inch
    o.SetShape(gstRectangle);
    o.SetOutlineStyle(psClear);
    o.SetBackColor(clRed);
    o.SetGradientToColor(clBlue);
    o.SetFillDirection(gdDown);
    const QImage page = PrintedPage(o, 300);
    // The object covers 300 .. 599 on both axes; the first band is the start colour, the last the end colour.
    EXPECT_EQ(PagePixel(page, 450, 300), qRgb(255, 0, 0));
    // The last row shows band 254 as on screen (band 255 covers the extra row outside the clip).
    EXPECT_EQ(PagePixel(page, 450, 599), qRgb(1, 0, 254));
    // Just below the object's last row, so it must be white.
    EXPECT_EQ(PagePixel(page, 450, 601), qRgb(255, 255, 255));
    EXPECT_EQ(PagePixel(page, 298, 450), qRgb(255, 255, 255));
}

TEST_F(EffectShapeFixture, PrintsTheShadowTextureAndOutline)
{
    TRurevArara& o = Make(96, 96);
    o.SetShape(gstEllipse);
    o.SetShadowOrient(soLowerLeft);
    o.SetShadowColor(clGreen);
    o.SetSurfaceType(stBrushImage);
    // Checker(8) repeats every 16 pixels counted from the object's corner, not from the shape box:
    // x 50 is 2 into a tile (red) and x 58 is 10 into it (green).
    o.SetImage(Checker(8));
    o.SetOutlineWidth(2);
    const QImage page = PrintedPage(o, 96);
    // At 96 dpi the page shows the screen's pixels: the card at 96, 96.
    // S = (6, 0, 96, 91): the texture at its top-left tile starts red at the object's corner.
    EXPECT_EQ(PagePixel(page, 96 + 50, 96 + 4), qRgb(255, 0, 0));      // (50, 4): (2, 4) in a tile -> red
    EXPECT_EQ(PagePixel(page, 96 + 58, 96 + 4), qRgb(0, 255, 0));      // (58, 4) -> green
    // clGreen is (0, 128, 0); at x 3 the point lies in the shadow box, which starts at x 1, left
    // of the shape box, which starts at x 6.
    EXPECT_EQ(PagePixel(page, 96 + 3, 96 + 50), qRgb(0, 128, 0));      // shadow visible on the left only
    EXPECT_EQ(PagePixel(page, 96 + 93, 96 + 50), qRgb(0, 0, 0));       // the outline on the right edge
}

TEST_F(EffectShapeFixture, PrintsToPdfWithTheStarTipAboveItsCentre)
{
    QTemporaryDir dir;
    TRurevArara& o = Make(192, 192);
    // Start and end colours are both black, so every dark pixel belongs to the star.
    o.SetBackColor(clBlack);
    o.SetGradientToColor(clBlack);
    o.SetOutlineStyle(psClear);
    TReportPrinter printer;
    printer.OutputFileName = dir.filePath(QStringLiteral("star.pdf"));
    printer.SetPaperSize(1);
    printer.OnPrint = [&](TBaseReport& r) { o.PrintTo(r, 1.0, 1.0); };
    ASSERT_TRUE(printer.Execute());
    QProcess p;
    // pdftoppm renders the PDF at 96 per inch, so page pixels match screen pixels: the 192-pixel
    // object spans 96 to 287 and its centre column is 96 + 96 = 192.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), printer.OutputFileName, dir.filePath("page")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    // Centre (96, 96) of the object, outer radius 92: the tip at (96, 4) + the card corner (96, 96).
    int top = -1;
    // Scans the centre column downwards from the object's top for the first dark pixel.
    for (int y = 96; y < 288 && top < 0; ++y)
        if (qGray(page.pixel(192, y)) < 128)
            top = y;
    // One pixel of slack for the rasteriser's edge.
    EXPECT_NEAR(top, 96 + 4, 1);
    EXPECT_LT(qGray(page.pixel(192, 192)), 128);
    // (116, 116) lies between the star's points, so it stays light.
    EXPECT_GT(qGray(page.pixel(96 + 20, 96 + 20)), 128);
}

// ---------------------------------------------------------------- stream

TEST_F(EffectShapeFixture, WritesAllItsPropertiesAndReadsItsOwnSurfaceNames)
{
    QWidget window;
    TGBusinessCardPanel32 panel(&window);
    auto* o = new TRurevArara(&window);
    o->SetName(QStringLiteral("Component0"));
    o->SetBounds(10, 20, 60, 40);
    o->SetParentPanel(&panel);
    // DumpObjectStream turns the bytes into text lines of the form "Name = value" that the loop
    // searches.
    QString dump = DumpObjectStream(TGLabelObjectFiler::WriteObjects({o}));
    for (const char* name : {"BackColor = clRed", "FillDirection = gdUp", "ForeColor = clBlack",
                             "GradientToColor = clBlue", "InVectorPercent = 50", "OutlineColor = clBlack",
                             "OutlineStyle = psSolid", "OutlineWidth = 1", "Pattern = bsClear", "RoundPerc = 25",
                             "ShadowColor = clBlack", "ShadowDepth = 5", "ShadowOrient = soNone",
                             "Shape = gstStar", "StartingAngle = 90", "SurfaceType = stGradientFill",
                             "Vectors = 10"})
        EXPECT_TRUE(dump.contains(QString::fromLatin1(name))) << name << "\n" << dump.toStdString();
    // No texture is set yet, so no image is written; the source path is never written at all.
    EXPECT_FALSE(dump.contains(QStringLiteral("Image.Data")));
    EXPECT_FALSE(dump.contains(QStringLiteral("LastBitmap")));
    EXPECT_TRUE(panel.HasEffectObjects());

    const TPropertyInfo* surface = PropertyTables::Find(TRurevArara::staticMetaObject, QStringLiteral("SurfaceType"));
    ASSERT_NE(surface, nullptr);
    // Ordinals come from the shape's own surface names: stBrushTransparent is 0 and stNormal is
    // not one of them.
    EXPECT_EQ(surface->Enum->Ordinal(QStringLiteral("stBrushTransparent")), 0);
    EXPECT_EQ(surface->Enum->Ordinal(QStringLiteral("stNormal")), std::nullopt);

    // A texture travels as "Image.Data" and comes back with its BMP bytes unchanged.
    o->SetSurfaceType(stBrushImage);
    TBitmap texture;
    QString error;
    ASSERT_TRUE(TextureFiles::Load(QStringLiteral(KESTRION_DATA "/bmbrush/Marble.bmp"), &texture, &error))
        << error.toStdString();
    o->SetImage(texture);
    o->SetLastBitmapFileNameandPath(QStringLiteral("/textures/Marble.bmp"));
    const QByteArray first = TGLabelObjectFiler::WriteObjects({o});
    QFile file(QStringLiteral(KESTRION_DATA "/bmbrush/Marble.bmp"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The stored bytes hold the BMP file verbatim.
    EXPECT_TRUE(first.contains(file.readAll()));
    QWidget other;
    // Read onto a plain TGBasePanel, not a card panel.
    TGBasePanel otherPanel(&other);
    const auto read = TGLabelObjectFiler(&other).ReadObjects(first, &otherPanel);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(TGLabelObjectFiler::WriteObjects(read), first);
}

// ---------------------------------------------------------------- dialog

TEST_F(EffectShapeFixture, DialogEditsASampleAndOkCopiesItBack)
{
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // Install hands back the previous handler, restored after the dialog has run.
    auto previous = Dialogs::Install(std::move(dialogs));
    QWidget window;
    TGBusinessCardPanel32 panel(&window);
    auto* o = new TRurevArara(&window);
    o->SetBounds(10, 10, 80, 60);
    o->SetParentPanel(&panel);
    o->Loaded();
    // After Loaded, Properties is the last entry of the object's menu.
    EXPECT_EQ(o->PopupMenu()->actions().last()->text(), QStringLiteral("Properties"));

    QTemporaryDir dir;
    // Copied into a test-owned folder so the recorded path is one the test can compare exactly at
    // the end.
    QFile::copy(QStringLiteral(KESTRION_DATA "/bmbrush/Water.bmp"), dir.filePath(QStringLiteral("Water.bmp")));
    TextObjectsUi::SetDialogRunner([&](QDialog& d) {
        auto& dialog = dynamic_cast<TRurevAraraProperties&>(d);
        dialog.FormActivate();
        // The sample takes the object's width, 80.
        EXPECT_EQ(dialog.Sample()->Width(), 80);
        EXPECT_TRUE(dialog.StarPanel->isVisibleTo(&dialog));
        EXPECT_TRUE(dialog.FillPanel->isVisibleTo(&dialog));
        EXPECT_FALSE(dialog.ImagePanel->isVisibleTo(&dialog));
        dialog.ShapeComboChange(gstDiamond);
        EXPECT_FALSE(dialog.StarPanel->isVisibleTo(&dialog));
        // Both colour combos follow the one change.
        dialog.BackGroundColorChange(clNavy);
        EXPECT_EQ(dialog.BackGroundColorCombo->Selected(), clNavy);
        EXPECT_EQ(dialog.BackGroundColorCombo2->Selected(), clNavy);
        dialog.SurfaceTypeComboChange(stBrushImage);
        EXPECT_TRUE(dialog.ImagePanel->isVisibleTo(&dialog));
        // Stands in for the texture browser: picks the copied file and accepts.
        TRurevAraraProperties::SetPickerRunner([&](TGBrushImageBrowser& picker) {
            picker.SelectFile(dir.filePath(QStringLiteral("Water.bmp")));
            EXPECT_FALSE(picker.ExampleRurevArara()->Image().Empty());
            EXPECT_EQ(picker.ExampleRurevArara()->SurfaceType(), stBrushImage);
            return int(QDialog::Accepted);
        });
        dialog.LoadImageButtonClick();
        TRurevAraraProperties::SetPickerRunner({});
        // Away from Texture and back: the texture comes back.
        dialog.SurfaceTypeComboChange(stGradientFill);
        EXPECT_TRUE(dialog.Sample()->Image().Empty());
        dialog.SurfaceTypeComboChange(stBrushImage);
        EXPECT_EQ(dialog.Sample()->Image().Image().size(), QSize(128, 128));
        return int(QDialog::Accepted);
    });
    o->PropertiesClick();
    TextObjectsUi::SetDialogRunner({});
    Dialogs::Install(std::move(previous));
    EXPECT_EQ(o->Shape(), gstDiamond);
    EXPECT_EQ(o->BackColor(), clNavy);
    EXPECT_EQ(o->SurfaceType(), stBrushImage);
    EXPECT_EQ(o->Image().Image().size(), QSize(128, 128));
    EXPECT_EQ(o->LastBitmapFileNameandPath(), dir.filePath(QStringLiteral("Water.bmp")));
    // The dialog did not change the object's size.
    EXPECT_EQ(o->Width(), 80);
}

TEST_F(EffectShapeFixture, ToolsCreateBothEffectObjectsAndCancelKeepsTheFirstValues)
{
    QWidget window;
    TGBusinessCardPanel32 panel(&window);
    panel.resize(336, 192);
    int opened = 0;
    TextObjectsUi::SetDialogRunner([&](QDialog&) {
        ++opened;
        return int(QDialog::Rejected);
    });
    panel.SetPanelState(psRurevArara);
    // A 100 x 70 box, so the shape is created 100 wide.
    panel.CreateObject(TRect{20, 20, 120, 90});
    panel.SetPanelState(psSuperText);
    panel.CreateObject(TRect{20, 100, 200, 150});
    TextObjectsUi::SetDialogRunner({});
    // One dialog per created object; both were rejected, yet both objects stay with their first
    // values.
    EXPECT_EQ(opened, 2);
    ASSERT_EQ(panel.ObjectCount(), 2);
    const auto* shape = dynamic_cast<TRurevArara*>(panel.Objects()[0]);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Shape(), gstStar);
    EXPECT_EQ(shape->Width(), 100);
    EXPECT_EQ(panel.Objects()[1]->ClassName(), QStringLiteral("TGSuperText"));
    EXPECT_TRUE(panel.HasEffectObjects());
}

TEST_F(EffectShapeFixture, AHugeObjectFromAFileBuildsNoPictureAndStillPaintsAndPrints)
{
    TRurevArara& o = Make(100000, 100000);
    // At 100 000 pixels square no gradient bitmap is built; the solid one below is skipped as
    // well.
    EXPECT_TRUE(o.GradientBitmap().isNull());
    o.SetShape(gstDiamond);
    o.SetSurfaceType(stBrushPattern);
    EXPECT_TRUE(o.SolidBitmap().isNull());
    o.SetSurfaceType(stBrushImage);
    // Checker(1) is 2 x 2 with red only at (0, 0).
    o.SetImage(Checker(1));
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas(&image);
    TGGraphicControl::PaintToCanvas(o, canvas, 0, 0);   // the 1-pixel tiles are only drawn where visible
    // The diamond's top vertex sits near x 50 000, so a point near the corner is outside it.
    EXPECT_EQ(image.pixel(20, 21), qRgb(255, 255, 255));   // outside the diamond
    o.SetShape(gstRectangle);
    image.fill(Qt::white);
    TGGraphicControl::PaintToCanvas(o, canvas, 0, 0);
    // Inside the rectangle: x 20 is even and y 21 is odd, which is a green cell of the 2 x 2 tile.
    EXPECT_EQ(image.pixel(20, 21), qRgb(0, 255, 0));
    o.SetSurfaceType(stGradientFill);
    // 9600 pixels is 100 inches at 96 per inch; at 10 dpi that is 1000 pixels on the page.
    o.SetBounds(0, 0, 9600, 9600);                      // 100 inches: printed without composing a picture
    const QImage page = PrintedPage(o, 10);
    EXPECT_FALSE(page.isNull());
}

TEST_F(EffectShapeFixture, DialogSampleScrollsWhenTheShapeIsLargerThanItsBox)
{
    for (const QSize size : {QSize(80, 60), QSize(400, 300)}) {
        TRurevArara shape(nullptr);
        shape.SetBounds(0, 0, size.width(), size.height());
        TRurevAraraProperties dialog;
        dialog.Sample()->Assign(shape);
        dialog.FormActivate();
        const QWidget* view = dialog.ScrollBox1;
        constexpr int kBox = 130;   // the sample box
        // The view grows past the 130-pixel box only for the 400 x 300 shape; 80 x 60 fits.
        const bool larger = view->width() > kBox || view->height() > kBox;
        EXPECT_EQ(larger, size.width() > 100) << size.width();
        if (larger) {
            // When larger, the view is at least the shape's size, so scrolling can reach every
            // part of it.
            EXPECT_GE(view->width(), size.width());
            EXPECT_GE(view->height(), size.height());
        }
    }
}
