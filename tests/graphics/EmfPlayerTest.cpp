// Tests of enhanced metafile playback: paths and Béziers under a world transform, mapping modes, text, bitmaps, clipping, bad input.
#include "EmfBuilder.h"
#include "graphics/EmfPlayer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Expected values as QImage::pixel returns them for Format_ARGB32, with opaque alpha in the top
// byte, so a half-covered anti-aliased pixel never equals them.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kGreen = 0xFF00FF00;
// The frame is in hundredths of a millimetre: 2540 units is 25.4 mm, one inch, which at 96 pixels
// per inch gives the 96-pixel square that Render draws into.
const QRect kInch(0, 0, 2540, 2540); // one inch square frame: 96 x 96 pixels

// Record type numbers handed to EmfBuilder::record; an unscoped enum, so the values pass wherever
// the builder takes a plain record number.
enum Emr : std::uint32_t {
    MoveToEx = 27, PolyBezierTo = 5, Polygon16 = 86, PolyPolygon16 = 91, PolyBezier16 = 85, SetWorldTransform = 35,
    ModifyWorldTransform = 36, BeginPath = 59, EndPath = 60, CloseFigure = 61, FillPath = 62, StrokePath = 64,
    SetMapMode = 17, SetWindowExtEx = 9, SetViewportExtEx = 11, SaveDc = 33, RestoreDc = 34, ExtSelectClipRgn = 75,
    IntersectClipRect = 30, ExtCreateFontIndirectW = 82, ExtTextOutW = 84, SetTextColor = 24, SetBkMode = 18,
    StretchDiBits = 81, SetPolyFillMode = 19, SelectClipPath = 67, Ellipse = 42
};

// Does nothing unless KESTRION_METAFILE_SEEDS is set, so ordinary runs write no files; a folder
// that cannot be opened is ignored rather than failing the test.
void KeepSeed(const QString& name, const QByteArray& bytes)
{
    const QString folder = qEnvironmentVariable("KESTRION_METAFILE_SEEDS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/") + name + QStringLiteral(".emf"));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Plays onto a white canvas whose target rectangle covers the whole image; the image is returned
// even when playback fails, so callers that care must pass ok. The error text is discarded.
QImage Render(const QByteArray& bytes, QSize size = QSize(96, 96), bool* ok = nullptr)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QString error;
    const bool played = EmfPlayer::Play(painter, bytes, QRectF(QPointF(0, 0), size), &error);
    // Painting is ended before the image is returned, so the caller gets the finished picture
    // rather than one still held by an active painter.
    painter.end();
    if (ok)
        *ok = played;
    return image;
}

// Raw UTF-16 code units, zero-padded to a multiple of four bytes: "II" gives 4 bytes with no
// padding, and a 15-character face name gives 30 bytes padded to 32.
QByteArray Utf16(const QString& text)
{
    QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    while (bytes.size() % 4)
        bytes.append('\0');
    return bytes;
}

// A closed Bézier blob around (48, 48), filled red, drawn through a world transform that halves it and moves it right.
QByteArray BezierBlob(bool transformed)
{
    EmfBuilder b;
    b.brush(1, 0xFF0000).select(1).nullPen();
    // eM11 = eM22 = 0.5 and Dx = 48 map (x, y) to (x/2 + 48, y/2), so the blob's centre (48, 48)
    // lands at (72, 24) and the whole blob fits in x 48..96, y 0..48.
    if (transformed)
        b.record(SetWorldTransform, {EmfBuilder::F(0.5f), 0, 0, EmfBuilder::F(0.5f), EmfBuilder::F(48), 0});
    b.record(BeginPath, {});
    b.record(MoveToEx, {0, 48});
    // Bounds (0,0,96,96), a count of 6, then two cubic segments from (0,48) over the top to
    // (96,48) and back under to (0,48). The first segment's midpoint is ((0+0+3·96+96)/8,
    // (48−48−48+48)/8) = (48, 0), so the curve just touches the top edge.
    b.record(PolyBezierTo, {0, 0, 96, 96, 6, 0, -16, 96, -16, 96, 48, 96, 112, 0, 112, 0, 48});
    b.record(CloseFigure, {}).record(EndPath, {}).record(FillPath, {0, 0, 96, 96});
    return b.bytes(kInch);
}

