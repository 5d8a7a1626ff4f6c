// Tests of icon reading: BMP-based and PNG entries, the standard-size choice and transparency.
#include "BmpBuilder.h"
#include "graphics/Icon.h"
#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// Builds a size x size opaque blue PNG whose pixel (1, 0) is fully transparent, so the decode test
// can check that a PNG entry keeps its alpha, and so the malformed-file test can cut by at least
// its length.
QByteArray Png(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 255, 255));
    image.setPixel(1, 0, qRgba(0, 0, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Entries: 16 x 16 32-bit, 32 x 32 4-bit, 32 x 32 32-bit, 48 x 48 PNG; pixel (2, 1) of each BMP-based
// entry is masked out.
QByteArray MixedIcon()
{
    return bmpbuilder::IconFile({bmpbuilder::IconImage(16, 32, 2, 1), bmpbuilder::IconImage(32, 4, 2, 1),
                                 bmpbuilder::IconImage(32, 32, 2, 1), Png(48)},
                                {16, 32, 32, 48}, {32, 4, 32, 32});
}

// Entries 1 and 2 are both 32 x 32, the size closest to 32; entry 2 wins because it has 32 bits
// against 4. Loading and saving unchanged must also give back the exact input bytes.
TEST(Ico, ChoosesClosestTo32WithMostColours)
{
    TIcon icon;
    QString error;
    ASSERT_TRUE(icon.LoadData(MixedIcon(), &error)) << error.toStdString();
    ASSERT_EQ(icon.Entries().size(), 4);
    EXPECT_EQ(icon.StandardEntry(), 2);
    EXPECT_EQ(icon.Width(), 32);
    EXPECT_EQ(icon.Height(), 32);
    EXPECT_TRUE(icon.Entries()[3].png);
    EXPECT_EQ(icon.SaveData(), MixedIcon());
}

// For each BMP-based entry, the masked pixel (2, 1) must come out with alpha 0 while its neighbour
// (3, 1) keeps the builder's colour. The PNG entry is checked at its own transparent pixel (1, 0)
// and the blue pixel (2, 0).
TEST(Ico, DecodesEveryEntryWithTransparency)
{
    TIcon icon;
    ASSERT_TRUE(icon.LoadData(MixedIcon(), nullptr));
    const int sizes[] = {16, 32, 32, 48};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QImage image = icon.EntryImage(i);
        ASSERT_EQ(image.size(), QSize(sizes[i], sizes[i]));
        if (i < 3) {
            EXPECT_EQ(qAlpha(image.pixel(2, 1)), 0);
            EXPECT_EQ(image.pixel(3, 1), bmpbuilder::kColours[bmpbuilder::Index(3, 1, 4)]);
        } else {
            EXPECT_EQ(qAlpha(image.pixel(1, 0)), 0);
            EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 255));
        }
    }
}

TEST(Ico, RefusesMalformedFiles)
{
    const QByteArray good = MixedIcon();
    QByteArray outside = good;
    // The icon header is 6 bytes, and each 16-byte directory entry holds its data offset as a
    // little-endian dword at bytes 12 to 15. Setting the top byte to 0x7F puts the offset past 2
    // GB.
    outside[6 + 12] = char(0xFF);   // first entry's offset far beyond the file
    outside[6 + 15] = char(0x7F);
    // The header fields are reserved, type and count. "wrong type" has type 3 and "no entries" has
    // count 0. The cut at 20 bytes ends inside the first directory entry, which runs from byte 6
    // to byte 22.
    const struct { const char* name; QByteArray file; } cases[] = {
        {"empty", QByteArray()},
        {"wrong type", QByteArray::fromHex("000003000100")},
        {"no entries", QByteArray::fromHex("000001000000")},
        {"directory cut", good.left(20)},
        {"entry outside the file", outside},
        {"image data cut", good.left(good.size() - Png(48).size() - 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TIcon icon;
        QString error;
        EXPECT_FALSE(icon.LoadData(c.file, &error));
        EXPECT_FALSE(error.isEmpty());
        // Every refusal must come with a message and leave the icon empty.
        EXPECT_TRUE(icon.Empty());
    }
}

} // namespace
