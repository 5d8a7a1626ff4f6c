// Tests of BMP reading (every depth, compression and header kind) and writing.
#include "BmpBuilder.h"
#include "graphics/Bitmap.h"
#include "graphics/BmpFile.h"
#include <QPainter>
#include <gtest/gtest.h>

using bmpbuilder::Spec;

namespace {

struct Variant {
    const char* name;
    Spec spec;
    bool palette;   // the decoded picture keeps a colour table
};

const Variant kVariants[] = {
    {"1-bit", {5, 3, 1, 40, 0, {}}, true},
    {"4-bit", {5, 3, 4, 40, 0, {}}, true},
    {"8-bit", {5, 3, 8, 40, 0, {}}, true},
    {"16-bit 5-5-5", {5, 3, 16, 40, 0, {}}, false},
    {"16-bit 5-6-5 bit fields", {5, 3, 16, 40, 3, {0xF800, 0x07E0, 0x001F}}, false},
    {"24-bit", {5, 3, 24, 40, 0, {}}, false},
    {"32-bit", {5, 3, 32, 40, 0, {}}, false},
    {"32-bit bit fields", {5, 3, 32, 40, 3, {0xFF000000, 0x00FF0000, 0x0000FF00}}, false},
    {"RLE8", {5, 3, 8, 40, 1, {}}, true},
    {"RLE4", {5, 3, 4, 40, 2, {}}, true},
    {"top-down 24-bit", {5, -3, 24, 40, 0, {}}, false},
    {"top-down 8-bit", {5, -3, 8, 40, 0, {}}, true},
    {"core header 8-bit", {5, 3, 8, 12, 0, {}}, true},
    {"core header 24-bit", {5, 3, 24, 12, 0, {}}, false},
    {"V4 header 24-bit", {5, 3, 24, 108, 0, {}}, false},
    {"OS/2 2.x header 8-bit", {5, 3, 8, 64, 0, {}}, true},
    {"V5 header 32-bit with alpha", {5, 3, 32, 124, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}}, false},
};

// Every variant draws the same 5 x 3 picture. Each must decode to that size, and each pixel must
// equal kColours[Index(x, y, bits)]. For 1-bit files Index keeps the lowest bit, so only black and
// red appear.
TEST(Bmp, ReadsEveryVariantPixelForPixel)
{
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.name);
        QImage image;
        QString error;
        // ASSERT leaves the whole test, not just this variant, so variants after a failing one go
        // unchecked.
        ASSERT_TRUE(BmpFile::Read(bmpbuilder::Build(v.spec), &image, &error)) << error.toStdString();
        ASSERT_EQ(image.size(), QSize(5, 3));
        // Palette files (1, 4 and 8 bits, RLE included) must decode to an image with a colour
        // table; direct-colour files must not have one.
        EXPECT_EQ(!image.colorTable().isEmpty(), v.palette) << image.format();
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(image.pixel(x, y), bmpbuilder::kColours[bmpbuilder::Index(x, y, v.spec.bits)]) << x << "," << y;
    }
}