TEST(EmfPlayer, BezierPathFillUnderWorldTransform)
{
    const QByteArray plain = BezierBlob(false);
    const QByteArray moved = BezierBlob(true);
    KeepSeed(QStringLiteral("bezier"), moved);
    const QImage a = Render(plain);
    EXPECT_EQ(a.pixel(48, 48), kRed);
    EXPECT_EQ(a.pixel(20, 40), kRed);
    // The corner lies outside the rounded outline, which separates a fill of the curve from a fill
    // of its bounding box.
    EXPECT_EQ(a.pixel(3, 3), kWhite);
    const QImage b = Render(moved);
    EXPECT_EQ(b.pixel(72, 24), kRed);
    // Below the halved blob, which now ends at y = 48.
    EXPECT_EQ(b.pixel(48, 60), kWhite);
    // Left of the shifted blob, which now starts at x = 48.
    EXPECT_EQ(b.pixel(20, 24), kWhite);
}

TEST(EmfPlayer, ModifyWorldTransformMultipliesOnTheLeft)
{
    EmfBuilder b;
    b.brush(1, 0x0000FF).select(1).nullPen();
    b.record(SetWorldTransform, {EmfBuilder::F(1), 0, 0, EmfBuilder::F(1), EmfBuilder::F(40), 0});      // move right 40
    b.record(ModifyWorldTransform, {EmfBuilder::F(2), 0, 0, EmfBuilder::F(2), 0, 0, 2});               // then scale first
    b.rectangle(0, 0, 10, 10);                                                                          // -> (40,0)-(60,20)
    const QImage image = Render(b.bytes(kInch));
    // Inside (40,0)-(60,20) only if the scale is applied before the translation; the reverse order
    // would put the square at (80,0)-(100,20).
    EXPECT_EQ(image.pixel(50, 10), kBlue);
    EXPECT_EQ(image.pixel(15, 10), kWhite);
    EXPECT_EQ(image.pixel(50, 30), kWhite);
}

TEST(EmfPlayer, MappingModes)
{
    struct Case {
        const char* name;
        std::initializer_list<std::int64_t> mode, windowExt, viewportExt;
        QRect box;
    };
    // Each draws the top-left quarter of the picture.
    const Case cases[] = {
        {"text", {1}, {}, {}, QRect(0, 0, 48, 48)},
        {"anisotropic", {8}, {1000, 2000}, {96, 96}, QRect(0, 0, 500, 1000)},
        {"isotropic", {7}, {1000, 1000}, {96, 96}, QRect(0, 0, 500, 500)},
        {"lometric", {2}, {}, {}, QRect(0, 0, 127, -127)},
        {"twips", {6}, {}, {}, QRect(0, 0, 720, -720)},
    };
    for (const Case& c : cases) {
        EmfBuilder b;
        b.brush(1, 0x00FF00).select(1).nullPen().record(SetMapMode, c.mode);
        // Only the scaled modes carry extents; for the fixed modes the empty lists skip both
        // records.
        if (c.windowExt.size())
            b.record(SetWindowExtEx, c.windowExt).record(SetViewportExtEx, c.viewportExt);
        // The builder takes corners, so the far corner is origin plus extent; for lometric that is
        // (127, -127), above the origin in logical terms.
        b.rectangle(c.box.left(), c.box.top(), c.box.left() + c.box.width(), c.box.top() + c.box.height());
        const QByteArray emf = b.bytes(kInch);
        KeepSeed(QStringLiteral("map-%1").arg(QLatin1String(c.name)), emf);
        const QImage image = Render(emf);
        // The centre of the top-left quarter is covered, and the two neighbouring quarters stay
        // white, which catches both a wrong scale and a flipped axis.
        EXPECT_EQ(image.pixel(24, 24), kGreen) << c.name;
        EXPECT_EQ(image.pixel(72, 24), kWhite) << c.name;
        EXPECT_EQ(image.pixel(24, 72), kWhite) << c.name;
    }
}

