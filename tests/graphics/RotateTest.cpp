// Tests of the quarter-turn clockwise rotation at every pixel depth.
#include "BmpBuilder.h"
#include "graphics/Bitmap.h"
#include "graphics/BmpFile.h"
#include "graphics/Rotate.h"
#include <gtest/gtest.h>

namespace {

// The rotation done the long way: a quarter turn counter-clockwise, pixel (X, Y) to (Y, W - 1 - X),
// then a half turn.
QImage TwoStep(const QImage& source)
{
    // Converting to RGB32 makes the comparison go by colour alone, so palette, 1-bit and 16-bit
    // images can all be checked against the same reference.
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    // The counter-clockwise result swaps the dimensions, so a W x H source gives an H x W image.
    QImage ccw(src.height(), src.width(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            ccw.setPixel(y, src.width() - 1 - x, src.pixel(x, y));
    // Mirroring both ways is a half turn, and a quarter turn counter-clockwise plus a half turn is
    // a quarter turn clockwise. For a 5 x 3 source, pixel (0, 0) first goes to (0, 4), then to (3
    // - 1 - 0, 5 - 1 - 4) = (2, 0), which is the top-right corner checked below.
    return ccw.mirrored(true, true);
}

TEST(Rotate, QuarterTurnMatchesTwoStepAtEveryDepth)
{
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        QImage image;
        // The source is 5 x 3, which is why the turned size must be 3 x 5.
        ASSERT_TRUE(BmpFile::Read(bmpbuilder::Build({5, 3, bits, 40, 0, {}}), &image, nullptr));
        const QImage turned = RotateQuarterClockwise(image);
        ASSERT_EQ(turned.size(), QSize(3, 5));
        // Rotation must keep the pixel format and colour table, not just the colours, so indexed
        // images stay indexed.
        EXPECT_EQ(turned.format(), image.format());
        EXPECT_EQ(turned.colorTable(), image.colorTable());
        EXPECT_EQ(turned.convertToFormat(QImage::Format_RGB32), TwoStep(image));
        // The top-left corner goes to the top-right.
        EXPECT_EQ(turned.pixel(2, 0), image.pixel(0, 0));
    }
}

TEST(Rotate, OddWidthMonochromeKeepsEveryBit)
{
    // Nine pixels leave a single pixel in the last byte of each 1-bit row. The set bits sit at the
    // far right of row 0 and the far left of row 1, so both row ends are checked after the turn.
    QImage mono(9, 2, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(0);
    mono.setPixel(8, 0, 1);
    mono.setPixel(0, 1, 1);
    const QImage turned = RotateQuarterClockwise(mono);
    EXPECT_EQ(turned.convertToFormat(QImage::Format_RGB32), TwoStep(mono));
}

TEST(Rotate, BitmapIsWrittenFromTheTurnedImage)
{
    TBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadFromBmp(bmpbuilder::Build({5, 3, 8, 40, 0, {}}), nullptr));
    const QImage before = bitmap.Image();
    // The in-place overload on the bitmap must mark it modified and swap its width and height.
    RotateQuarterClockwise(bitmap);
    EXPECT_TRUE(bitmap.Modified());
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 5);
    TBitmap reread;
    // Saving and re-reading checks that the saved BMP holds the turned image and not the image as
    // it was before the turn.
    ASSERT_TRUE(reread.LoadFromBmp(bitmap.SaveToBmp(), nullptr));
    EXPECT_EQ(reread.Image(), RotateQuarterClockwise(before));
}

} // namespace