TEST(Bmp, RefusesMalformedFiles)
{
    // A valid 8-bit info-header file. Its fields sit at fixed offsets: the pixel offset at 10, the
    // header size at 14, the width at 18, the height at 22, the bit count at 28 and the
    // compression at 30.
    QByteArray good = bmpbuilder::Build({5, 3, 8, 40, 0, {}});
    // Overwrites bytes in place, so the file keeps its length and only the named field changes.
    const auto patched = [&](int at, QByteArray bytes) { QByteArray b = good; b.replace(at, bytes.size(), bytes); return b; };
    // "huge" sets both width and height to 65535. "RLE4 cut inside a row" drops 9 bytes: the
    // 2-byte end code plus 7 of the last 12-byte row (5 runs of 2 bytes, then end of line).
    const struct { const char* name; QByteArray file; } cases[] = {
        {"empty", QByteArray()},
        {"not BM", patched(0, "XX")},
        {"header only", good.left(30)},
        {"truncated pixels", good.left(good.size() - 8)},
        {"zero width", patched(18, QByteArray(4, '\0'))},
        {"huge", patched(18, QByteArray::fromHex("ffff0000ffff0000"))},
        {"bad bit count", patched(28, QByteArray::fromHex("0700"))},
        {"bad header size", patched(14, QByteArray::fromHex("11000000"))},
        {"pixel offset outside", patched(10, QByteArray::fromHex("ffffff00"))},
        {"unknown compression", patched(30, QByteArray::fromHex("09000000"))},
        {"OS/2 2.x short header", bmpbuilder::Build({5, 3, 24, 16, 0, {}})},
        {"V3 header (unknown to the platform)", bmpbuilder::Build({5, 3, 32, 56, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}})},
        {"RLE8 without its end code", bmpbuilder::Build({5, 3, 8, 40, 1, {}}).chopped(2)},
        {"RLE4 cut inside a row", bmpbuilder::Build({5, 3, 4, 40, 2, {}}).chopped(9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image;
        QString error;
        EXPECT_FALSE(BmpFile::Read(c.file, &image, &error));
        // A failed read must also explain itself through the error string.
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(Bmp, IndicesBeyondTheColourTableReadAsBlack)
{
    // An RLE8 file with two colours whose runs use index 200: the table is lengthened so that nothing
    // reads past it when the picture is drawn or converted.
    QByteArray pixels;
    // Each row is one run of 5 pixels then an end-of-line code. The middle row uses index 200 and
    // the others use index 1.
    for (int y = 0; y < 3; ++y)
        pixels.append(char(5)).append(char(y == 1 ? 200 : 1)).append('\0').append('\0');
    // The end-of-bitmap code.
    pixels.append('\0').append('\1');
    QByteArray file("BM");
    // 14-byte file header, 40-byte info header, then two 4-byte colour table entries.
    const quint32 offBits = 14 + 40 + 8;
    bmpbuilder::U32(file, offBits + quint32(pixels.size())); bmpbuilder::U32(file, 0); bmpbuilder::U32(file, offBits);
    bmpbuilder::U32(file, 40); bmpbuilder::U32(file, 5); bmpbuilder::U32(file, 3); bmpbuilder::U16(file, 1); bmpbuilder::U16(file, 8);
    // Compression 1 is RLE8; both resolutions are 0.
    bmpbuilder::U32(file, 1); bmpbuilder::U32(file, quint32(pixels.size())); bmpbuilder::U32(file, 0); bmpbuilder::U32(file, 0);
    // Only 2 colours are used, so index 200 falls beyond the table.
    bmpbuilder::U32(file, 2); bmpbuilder::U32(file, 0);
    // Table entries are stored as blue, green, red, reserved. Written little-endian, 0x0000FF
    // gives blue and 0x00FF00 gives green, so index 1 reads green.
    bmpbuilder::U32(file, 0x0000FF); bmpbuilder::U32(file, 0x00FF00);
    QImage image;
    QString error;
    ASSERT_TRUE(BmpFile::Read(file + pixels, &image, &error)) << error.toStdString();
    // The table must have grown to cover index 200.
    EXPECT_GE(image.colorCount(), 201);
    EXPECT_EQ(image.pixel(2, 1), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(2, 0), qRgb(0, 255, 0));
    QImage drawn(10, 6, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    // Drawing at twice the size maps destination (5, 3) onto source (2, 1), the out-of-range
    // index, which must come out black.
    painter.drawImage(QRectF(0, 0, 10, 6), image);
    painter.end();
    EXPECT_EQ(drawn.pixel(5, 3), qRgb(0, 0, 0));
}

TEST(Bmp, WritesPaletteAnd24BitForms)
{
    QImage indexed;
    ASSERT_TRUE(BmpFile::Read(bmpbuilder::Build({5, 3, 8, 40, 0, {}}), &indexed, nullptr));
    QImage rgb(7, 2, QImage::Format_ARGB32);
    rgb.fill(qRgba(10, 20, 30, 255));
    rgb.setPixel(6, 1, qRgba(200, 100, 50, 255));
    // The 8-bit picture is reduced to two colours to check 1-bit output.
    QImage mono = indexed.convertToFormat(QImage::Format_Mono, QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)});

    const struct { QImage image; int bits; } cases[] = {{indexed, 8}, {rgb, 24}, {mono, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        const QByteArray file = BmpFile::Write(c.image);
        // Byte 28 holds the low byte of the written bit count.
        EXPECT_EQ(uchar(file[28]), c.bits);
        // The low three bytes of the file-size field must equal the file length; these test files
        // are far below 16 MB.
        EXPECT_EQ(quint32(uchar(file[2]) | uchar(file[3]) << 8 | uchar(file[4]) << 16), quint32(file.size()));
        QImage back;
        ASSERT_TRUE(BmpFile::Read(file, &back, nullptr));
        // Compared as RGB32 so that format differences between written and read images do not
        // matter.
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), c.image.convertToFormat(QImage::Format_RGB32));
        if (c.bits == 8) {
            // The 8-bit form must write the colour table back entry for entry.
            EXPECT_EQ(back.colorTable(), c.image.colorTable());
        }
    }
}

// Pictures are opaque: alpha is flattened onto white once, when the bitmap is read or set, and the file's
// bytes are still written back as read.
TEST(Bmp, AlphaIsFlattenedOntoWhiteWhenLoaded)
{
    // Packed puts full alpha in every pixel under the 0xFF000000 mask.
    QByteArray file = bmpbuilder::Build({5, 3, 32, 124, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}});
    const int pixels = int(uchar(file[10]) | uchar(file[11]) << 8);
    // Rows are stored bottom-up, so the first stored row is y = 2. Alpha is byte 3 of each
    // little-endian pixel. Pixel (0, 2) has index (0 + 4 + 0) % 4 = 0, which is black.
    file[pixels + 3] = char(0);          // (0, 2), black: fully transparent
    // Pixel (2, 2) has index (2 + 4 + 4) % 4 = 2, which is cyan.
    file[pixels + 2 * 4 + 3] = char(128); // (2, 2), cyan: half transparent
    TBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadFromBmp(file, nullptr));
    EXPECT_FALSE(bitmap.Image().hasAlphaChannel());
    EXPECT_EQ(bitmap.Image().pixel(0, 2), qRgb(255, 255, 255));
    // Red 0 at alpha 128 over white's 255 gives 255 * 127 / 255 = 127; green and blue stay 255.
    EXPECT_EQ(bitmap.Image().pixel(2, 2), qRgb(127, 255, 255));
    EXPECT_EQ(bitmap.Image().pixel(1, 0), qRgb(255, 0, 0));   // opaque pixels as they were
    // Mirrored left to right, (4, 2) shows the original transparent (0, 2).
    EXPECT_EQ(bitmap.Image().mirrored(true, false).pixel(4, 2), qRgb(255, 255, 255));
    // An unmodified bitmap saves its loaded bytes unchanged, alpha included.
    EXPECT_EQ(bitmap.SaveToBmp(), file);

    QImage clear(4, 2, QImage::Format_ARGB32);
    clear.fill(qRgba(255, 0, 0, 0));
    QImage palette(2, 1, QImage::Format_Indexed8);
    palette.setColorTable({qRgba(0, 0, 255, 0), qRgba(0, 0, 0, 255)});
    palette.setPixel(0, 0, 0);
    palette.setPixel(1, 0, 1);
    const TBitmap set(clear), indexed(palette);
    // Fully transparent red becomes white.
    EXPECT_EQ(set.Image().pixel(3, 1), qRgb(255, 255, 255));
    EXPECT_EQ(indexed.Image().format(), QImage::Format_Indexed8);
    // For palette images the flattening is applied to the colour table, so the format stays
    // Indexed8 and the transparent entry reads white.
    EXPECT_EQ(indexed.Image().pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(indexed.Image().pixel(1, 0), qRgb(0, 0, 0));
}

TEST(Bmp, BitmapKeepsOriginalBytesUntilChanged)
{
    const QByteArray file = bmpbuilder::Build({5, 3, 4, 40, 0, {}});
    TBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadFromBmp(file, nullptr));
    EXPECT_EQ(bitmap.SaveToBmp(), file);
    // The 4-bit file decodes to 8-bit indices.
    EXPECT_EQ(bitmap.Image().format(), QImage::Format_Indexed8);
    // Setting even the same image marks the bitmap modified, so the kept bytes are no longer used.
    bitmap.SetImage(bitmap.Image());
    EXPECT_TRUE(bitmap.Modified());
    EXPECT_NE(bitmap.SaveToBmp(), file);
    // The rewritten file uses 8 bits, not the source's 4.
    EXPECT_EQ(uchar(bitmap.SaveToBmp()[28]), 8);
}

} // namespace