TEST(EmfPlayer, SixteenBitPolygons)
{
    EmfBuilder b;
    b.brush(1, 0xFF0000).select(1).nullPen();
    // Each value is truncated to 16 bits, the point size these record kinds use.
    auto packed = [](std::initializer_list<int> values) {
        QByteArray bytes;
        for (int v : values)
            WmfBuilder::appendWord(bytes, std::uint16_t(v));
        return bytes;
    };
    // Bounds, a count of 3, then the triangle (0,0), (40,0), (0,40); (35,35) lies beyond its
    // hypotenuse x + y = 40.
    b.record(Polygon16, {0, 0, 40, 40, 3}, packed({0, 0, 40, 0, 0, 40}));
    // Bounds, 2 polygons, 8 points in all, 4 and 4 per polygon: the square 50..90 and the
    // rectangle x 60..90, y 0..30, with (70,40) in the gap between them.
    b.record(PolyPolygon16, {0, 0, 96, 96, 2, 8, 4, 4}, packed({50, 50, 90, 50, 90, 90, 50, 90, 60, 0, 90, 0, 90, 30, 60, 30}));
    const QByteArray emf = b.bytes(kInch);
    KeepSeed(QStringLiteral("poly16"), emf);
    const QImage image = Render(emf);
    EXPECT_EQ(image.pixel(10, 10), kRed);
    EXPECT_EQ(image.pixel(35, 35), kWhite);
    EXPECT_EQ(image.pixel(70, 70), kRed);
    EXPECT_EQ(image.pixel(75, 15), kRed);
    EXPECT_EQ(image.pixel(70, 40), kWhite);
}

// The object index, then a LOGFONTW: height, width, escapement, orientation and weight 700, eight
// bytes of zero flags, and a 64-byte face name. Cutting the name to 62 bytes keeps at least one
// zero character as its terminator.
QByteArray FontRecord(int index, int height, const QString& face)
{
    QByteArray logFont;
    for (int v : {height, 0, 0, 0, 700})
        WmfBuilder::appendDword(logFont, std::uint32_t(v));
    logFont.append(QByteArray(8, '\0'));
    QByteArray name = Utf16(face).left(62);
    name.append(QByteArray(64 - name.size(), '\0'));
    logFont.append(name);
    QByteArray record;
    WmfBuilder::appendDword(record, std::uint32_t(index));
    return record + logFont;
}

