// Tests of Windows metafile playback: mapping into a target, fills, text, bitmaps, saved states, clipping and bad input.
#include "WmfBuilder.h"
#include "graphics/WmfPlayer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// The colours are full-alpha ARGB, because the render image is ARGB32 filled with opaque white and
// pixel() returns alpha too.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kGreen = 0xFF00FF00;

// Writes a generated file into the seed folder named by KESTRION_METAFILE_SEEDS (for the fuzz corpus).
void KeepSeed(const QString& name, const QByteArray& bytes)
{
    const QString folder = qEnvironmentVariable("KESTRION_METAFILE_SEEDS");
    // Without the variable nothing is written, so the tests never depend on the seed folder.
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/") + name + QStringLiteral(".wmf"));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Renders onto an opaque white ARGB32 image of the given size. A null target means the whole
// image. ok receives Play's result and the error text is dropped.
QImage Render(const QByteArray& bytes, QSize size, QRectF target = {}, bool* ok = nullptr)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QString error;
    const bool played = WmfPlayer::Play(painter, bytes, target.isNull() ? QRectF(QPointF(0, 0), size) : target, &error);
    // The painter is ended before the image is returned, so all drawing is finished first.
    painter.end();
    if (ok)
        *ok = played;
    return image;
}

// A red square on the left and a blue ellipse on the right of a 1000 x 500 anisotropic window.
QByteArray ShapesPicture()
{
    WmfBuilder b;
    b.setMapMode(8).setWindowOrg(0, 0).setWindowExt(1000, 500);
    // The pen, red brush and blue brush become objects 0, 1 and 2 in creation order, which is why
    // the selects use those indices.
    b.pen(5, 0, 0).select(0);
    b.brush(0xFF0000).select(1).rectangle(0, 0, 500, 500);
    b.brush(0x0000FF).select(2).ellipse(600, 100, 900, 400);
    // The box equals the window, at 1000 units per inch, so the natural size is 96 x 48 at 96 dpi.
    return b.bytes(QRect(0, 0, 1000, 500), 1000);
}

TEST(WmfPlayer, PlaceableShapesScaleIntoTheTarget)
{
    const QByteArray wmf = ShapesPicture();
    KeepSeed(QStringLiteral("shapes"), wmf);
    struct Case {
        QRectF target;
        QPoint red, blue, white;
    };
    // First case: a scale of 0.2 puts the square at x 0..100 and the ellipse at x 120..180, so x
    // 105 is the gap. Second case: a scale of 0.1 offset by 20 puts the square at 20..70 and the
    // ellipse at 80..110, with 73 in the gap. Third case: x is stretched by 0.4 and y by 0.2,
    // putting the square at 0..200 and the ellipse at 240..360.
    const Case cases[] = {
        {QRectF(0, 0, 200, 100), {50, 50}, {150, 50}, {105, 50}},
        {QRectF(20, 10, 100, 50), {45, 35}, {95, 35}, {73, 35}},
        {QRectF(0, 0, 400, 100), {100, 50}, {300, 50}, {210, 50}},
    };
    for (const Case& c : cases) {
        bool ok = false;
        const QImage image = Render(wmf, QSize(400, 120), c.target, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(image.pixel(c.red), kRed) << c.target.width();
        EXPECT_EQ(image.pixel(c.blue), kBlue) << c.target.width();
        EXPECT_EQ(image.pixel(c.white), kWhite) << c.target.width();
        // A 200-wide target at x 0 is probed at pixel (202, 2). The 400-wide case reaches the
        // image edge and is skipped.
        if (c.target.right() + 2 < image.width()) { // nothing outside the target
            EXPECT_EQ(image.pixel(int(c.target.right()) + 2, int(c.target.top()) + 2), kWhite);
        }
    }
}

TEST(WmfPlayer, IsotropicMappingKeepsTheAspect)
{
    // A 100 x 50 window in a square picture: isotropic fills the top half, anisotropic stretches over all.
    for (int mode : {7, 8}) {
        WmfBuilder b;
        b.setMapMode(mode).setWindowExt(100, 50).pen(5, 0, 0).select(0).brush(0xFF0000).select(1);
        b.rectangle(0, 0, 100, 50);
        // A 100 x 100 box at 96 units per inch renders 100 pixels square. Keeping the 2:1 aspect
        // maps the 100 x 50 window onto the top 100 x 50 pixels only.
        const QImage image = Render(b.bytes(QRect(0, 0, 100, 100), 96), QSize(100, 100));
        EXPECT_EQ(image.pixel(50, 25), kRed) << mode;
        EXPECT_EQ(image.pixel(50, 75), mode == 7 ? kWhite : kRed) << mode;
    }
}

// A pentagram: its centre is inside for winding fill and outside for alternate fill.
TEST(WmfPlayer, PolygonFillModes)
{
    for (int mode : {1, 2}) {
        WmfBuilder b;
        b.setMapMode(8).setWindowExt(100, 100).pen(5, 0, 0).select(0).brush(0x00FF00).select(1);
        b.record(0x0106, {mode});
        // A point count of 5 is followed by five (x, y) pairs taken in star order, so the edges
        // cross around the centre.
        b.record(0x0324, {5, 50, 0, 79, 90, 2, 35, 98, 35, 21, 90});
        const QByteArray wmf = b.bytes(QRect(0, 0, 100, 100), 96);
        KeepSeed(QStringLiteral("pentagram%1").arg(mode), wmf);
        const QImage image = Render(wmf, QSize(100, 100));
        EXPECT_EQ(image.pixel(50, 50), mode == 2 ? kGreen : kWhite) << "mode " << mode;
        EXPECT_EQ(image.pixel(50, 15), kGreen) << "a point of the star, mode " << mode;
        EXPECT_EQ(image.pixel(5, 95), kWhite);
    }
}

TEST(WmfPlayer, PolyPolygonDrawsEveryPolygon)
{
    WmfBuilder b;
    b.setMapMode(8).setWindowExt(100, 100).pen(5, 0, 0).select(0).brush(0x0000FF).select(1);
    // There are 2 polygons of 4 and 3 points: the square (0,0)-(40,40) and the triangle (60,60),
    // (100,60), (100,100). The point (90, 70) lies in the triangle and (50, 50) in neither shape.
    b.record(0x0538, {2, 4, 3, 0, 0, 40, 0, 40, 40, 0, 40, 60, 60, 100, 60, 100, 100});
    const QImage image = Render(b.bytes(QRect(0, 0, 100, 100), 96), QSize(100, 100));
    EXPECT_EQ(image.pixel(20, 20), kBlue);
    EXPECT_EQ(image.pixel(90, 70), kBlue);
    EXPECT_EQ(image.pixel(50, 50), kWhite);
}

// Bounding box of the pixels of one colour.
QRect Extent(const QImage& image, QRgb colour)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(WmfPlayer, TextPositionAlignmentAndColour)
{
    struct Case {
        int align;
        int x, y;
    };
    // TA_TOP|TA_LEFT, TA_RIGHT, TA_BASELINE|TA_CENTER.
    const Case cases[] = {{0, 20, 20}, {2, 180, 20}, {24 | 6, 100, 60}};
    for (const Case& c : cases) {
        WmfBuilder b;
        b.setMapMode(8).setWindowExt(200, 100).textColor(0x0000FF).bkMode(1).textAlign(c.align);
        // With the window mapped 1:1 onto the 200 x 100 picture, the -30 font height is 30 pixels,
        // and the ink of "HH" must measure between 15 and 30 rows.
        b.font(-30, "Liberation Sans", 700).select(0).textOut(c.x, c.y, "HH");
        const QByteArray wmf = b.bytes(QRect(0, 0, 200, 100), 96);
        KeepSeed(QStringLiteral("text%1").arg(c.align), wmf);
        const QRect ink = Extent(Render(wmf, QSize(200, 100)), kBlue);
        ASSERT_FALSE(ink.isEmpty()) << c.align;
        EXPECT_GT(ink.height(), 15) << c.align;
        EXPECT_LT(ink.height(), 30) << c.align;
        if (c.align == 0) {
            // With top-left alignment the ink starts near x 22 and a little below y 20, since
            // capital letters leave room above them in the cell.
            EXPECT_NEAR(ink.left(), 22, 3);
            EXPECT_NEAR(ink.top(), 20 + 30 * 0.2, 5);    // cap height below the cell top
        } else if (c.align == 2) {
            EXPECT_NEAR(ink.right(), 178, 3);
        } else {
            EXPECT_NEAR(ink.center().x(), 100, 2);
            // With baseline alignment at y 60 the letters end on row 59, the row just above the
            // baseline.
            EXPECT_NEAR(ink.bottom(), 59, 2);             // standing on the baseline
        }
    }
}

TEST(WmfPlayer, OpaqueExtTextOutFillsItsRectangleAndSpacingIsHonoured)
{
    WmfBuilder b;
    // The background colour record's words 0x00FF, 0 form COLORREF 0x000000FF, which is red.
    b.setMapMode(8).setWindowExt(200, 100).textColor(0x000000).record(0x0201, {0x00FF, 0x0000}); // background red
    b.font(-20, "Liberation Sans").select(0);
    QByteArray p;
    // The words are y 10, x 10, character count 2, the options, and the rectangle 0, 0, 60, 40.
    // They are followed by the text and one advance per character.
    for (int w : {10, 10, 2, 2 /* ETO_OPAQUE */, 0, 0, 60, 40})
        WmfBuilder::appendWord(p, std::uint16_t(w));
    p.append("II");
    for (int dx : {100, 10})
        WmfBuilder::appendWord(p, std::uint16_t(dx));
    b.raw(0x0A32, p);
    const QImage image = Render(b.bytes(QRect(0, 0, 200, 100), 96), QSize(200, 100));
    EXPECT_EQ(image.pixel(55, 35), kRed);   // inside the opaque rectangle
    EXPECT_EQ(image.pixel(65, 45), kWhite); // outside it
    // The second letter sits 100 units to the right of the first.
    const QRect ink = Extent(image, 0xFF000000);
    EXPECT_GT(ink.width(), 95);
}

QVector<QRgb> Quadrants() { return {kRed, kGreen, kBlue, kWhite}; }

TEST(WmfPlayer, StretchDibInEveryDepth)
{
    for (int bpp : {1, 4, 8, 24, 32}) {
        // One bit can index only two colours, so the 1-bit case uses red and blue only.
        const QVector<QRgb> pixels = bpp == 1 ? QVector<QRgb>{kRed, kBlue, kBlue, kRed} : Quadrants();
        QByteArray p;
        WmfBuilder::appendDword(p, 0x00CC0020);
        // The usage word is followed by source height, width, y and x (2, 2, 0, 0), then
        // destination height, width, y and x (100, 100, 0, 0). Each source pixel becomes a 50 x 50
        // block.
        for (int w : {0 /* DIB_RGB_COLORS */, 2, 2, 0, 0, 100, 100, 0, 0})
            WmfBuilder::appendWord(p, std::uint16_t(w));
        p.append(WmfBuilder::Dib(2, 2, bpp, pixels));
        WmfBuilder b;
        b.setMapMode(8).setWindowExt(100, 100).raw(0x0F43, p);
        const QByteArray wmf = b.bytes(QRect(0, 0, 100, 100), 96);
        KeepSeed(QStringLiteral("dib%1").arg(bpp), wmf);
        const QImage image = Render(wmf, QSize(100, 100));
        // Dib takes pixels top-down, so indices 0 to 3 are the top-left, top-right, bottom-left
        // and bottom-right blocks.
        EXPECT_EQ(image.pixel(25, 25), pixels[0]) << bpp;
        EXPECT_EQ(image.pixel(75, 25), pixels[1]) << bpp;
        EXPECT_EQ(image.pixel(25, 75), pixels[2]) << bpp;
        EXPECT_EQ(image.pixel(75, 75), pixels[3]) << bpp;
    }
}

// StretchDIB with negative destination extents and a source partly off the bitmap: mirrored, and only the
// part on the bitmap drawn, where it belongs.
TEST(WmfPlayer, StretchDibMirroredAndClippedSource)
{
    struct Case {
        const char* name;
        int destX, destY, destW, destH, srcX, srcY, srcW, srcH;
        QRgb topLeft, bottomRight;   // at (25, 25) and (75, 75)
    };
    // Negative extents flip the picture. Both flips put the source's bottom-right (white) at the
    // top-left. A 4-pixel-wide source maps 25 pixels per source column, so (25, 25) shows column 1
    // (green) and the right half stays white. A source of pixel (1, 0) alone fills everything
    // green.
    const Case cases[] = {
        {"mirrored both ways", 100, 100, -100, -100, 0, 0, 2, 2, kWhite, kRed},
        {"mirrored vertically", 0, 100, 100, -100, 0, 0, 2, 2, kBlue, kGreen},
        {"source wider than the bitmap", 0, 0, 100, 100, 0, 0, 4, 2, kGreen, kWhite},
        {"one-pixel source", 0, 0, 100, 100, 1, 0, 1, 1, kGreen, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray p;
        WmfBuilder::appendDword(p, 0x00CC0020);
        for (int w : {0, c.srcH, c.srcW, c.srcY, c.srcX, c.destH, c.destW, c.destY, c.destX})
            WmfBuilder::appendWord(p, std::uint16_t(w));
        p.append(WmfBuilder::Dib(2, 2, 24, Quadrants()));
        WmfBuilder b;
        b.setMapMode(8).setWindowExt(100, 100).raw(0x0F43, p);
        const QImage image = Render(b.bytes(QRect(0, 0, 100, 100), 96), QSize(100, 100));
        EXPECT_EQ(image.pixel(25, 25), c.topLeft);
        EXPECT_EQ(image.pixel(75, 75), c.bottomRight);
    }
}

TEST(WmfPlayer, DibBitBltAndPatBlt)
{
    QByteArray p;
    WmfBuilder::appendDword(p, 0x00CC0020);
    // The words are source y and x (0, 0), size 2 x 2 and destination y and x (10, 10). The copy
    // is unscaled, so (10, 10) is the red pixel and (11, 11) the white one.
    for (int w : {0, 0, 2, 2, 10, 10})
        WmfBuilder::appendWord(p, std::uint16_t(w));
    p.append(WmfBuilder::Dib(2, 2, 24, Quadrants()));
    WmfBuilder b;
    b.setMapMode(8).setWindowExt(100, 100).brush(0x00FF00).select(0);
    // The raster op is given as two words, low word first, followed by height 20, width 30, y 50
    // and x 60, so the fill covers x 60..90 and y 50..70.
    b.record(0x061D, {0x0021, 0x00F0, 20, 30, 50, 60}); // PATCOPY at (60, 50), 30 x 20
    b.raw(0x0940, p);
    const QImage image = Render(b.bytes(QRect(0, 0, 100, 100), 96), QSize(100, 100));
    EXPECT_EQ(image.pixel(10, 10), kRed);
    EXPECT_EQ(image.pixel(11, 11), kWhite);
    EXPECT_EQ(image.pixel(75, 60), kGreen);
    EXPECT_EQ(image.pixel(95, 60), kWhite);
}

TEST(WmfPlayer, SaveAndRestoreDc)
{
    WmfBuilder b;
    b.setMapMode(8).setWindowExt(100, 100).pen(5, 0, 0).select(0).brush(0xFF0000).select(1);
    b.record(0x001E, {});                                       // SaveDC
    // The blue brush is object 2. The clip words 50, 100, 0, 0 are bottom, right, top, left, so
    // they keep y 0..50.
    b.brush(0x0000FF).select(2).record(0x0416, {50, 100, 0, 0}); // blue brush, clip to the top half
    b.rectangle(0, 0, 50, 100);
    // Restoring with -1 returns to the state saved just before, which brings back the red brush
    // and the unclipped area.
    b.record(0x0127, {-1});                                     // RestoreDC
    b.rectangle(50, 0, 100, 100);
    const QByteArray wmf = b.bytes(QRect(0, 0, 100, 100), 96);
    KeepSeed(QStringLiteral("savedc"), wmf);
    const QImage image = Render(wmf, QSize(100, 100));
    EXPECT_EQ(image.pixel(25, 25), kBlue);
    EXPECT_EQ(image.pixel(25, 75), kWhite); // clipped while saved
    EXPECT_EQ(image.pixel(75, 25), kRed);   // brush restored
    EXPECT_EQ(image.pixel(75, 75), kRed);   // clip restored
}

TEST(WmfPlayer, ClipRectangles)
{
    struct Case {
        std::uint16_t function; // IntersectClipRect or ExcludeClipRect
        QRgb inside, outside;
    };
    for (const Case& c : {Case{0x0416, kRed, kWhite}, Case{0x0415, kWhite, kRed}}) {
        WmfBuilder b;
        b.setMapMode(8).setWindowExt(100, 100).pen(5, 0, 0).select(0).brush(0xFF0000).select(1);
        // The words are bottom 60, right 60, top 20, left 20. (40, 40) is inside that rectangle
        // and (10, 80) outside.
        b.record(c.function, {60, 60, 20, 20});
        b.rectangle(0, 0, 100, 100);
        const QImage image = Render(b.bytes(QRect(0, 0, 100, 100), 96), QSize(100, 100));
        EXPECT_EQ(image.pixel(40, 40), c.inside);
        EXPECT_EQ(image.pixel(10, 80), c.outside);
    }
}

TEST(WmfPlayer, RegionClipAndFill)
{
    // A region of one scan with two rectangles: (10..30) and (60..90) across rows 10..50.
    QByteArray region;
    for (int w : {0, 6, 0, 0, 0, 1, 0, 10, 10, 90, 50, 4, 10, 50, 10, 30, 60, 90, 4})
        WmfBuilder::appendWord(region, std::uint16_t(w));
    WmfBuilder b;
    b.setMapMode(8).setWindowExt(100, 100).brush(0x00FF00);
    // The brush and the region are objects 0 and 1 in creation order. FillRegion names both by
    // index without any select.
    b.raw(0x06FF, region);
    b.record(0x0228, {1, 0}); // FillRegion(region 1, brush 0)
    const QImage image = Render(b.bytes(QRect(0, 0, 100, 100), 96), QSize(100, 100));
    EXPECT_EQ(image.pixel(20, 30), kGreen);
    EXPECT_EQ(image.pixel(75, 30), kGreen);
    EXPECT_EQ(image.pixel(45, 30), kWhite);
    EXPECT_EQ(image.pixel(20, 70), kWhite);
}

TEST(WmfPlayer, PaletteIndexColours)
{
    WmfBuilder b;
    b.setMapMode(8).setWindowExt(100, 100).pen(5, 0, 0).select(0);
    QByteArray palette;
    for (int w : {0x300, 2})
        WmfBuilder::appendWord(palette, std::uint16_t(w));
    palette.append(QByteArray::fromHex("0000ff00" "00ff0000"));
    // raw() counts the palette as an object, so the pen, palette and brush get indices 0, 1 and 2.
    // The test expects palette entry 1 to come out green.
    b.raw(0x00F7, palette).record(0x0234, {1}).record(0x0035, {});
    // The colour words 1 and 0x0100 form COLORREF 0x01000001, the palette index form named in the
    // comment.
    b.record(0x02FC, {0, 1, 0x0100, 0}).select(2); // brush with PALETTEINDEX(1)
    b.rectangle(0, 0, 100, 100);
    const QImage image = Render(b.bytes(QRect(0, 0, 100, 100), 96), QSize(100, 100));
    EXPECT_EQ(image.pixel(50, 50), kGreen);
}

TEST(WmfPlayer, HatchedBrushBackgroundFollowsTheMode)
{
    for (int mode : {1, 2}) { // transparent, opaque
        WmfBuilder b;
        b.setMapMode(8).setWindowExt(100, 100).pen(5, 0, 0).select(0).record(0x0201, {0x00FF, 0}).bkMode(mode);
        b.brush(0x0000FF, 2, 4).select(1).rectangle(0, 0, 100, 100); // HS_CROSS
        const QImage image = Render(b.bytes(QRect(0, 0, 100, 100), 96), QSize(100, 100));
        const QRect blue = Extent(image, kBlue);
        EXPECT_GT(blue.width(), 80) << mode;
        // In opaque mode the gaps between hatch lines take the red background and no white is
        // left. In transparent mode the gaps stay white and no red appears.
        EXPECT_EQ(Extent(image, kRed).isEmpty(), mode == 1) << mode;
        EXPECT_EQ(Extent(image, kWhite).isEmpty(), mode == 2) << mode;
    }
}

TEST(WmfPlayer, ShippedBackgroundArtPlays)
{
    // Every shipped background file must be placeable, report a natural size, play at that size,
    // and leave ink on more than 50 of the pixels sampled every fourth row and column.
    const QDir folder(testsupport::dataPath(QStringLiteral("BG")));
    for (const QString& name : folder.entryList({QStringLiteral("*.wmf")}, QDir::Files)) {
        const QByteArray bytes = testsupport::readFile(folder.filePath(name));
        ASSERT_TRUE(WmfPlayer::IsPlaceable(bytes)) << qPrintable(name);
        const auto size = WmfPlayer::NaturalSize(bytes);
        ASSERT_TRUE(size.has_value()) << qPrintable(name);
        bool ok = false;
        const QImage image = Render(bytes, size->toSize(), {}, &ok);
        EXPECT_TRUE(ok) << qPrintable(name);
        int inked = 0;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                inked += image.pixel(x, y) != kWhite;
        EXPECT_GT(inked, 50) << qPrintable(name);
    }
}

TEST(WmfPlayer, NaturalSizeAndPlaceable)
{
    const QByteArray placeable = WmfBuilder().bytes(QRect(0, 0, 1440, 720), 1440);
    EXPECT_TRUE(WmfPlayer::IsPlaceable(placeable));
    // 1440 x 720 units at 1440 per inch is 1 x 0.5 inch, which is 96 x 48 at 96 dpi. 500 x 250 at
    // 1000 per inch gives 48 x 24.
    EXPECT_EQ(WmfPlayer::NaturalSize(placeable), QSizeF(96, 48));
    EXPECT_EQ(WmfPlayer::NaturalSize(WmfBuilder().bytes(QRect(0, 0, 500, 250), 1000)), QSizeF(48, 24));

    WmfBuilder plain;
    plain.setMapMode(8).setWindowOrg(10, 10).setWindowExt(200, 100);
    EXPECT_FALSE(WmfPlayer::IsPlaceable(plain.bytes()));
    // Without a placeable header the size is the window extent, whatever the window origin.
    EXPECT_EQ(WmfPlayer::NaturalSize(plain.bytes()), QSizeF(200, 100));
    EXPECT_EQ(WmfPlayer::NaturalSize(WmfBuilder().bytes()), std::nullopt);
    EXPECT_EQ(WmfPlayer::NaturalSize(QByteArray("garbage")), std::nullopt);
}

// A plain metafile given the placeable header keeps its size and draws the same; what cannot have one is refused.
TEST(WmfPlayer, PlainMetafileGetsAPlaceableHeader)
{
    struct Case {
        const char* name;
        int mapMode, orgX, orgY, extX, extY;
        int inch;   // units per inch the header must state
    };
    // The expected units per inch follow the map mode: 96 for anisotropic, 254 for low metric,
    // 1440 for twips and 1000 for high English. The box runs from origin to origin + extent, so
    // the upward twips case states top 1440 and bottom 0.
    const Case cases[] = {
        {"anisotropic", 8, 100, 100, 200, 100, 96},
        {"low metric", 2, 0, 0, 254, 127, 254},
        {"twips, upward", 6, 0, 1440, 1440, -1440, 1440},
        {"high English, at the edge of 16 bits", 5, -32768, 32767, 1000, -500, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WmfBuilder b;
        b.setMapMode(c.mapMode).setWindowOrg(c.orgX, c.orgY).setWindowExt(c.extX, c.extY).brush(0xFF0000).select(0);
        b.rectangle(c.orgX, c.orgY, c.orgX + c.extX / 2, c.orgY + c.extY / 2);
        const QByteArray plain = b.bytes();
        const std::optional<QByteArray> placeable = WmfPlayer::WithPlaceableHeader(plain);
        ASSERT_TRUE(placeable);
        EXPECT_TRUE(WmfPlayer::IsPlaceable(*placeable));
        EXPECT_TRUE(placeable->endsWith(plain));
        EXPECT_EQ(WmfPlayer::DumpRecords(*placeable).first(),
                  QStringLiteral("PLACEABLE box=%1,%2,%3,%4 inch=%5")
                      .arg(c.orgX).arg(c.orgY).arg(c.orgX + c.extX).arg(c.orgY + c.extY).arg(c.inch));
        EXPECT_EQ(WmfPlayer::NaturalSize(*placeable), WmfPlayer::NaturalSize(plain));
        // The added header must not change the mapping, so both renders must match pixel for
        // pixel.
        EXPECT_EQ(Render(*placeable, QSize(80, 40)), Render(plain, QSize(80, 40)));
        EXPECT_EQ(WmfPlayer::WithPlaceableHeader(*placeable), placeable);   // already placeable: as it is
    }
    WmfBuilder beyond;
    beyond.setMapMode(8).setWindowOrg(32000, 0).setWindowExt(1000, 100);
    // 32000 + 1000 = 33000 does not fit a signed 16-bit box coordinate, so no header can be made.
    EXPECT_EQ(WmfPlayer::WithPlaceableHeader(beyond.bytes()), std::nullopt);
    EXPECT_EQ(WmfPlayer::WithPlaceableHeader(WmfBuilder().bytes()), std::nullopt);   // no window at all
    EXPECT_EQ(WmfPlayer::WithPlaceableHeader(QByteArray("garbage")), std::nullopt);
}

TEST(WmfPlayer, PlainMetafileMapsItsWindowOntoTheTarget)
{
    WmfBuilder b;
    b.setMapMode(8).setWindowOrg(100, 100).setWindowExt(200, 100).pen(5, 0, 0).select(0).brush(0xFF0000).select(1);
    b.rectangle(100, 100, 200, 200);
    // The window's x 100..300 maps onto 100 pixels at 0.5 per unit, so the rectangle's x 100..200
    // fills x 0..50.
    const QImage image = Render(b.bytes(), QSize(100, 50));
    EXPECT_EQ(image.pixel(25, 25), kRed);
    EXPECT_EQ(image.pixel(75, 25), kWhite);
}

TEST(WmfPlayer, DumpListsRecords)
{
    const QStringList dump = WmfPlayer::DumpRecords(ShapesPicture());
    ASSERT_GE(dump.size(), 3);
    EXPECT_EQ(dump[0], QStringLiteral("PLACEABLE box=0,0,1000,500 inch=1000"));
    // Parameters are listed in stored word order, which is bottom, right, top, left for a
    // rectangle.
    EXPECT_TRUE(dump.contains(QStringLiteral("RECTANGLE 500 500 0 0")));
    EXPECT_TRUE(dump.contains(QStringLiteral("SETWINDOWEXT 500 1000")));
}

TEST(WmfPlayer, TruncatedFilesAreRefusedWithoutCrash)
{
    const QByteArray wmf = ShapesPicture();
    // Every prefix is refused (a cut record or a missing end record); the picture is drawn up to the cut.
    for (qsizetype n = 0; n < wmf.size(); ++n) {
        bool ok = true;
        // The prefixes include n = 0 and every cut through the headers, so each early failure path
        // runs.
        Render(wmf.left(n), QSize(50, 25), {}, &ok);
        EXPECT_FALSE(ok) << "prefix " << n;
    }
    QString error;
    QImage image(10, 10, QImage::Format_ARGB32);
    QPainter painter(&image);
    // 60 bytes is the 22-byte placeable header, the 18-byte header and part of the records. Play
    // must also report why it failed.
    EXPECT_FALSE(WmfPlayer::Play(painter, wmf.left(60), QRectF(0, 0, 10, 10), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(WmfPlayer, HostileRecordsDoNotCrashOrHang)
{
    WmfBuilder b;
    b.setMapMode(8).setWindowExt(1, 1);
    b.record(0x0324, {30000, 1, 2});                          // polygon count beyond the record
    b.record(0x0538, {1000, 30000});                          // poly-polygon counts beyond the record
    b.record(0x0521, {30000});                                // text longer than the record
    b.record(0x0A32, {0, 0, 5, 6});                           // clipped text without its rectangle
    b.record(0x0F43, {0x20, 0xCC, 0, 1, 1, 0, 0, 10, 10, 0, 0, 40, 0, 30000, 0, 30000, 0, 1, 24}); // huge DIB
    // Select and delete name an index that was never created, and RestoreDC is asked for states
    // that were never saved.
    b.record(0x012D, {9999}).record(0x01F0, {9999}).record(0x0127, {-50}).record(0x0127, {50});
    for (int i = 0; i < 2000; ++i)
        b.record(0x001E, {});                                 // SaveDC beyond the stack cap
    b.font(-30000, "Liberation Sans").select(0).textOut(0, 0, "A");
    b.pen(1, 30000, 0).select(1).record(0x0213, {30000, 30000});
    const QImage image = Render(b.bytes(QRect(0, 0, 100, 100), 96), QSize(40, 40));
    // Only survival is checked here; the result of Play is not.
    EXPECT_FALSE(image.isNull());

    // A record claiming zero size must not loop forever.
    QByteArray zero = WmfBuilder().bytes();
    // A plain header is 18 bytes, so the inserted record comes first. Its size field is 0 words
    // and the header's file size is left unchanged.
    zero.insert(18, QByteArray::fromHex("000000001e00"));
    bool ok = true;
    Render(zero, QSize(10, 10), {}, &ok);
    EXPECT_FALSE(ok);

    // A fixed seed makes every round repeatable. Lengths run from 1 to 299 bytes.
    QRandomGenerator random(7);
    for (int round = 0; round < 200; ++round) {
        QByteArray garbage(int(random.bounded(1, 300)), '\0');
        for (char& ch : garbage)
            ch = char(random.bounded(256));
        if (round % 2)
            garbage.replace(0, 4, QByteArray::fromHex("d7cdc69a"));
        Render(garbage, QSize(20, 20), {}, &ok);
        EXPECT_FALSE(ok) << round;
    }
}

} // namespace