// The bounding box of every pixel that exactly matches the colour, built by uniting 1 × 1
// rectangles; a colour that is absent gives an empty QRect.
QRect Extent(const QImage& image, QRgb colour)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(EmfPlayer, ExtTextOutWithSpacing)
{
    for (bool spaced : {false, true}) {
        EmfBuilder b;
        b.record(ExtCreateFontIndirectW, {}, FontRecord(1, -20, QStringLiteral("Liberation Sans"))).select(1);
        // Background mode 1 is transparent, so only glyph ink turns blue and Extent measures the
        // letters rather than a filled cell.
        b.record(SetTextColor, {WmfBuilder::Colorref(0x0000FF)}).record(SetBkMode, {1});
        const QString text = QStringLiteral("II");
        // 8 header + 16 bounds + 4 graphics mode + 8 scales + 40 for the text block (reference
        // point, count, string offset, options, rectangle, dx offset) = 76, so the string directly
        // follows the fixed part.
        const std::int64_t stringAt = 76;
        // The dx array follows the 4 bytes of "II"; an offset of 0 means no spacing array.
        const std::int64_t dxAt = spaced ? stringAt + 4 : 0;
        QByteArray tail = Utf16(text);
        if (spaced) {
            // The advance after the first glyph is 60 units, so spaced ink spans more than 58
            // pixels, while the natural pair stays under 20.
            WmfBuilder::appendDword(tail, 60);
            WmfBuilder::appendDword(tail, 10);
        }
        b.record(ExtTextOutW, {0, 0, 96, 96, 1, EmfBuilder::F(1), EmfBuilder::F(1), 10, 10, text.size(), stringAt, 0,
                               0, 0, 96, 96, dxAt}, tail);
        const QByteArray emf = b.bytes(kInch);
        KeepSeed(QStringLiteral("text%1").arg(spaced), emf);
        const QRect ink = Extent(Render(emf), kBlue);
        ASSERT_FALSE(ink.isEmpty());
        // Near the reference point (10,10); the tolerances absorb differences in font metrics
        // between systems.
        EXPECT_NEAR(ink.left(), 12, 3);
        EXPECT_NEAR(ink.top(), 13, 4);
        if (spaced)
            EXPECT_GT(ink.width(), 58);
        else
            EXPECT_LT(ink.width(), 20);
    }
}

TEST(EmfPlayer, StretchDiBits)
{
    const QVector<QRgb> pixels{kRed, kGreen, kBlue, kWhite};
    for (int bpp : {8, 24, 32}) {
        const QByteArray dib = WmfBuilder::Dib(2, 2, bpp, pixels);
        // Bitmaps of up to 8 bits per pixel carry a four-entry table of 4-byte colours after the
        // 40-byte header.
        const int infoSize = 40 + (bpp <= 8 ? 4 * 4 : 0);
        // The fixed part of the record is 80 bytes (header, bounds, ten coordinates, four offsets
        // and sizes, usage, raster operation, destination extent), so the bitmap info starts right
        // after it.
        const std::int64_t bmiAt = 80;
        EmfBuilder b;
        // The 2 × 2 source is drawn at (8,8) over 80 × 80, so each source pixel becomes a 40-pixel
        // square: (20,20) samples the first, (80,20) the second.
        b.record(StretchDiBits, {0, 0, 96, 96, 8, 8, 0, 0, 2, 2, bmiAt, infoSize, bmiAt + infoSize, dib.size() - infoSize,
                                 0, 0x00CC0020, 80, 80}, dib);
        const QByteArray emf = b.bytes(kInch);
        KeepSeed(QStringLiteral("dib%1").arg(bpp), emf);
        const QImage image = Render(emf);
        EXPECT_EQ(image.pixel(20, 20), kRed) << bpp;
        EXPECT_EQ(image.pixel(80, 20), kGreen) << bpp;
        EXPECT_EQ(image.pixel(20, 80), kBlue) << bpp;
        EXPECT_EQ(image.pixel(4, 4), kWhite) << bpp; // left of the destination
    }
}

// A 2 x 2 bitmap (red, green / blue, white) stretched by one StretchDIBits record with the given extents.
QByteArray StretchedQuadrants(QRect dest, QRect source)
{
    const QByteArray dib = WmfBuilder::Dib(2, 2, 32, {kRed, kGreen, kBlue, kWhite});
    // A 32-bit bitmap has no colour table, so the info block is only the 40-byte header.
    constexpr std::int64_t bmiAt = 80, infoSize = 40;
    EmfBuilder b;
    // The extents are passed signed, so a negative QRect width or height becomes a mirrored
    // destination or source.
    b.record(StretchDiBits, {0, 0, 96, 96, dest.x(), dest.y(), source.x(), source.y(), source.width(), source.height(),
                             bmiAt, infoSize, bmiAt + infoSize, dib.size() - infoSize, 0, 0x00CC0020, dest.width(),
                             dest.height()}, dib);
    return b.bytes(kInch);
}

// Mirrored, clipped, partial and extreme bit-block shapes: the picture comes out as the extents say, and the
// scaler is never handed a source rectangle off its bitmap (the fuzz build's address checks see that).
TEST(EmfPlayer, StretchedBitmapEdgeShapes)
{
    struct Case {
        const char* name;
        QRect dest;      // x, y, signed extents
        QRect source;
        std::vector<std::pair<QPoint, QRgb>> expected;
    };
    // Destinations of 8 million pixels make one source pixel 4 million pixels wide, so the
    // 96-pixel canvas sees a sliver of a single pixel. In "huge mirrored scale" rows 0..4M show
    // the bottom source row, hence blue.
    constexpr int kHuge = 4000000;
    const Case cases[] = {
        {"plain", {8, 8, 80, 80}, {0, 0, 2, 2}, {{{20, 20}, kRed}, {{80, 20}, kGreen}, {{20, 80}, kBlue}, {{4, 4}, kWhite}}},
        {"negative height", {8, 88, 80, -80}, {0, 0, 2, 2}, {{{20, 20}, kBlue}, {{80, 20}, kWhite}, {{20, 80}, kRed}}},
        {"negative width", {88, 8, -80, 80}, {0, 0, 2, 2}, {{{20, 20}, kGreen}, {{80, 20}, kRed}, {{80, 80}, kBlue}}},
        {"negative source width", {8, 8, 80, 80}, {2, 0, -2, 2}, {{{20, 20}, kGreen}, {{80, 20}, kRed}}},
        {"both negative", {88, 8, -80, 80}, {2, 0, -2, 2}, {{{20, 20}, kRed}, {{80, 20}, kGreen}}},
        {"source larger than the bitmap", {8, 8, 80, 80}, {0, 0, 4, 4},
         {{{12, 12}, kRed}, {{40, 12}, kGreen}, {{12, 40}, kBlue}, {{60, 60}, kWhite}, {{80, 80}, kWhite}}},
        {"source off the bitmap", {8, 8, 80, 80}, {5, 5, 2, 2}, {{{20, 20}, kWhite}, {{80, 80}, kWhite}}},
        {"source partly before the bitmap", {8, 8, 80, 80}, {-1, -1, 2, 2}, {{{20, 20}, kWhite}, {{80, 80}, kRed}}},
        {"one-pixel source", {8, 8, 80, 80}, {1, 0, 1, 1}, {{{9, 9}, kGreen}, {{87, 87}, kGreen}, {{4, 4}, kWhite}}},
        {"one-pixel destination", {40, 40, 1, -1}, {0, 0, 2, 2}, {{{20, 20}, kWhite}}},
        {"fractional scale", {8, 8, 7, 5}, {0, 0, 2, 2}, {{{8, 8}, kRed}, {{30, 30}, kWhite}}},
        {"huge scale", {0, 0, 2 * kHuge, 2 * kHuge}, {0, 0, 2, 2}, {{{1, 1}, kRed}, {{20, 20}, kRed}, {{95, 95}, kRed}}},
        {"huge scale, centred", {-kHuge, -kHuge, 2 * kHuge, 2 * kHuge}, {0, 0, 1, 2}, {{{20, 20}, kBlue}, {{95, 95}, kBlue}}},
        {"huge mirrored scale", {0, 2 * kHuge, 2 * kHuge, -2 * kHuge}, {0, 0, 2, 2}, {{{1, 1}, kBlue}, {{95, 95}, kBlue}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray emf = StretchedQuadrants(c.dest, c.source);
        // Spaces are replaced so the case name makes a plain file name.
        KeepSeed(QStringLiteral("stretch-%1").arg(QString::fromLatin1(c.name).replace(' ', '-')), emf);
        const QImage image = Render(emf);
        for (const auto& [at, colour] : c.expected)
            EXPECT_EQ(image.pixel(at), colour) << at.x() << "," << at.y();
    }
}

// A region header (32-byte size, rectangle type 1, count, 16 bytes per rectangle, bounds 0..96),
// then each rectangle as left, top, right, bottom.
QByteArray RegionData(std::initializer_list<QRect> rects)
{
    QByteArray data;
    for (std::int64_t v : {std::int64_t(32), std::int64_t(1), std::int64_t(rects.size()), std::int64_t(16 * rects.size()),
                           std::int64_t(0), std::int64_t(0), std::int64_t(96), std::int64_t(96)})
        WmfBuilder::appendDword(data, std::uint32_t(v));
    for (const QRect& r : rects)
        for (int v : {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()})
            WmfBuilder::appendDword(data, std::uint32_t(v));
    return data;
}

TEST(EmfPlayer, ClipRegionsAndSavedStates)
{
    const QByteArray region = RegionData({QRect(0, 0, 48, 48)});
    EmfBuilder b;
    b.brush(1, 0xFF0000).select(1).nullPen();
    b.record(SaveDc, {});
    // The data size, then mode 5, which replaces the clip with the region.
    b.record(ExtSelectClipRgn, {region.size(), 5}, region);
    b.rectangle(0, 0, 96, 48);        // only the left half of the top band shows
    // Restoring the most recent saved state drops the region; otherwise the blue fill would also
    // be cut to 0..48 and (15,80) would stay white.
    b.record(RestoreDc, {-1});
    b.brush(2, 0x0000FF).select(2);
    // Cuts the clip to x 0..30, y 60..96, so (15,52) is above it and (60,80) is right of it.
    b.record(IntersectClipRect, {0, 60, 30, 96});
    b.rectangle(0, 48, 96, 96);       // only the bottom-left corner shows
    const QByteArray emf = b.bytes(kInch);
    KeepSeed(QStringLiteral("clip"), emf);
    const QImage image = Render(emf);
    EXPECT_EQ(image.pixel(24, 24), kRed);
    EXPECT_EQ(image.pixel(72, 24), kWhite);
    EXPECT_EQ(image.pixel(15, 80), kBlue);
    EXPECT_EQ(image.pixel(15, 52), kWhite);
    EXPECT_EQ(image.pixel(60, 80), kWhite);
}

TEST(EmfPlayer, ClipPath)
{
    EmfBuilder b;
    b.brush(1, 0x00FF00).select(1).nullPen();
    // The clip becomes the ellipse inscribed in the picture, so the full-picture rectangle shows
    // only inside it and the corner (3,3) stays white.
    b.record(BeginPath, {}).record(Ellipse, {0, 0, 96, 96}).record(EndPath, {}).record(SelectClipPath, {5});
    b.rectangle(0, 0, 96, 96);
    const QImage image = Render(b.bytes(kInch));
    EXPECT_EQ(image.pixel(48, 48), kGreen);
    EXPECT_EQ(image.pixel(3, 3), kWhite);
}

TEST(EmfPlayer, NaturalSize)
{
    // A frame of 2540 × 1270 hundredths of a millimetre is one inch by half an inch, which gives
    // 96 × 48 pixels.
    const QByteArray emf = EmfBuilder().bytes(QRect(0, 0, 2540, 1270));
    EXPECT_TRUE(EmfPlayer::IsEnhanced(emf));
    EXPECT_FALSE(EmfPlayer::IsPlaceable(emf));
    EXPECT_EQ(EmfPlayer::NaturalSize(emf), QSizeF(96, 48));
    // Bytes with no valid header give no size at all rather than a zero size.
    EXPECT_EQ(EmfPlayer::NaturalSize(QByteArray(100, 'x')), std::nullopt);
    EXPECT_FALSE(EmfPlayer::IsEnhanced(QByteArray(100, 'x')));
}

TEST(EmfPlayer, DumpListsRecords)
{
    const QStringList dump = EmfPlayer::DumpRecords(BezierBlob(true));
    ASSERT_GE(dump.size(), 8);
    EXPECT_TRUE(dump[0].startsWith(QStringLiteral("HEADER")));
    EXPECT_TRUE(dump.contains(QStringLiteral("BEGINPATH")));
    // Records are listed with their arguments, matching the MoveToEx (0, 48) that BezierBlob
    // writes.
    EXPECT_TRUE(dump.contains(QStringLiteral("MOVETOEX 0 48")));
}

TEST(EmfPlayer, TruncatedAndGarbageInputsAreRefused)
{
    const QByteArray emf = BezierBlob(true);
    // Every proper prefix, from empty up to one byte short, must be refused.
    for (qsizetype n = 0; n < emf.size(); ++n) {
        bool ok = true;
        Render(emf.left(n), QSize(20, 20), &ok);
        EXPECT_FALSE(ok) << "prefix " << n;
    }
    // A fixed seed makes the random inputs the same on each run.
    QRandomGenerator random(11);
    for (int round = 0; round < 200; ++round) {
        QByteArray garbage(int(random.bounded(1, 400)), '\0');
        for (char& c : garbage)
            c = char(random.bounded(256));
        bool ok = true;
        Render(garbage, QSize(20, 20), &ok);
        EXPECT_FALSE(ok);
        // A valid header followed by garbage must not crash either.
        Render(EmfBuilder().bytes(kInch).left(88) + garbage, QSize(20, 20), &ok);
    }
}

TEST(EmfPlayer, HostileRecordsDoNotCrashOrHang)
{
    EmfBuilder b;
    // Absurd counts, a 1e30 and a NaN transform, a huge font, rectangles near the integer limits,
    // a pen a million units wide, 2000 saves and a restore far past their depth: the file as a
    // whole must still play.
    b.record(Polygon16, {0, 0, 1, 1, 0x7FFFFFFF});                          // count beyond the record
    b.record(PolyPolygon16, {0, 0, 1, 1, 0x40000000, 0x7FFFFFFF, 5});       // counts beyond the record
    b.record(SetWorldTransform, {EmfBuilder::F(1e30f), 0, 0, EmfBuilder::F(1e30f), 0, 0});
    b.record(SetWorldTransform, {EmfBuilder::F(std::numeric_limits<float>::quiet_NaN()), 0, 0, 0, 0, 0});
    b.record(37, {0x7FFFFFFF}).record(40, {0xFFFFFFF0u}).record(39, {1 << 30, 0, 0, 0});
    b.record(StretchDiBits, {0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 80, 40, 120, 0, 0, 0x00CC0020, 10, 10},
             QByteArray::fromHex("28000000ffffff7fffffff7f010018000000000000000000"));
    b.record(ExtCreateFontIndirectW, {}, FontRecord(2, -2000000000, QStringLiteral("Liberation Sans"))).select(2);
    b.record(ExtTextOutW, {0, 0, 1, 1, 1, 0, 0, 0, 0, 0x7FFFFFFF, 76, 0, 0, 0, 1, 1, 0});
    b.record(SetMapMode, {2}).rectangle(-2000000000, -2000000000, 2000000000, 2000000000);
    b.pen(3, 1, 1000000, 0).select(3).record(PolyBezier16, {0, 0, 1, 1, 4}, QByteArray::fromHex("0080008000800080ff7fff7fff7fff7f"));
    b.record(BeginPath, {}).record(FillPath, {0, 0, 1, 1}).record(StrokePath, {0, 0, 1, 1});
    for (int i = 0; i < 2000; ++i)
        b.record(SaveDc, {});
    // A relative restore much deeper than the 2000 saved states.
    b.record(RestoreDc, {-100000});
    bool ok = false;
    const QImage image = Render(b.bytes(kInch), QSize(40, 40), &ok);
    // Records like these may be skipped, but the test requires Play to report success for the file
    // as a whole.
    EXPECT_TRUE(ok);
    EXPECT_FALSE(image.isNull());
}

} // namespace
